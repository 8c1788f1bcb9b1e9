// Button animation states: the icon button's show/hide/blink and hint
// marker, the text button's pop, shrink, pulse, delayed show and width limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/audio.h"
#include "fixture.h"
#include "managers/language.h"
#include "managers/sound_man.h"
#include "ui/background.h"
#include "ui/screen_kit.h"
#include "ui/menu_text_button.h"
#include "ui/ui.h"
#include "ui/ui_button.h"
#include "view/ui_sizes.h"

namespace lumora::test {
namespace {

// Fixture for the button tests. googletest builds a new one for each TEST_F, so stage, timers,
// random source and session start fresh. The game outlives the test body, so whatever a test hooks
// into it that refers to its own locals has to be unhooked before the body ends.
class Buttons : public ::testing::Test {
protected:
    // Turns seconds into whole frames at 60 a second, rounding to the nearest: 0.2 s gives
    // int(12.5) = 12 frames. Without the added half, a product landing just under a whole number
    // would lose a frame.
    void seconds(double s) { g.frame(int(s * 60 + 0.5)); }
    HeadlessGame g;
};

TEST_F(Buttons, IconButtonShowHideAreIdempotentAndAnimated) {
    auto b = std::make_shared<UIButton>("menuButton0000", "buttonBG0000");
    g.stage->addChild(b);
    EXPECT_FALSE(b->hidden);
    b->show();  // already shown: nothing
    EXPECT_EQ(b->scaleFactor2, 1);
    // Hiding cuts off touches at once but leaves the button drawn until the shrink is over, so a
    // fading button can't be pressed. The factor is part way at 0.2 s and must be exactly 0 by 0.5
    // s, even with the second hide() in between.
    b->hide();
    EXPECT_TRUE(b->hidden);
    EXPECT_FALSE(b->touchable);
    EXPECT_TRUE(b->visible);  // visible while it shrinks
    seconds(0.2);
    const double mid = b->scaleFactor2;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    b->hide();  // hiding a hidden button does nothing
    seconds(0.3);
    EXPECT_EQ(b->scaleFactor2, 0);
    EXPECT_FALSE(b->visible);
    b->show();
    EXPECT_TRUE(b->visible);
    EXPECT_TRUE(b->touchable);
    seconds(0.4);
    EXPECT_EQ(b->scaleFactor2, 1);
    EXPECT_DOUBLE_EQ(b->scaleX, b->targetScale);
}

// Every round button is roundButtonHeight across its background, whatever
// its icon, from the moment it is made.
TEST_F(Buttons, RoundButtonsAreOneSizeWhateverTheirIcon) {
    ArtWithoutTextures art;
    if (!art.ok) GTEST_SKIP() << "the art is not built";
    auto a = std::make_shared<UIButton>("nextLevelButton0000", "buttonBG0000");
    // Measured in the button's own coordinates, so the button's scale is not in the figure. That
    // makes roundButtonHeight / bgWidth the whole scale wanted: a background 200 wide and a height
    // of 50 would give 0.25.
    const double bgWidth = a->bg->getBounds(a.get()).width;
    ASSERT_GT(bgWidth, 0);
    EXPECT_DOUBLE_EQ(a->targetScale, UiSizes::roundButtonHeight / bgWidth) << "before it is added";
    g.stage->addChild(a);
    auto c = std::make_shared<UIButton>("clock0000", "buttonBG0000");
    g.stage->addChild(c);
    EXPECT_DOUBLE_EQ(c->targetScale, a->targetScale);
    EXPECT_DOUBLE_EQ(a->targetScale, UiSizes::roundButtonHeight / bgWidth) << "another button left it alone";
}

// Unlike hide(), which takes scaleFactor2 down to 0, the immediate hide zeroes only the final
// scale. As the factor stays 1, the next show() has nothing to grow and one frame restores full
// size.
TEST_F(Buttons, HideImmediatelyKeepsFactorsForAFullSizeShow) {
    auto b = std::make_shared<UIButton>("nextLevelButton0000", "buttonBG0000");
    g.stage->addChild(b);
    b->hideImmidiately();
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(b->scaleX, 0);
    EXPECT_EQ(b->scaleFactor2, 1);
    b->show();
    g.frame();
    EXPECT_DOUBLE_EQ(b->scaleX, b->targetScale);  // full size from the first step
}

// One throb takes 0.4 s: down to 0.7 at 0.2 s, back to 1 at 0.4 s, and on its way down again at
// 0.5 s, which proves that it repeats. The last wait shows that no leftover tween moves the factor
// after stopBlinking() has reset it.
TEST_F(Buttons, BlinkThrobsBetweenFullAnd70Percent) {
    auto b = std::make_shared<UIButton>("nextLevelButton0000", "buttonBG0000");
    g.stage->addChild(b);
    b->blink();
    seconds(0.2);
    EXPECT_NEAR(b->scaleFactor3, 0.7, 1e-9);
    seconds(0.2);
    EXPECT_NEAR(b->scaleFactor3, 1, 1e-9);
    seconds(0.1);
    EXPECT_LT(b->scaleFactor3, 1);
    b->stopBlinking();
    EXPECT_EQ(b->scaleFactor3, 1);
    seconds(0.3);
    EXPECT_EQ(b->scaleFactor3, 1);
}

TEST_F(Buttons, ChangeIconAndHintMarker) {
    auto b = std::make_shared<UIButton>("speed0", "buttonBG0000");
    g.stage->addChild(b);
    auto first = b->icon;
    b->changeIcon("speed0");
    EXPECT_EQ(b->icon, first);  // same name: nothing
    b->changeIcon("speed1");
    EXPECT_NE(b->icon, first);
    EXPECT_EQ(b->iconID, "speed1");
    b->setHitThisVisible(true);
    ASSERT_TRUE(b->hitThisSprite);
    // Children are drawn in index order, so the last index means on top. A new icon has to go in
    // below the marker, or changing the icon would cover the arrow.
    EXPECT_EQ(b->getChildIndex(b->hitThisSprite.get()), int(b->numChildren()) - 1);
    EXPECT_DOUBLE_EQ(b->hitThisSprite->scaleX, 1.5);
    b->changeIcon("speed2");  // the arrow stays on top
    EXPECT_EQ(b->getChildIndex(b->hitThisSprite.get()), int(b->numChildren()) - 1);
    b->changeIcon("");
    EXPECT_FALSE(b->icon);
    b->setHitThisVisible(false);
    EXPECT_FALSE(b->hitThisSprite);
}

TEST_F(Buttons, ButtonClickOnlyWhenTheTouchEndsOnIt) {
    auto b = std::make_shared<UIButton>("menuButton0000", "buttonBG0000");
    g.stage->addChild(b);
    b->setPosition(100, 100);
    int clicks = 0;
    b->addEventListener(UIButtonEvent::CLICK, [&](Event&) { ++clicks; });
    // Each call uses touch id 1, so Began, Moved and Ended read as one finger's gesture.
    auto touch = [&](TouchPhase ph, float x, float y) { g.stage->processTouch(TouchPoint{1, ph, x, y, false}); };
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 102, 98);
    EXPECT_EQ(clicks, 1);
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Moved, 300, 300);
    touch(TouchPhase::Ended, 300, 300);  // slid off
    EXPECT_EQ(clicks, 1);
}

