// Sharing: the content of a share (title, HTML message with the web page,
// one of two pictures, the attachment name), the generic share and the
// network composers through a fake sharing service, the share screen's
// buttons, showing and leaving it, and a device without sharing.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../fixture.h"
#include "screen_test.h"
#include "base/trace.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "managers/metrics.h"
#include "base/share.h"
#include "ui/back_event.h"
#include "ui/screens.h"
#include "ui/strings.h"
#include "ui/ui.h"
#include "platform/app.h"
#include "platform/image.h"
#include "game/space.h"
#include "view/render_root.h"

#include <cstdlib>
#include <filesystem>

namespace lumora::test {
namespace {

// Draws the values a test lines up, then 0.
struct ScriptedRandom : Random {
    std::vector<double> values;
    // Values leave from the front, so a test lists them in the order they are drawn. With none
    // left the result is 0, which picks the first picture, share_0.
    double uniform() override {
        if (values.empty()) return 0;
        const double v = values.front();
        values.erase(values.begin());
        return v;
    }
};

struct FakeShare : ShareService {
    // The defaults describe a device with generic sharing and a Twitter composer but no Facebook,
    // Sina Weibo or tweet sheet. A test changes the flags that affect building before it calls
    // make().
    bool supported = true, facebook = false, generic = true, twitter = true, weibo = false, sheet = false;
    // One string per request, its parts joined by "|", so a single comparison checks both the
    // arguments and their order.
    std::vector<std::string> calls;
    std::vector<GenericShare> shares;
    // Kept apart from calls, so usage events don't disturb the tests that compare the list of
    // requests.
    std::vector<std::string> appEvents;
    bool isSupported() const override { return supported; }
    bool supportsFacebook() const override { return facebook; }
    void initFacebook(const std::string& id) override { calls.push_back("facebook " + id); }
    void logAppEvent(const std::string& name) override { appEvents.push_back(name); }
    bool isGenericShareAvailable() const override { return generic; }
    void shareGeneric(const GenericShare& s) override {
        calls.push_back("generic");
        shares.push_back(s);
    }
    bool isNetworkAvailable(ShareNetwork n) const override {
        // Every network other than Twitter and Sina Weibo is answered by the facebook flag.
        return n == ShareNetwork::Twitter ? twitter : n == ShareNetwork::SinaWeibo ? weibo : facebook;
    }
    void compose(ShareNetwork n, const std::string& message, const std::string& picture,
                 const std::string& link) override {
        // Anything that isn't Twitter is recorded as "weibo", so the label proves the network only
        // for those two.
        calls.push_back(std::string(n == ShareNetwork::Twitter ? "twitter" : "weibo") + "|" + message + "|" + picture +
                        "|" + link);
    }
    bool isTweetSheetAvailable() const override { return sheet; }
    void tweetSheet(const std::string& message, const std::string& picture) override {
        calls.push_back("tweet sheet|" + message + "|" + picture);
    }
};

class Sharing : public ScreenTest {
protected:
    void SetUp() override {
        g.session.shareRandom = &random;
        g.services.sharePictures = "pictures";
        // The sink captures this fixture, and it is set through a free function rather than on g,
        // so TearDown has to take it out again before the fixture dies.
        setTraceSink([this](const std::string& l) { traced.push_back(l); });
    }
    void TearDown() override {
        ScreenTest::TearDown();
        setTraceSink(nullptr);
        g.metrics.shutdown();
    }
    // Pass null for a device without sharing. The service is set before the UI is built because
    // building already uses it: the number of buttons and the Facebook start-up depend on it.
    void make(ShareService* device) {
        g.services.share = device;
        makeUi();
        social = ui->social.get();
    }
    bool tracedLine(const std::string& l) const { return std::find(traced.begin(), traced.end(), l) != traced.end(); }

