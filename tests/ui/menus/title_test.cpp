// The title screen and in-game menu: building in stages, the layout of both
// forms, the buttons' actions and delays, returning to the level (BACK and
// the back key, level 0 and later levels), the logo and the language switch.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../fixture.h"
#include "managers/language.h"
#include "managers/metrics.h"
#include "ui/back_event.h"
#include "ui/editor/level_editor.h"
#include "ui/background.h"
#include "ui/screens.h"
#include "ui/top_menu_gameplay.h"
#include "ui/ui.h"
#include "view/controllers.h"
#include "view/optics.h"

namespace lumora::test {
namespace {

// Checks the title screen in a headless 800 × 600 game whose clock the tests move by hand. The
// fixture builds the UI on the stage, and its helpers bring the screen to one of two forms: the
// title proper, once its buttons have popped in, or the in-game menu opened from the top bar over
// a loaded level. Tests then tap through the stage or send a back event and watch what opens, at
// which millisecond, and which usage events reach the recorded list. Parameterised suites run the
// same steps for each button and for both ways back to the level.
struct RecordingSink : MetricsSink {
    std::vector<std::string>* events;
    void log(const std::string& name, std::optional<std::int64_t>) override { events->push_back(name); }
};

// Tests that need the buttons call built() first: the screen makes its logo and buttons by timers,
// so they don't exist right after SetUp.
class Title : public ::testing::Test {
protected:
    void SetUp() override {
        auto sink = std::make_unique<RecordingSink>();
        sink->events = &events;
        g.metrics.setEventLog(std::move(sink));
        UiHost host;
        host.timers = &g.timers;
        host.random = &g.rng;
        ui = std::make_shared<UI>(g.session, host);
        g.stage->addChild(ui);
        title = ui->titleMenu.get();
    }
    void TearDown() override {
        if (ui) ui->removeFromParent(true);
        ui.reset();
        // The sink points into the events vector, which is a member here, so the metrics are shut
        // down before the fixture is destroyed.
        g.metrics.shutdown();
        g.language->setLang(Language::LANG_EN);
    }
    // Until the buttons have popped in (the last, CREDITS, at 3.1 s).
    void built() { g.frame(200); }
    void back() {
        BackEvent e;
        ui->dispatchEvent(e);
    }
    // Began and Ended at the same point with the same id make one complete tap. It goes through
    // the stage, so a hidden or untouchable button doesn't react as it would to a direct call.
    void tap(DisplayObject& b) {
        const Point p = b.localToGlobal({0, 0});
        g.stage->processTouch(TouchPoint{1, TouchPhase::Began, float(p.x), float(p.y), false});
        g.stage->processTouch(TouchPoint{1, TouchPhase::Ended, float(p.x), float(p.y), false});
    }
    // A level played, then the top bar's menu button: the in-game menu.
    void openInGameMenu(int level) {
        g.levels->currentLevelPackID = LevelMan::packOfLevel(level);
        g.levels->loadLevel(level);
        // A level is normally reached with the title hidden; the menu button then brings it back
        // in its in-game form.
        title->hide();
        g.frame(60);
        g.session.topMenu->onMenu();
        g.frame(90);  // shown after 400 ms, BACK popped in 200 ms after PLAY
    }
    // True only if there is at least one emitter and all of them are on. A false result may
    // therefore also mean that just one is off, or that the level has none.
    bool emittersOn() const {
        bool any = false, all = true;
        for (AbstractOpt* p : g.space->optics)
            if (auto* e = dynamic_cast<Emitter*>(p)) {
                any = true;
                all = all && e->enabled;
            }
        return any && all;
    }