// Counts the sounds asked for, by name.
class CountingAudio final : public Audio {
public:
    bool available() const override { return true; }
    // Counts the request and hands out a new id each time, starting at 1, so no two plays share a
    // channel.
    ChannelId play(const std::string& name, double, double, bool) override {
        ++plays[name];
        return next++;
    }
    void stop(ChannelId) override {}
    double position(ChannelId) const override { return 0; }
    void setVolume(ChannelId, double) override {}
    // Drops the callback, so no sound in these tests ever reports that it has ended.
    void onEnded(std::function<void(ChannelId)>) override {}
    std::map<std::string, int> plays;
    ChannelId next = 1;
};

TEST_F(Buttons, TextButtonActsAndClicksOnlyOnATouchThatEndsOnIt) {
    ArtWithoutTextures art;
    // An assertion, not a skip: the touch paths below are built from the button's real width and
    // height, which need the fonts.
    ASSERT_TRUE(art.ok);
    CountingAudio audio;
    ManualClock frames;
    SoundMan sound(audio, g.timers, frames, g.rng);
    sound.init();
    auto b = std::make_shared<MenuTextButton>(g.session, "PLAY");
    g.stage->addChild(b);
    // The button asks for its click up the tree; the screen root would play it.
    const ListenerId clicks =
        g.stage->addEventListener(MenuTextButton::CLICKED, [&sound](Event&) { sound.playSound("click"); });
    b->y = 300;
    int acts = 0;
    onTap(*b, [&] { ++acts; });
    // The offsets in the table scale with these. The button's position is its centre, so w / 2 - 3
    // is just inside the right edge and w / 2 + 40 is well outside it.
    const double w = b->width(), h = b->height();
    ASSERT_GT(w, 20);
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> path;  // offsets from the centre; the last is where it lifts
        bool acts;
    };
    const Case cases[] = {
        {"lifted where it went down", {{0, 0}, {0, 0}}, true},
        {"lifted a little aside, still on it", {{0, 0}, {w / 2 - 3, 0}}, true},
        {"slid off sideways", {{0, 0}, {w / 2 + 40, 0}, {w / 2 + 40, 0}}, false},
        {"slid off downwards", {{0, 0}, {0, h}, {0, h}}, false},
        {"slid off and back", {{0, 0}, {0, 3 * h}, {0, 0}}, true},
    };
    for (const Case& c : cases) {
        acts = 0;
        audio.plays.clear();
        g.advanceMs(500);  // clicks closer together are one sound
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            // First point Began, last point Ended, anything between Moved. A path of two points
            // therefore has no Moved at all, and one of three has exactly one.
            const TouchPhase ph = i == 0 ? TouchPhase::Began : i + 1 == c.path.size() ? TouchPhase::Ended : TouchPhase::Moved;
            g.stage->processTouch(TouchPoint{1, ph, float(b->x + c.path[i].first), float(b->y + c.path[i].second), false});
        }
        EXPECT_EQ(acts, c.acts ? 1 : 0) << c.what;
        // Indexing the map adds a missing name with a count of 0, so a click that was never asked
        // for compares equal to 0.
        EXPECT_EQ(audio.plays["click"], c.acts ? 1 : 0) << c.what;
    }
    // The listener holds a reference to the local sound manager, while the stage lives on in the
    // fixture. It has to go before the manager does.
    g.stage->removeEventListener(MenuTextButton::CLICKED, clicks);
}

