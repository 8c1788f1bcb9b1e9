// The options screen: its layout, the volume labels, the sliders reaching the
// store and the sound manager, the reset of progress with its confirmation,
// the flags, BACK and the back key.
#include <gtest/gtest.h>

#include "ui/key_control.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "../fixture.h"
#include "managers/language.h"
#include "managers/sound_man.h"
#include "ui/back_event.h"
#include "ui/screens.h"
#include "ui/ui.h"
#include "view/ui_sizes.h"

namespace lumora::test {
namespace {

// Every play gets a channel; the test reads the volumes set on them.
class FakeAudio final : public Audio {
public:
    bool available() const override { return true; }
    // Each play gets a fresh number, counted up from 1 and not reused, so next - 1 is the channel
    // of the latest sound.
    ChannelId play(const std::string& name, double, double volume, bool) override {
        names[next] = name;
        volumes[next] = volume;
        return next++;
    }
    // Stopping keeps the recorded volume and name, so a test can still read them afterwards.
    void stop(ChannelId) override {}
    double position(ChannelId) const override { return 0; }
    void setVolume(ChannelId ch, double v) override { volumes[ch] = v; }
    void onEnded(std::function<void(ChannelId)>) override {}
    std::map<ChannelId, double> volumes;
    std::map<ChannelId, std::string> names;
    ChannelId next = 1;
};

// Points hold floats, so slider values reached by dragging are compared with a tolerance, except
// at the two ends, where they are exact.
Point pt(double x, double y) { return {float(x), float(y)}; }

// Fixture for the options screen on the real stage: touches enter through the stage and travel
// down to the buttons, as a player's would. options is borrowed from the UI, which owns the
// screen.
class OptionsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        UiHost host;
        // Timers and random numbers come from the game object, so the test decides when time
        // passes and each run is the same.
        host.timers = &g.timers;
        host.random = &g.rng;
        ui = std::make_shared<UI>(g.session, host);
        g.stage->addChild(ui);
        options = ui->options.get();
    }
    void TearDown() override {
        // The UI leaves the stage and is released before the language goes back to English, so no
        // label or store is touched by that change. The check covers a SetUp that ended before the
        // UI existed.
        if (ui) ui->removeFromParent(true);
        ui.reset();
        g.language->setLang(Language::LANG_EN);
    }
    void open() {
        options->show();
        g.frame(60);
    }
    void back() {
        // Sends the event straight to the UI, without going through a key.
        BackEvent e;
        ui->dispatchEvent(e);
    }
    void touch(TouchPhase phase, Point p) {
        // The same touch number in every phase makes the calls one continuous touch.
        g.stage->processTouch(TouchPoint{1, phase, float(p.x), float(p.y), false});
    }
    // At the object's pivot: the centre of every button and flag.
    void tap(DisplayObject& b) {
        const Point p = b.localToGlobal(pt(b.pivotX, b.pivotY));
        touch(TouchPhase::Began, p);
        touch(TouchPhase::Ended, p);
    }
    // Drags the slider's handle by dx stage pixels, in steps.
    void drag(Slider& s, double dx) {
        Point p = s.triangleButton->localToGlobal({0, 0});
        touch(TouchPhase::Began, p);
        // For dx = -80 the handle passes -20, -40, -60 and -80, and the lift at the end adds no
        // movement.
        for (int i = 1; i <= 4; ++i) touch(TouchPhase::Moved, pt(p.x + dx * i / 4, p.y));
        touch(TouchPhase::Ended, pt(p.x + dx, p.y));
    }
    // Above every screen; only the keys' focus ring may lie over it.
    bool onTop() const {
        const int last = int(ui->numChildren()) - 1;
        // When the focus ring is the last child, the screen has to be next to last. With five
        // children and the ring at index 4, options must be at 3; without the ring on top it must
        // be at 4.
        const DisplayObject* ring = ui->keys ? ui->keys->focusRing() : nullptr;
        const int below = ring && ui->getChildIndex(ring) == last ? 1 : 0;
        return ui->getChildIndex(options) == last - below;
    }
    // A key that was never written reads as an empty text, so tests need not tell the two apart.
    std::string storedText() const { return g.storage.get(Cookies::STRING_KEY).value_or(""); }