    ScriptedRandom random;
    FakeShare share;
    // Owned by the UI; make() must have run before a test uses it.
    Social* social = nullptr;
    std::vector<std::string> traced;
};

TEST_F(Sharing, GenericShareCarriesTitleHtmlMessagePictureSizesAndAttachment) {
    make(&share);
    ASSERT_TRUE(social->isSupported());
    // Each share takes two draws, first the picture and then the attachment number. So 0.2 gives
    // picture 0 and 0.7 gives picture 1, while 0.5 * 1048575 = 524287.5 is cut to 524287 and
    // 0.99999999 ends at 1048574.
    random.values = {0.2, 0.5, 0.7, 0.99999999};
    social->shareGeneric();
    social->shareGeneric();
    ASSERT_EQ(share.shares.size(), 2u);
    // The reference is taken after both shares, since another push into the vector could move its
    // elements.
    const GenericShare& s = share.shares[0];
    EXPECT_EQ(s.title, "New light physics puzzle game!");
    EXPECT_TRUE(s.html);
    // The placeholder must be gone from the message, replaced by a link to the current language's
    // web page.
    EXPECT_EQ(s.message.find("%WEBPAGE%"), std::string::npos);
    EXPECT_NE(s.message.find("<a href=\"" + g.language->webPage() + "\">Lumora</a>"), std::string::npos);
    EXPECT_EQ(s.picture, "pictures/share_0.png");
    EXPECT_EQ(s.width, 380);
    EXPECT_EQ(s.height, 512);
    EXPECT_EQ(s.attachmentName, "attach524287.png");
    // Each share draws anew.
    EXPECT_EQ(share.shares[1].picture, "pictures/share_1.png");
    EXPECT_EQ(share.shares[1].attachmentName, "attach1048574.png");
}

TEST_F(Sharing, NothingHappensWhereSharingIsMissingOrUnavailable) {
    make(nullptr);
    EXPECT_FALSE(social->isSupported());
    social->shareGeneric();
    social->shareTwitter();
    share.generic = false;
    // The second half has a service that is supported but reports generic sharing as unavailable,
    // and it must not be called either.
    g.services.share = &share;
    social->shareGeneric();
    EXPECT_TRUE(share.calls.empty());
}

TEST_F(Sharing, TheTitlesShareStartsTheGenericShareWhereTheDeviceShares) {
    make(&share);
    // Asserted rather than expected, because onShare() takes another path when this hook is empty.
    ASSERT_TRUE(ui->titleMenu->share);
    ui->titleMenu->onShare();
    EXPECT_EQ(share.calls, std::vector<std::string>{"generic"});
}

TEST_F(Sharing, WithoutSharingTheTitlesShareIsLeftToTheProfilesScreen) {
    make(nullptr);
    // An empty hook is how the title learns that it has to open the profiles screen instead.
    EXPECT_FALSE(ui->titleMenu->share);
}

TEST_F(Sharing, TwitterComposerElseTweetSheetElseNothing) {
    make(&share);
    social->shareTwitter();
    share.twitter = false;
    share.sheet = true;
    // The first share drew from an empty list and got picture 0; 0.9 now gives picture 1, so the
    // two recorded calls can be told apart.
    random.values = {0.9};
    social->shareTwitter();
    share.sheet = false;
    // With neither composer nor sheet this third call leaves no record, hence only two calls
    // below.
    social->shareTwitter();
    const std::string message = stringByID(g.session, "SOCIAL_MESSAGE");
    ASSERT_EQ(share.calls.size(), 2u);
    EXPECT_EQ(share.calls[0], "twitter|" + message + "|pictures/share_0.png|" + g.language->webPage());
    // The tweet sheet takes only a message and a picture, so no web page follows as it does for
    // the composer.
    EXPECT_EQ(share.calls[1], "tweet sheet|" + message + "|pictures/share_1.png");
    EXPECT_TRUE(tracedLine("twitter"));
}

TEST_F(Sharing, ScreenWithoutSinaWeiboHasFourButtonsSpreadDownTheScreen) {
    if (!art.ok) GTEST_SKIP() << "the fonts are not built";
    make(&share);
    ASSERT_EQ(social->buttons.size(), 4u);
    EXPECT_FALSE(social->sinaWeiboBtn);
    const std::vector<std::string> texts = {"FACEBOOK", "TWITTER", "OTHER NETWORKS", "BACK"};
    // Stops before BACK, which is placed from the bottom edge instead. With four buttons the first
    // three lie at 90, 195 and 300.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(social->buttons[i]->text(), texts[i]);
        EXPECT_DOUBLE_EQ(social->buttons[i]->y, 600 * (0.15 + 0.7 * double(i) / 4));
        EXPECT_FALSE(social->buttons[i]->visible);
    }
    EXPECT_EQ(social->backButton->text(), "BACK");
    // Placed by its height when shown, though hidden now.
    const double shownHeight = social->backButton->tf->boxHeight() * social->backButton->targetScale;
    EXPECT_GT(shownHeight, 0);
    // The gap below grows with the button: at a shown height of 40, BACK would lie at 552.
    EXPECT_NEAR(social->backButton->y, 600 - 1.2 * shownHeight, 1e-6);
    EXPECT_EQ(social->parent(), nullptr);
}

TEST_F(Sharing, SinaWeiboWhereOfferedAndTheFacebookChannelWithAnId) {
    // Set before make(), since the screen decides while it is built whether there is a fifth
    // button.
    share.weibo = true;
    share.facebook = true;
    g.services.facebookAppId = "1234567890123456";
    make(&share);
    ASSERT_EQ(social->buttons.size(), 5u);
    ASSERT_TRUE(social->sinaWeiboBtn);
    EXPECT_EQ(social->buttons[2], social->sinaWeiboBtn);
    EXPECT_EQ(social->sinaWeiboBtn->text(), "SINA WEIBO");
    // The divisor is the number of buttons, so the fourth of five lies at 600 * (0.15 + 0.42) =
    // 342.
    EXPECT_DOUBLE_EQ(social->buttons[3]->y, 600 * (0.15 + 0.7 * 3 / 5));
    // The channel is started once, during building, and nothing has been shared yet.
    EXPECT_EQ(share.calls, std::vector<std::string>{"facebook 1234567890123456"});
    social->shareSinaWeibo();
    EXPECT_EQ(share.calls.back(),
              "weibo|" + stringByID(g.session, "SOCIAL_MESSAGE") + "|pictures/share_0.png|" + g.language->webPage());
    EXPECT_TRUE(tracedLine("sina weibo"));
    // Usage events reach the channel's app-event log.
    g.metrics.logEvent(Metrics::EVENT_LEVEL_FIN, 7);
    // One logged event arrives under two names, with the level padded to three digits and as it
    // is.
    EXPECT_EQ(share.appEvents, (std::vector<std::string>{"level_fin_007", "level_fin_7"}));
}

TEST_F(Sharing, WithoutAnIdTheFacebookChannelIsNotInitialised) {
    share.facebook = true;
    make(&share);
    EXPECT_TRUE(share.calls.empty());
}

TEST_F(Sharing, ButtonsShareThroughTheService) {
    if (!art.ok) GTEST_SKIP() << "the fonts are not built";
    make(&share);
    social->show();
    // The timers make the buttons visible, and the frames that follow let them grow to a size a
    // tap can hit.
    g.advanceMs(1000);
    g.frame(60);
    tap(*social->facebookBtn);
    tap(*social->otherBtn);
    tap(*social->twitterBtn);
    EXPECT_EQ(share.calls.size(), 3u);
    // On this device the Facebook button also ends in the generic share, so the first two calls
    // look the same; only the traced lines tell which button was used.
    EXPECT_EQ(share.calls[0], "generic");
    EXPECT_EQ(share.calls[1], "generic");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the message itself is checked elsewhere.
    EXPECT_EQ(share.calls[2].rfind("twitter|", 0), 0u);
    EXPECT_TRUE(tracedLine("facebook"));
    EXPECT_TRUE(tracedLine("generic social"));
    EXPECT_TRUE(social->shown);  // sharing does not leave the screen
}

TEST_F(Sharing, ShowStaggersTheButtonsAndBackLeavesForTheTitleAndSaves) {
    make(&share);
    // Lowered by hand, so that finding it raised later proves that leaving this screen showed the
    // title.
    ui->titleMenu->shown = false;
    const double t0 = g.timers.now();
    // Takes a time since t0 and advances by what is left to it, so the steps of the loop can be
    // written as absolute times.
    auto advanceTo = [&](double ms) { g.timers.advance(t0 + ms - g.timers.now()); };
    social->show();
    EXPECT_EQ(ui->getChildIndex(social), int(ui->numChildren()) - 1);
    EXPECT_TRUE(ui->hasEventListener(BackEvent::BACK));
    for (std::size_t i = 0; i < social->buttons.size(); ++i) {
        // The four buttons appear at 260, 410, 560 and 710 ms, each checked 1 ms early and then on
        // time.
        const double at = 150.0 * double(i) + 260;
        advanceTo(at - 1);
        EXPECT_FALSE(social->buttons[i]->visible) << i;
        advanceTo(at);
        EXPECT_TRUE(social->buttons[i]->visible) << i;
    }
    // Only a rise in the count matters, as building and showing may have flushed already.
    const int flushes = g.storage.flushes;
    back();
    EXPECT_FALSE(social->shown);
    EXPECT_GT(g.storage.flushes, flushes);
    // The buttons stop taking touches at once, although the screen stays in the tree for another
    // 600 ms.
    EXPECT_FALSE(social->buttons[0]->touchable);
    g.advanceMs(599);
    EXPECT_EQ(social->parent(), ui.get());
    EXPECT_FALSE(ui->titleMenu->shown);
    g.advanceMs(1);
    EXPECT_EQ(social->parent(), nullptr);
    EXPECT_TRUE(ui->titleMenu->shown);
    // Lowered again to show that a second back key, pressed after the screen has left, doesn't
    // bring the title up once more.
    ui->titleMenu->shown = false;
    back();
    g.advanceMs(1000);
    EXPECT_FALSE(ui->titleMenu->shown);
}

TEST_F(Sharing, ShowingAgainWhileItLeavesKeepsItUp) {
    make(&share);
    social->show();
    g.advanceMs(1000);
    social->hide();
    // Halfway through the 600 ms after which hide() would take the screen out. show() has to
    // cancel that removal, or the screen would be gone well before the 2000 ms below are over.
    g.advanceMs(300);
    social->show();
    g.advanceMs(2000);
    EXPECT_EQ(social->parent(), ui.get());
    for (auto& b : social->buttons) EXPECT_TRUE(b->touchable);
}

TEST_F(Sharing, SecondInstanceIsAnError) {
    make(nullptr);
    try {
        Social again(g.session);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Call Social.INSTANCE instead of creating a new instance!");
    }
}


// The three pages drawn for real (Mesa GLES, offscreen) at a landscape, a
// wide and a portrait size and in the long languages: every button's text
// is drawn where the button is, inside the screen. With LUMORA_SHOT_DIR set
// the pictures are saved there for a look.
class PagesOnScreen : public ::testing::TestWithParam<std::tuple<int, int, std::string>> {
protected:
    void SetUp() override {
        const std::string data = LUMORA_TEST_DATA_DIR;
        // Skipping here leaves app, stage and ui empty, and TearDown still runs, so it has to cope
        // with null pointers.
        if (!std::filesystem::exists(data + "/atlas/atlas3.json")) GTEST_SKIP() << "the atlases are not built";
        // The last argument 0 keeps a value that is already set, so another driver can be chosen
        // from outside. Both variables have to be in place before the App is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        std::tie(W, H, lang) = GetParam();
        AppOptions o;
        o.width = W;
        o.height = H;
        o.virtualTime = true;
        o.resizable = false;
        app = std::make_unique<App>(o);
        session.language = language.get();
        session.timers = &timers;
        cookies = std::make_unique<Cookies>(storage, timers, *language);
        // The stage keeps a pointer to the App's renderer, so the App is made first and released
        // after the stage.
        stage = std::make_unique<Stage>(W, H, &app->renderer());
        space = std::make_unique<Space>(rng);
        session.stage = stage.get();
        session.space = space.get();
        session.cookies = cookies.get();
        // Gives the share screen its fifth button, and so the tightest layout, which the test
        // counts on.
        share.weibo = true;
        fakes.services.share = &share;
        session.services = &fakes.services;
        root = std::make_shared<RenderRoot>();
        stage->addChild(root);
        UiHost host;
        host.timers = &timers;
        host.random = &rng;
        ui = std::make_shared<UI>(session, host);
        root->onAdded(W, H, data, *space, ui);
        // The language changes only after the screens exist, so their texts and sizes go through
        // the live switch and not just the first build.
        language->setLang(lang);
    }
    void TearDown() override {
        // Takes the objects down roughly in reverse: the tree first, then the space and stage, and
        // last the App whose renderer they draw with.
        if (root) root->removeFromParent(true);
        ui.reset();
        root.reset();
        space.reset();
        stage.reset();
        cookies.reset();
        app.reset();
        language->setLang(Language::LANG_EN);
    }
    // Rounds up to whole frames of 1/60 s. The stage counts in seconds and the timers in
    // milliseconds, and both advance by the same step so that animations and delays stay together.
    void run(double ms) {
        for (double t = 0; t < ms; t += 1000 / 60.0) {
            stage->advanceTime(1 / 60.0);
            timers.advance(1000 / 60.0);
        }
    }
    Image picture(const std::string& name) {
        app->renderer().beginFrame();
        stage->renderFrame();
        // The pixels are read before endFrame, while the frame just drawn is still the current
        // one.
        Image img = app->renderer().readPixels();
        app->renderer().endFrame();
        // An unset and an empty variable both mean that no picture is saved.
        if (const char* dir = std::getenv("LUMORA_SHOT_DIR"); dir && *dir)
            savePng(img, std::string(dir) + "/" + name + "_" + std::to_string(W) + "x" + std::to_string(H) + lang + ".png");
        return img;
    }
    // Near-white text pixels inside the object's bounds on screen.
    static int textPixels(const Image& img, const DisplayObject& o) {
        const Rectangle r = o.getBounds(nullptr);
        int n = 0;
        // The area is cut to the picture, so an object that reaches past the edge can't cause a
        // read outside the pixels.
        for (int y = std::max(0, int(r.y)); y < std::min(img.height, int(r.y + r.height)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(img.width, int(r.x + r.width)); ++x) {
                const std::uint8_t* q = img.pixel(x, y);
                // A pixel counts only if red, green and blue are all above 200, so a coloured glow
                // doesn't pass for text; the true or false result is added as 1 or 0.
                n += q[0] > 200 && q[1] > 200 && q[2] > 200;
            }
        return n;
    }
    void expectDrawnInside(const Image& img, const DisplayObject& o, const char* what) {
        const Rectangle r = o.getBounds(nullptr);
        EXPECT_GE(r.x, 0) << what;
        EXPECT_LE(r.x + r.width, W) << what;
        EXPECT_GE(r.y, 0) << what;
        EXPECT_LE(r.y + r.height, H) << what;
        // Bounds alone would also pass for a button that was never drawn, so more than 20 light
        // pixels are required as well.
        EXPECT_GT(textPixels(img, o), 20) << what;
    }

    int W = 0, H = 0;
    std::string lang;
    std::unique_ptr<App> app;
    ManualClock timers;
    // A fixed seed makes the random numbers the same in each run.
    Xoshiro256 rng{3};
    std::unique_ptr<Language> language = englishLanguage();
    FakeServices fakes;
    // Refers into fakes and so must be declared after it, as members are initialised in the order
    // of their declaration.
    MemoryStorage& storage = fakes.storage;
    std::unique_ptr<Cookies> cookies;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<Space> space;
    GameSession session;
    std::shared_ptr<RenderRoot> root;
    std::shared_ptr<UI> ui;
    FakeShare share;
};

TEST_P(PagesOnScreen, CreditsRatePromptAndShareScreen) {
    run(3000);
    ui->titleMenu->hide();  // as the title's buttons do before these open
    run(1000);
    ui->credits->show();
    run(1500);
    Image img = picture("credits");
    expectDrawnInside(img, *ui->credits->textField, "credits text");
    expectDrawnInside(img, *ui->credits->backButton, "BACK");
    expectDrawnInside(img, *ui->credits->rateButton, "RATE");
    ui->credits->hide();
    run(1000);

    ui->rateGame->show();
    run(1500);
    img = picture("rate_prompt");
    expectDrawnInside(img, *ui->rateGame->rateBtn, "RATE THE GAME");
    expectDrawnInside(img, *ui->rateGame->backButton, "LATER");
    ui->rateGame->hide();
    run(1000);

    ui->social->show();
    run(2000);
    img = picture("share_screen");
    // Four networks and BACK; fewer would mean that the Sina Weibo button was not offered and its
    // layout not tested.
    ASSERT_EQ(ui->social->buttons.size(), 5u);
    for (auto& b : ui->social->buttons) expectDrawnInside(img, *b, b->titleID.c_str());
    ui->social->hide();
    run(1000);

    // The current profile's glow lies around its label, not over it: the
    // label keeps about as many white pixels as its plain neighbour (a glow
    // that fills the letters' gaps makes a white blob of it).
    ui->profiles->show();
    run(1500);
    img = picture("profiles");
    // The comparison below takes profile 0 as the glowing label and profile 1 as the plain one, so
    // this has to hold first.
    ASSERT_EQ(ui->profiles->glowingProfile(), 0);
    const int glowing = textPixels(img, *ui->profiles->profiles[0]);
    const int plain = textPixels(img, *ui->profiles->profiles[1]);
    EXPECT_GT(plain, 20);
    // With 100 white pixels in the plain label, the glowing one must stay under 145, which leaves
    // room for different letters and some light at their edges.
    EXPECT_LT(glowing, 1.45 * plain) << glowing << " white pixels against " << plain;
}

// Sizes and languages are paired, not crossed, so this makes three runs.
INSTANTIATE_TEST_SUITE_P(Sizes, PagesOnScreen,
                         ::testing::Values(std::make_tuple(1920, 1080, Language::LANG_DE),
                                           std::make_tuple(720, 1280, Language::LANG_RU),
                                           std::make_tuple(800, 600, Language::LANG_CH)));

}  // namespace
}  // namespace lumora::test