TEST_F(Buttons, TheScreenRootPlaysTheClickOfAButtonUnderIt) {
    CountingAudio audio;
    ManualClock frames;
    SoundMan sound(audio, g.timers, frames, g.rng);
    sound.init();
    audio.plays.clear();  // the probe
    g.timers.advance(1000);
    UiHost host;
    host.timers = &g.timers;
    host.random = &g.rng;
    auto ui = std::make_shared<UI>(g.session, host);
    auto b = std::make_shared<MenuTextButton>(g.session, "PLAY");
    ui->addChild(b);
    // Dispatched as a bubbling event, which is how it gets from the button to the UI above it.
    Event clicked(MenuTextButton::CLICKED, true);
    b->dispatchEvent(clicked);
    EXPECT_EQ(audio.plays["click"], 0) << "no sound manager in the session";
    // The session keeps a plain pointer to a local object, so it is set back to null at the end of
    // the test. The timers move on first so that the click is not merged with an earlier sound.
    g.session.sound = &sound;
    g.timers.advance(1000);
    b->dispatchEvent(clicked);
    EXPECT_EQ(audio.plays["click"], 1);
    g.session.sound = nullptr;
}

// Two separate factors are at work: scaleFactor1 carries the pop from 0.1 to 1 and the shrink to
// 0, scaleFactor2 the pulse up to 1.1. Unlike the icon button, hideImmidiately() here does zero
// its factor, so the next show has to pop again.
TEST_F(Buttons, TextButtonPopsShrinksAndPulses) {
    auto b = std::make_shared<MenuTextButton>(g.session, "LEVELSELECT");
    g.stage->addChild(b);
    EXPECT_EQ(b->text(), "LEVEL SELECT");
    EXPECT_EQ(b->x, 400);  // centred when added
    b->show();
    EXPECT_NEAR(b->scaleFactor1, 0.1, 1e-12);
    seconds(0.8);
    EXPECT_NEAR(b->scaleFactor1, 1, 1e-9);
    b->hide();
    EXPECT_FALSE(b->touchable);
    seconds(0.5);
    EXPECT_NEAR(b->scaleFactor1, 0, 1e-9);
    b->blink();
    seconds(0.3);
    EXPECT_NEAR(b->scaleFactor2, 1.1, 1e-9);
    b->stopBlinking();
    EXPECT_EQ(b->scaleFactor2, 1);
    EXPECT_DOUBLE_EQ(b->scaleX, b->targetScale);
    b->hideImmidiately();
    EXPECT_FALSE(b->visible);
    EXPECT_EQ(b->scaleFactor1, 0);
}