    // Declared first and so destroyed last: the UI below holds references into the game and must
    // not outlive it.
    HeadlessGame g;  // 800 × 600
    ArtWithoutTextures art;
    std::shared_ptr<UI> ui;
    Options* options = nullptr;
};

TEST_F(OptionsScreen, SecondInstanceIsAnError) {
    try {
        Options second(g.session);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Call Options.INSTANCE instead of creating a new instance!");
    }
}

TEST(OptionsVolumeText, PercentTruncatedAndExactZeroIsOff) {
    HeadlessGame g;
    g.language->setLang(Language::LANG_EN);
    // 0.999 gives 99.9, cut to 99, so 100% appears only at full volume. 0.004 is cut to 0% and is
    // still not OFF, which is kept for exactly 0.
    const std::vector<std::pair<double, std::string>> cases = {
        {0.5, "MUSIC: 50%"}, {0.999, "MUSIC: 99%"}, {1, "MUSIC: 100%"}, {0.004, "MUSIC: 0%"}, {0, "MUSIC: OFF"}};
    for (const auto& [v, want] : cases) EXPECT_EQ(Options::volumeText(g.session, "MUSIC", v), want) << v;
    EXPECT_EQ(Options::volumeText(g.session, "SFX", 0.25), "SOUND: 25%");
}

TEST_F(OptionsScreen, BuiltHiddenOutOfTheTreeLaidOutAsTheTableSays) {
    ASSERT_TRUE(art.ok);
    EXPECT_EQ(options->parent(), nullptr);
    EXPECT_FALSE(options->visible);
    EXPECT_FALSE(options->shown());
    open();
    EXPECT_TRUE(onTop());
    // c is the middle of the height and the rows are offsets from it: language at 60, music at
    // 180, sound at 270, the question at 345, reset at 360, and yes and no at 402.
    const double W = 800, H = 600, c = 300;
    EXPECT_DOUBLE_EQ(options->language->x, 0.25 * W);
    EXPECT_DOUBLE_EQ(options->language->y, c - 0.4 * H);
    EXPECT_EQ(options->language->text(), "LANGUAGE:");
    EXPECT_DOUBLE_EQ(options->languageSelector->x, 0.7 * W);
    EXPECT_DOUBLE_EQ(options->languageSelector->y, options->language->y);
    // 1.3 text buttons high would run the row off an 800-wide stage: it is
    // held inside the right edge, clear of the label.
    const Rectangle row = options->languageSelector->getBounds(options);
    EXPECT_LE(options->languageSelector->height(), 1.3 * UiSizes::textButtonHeight + 1e-6);
    // The row has to end at 784 px or before, and the next check keeps its left end clear of the
    // label, so both limits together bound its size.
    EXPECT_LE(row.x + row.width, 0.98 * W + 1e-6);
    const Rectangle label = options->language->getBounds(options);
    EXPECT_GT(row.x, label.x + label.width);
    EXPECT_DOUBLE_EQ(options->musicToggle->x, 0.35 * W);
    EXPECT_DOUBLE_EQ(options->musicToggle->y, c - 0.2 * H);
    EXPECT_DOUBLE_EQ(options->sfxToggle->y, c - 0.05 * H);
    EXPECT_EQ(options->musicToggle->text(), "MUSIC: 100%");
    EXPECT_EQ(options->sfxToggle->text(), "SOUND: 100%");
    EXPECT_DOUBLE_EQ(options->musicSlider->y, options->musicToggle->y);
    EXPECT_DOUBLE_EQ(options->sfxSlider->y, options->sfxToggle->y);
    EXPECT_DOUBLE_EQ(options->sfxSlider->x, options->musicSlider->x);
    // The label is placed by its centre, so half its width leads to its right edge, and the
    // slider's line has to begin beyond that.
    EXPECT_GT(options->musicSlider->x, options->musicToggle->x + options->musicToggle->width() / 2);
    EXPECT_DOUBLE_EQ(options->musicSlider->lineWidth, 0.2 * W);
    EXPECT_DOUBLE_EQ(options->resetProgress->y, c + 0.1 * H);
    EXPECT_DOUBLE_EQ(options->areyousure->y, c + 0.075 * H);
    EXPECT_DOUBLE_EQ(options->yes->x, 0.4 * W);
    EXPECT_DOUBLE_EQ(options->no->x, 0.6 * W);
    EXPECT_DOUBLE_EQ(options->yes->y, c + 0.17 * H);
    EXPECT_DOUBLE_EQ(options->backButton->y, H - 1.1 * options->backButton->height());
    EXPECT_DOUBLE_EQ(options->backButton->x, 0.5 * W);
    // The flags stand in the order of the row, evenly spaced.
    const auto& f = options->languageSelector->flags;
    // Centres lie 1.2 flag widths apart, which leaves a fifth of a width between neighbours.
    for (std::size_t i = 1; i < f.size(); ++i) EXPECT_NEAR(f[i]->x - f[i - 1]->x, 1.2 * f[0]->width(), 1e-9);
    // The handles stand at the stored volumes: both 1 on a first run.
    EXPECT_NEAR(options->musicSlider->triangleButton->x, options->musicSlider->lineWidth, 1e-9);
}