    HeadlessGame g;  // 800 × 600
    ArtWithoutTextures art;
    std::shared_ptr<UI> ui;
    // Owned by the UI, so a test that builds a second UI must fetch this pointer again.
    TitleMenu* title = nullptr;
    std::vector<std::string> events;
};

TEST_F(Title, SecondInstanceIsAnError) {
    try {
        TitleMenu second(g.session);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Call TitleMenu.INSTANCE instead of creating a new instance!");
    }
}

TEST_F(Title, LogoAfterHalfASecondButtonsAfterTwoThenPoppingInByOrder) {
    ASSERT_TRUE(art.ok);
    g.advanceMs(499);
    EXPECT_FALSE(title->titleLogo);
    g.advanceMs(1);
    ASSERT_TRUE(title->titleLogo);
    EXPECT_EQ(title->titleLogo->parent(), title);
    EXPECT_FALSE(title->playButton);
    // Completes the 2000 ms after which the buttons are made; the logo came at 500.
    g.advanceMs(1500);
    ASSERT_TRUE(title->playButton);
    // The five down the middle, then LEVEL EDITOR in the last row.
    ASSERT_EQ(title->buttons.size(), 6u);
    EXPECT_EQ(title->buttons[5], title->editorButton);
    EXPECT_DOUBLE_EQ(title->editorButton->y, 0.95 * 600);
    const std::vector<std::string> texts = {"PLAY", "SHARE", "OPTIONS", "CREDITS", "BACK"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(title->buttons[i]->text(), texts[i]);
        // On this stage the five places are 330, 390, 450, 510 and 570.
        EXPECT_DOUBLE_EQ(title->buttons[i]->y, (0.55 + 0.1 * double(i)) * 600) << texts[i];
        EXPECT_DOUBLE_EQ(title->buttons[i]->x, 400);
    }
    // BACK is made and given its place along with the others, but joins the tree only in the
    // in-game form.
    EXPECT_EQ(title->backButton->parent(), nullptr);
    EXPECT_FALSE(title->playButton->visible);
    // Order k pops in 300 + 200 k ms after the buttons were made.
    g.advanceMs(499);
    EXPECT_FALSE(title->playButton->visible);
    g.advanceMs(1);
    EXPECT_TRUE(title->playButton->visible);
    EXPECT_FALSE(title->profilesButton->visible);
    // Now 1100 ms after the buttons were made, which is 300 + 200 * 4: the moment for CREDITS, the
    // fourth in order. PLAY was the first, at 500.
    g.advanceMs(600);
    EXPECT_TRUE(title->aboutButton->visible);
    EXPECT_TRUE(title->logoVisible());
}

TEST_F(Title, TheBackKeyDoesNothingOnTheTitleScreenProper) {
    built();
    EXPECT_FALSE(title->listensForBack());
    // With no listener on the UI, the event sent next reaches nobody, so the title can't be left
    // by accident.
    EXPECT_FALSE(ui->hasEventListener(BackEvent::BACK));
    back();
    g.frame(60);
    EXPECT_TRUE(title->shown);
    EXPECT_TRUE(title->touchable);
    EXPECT_EQ(g.session.topMenu->parent(), nullptr);
}

struct Action {
    const char* name;
    // A function rather than a pointer, because the table is filled before any title or button
    // exists.
    std::function<MenuTextButton*(TitleMenu&)> button;
    double delayMs;
    std::function<bool(const GameSession&)> opened;
    // Null also states something: the test then requires that no event at all was logged.
    const char* event;  // usage event, or null
};

const std::vector<Action>& actions() {
    // A local static is built on first use, so the table is ready even when the suite is
    // registered before main() runs.
    static const std::vector<Action> list = {
        {"Play", [](TitleMenu& t) { return t.playButton.get(); }, 600,
         [](const GameSession& s) { return s.levelPacksList->shown(); }, nullptr},
        {"Editor", [](TitleMenu& t) { return t.editorButton.get(); }, 500,
         [](const GameSession& s) { return s.editor && s.editor->isOpen(); }, nullptr},
        {"ShareWithoutASharingService", [](TitleMenu& t) { return t.profilesButton.get(); }, 300,
         [](const GameSession& s) { return s.profiles->shown(); }, nullptr},
        {"Options", [](TitleMenu& t) { return t.optionsButton.get(); }, 500,
         [](const GameSession& s) { return s.options->shown(); }, nullptr},
        {"Credits", [](TitleMenu& t) { return t.aboutButton.get(); }, 500,
         [](const GameSession& s) { return s.credits->showCount > 0; }, "game_credits"},
    };
    return list;
}

// Title already derives from the test base class, so the parameter comes from the interface class,
// which doesn't bring in that base a second time.
class TitleButton : public Title, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(TitleButton, OpensItsScreenAfterItsDelayAndHidesTheTitle) {
    const Action& a = actions()[GetParam()];
    ASSERT_TRUE(art.ok);
    built();
    // Whatever was logged while the title was built must not count as the button's event.
    events.clear();
    tap(*a.button(*title));
    EXPECT_FALSE(title->shown);
    EXPECT_FALSE(title->touchable);
    // The title stops taking touches at once, but the next screen waits: PLAY, for example, must
    // show nothing at 599 ms and the level packs at 600.
    g.advanceMs(a.delayMs - 1);
    EXPECT_FALSE(a.opened(g.session));
    g.advanceMs(1);
    EXPECT_TRUE(a.opened(g.session));
    if (a.event) EXPECT_EQ(events, std::vector<std::string>{a.event});
    else EXPECT_TRUE(events.empty());
    // The buttons shrink away one after another; the logo too.
    g.frame(60);
    // A scale factor of 0 means that the shrinking has finished, not merely begun.
    for (const auto& b : title->buttons) EXPECT_NEAR(b->scaleFactor1, 0, 1e-9) << b->text();
    EXPECT_FALSE(title->titleLogo->visible);
}

TEST_P(TitleButton, ATouchSlidOffBeforeLiftingDoesNothing) {
    const Action& a = actions()[GetParam()];
    ASSERT_TRUE(art.ok);
    built();
    events.clear();
    MenuTextButton& b = *a.button(*title);
    const Point p = b.localToGlobal({0, 0});
    // Button x is the middle, so a whole width to the right is half a width past the edge.
    const float offX = float(p.x + b.width());  // beside the button, on no other
    g.stage->processTouch(TouchPoint{1, TouchPhase::Began, float(p.x), float(p.y), false});
    g.stage->processTouch(TouchPoint{1, TouchPhase::Moved, offX, float(p.y), false});
    g.stage->processTouch(TouchPoint{1, TouchPhase::Ended, offX, float(p.y), false});
    // Waits past the button's own delay; checking sooner would also pass for a screen that is
    // merely still on its way.
    g.advanceMs(a.delayMs + 100);
    EXPECT_TRUE(title->shown);
    EXPECT_FALSE(a.opened(g.session));
    EXPECT_TRUE(events.empty());
}

// The range leaves out its upper end, so the indexes run from 0 to the last entry. Each entry's
// name becomes part of the test's name and must contain only characters allowed there.
INSTANTIATE_TEST_SUITE_P(EachButton, TitleButton, ::testing::Range<std::size_t>(0, actions().size()),
                         [](const auto& info) { return std::string(actions()[info.param].name); });

TEST_F(Title, ShareUsesTheSharingServiceWhereThereIsOneAndStaysShown) {
    built();
    int shares = 0;
    // With a hook set, the SHARE button calls it in place of opening the profiles, which it does
    // when there is none.
    title->share = [&] { ++shares; };
    tap(*title->profilesButton);
    // Well past the 300 ms after which the profiles would have opened.
    g.advanceMs(1000);
    EXPECT_EQ(shares, 1);
    EXPECT_TRUE(title->shown);
    EXPECT_FALSE(g.session.profiles->shown());
    EXPECT_EQ(events, std::vector<std::string>{"share_from_titlemenu"});
}

TEST_F(Title, InGameMenuHasLevelSelectAndBackAtTheBottom) {
    ASSERT_TRUE(art.ok);
    built();
    openInGameMenu(5);
    EXPECT_FALSE(title->logoVisible());
    EXPECT_TRUE(title->shown);
    EXPECT_EQ(title->playButton->text(), "LEVEL SELECT");
    EXPECT_EQ(title->backButton->parent(), title);
    EXPECT_DOUBLE_EQ(title->backButton->y, 0.95 * 600);
    EXPECT_TRUE(title->listensForBack());
    // LEVEL SELECT stays in the title form too, until the language changes.
    title->placeButtons();
    EXPECT_EQ(title->backButton->parent(), nullptr);
    EXPECT_FALSE(title->listensForBack());
    EXPECT_EQ(title->playButton->text(), "LEVEL SELECT");
    // English was already set; setting it again still makes the buttons choose their texts anew.
    g.language->setLang(Language::LANG_EN);
    EXPECT_EQ(title->playButton->text(), "PLAY");
}

TEST_F(Title, FullScreenIsOfferedOnlyInTheInGameMenuAndOnlyWhereItCanBeToggled) {
    ASSERT_TRUE(art.ok);
    // Without the hook (a desktop, a replay) there is no such button at all.
    built();
    openInGameMenu(5);
    EXPECT_EQ(title->fullscreenButton, nullptr);
    EXPECT_DOUBLE_EQ(title->backButton->y, 0.95 * 600);
    // The first UI has to be gone before the second is built, because a second TitleMenu beside a
    // living one throws.
    ui->removeFromParent(true);
    ui.reset();

    int toggles = 0;
    UiHost host;
    host.timers = &g.timers;
    host.random = &g.rng;
    // Given to the host before the UI is built: the button exists only if the hook was there at
    // that time.
    host.toggleFullscreen = [&toggles] { ++toggles; };
    ui = std::make_shared<UI>(g.session, host);
    g.stage->addChild(ui);
    title = ui->titleMenu.get();
    built();
    ASSERT_NE(title->fullscreenButton, nullptr);
    // The title form keeps its five places: FULL SCREEN is not among them.
    EXPECT_EQ(title->fullscreenButton->parent(), nullptr);
    EXPECT_DOUBLE_EQ(title->playButton->y, 0.55 * 600);
    // CREDITS keeps its place at 510, the same as without the hook.
    EXPECT_DOUBLE_EQ(title->aboutButton->y, (0.55 + 0.3) * 600);
    openInGameMenu(5);
    EXPECT_EQ(title->fullscreenButton->parent(), title);
    EXPECT_EQ(title->fullscreenButton->text(), "FULL SCREEN / WINDOWED");
    // Only the order is checked, so the middle buttons may move closer together as long as FULL
    // SCREEN stays between CREDITS and BACK.
    EXPECT_LT(title->aboutButton->y, title->fullscreenButton->y);
    EXPECT_LT(title->fullscreenButton->y, title->backButton->y);
    EXPECT_DOUBLE_EQ(title->backButton->y, 0.95 * 600);  // BACK stays where it was
    g.frame(60);
    tap(*title->fullscreenButton);
    EXPECT_EQ(toggles, 1);
    g.advanceMs(1000);
    EXPECT_TRUE(title->shown);  // the menu stays open
    EXPECT_TRUE(title->listensForBack());
    title->placeButtons();
    EXPECT_EQ(title->fullscreenButton->parent(), nullptr);
}

// Returning to the level, by BACK or by the back key.
class Resume : public Title, public ::testing::WithParamInterface<bool> {
protected:
    void leave() {
        // True leaves by the BACK button and false by the back key; both must give the same
        // result, so each test below runs twice.
        if (GetParam()) tap(*title->backButton);
        else back();
    }
};

TEST_P(Resume, LaterLevelsComeBackAndIgniteAfter600ms) {
    ASSERT_TRUE(art.ok);
    built();
    openInGameMenu(5);
    // The light must be off while the menu is open, or finding it on later would prove nothing.
    ASSERT_FALSE(emittersOn());
    leave();
    EXPECT_FALSE(title->shown);
    EXPECT_FALSE(title->listensForBack());
    EXPECT_FALSE(ui->hasEventListener(BackEvent::BACK));
    // Two steps follow: the top bar returns at 500 ms, then at 600 the controllers and optics come
    // back and the emitters light up.
    g.advanceMs(499);
    EXPECT_EQ(g.session.topMenu->parent(), nullptr);
    g.advanceMs(1);
    EXPECT_EQ(g.session.topMenu->parent(), ui.get());
    EXPECT_EQ(g.session.controllers->parent(), nullptr);
    EXPECT_FALSE(emittersOn());
    g.advanceMs(100);
    EXPECT_EQ(g.session.controllers->parent(), ui.get());
    EXPECT_EQ(g.session.optics->parent(), ui.get());
    EXPECT_TRUE(emittersOn());
    // The backdrop dims for play.
    g.frame(60);
    EXPECT_NEAR(g.session.background->alpha, Background::PLAY_ALPHA, 1e-9);
    // A second back key does nothing more: nobody listens.
    back();
    g.advanceMs(1000);
    EXPECT_FALSE(title->shown);
}

TEST_P(Resume, LevelZeroClearsSkipTutorialShowsItsHelpAndStaysDark) {
    built();
    g.cookies->skipTutorial = true;
    openInGameMenu(0);
    // Set to -1 after the level was loaded, so that only leaving the menu can account for a new
    // value.
    g.session.tutorial->shownLevel = -1;
    leave();
    // The flag falls at once, while the help waits for the same 600 ms as the return to play.
    EXPECT_FALSE(g.cookies->skipTutorial);
    g.advanceMs(599);
    EXPECT_EQ(g.session.tutorial->shownLevel, -1);
    g.advanceMs(1);
    EXPECT_EQ(g.session.tutorial->shownLevel, 0);
    // On level 0 the emitters are not lit on return, unlike on the later levels.
    EXPECT_FALSE(emittersOn());
}

TEST_P(Resume, SkippedTutorialOnALaterPackZeroLevelGivesNoHelp) {
    built();
    g.cookies->skipTutorial = true;
    // Level 4 shows that clearing the flag is special to level 0: here it stays set, no help
    // appears and the light comes on.
    openInGameMenu(4);
    g.session.tutorial->shownLevel = -1;
    leave();
    g.advanceMs(1000);
    EXPECT_TRUE(g.cookies->skipTutorial);
    EXPECT_EQ(g.session.tutorial->shownLevel, -1);
    EXPECT_TRUE(emittersOn());
}

INSTANTIATE_TEST_SUITE_P(BackButtonAndBackKey, Resume, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "BackButton" : "BackKey"; });

TEST_F(Title, OptionsFromTheInGameMenuLeavesTheBackKeyToOptions) {
    built();
    openInGameMenu(5);
    tap(*title->optionsButton);
    // The menu stops listening at the tap, not when the options open 500 ms later, so one back key
    // can't be answered by both screens.
    EXPECT_FALSE(title->listensForBack());
    g.advanceMs(500);
    ASSERT_TRUE(g.session.options->shown());
    back();  // leaves the options, not the menu
    EXPECT_FALSE(g.session.options->shown());
    g.advanceMs(300);
    // The title is back within 300 ms of leaving the options, while the top bar stays away: the
    // level has not been resumed.
    EXPECT_TRUE(title->shown);
    EXPECT_EQ(g.session.topMenu->parent(), nullptr);
    // Still the in-game menu: the back key now returns to the level.
    EXPECT_TRUE(title->listensForBack());
    back();
    g.advanceMs(600);
    EXPECT_TRUE(emittersOn());
}

TEST_F(Title, MenuOpenedBeforeTheButtonsExistIsTheInGameMenuOnceTheyDo) {
    g.levels->loadLevel(5);
    title->hide();
    // The 20 frames and the 400 ms below come to about 733 ms, long before the buttons are made at
    // 2000.
    g.frame(20);
    g.session.topMenu->onMenu();
    g.advanceMs(400);
    EXPECT_TRUE(title->shown);
    EXPECT_FALSE(title->logoVisible());
    // The label can be asked for before there is a button, so the form is already settled when the
    // buttons are made.
    EXPECT_EQ(title->playButtonText(), "LEVEL SELECT");
    // Now past 2700 ms: the buttons have been made and must have taken the in-game form straight
    // away.
    g.advanceMs(2000);
    ASSERT_TRUE(title->backButton);
    EXPECT_EQ(title->backButton->parent(), title);
    EXPECT_EQ(title->playButton->text(), "LEVEL SELECT");
    EXPECT_TRUE(title->listensForBack());
}

TEST_F(Title, HiddenBeforeItWasBuiltNothingPopsIn) {
    title->hide();  // a level opened straight away
    // Five seconds, beyond the last pop-in at 3.1. Hiding doesn't stop the building, so the
    // buttons exist but stay invisible until show().
    g.frame(300);
    ASSERT_TRUE(title->playButton);
    for (const auto& b : title->buttons) EXPECT_FALSE(b->visible) << b->text();
    EXPECT_FALSE(title->titleLogo->visible);
    title->show();
    g.frame(60);
    EXPECT_TRUE(title->playButton->visible);
    EXPECT_TRUE(title->titleLogo->visible);
}

TEST_F(Title, LogoIsHalfTheStageHighCentredAtThreeTenthsAndGlowsOnce) {
    ASSERT_TRUE(art.ok);
    g.advanceMs(500);
    TitleLogo& logo = *title->titleLogo;
    EXPECT_FALSE(logo.touchable);
    EXPECT_EQ(logo.blendMode, BlendMode::Add);
    EXPECT_DOUBLE_EQ(logo.x, 400);
    // Three tenths of the height: 0.3 * 600 = 180.
    EXPECT_DOUBLE_EQ(logo.y, 180);
    EXPECT_FALSE(logo.visible);
    // The logo is made at 500 ms but appears only 300 ms later.
    g.advanceMs(300);
    EXPECT_TRUE(logo.visible);
    ASSERT_TRUE(logo.glow);
    // Index 0 puts the glow copy beneath the rest of the logo.
    EXPECT_EQ(logo.getChildIndex(logo.glow.get()), 0);
    g.frame(70);  // past the 1 s growth
    EXPECT_NEAR(logo.scaleX, logo.targetScale, 1e-9);
    // 4:3 is not wide: half the stage height.
    EXPECT_NEAR(logo.getBounds(title).height, 300, 1e-6);
    // With the 70 frames before, about 4.5 s have passed since the logo appeared, which is more
    // than the 4 s fade.
    g.frame(200);  // the glow copy fades out in 4 s and goes
    EXPECT_FALSE(logo.glow);
    logo.hide();
    g.frame(30);
    EXPECT_FALSE(logo.visible);
    logo.show();
    g.frame(40);
    EXPECT_FALSE(logo.glow);  // only the first appearance glows
    EXPECT_NEAR(logo.scaleX, logo.targetScale, 1e-9);
}

TEST_F(Title, EaseInOutCubicIsRegisteredUnderItsName) {
    g.advanceMs(500);
    ASSERT_TRUE(Transitions::has("easeInOutCubic"));
    const Transition& f = Transitions::get("easeInOutCubic");
    // The first half is 4t³, so 0.25 gives 4 * 0.015625 = 0.0625. The second half mirrors it, so
    // 0.75 gives 1 - 0.0625 = 0.9375.
    for (auto [t, want] : std::vector<std::pair<double, double>>{
             {0, 0}, {0.25, 0.0625}, {0.5, 0.5}, {0.75, 0.9375}, {1, 1}})
        EXPECT_NEAR(f(t), want, 1e-12) << t;
}

TEST_F(Title, RussianSwapsTheLogoArtworkAtOnceAndRelabelsTheButtons) {
    ASSERT_TRUE(art.ok);
    built();
    TitleLogo& logo = *title->titleLogo;
    ASSERT_TRUE(logo.title && logo.title->texture());
    EXPECT_EQ(logo.title->texture()->name, "gameTitle_en0000");
    EXPECT_EQ(logo.loops[2]->texture()->name, "loop_en_00002");
    // Copying the shared pointer keeps the old loop alive after the switch, so its missing parent
    // can be checked below.
    const auto oldLoop = logo.loops[0];
    g.language->setLang(Language::LANG_RU);
    EXPECT_EQ(logo.title->texture()->name, "gameTitle_ru0000");
    EXPECT_DOUBLE_EQ(logo.title->scaleX, 1.04);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(logo.loops[k]->texture()->name, "loop_ru_0000" + std::to_string(k));
        EXPECT_DOUBLE_EQ(logo.loops[k]->scaleX, 2.05);
        // The Russian loops have their own scale and pivot, so a switch that changed only the
        // textures would leave them out of place.
        EXPECT_DOUBLE_EQ(logo.loops[k]->pivotX, 392);
        EXPECT_DOUBLE_EQ(logo.loops[k]->alpha, 0);  // the cycle starts again
        // A lower index lies further down, so the new loops must go in beneath the title and not
        // simply be added on top.
        EXPECT_LT(logo.getChildIndex(logo.loops[k].get()), logo.getChildIndex(logo.title.get()));
    }
    EXPECT_EQ(oldLoop->parent(), nullptr);
    EXPECT_EQ(title->playButton->text(), g.language->getStringByID("PLAY"));
    // Guards against a missing translation, where both sides of the check above could still be the
    // English word.
    EXPECT_NE(title->playButton->text(), "PLAY");
    // The loops swell one second apart.
    g.frame(60);
    // After one second the first loop is well up and the second is only about to start.
    EXPECT_GT(logo.loops[0]->alpha, 0.4);
    EXPECT_NEAR(logo.loops[1]->alpha, 0, 1e-9);
    // German takes the English artwork again, and with it the loop scale of 2.23.
    g.language->setLang(Language::LANG_DE);
    EXPECT_EQ(logo.title->texture()->name, "gameTitle_en0000");
    EXPECT_DOUBLE_EQ(logo.loops[0]->scaleX, 2.23);
}

}  // namespace
}  // namespace lumora::test