TEST_F(Buttons, TextButtonDelayedShowAndItsCancel) {
    auto b = std::make_shared<MenuTextButton>(g.session, "LEVELSELECT", 1);
    g.stage->addChild(b);
    EXPECT_FALSE(b->visible);
    EXPECT_TRUE(b->showPending());
    g.advanceMs(499);
    EXPECT_FALSE(b->visible);
    g.advanceMs(1);
    EXPECT_TRUE(b->visible);  // 300 + 200 × 1 ms

    // With index 2 the show would be due at 300 + 200 × 2 = 700 ms. Waiting 1000 ms passes that
    // moment, so a timer that hide() failed to cancel would be seen.
    auto c = std::make_shared<MenuTextButton>(g.session, "LEVELSELECT", 2);
    g.stage->addChild(c);
    c->hide();  // before its delayed show: cancelled
    g.advanceMs(1000);
    EXPECT_FALSE(c->visible);
}

TEST_F(Buttons, TextButtonHeightAndWidthLimits) {
    ArtWithoutTextures art;
    if (!art.ok) GTEST_SKIP() << "the fonts are not built";
    // The height limit already applies in the constructor, before the button is on a stage.
    auto tall = std::make_shared<MenuTextButton>(g.session, "LEVELSELECT", 0, 10);
    EXPECT_NEAR(tall->height(), 10, 1e-6);
    auto low = std::make_shared<MenuTextButton>(g.session, "PLAY", 0, 10000);
    // A generous height limit does not enlarge the text: the scale stops at 1.
    EXPECT_EQ(low->targetScale, 1);
    g.stage->addChild(low);
    low->setText(std::string(60, 'W'));
    const double lowered = low->targetScale;
    // Makes sure that the width limit is in force. It is 0.7 × 800 = 560, so a box 1120 wide would
    // be scaled to 0.5; below 560 the formula would ask for more than 1.
    ASSERT_GT(low->tf->boxWidth(), 0.7 * 800);
    EXPECT_NEAR(lowered, 0.7 * 800 / low->tf->boxWidth(), 1e-12);
    EXPECT_DOUBLE_EQ(low->scaleX, lowered);  // at once, not at the next pop
    low->setText("W");
    EXPECT_EQ(low->targetScale, 1);  // a shorter text grows back
    EXPECT_DOUBLE_EQ(low->scaleX, 1);
    low->appendText(std::string(60, 'W'));
    EXPECT_NEAR(low->targetScale, 0.7 * 800 / low->tf->boxWidth(), 1e-12);
    // A locked button is half transparent.
    low->setLocked(true);
    EXPECT_EQ(low->alpha, 0.5);
}