TEST_F(OptionsScreen, ResetIsOfferedOnlyOnceALevelWasPassed) {
    open();
    EXPECT_FALSE(options->resetProgress->visible);
    options->onBack();
    g.frame(60);
    // The pass is recorded while the screen is closed, and the button is then looked for after a
    // new showing.
    g.cookies->setPassed(3, 2, true);
    open();
    EXPECT_TRUE(options->resetProgress->visible);
    EXPECT_TRUE(options->resetProgress->touchable);
    EXPECT_EQ(options->resetProgress->text(), "RESET PROGRESS");
}

TEST_F(OptionsScreen, DraggingTheMusicHandleSetsStoreLabelAndTheMusicAtOnce) {
    ASSERT_TRUE(art.ok);
    FakeAudio audio;
    ManualClock frames;
    SoundMan sound(audio, g.timers, frames, g.rng);
    // The sound manager has to be in the session before the sliders move, or their changes would
    // not reach it. It is declared after the objects it uses and so goes away before them.
    SessionSound inSession(g, sound);
    sound.init();
    sound.playMusic();
    // The channel is used as a map key further down. Looking up one that does not exist would
    // quietly create a volume of 0, and the check for silence would then prove nothing.
    ASSERT_GE(sound.musicCh, 0);
    open();
    Slider& s = *options->musicSlider;
    // Half of the 160 px line, from 1 down to 0.5.
    drag(s, -s.lineWidth / 2);
    EXPECT_NEAR(s.value(), 0.5, 1e-6);
    EXPECT_NEAR(g.cookies->mvolume, 0.5, 1e-6);
    EXPECT_NEAR(audio.volumes[sound.musicCh], 0.5, 1e-6);
    // The expected percentage is made from the slider's own value, because a float just below 0.5
    // would be cut to 49% and a fixed text would then fail.
    EXPECT_EQ(options->musicToggle->text(), "MUSIC: " + std::to_string(int(s.value() * 100)) + "%");
    // Past the start of the line: exactly 0, OFF, the music silent.
    drag(s, -s.lineWidth);
    // From 80 px the drag aims at -80 px and is held at the start. The value has to be exactly 0,
    // since a tiny remainder would read 0% and not OFF.
    EXPECT_EQ(s.value(), 0);
    EXPECT_EQ(options->musicToggle->text(), "MUSIC: OFF");
    EXPECT_EQ(audio.volumes[sound.musicCh], 0);
    // Far beyond the end: exactly 1.
    drag(s, 3 * s.lineWidth);
    EXPECT_EQ(s.value(), 1);
    EXPECT_EQ(g.cookies->mvolume, 1);
    EXPECT_EQ(options->musicToggle->text(), "MUSIC: 100%");
    // The sound slider leaves the music alone.
    drag(*options->sfxSlider, -options->sfxSlider->lineWidth / 4);
    EXPECT_NEAR(g.cookies->svolume, 0.75, 1e-6);
    EXPECT_EQ(g.cookies->mvolume, 1);
    EXPECT_EQ(options->sfxToggle->text(), Options::volumeText(g.session, "SFX", options->sfxSlider->value()));
    // The next effect plays at the new volume.
    g.advanceMs(1000);
    sound.playSound("click");
    // The click is played at 0.8 of the sound volume, so 0.6 here. next - 1 is the channel it was
    // just given.
    EXPECT_NEAR(audio.volumes[audio.next - 1], 0.8 * 0.75, 1e-6);
}