TEST_F(Buttons, TextButtonRefitsPivotAndScaleToEveryLanguageBothWays) {
    ArtWithoutTextures art;
    if (!art.ok) GTEST_SKIP() << "the fonts are not built";
    struct Case {
        std::string builtIn, then;
    };
    const Case cases[] = {{Language::LANG_CH, Language::LANG_EN}, {Language::LANG_EN, Language::LANG_CH},
                          {Language::LANG_RU, Language::LANG_CH}, {Language::LANG_CH, Language::LANG_PL}};
    // Checks everything that depends on the language: font, text, pivot and scale. Chinese text
    // turns about a lower point, so a box 40 high has its pivot at 26 instead of 20.
    auto expectFitted = [this](const MenuTextButton& b, const std::string& lang, double maxHeight) {
        const bool ch = lang == Language::LANG_CH;
        EXPECT_EQ(b.tf->fontName(), ch ? "gothic_ch" : "gothic") << lang;
        EXPECT_EQ(b.text(), g.language->getStringByID("RESETPROGRESS")) << lang;
        EXPECT_DOUBLE_EQ(b.tf->pivotX, b.tf->boxWidth() / 2) << lang;
        EXPECT_DOUBLE_EQ(b.tf->pivotY, b.tf->boxHeight() * (ch ? 0.65 : 0.5)) << lang;
        // As tall as allowed (the text is taller), never wider than 70 %.
        const double s = std::min(maxHeight / b.tf->boxHeight(), 0.7 * 800 / b.tf->boxWidth());
        EXPECT_NEAR(b.targetScale, s, 1e-12) << lang;
        EXPECT_DOUBLE_EQ(b.scaleX, b.targetScale) << lang;
    };
    for (const Case& c : cases) {
        g.language->setLang(c.builtIn);
        auto b = std::make_shared<MenuTextButton>(g.session, "RESETPROGRESS", 0, 30);
        g.stage->addChild(b);
        // expectFitted has no cap at 1 in its formula, so it holds only while the text is taller
        // than the limit of 30.
        ASSERT_GT(b->tf->boxHeight(), 30);
        expectFitted(*b, c.builtIn, 30);
        g.language->setLang(c.then);
        expectFitted(*b, c.then, 30);
        // Going back to the first language must give the first fit again, so nothing may build up
        // from one switch to the next.
        g.language->setLang(c.builtIn);
        expectFitted(*b, c.builtIn, 30);
        b->removeFromParent(true);
    }
    g.language->setLang(Language::LANG_EN);
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

// The expected sizes use the larger of the two stage-to-picture ratios. For 2000 × 1000 on 800 ×
// 600 these are 0.4 and 0.6, and 0.6 gives 1200 × 600; the smaller one would leave part of the
// stage bare.
TEST(MenuBackground, FitCoversTheStageKeepingTheAspect) {
    struct Case {
        double pw, ph, sw, sh, w, h;
    };
    const Case cases[] = {
        {2000, 1000, 800, 600, 1200, 600},  // wider picture: stage height, overflow right
        {1000, 2000, 800, 600, 800, 1600},  // taller picture: stage width, overflow below
        {800, 600, 800, 600, 800, 600},
    };
    for (const auto& c : cases) {
        auto [w, h] = Background::fitSize(c.pw, c.ph, c.sw, c.sh);
        EXPECT_DOUBLE_EQ(w, c.w);
        EXPECT_DOUBLE_EQ(h, c.h);
    }
}

TEST(MenuBackground, DimsForPlayAndComesBack) {
    HeadlessGame g;
    auto bg = std::make_shared<Background>(g.session, g.rng);
    g.stage->addChild(bg);
    EXPECT_FALSE(bg->touchable);
    EXPECT_GE(bg->hue, -1);
    EXPECT_LT(bg->hue, 1);
    // 48 frames are 0.8 s; the extra one lets the fade-in finish.
    g.frame(int(0.8 * 60) + 1);
    EXPECT_NEAR(bg->alpha, 1, 1e-9);
    const auto hueBefore = bg->hueTween();
    bg->hide();
    EXPECT_NE(bg->hueTween(), hueBefore);  // a new colour drift
    g.frame(37);
    EXPECT_NEAR(bg->alpha, 0.3, 1e-9);
    bg->show(true);
    g.frame(60);
    EXPECT_LT(bg->alpha, 1);  // slow: two seconds
    g.frame(61);
    EXPECT_NEAR(bg->alpha, 1, 1e-9);
    try {
        // Only one background may exist at a time, and bg is still alive here, so the constructor
        // must throw. The message is compared letter for letter, spelling included.
        Background again(g.session, g.rng);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "titlebackround instance already exists!");
    }
}

}  // namespace
}  // namespace lumora::test