TEST_F(OptionsScreen, ATapOnTheHandleOrADragOnTheLineChangesNothing) {
    ASSERT_TRUE(art.ok);
    open();
    Slider& s = *options->musicSlider;
    tap(*s.triangleButton);
    EXPECT_EQ(s.value(), 1);
    const Point mid = s.localToGlobal(pt(s.lineWidth / 2, 0));
    // The touch begins on the line beside the handle, which stands at the far end. Only a touch
    // that begins on the handle moves it.
    touch(TouchPhase::Began, mid);
    touch(TouchPhase::Moved, pt(mid.x - 40, mid.y));
    touch(TouchPhase::Ended, pt(mid.x - 40, mid.y));
    EXPECT_EQ(s.value(), 1);
    EXPECT_EQ(g.cookies->mvolume, 1);
}

TEST_F(OptionsScreen, YesResetsProgressKeepsTheRestAndSavesOnlyOnLeaving) {
    ASSERT_TRUE(art.ok);
    g.cookies->setPassed(0, 0, true);
    g.cookies->setUnlocked(0, 1, true);
    g.cookies->setPassed(4, 3, true);
    g.cookies->rated = true;
    g.cookies->mvolume = 0.3;
    g.cookies->svolume = 0.6;
    g.cookies->photonsEmitted = 1234;
    // Saves before the screen opens, so that the stored text is a known starting point for the
    // comparisons below.
    g.cookies->saveCookies();
    open();
    tap(*options->resetProgress);
    EXPECT_TRUE(options->confirming());
    EXPECT_TRUE(options->yes->visible);
    EXPECT_TRUE(options->no->visible);
    EXPECT_TRUE(options->areyousure->visible);
    // The reset button gives way to the question and cannot be pressed a second time while it is
    // open.
    EXPECT_FALSE(options->resetProgress->touchable);
    const std::string before = storedText();
    tap(*options->yes);
    EXPECT_FALSE(options->confirming());
    EXPECT_FALSE(options->yes->touchable);
    EXPECT_FALSE(g.cookies->anyLevelFinished());
    EXPECT_FALSE(g.cookies->isUnlocked(0, 1));
    // The first level of every pack is open without having been earned, so a reset has to leave it
    // open, while the unlocked second level of pack 0 closes.
    EXPECT_TRUE(g.cookies->isUnlocked(4, 0));
    EXPECT_TRUE(g.cookies->rated);
    EXPECT_DOUBLE_EQ(g.cookies->mvolume, 0.3);
    EXPECT_DOUBLE_EQ(g.cookies->svolume, 0.6);
    EXPECT_EQ(g.cookies->photonsEmitted, 1234u);
    g.frame(60);
    EXPECT_FALSE(options->resetProgress->touchable);  // stays hidden
    // Yes changes the progress in memory alone. The store is written when the screen is left,
    // which the tap on the back button shows.
    EXPECT_EQ(storedText(), before);                  // not yet written
    tap(*options->backButton);
    EXPECT_NE(storedText(), before);
    // Opened again: nothing passed, so no reset button.
    g.frame(60);
    open();
    EXPECT_FALSE(options->resetProgress->visible);
}

TEST_F(OptionsScreen, AResetFromTheInGameMenuLeavesNoWayBackToTheLevel) {
    ASSERT_TRUE(art.ok);
    g.cookies->setPassed(0, 0, true);
    g.frame(130);  // the title's buttons exist
    TitleMenu* title = g.session.titleMenu;
    // With the logo hidden the title is in its in-game form, which offers a way back to the level.
    title->setLogoVisible(false);
    title->hide();
    open();
    tap(*options->resetProgress);
    tap(*options->no);
    EXPECT_FALSE(title->logoVisible()) << "no reset, the level may be resumed";
    tap(*options->resetProgress);
    tap(*options->yes);
    // After the reset the title has its logo again and its back button is out of the tree, so the
    // level whose progress was wiped cannot be resumed.
    EXPECT_TRUE(title->logoVisible());
    EXPECT_EQ(title->backButton->parent(), nullptr);
}

TEST_F(OptionsScreen, ResetSlidOffBeforeLiftingAsksNothing) {
    ASSERT_TRUE(art.ok);
    g.cookies->setPassed(2, 5, true);
    open();
    MenuTextButton& reset = *options->resetProgress;
    const Point p = reset.localToGlobal(pt(reset.pivotX, reset.pivotY));
    touch(TouchPhase::Began, p);
    // The finger ends two button heights below and one width to the side, outside the button, so
    // lifting it there must not count as a press.
    touch(TouchPhase::Moved, pt(p.x, p.y + 2 * reset.height()));
    touch(TouchPhase::Ended, pt(p.x + reset.width(), p.y + 2 * reset.height()));
    EXPECT_FALSE(options->confirming());
    EXPECT_TRUE(reset.touchable);
    tap(reset);  // a real tap still asks
    EXPECT_TRUE(options->confirming());
}

TEST_F(OptionsScreen, NoClosesTheConfirmationAndKeepsTheProgress) {
    ASSERT_TRUE(art.ok);
    g.cookies->setPassed(2, 5, true);
    open();
    tap(*options->resetProgress);
    tap(*options->no);
    EXPECT_FALSE(options->confirming());
    EXPECT_FALSE(options->yes->touchable);
    // No frame has run since the tap: the button has to accept touches at once and not after its
    // animation.
    EXPECT_TRUE(options->resetProgress->touchable);
    EXPECT_TRUE(g.cookies->isPassed(2, 5));
}

TEST_F(OptionsScreen, BackKeyDuringTheConfirmationLeavesAndResetsNothing) {
    g.cookies->setPassed(2, 5, true);
    open();
    // Opens the confirmation directly, without a tap, so this test does not depend on the art.
    options->onReset();
    back();
    EXPECT_FALSE(options->shown());
    EXPECT_FALSE(options->confirming());
    EXPECT_FALSE(options->yes->touchable);
    EXPECT_TRUE(g.cookies->isPassed(2, 5));
    EXPECT_FALSE(ui->hasEventListener(BackEvent::BACK));
    // The title comes back 300 ms later; the screen leaves the tree at 600 ms.
    ui->titleMenu->hide();
    g.advanceMs(299);
    EXPECT_FALSE(ui->titleMenu->shown);
    g.advanceMs(1);
    EXPECT_TRUE(ui->titleMenu->shown);
    EXPECT_EQ(options->parent(), ui.get());
    g.advanceMs(300);
    EXPECT_EQ(options->parent(), nullptr);
    // The leaving saved the store.
    EXPECT_NE(storedText().find_first_not_of(' '), std::string::npos);
}

TEST_F(OptionsScreen, ShownAgainBeforeItLeftTheTreeStaysInIt) {
    open();
    options->onBack();
    g.advanceMs(300);
    // Halfway through the 600 ms after which the screen would leave the tree. Showing it again has
    // to cancel that removal, and the 1000 ms that follow run well past the moment it was due.
    options->show();
    g.advanceMs(1000);
    EXPECT_EQ(options->parent(), ui.get());
    EXPECT_TRUE(options->shown());
}

TEST_F(OptionsScreen, AFlagSwitchesTheLanguageRelabelsAndSaves) {
    ASSERT_TRUE(art.ok);
    // Zero volume puts the word for OFF into the label, so the test covers its translation too.
    g.cookies->mvolume = 0;
    open();
    ASSERT_EQ(options->musicToggle->text(), "MUSIC: OFF");
    tap(*options->languageSelector->flags[1]);  // Russian
    EXPECT_EQ(g.language->current(), Language::LANG_RU);
    EXPECT_EQ(g.cookies->language(), "_ru");
    EXPECT_EQ(options->musicToggle->text(), g.language->getStringByID("MUSIC") + ": " + g.language->getStringByID("OFF"));
    EXPECT_EQ(options->sfxToggle->text(), g.language->getStringByID("SFX") + ": 100%");
    EXPECT_EQ(options->backButton->text(), g.language->getStringByID("BACK"));
    // The label is the translated text as it stands, while the volume labels get their colon added
    // in code.
    EXPECT_EQ(options->language->text(), g.language->getStringByID("LANGUAGE"));
    EXPECT_EQ(options->resetProgress->text(), g.language->getStringByID("RESETPROGRESS"));
    EXPECT_EQ(g.cookies->savedObject().value("language", ""), "_ru");
    EXPECT_NE(storedText(), "");
    // The language already in use: texts rewritten and the store saved again.
    g.storage.set(Cookies::STRING_KEY, "");
    tap(*options->languageSelector->flags[1]);
    EXPECT_NE(storedText(), "");
    EXPECT_EQ(options->musicToggle->text(), g.language->getStringByID("MUSIC") + ": " + g.language->getStringByID("OFF"));
    // Chinese: the labels take the Chinese font.
    tap(*options->languageSelector->flags[4]);
    EXPECT_EQ(g.language->current(), Language::LANG_CH);
    EXPECT_EQ(options->sfxToggle->tf->fontName(), "gothic_ch");
}

TEST_F(OptionsScreen, AFlagTouchEndingOffTheRowChoosesNothing) {
    ASSERT_TRUE(art.ok);
    open();
    auto& flags = options->languageSelector->flags;
    const Point on = flags[3]->localToGlobal(pt(flags[3]->pivotX, flags[3]->pivotY));
    touch(TouchPhase::Began, on);
    // 200 px below the flag is off the row, which cancels the choice.
    touch(TouchPhase::Ended, pt(on.x, on.y + 200));
    EXPECT_EQ(g.language->current(), Language::LANG_EN);
    // Ending on another flag of the row chooses the one it began on.
    const Point other = flags[5]->localToGlobal(pt(flags[5]->pivotX, flags[5]->pivotY));
    touch(TouchPhase::Began, on);
    // The flag is fixed where the touch begins, and the end just has to lie on the row. So flag 3,
    // German, is chosen although the finger lifts over flag 5.
    touch(TouchPhase::Ended, other);
    EXPECT_EQ(g.language->current(), Language::LANG_DE);
}

TEST_F(OptionsScreen, ALanguageChangeElsewhereAlsoRewritesAndSaves) {
    open();
    // No flag is touched: the screen has to follow the language manager itself, whoever changes
    // the language.
    g.language->setLang(Language::LANG_FR);
    EXPECT_EQ(g.cookies->language(), "_fr");
    EXPECT_EQ(options->musicToggle->text(), g.language->getStringByID("MUSIC") + ": 100%");
}

}  // namespace
}  // namespace lumora::test
