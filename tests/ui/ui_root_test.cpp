// The screen root: sizes from the screen, the stack of layers, focus, the
// back key and deactivation.
#include <gtest/gtest.h>

#include "fixture.h"
#include "ui/back_event.h"
#include "ui/background.h"
#include "ui/level_man.h"
#include "ui/screens.h"
#include "ui/title_menu.h"
#include "ui/top_menu_gameplay.h"
#include "ui/ui.h"
#include "view/controllers.h"
#include "view/optics.h"
#include "view/space_renderer.h"
#include "view/ui_sizes.h"

namespace lumora::test {
namespace {

// Each case calls make() to build one root on a headless game's stage, then drives it through the
// stage, key events or the game's manual time. The root reaches the outside only through host
// callbacks, which write to fps and framesRunning here. A second root throws while one exists, so
// every case must give its root up before the next starts.
class ScreenRoot : public ::testing::Test {
protected:
    void make(double dpi) {
        UiHost host;
        host.dpi = dpi;
        host.timers = &g.timers;
        host.random = &g.rng;
        host.setFrameRate = [this](double f) { fps = f; };
        host.stopFrames = [this] { framesRunning = false; };
        host.startFrames = [this] { framesRunning = true; };
        // The host is a local, but its callbacks capture this fixture and its pointers lead into
        // g, and both outlast the root.
        ui = std::make_shared<UI>(g.session, host);
        g.stage->addChild(ui);
    }
    void TearDown() override {
        // Leaving the stage with true comes before dropping the pointer, because the stage's child
        // list holds the root too. The null check lets a case take its root down itself.
        if (ui) ui->removeFromParent(true);
        ui.reset();
    }
    HeadlessGame g;  // 800 × 600
    std::shared_ptr<UI> ui;
    double fps = 0;
    bool framesRunning = true;
};

TEST_F(ScreenRoot, SizesFromTheShorterSideAndDensity) {
    make(200);  // exactly 200: the low-density sizes
    EXPECT_DOUBLE_EQ(ui->textButtonHeight, 0.06 * 600);
    EXPECT_DOUBLE_EQ(ui->roundButtonHeight, 0.08 * 600);
    // 30 * (1 + 1000 / 2000) = 45 frames per second, where 1000 is also the diagonal of 800 × 600.
    EXPECT_NEAR(fps, 30 * (1 + 1000 / 2000.0), 1e-9);
    ui->removeFromParent(true);
    ui.reset();
}

TEST_F(ScreenRoot, HighDensitySizes) {
    make(320);
    // Above 200 the factors grow: 0.08 * 600 = 48 and 0.11 * 600 = 66, against 36 and 48 at 200 or
    // below.
    EXPECT_DOUBLE_EQ(UiSizes::textButtonHeight, 0.08 * 600);
    EXPECT_DOUBLE_EQ(UiSizes::roundButtonHeight, 0.11 * 600);
}

TEST_F(ScreenRoot, SecondRootIsAnError) {
    make(96);
    UiHost host;
    host.timers = &g.timers;
    host.random = &g.rng;
    try {
        UI again(g.session, host);
        // Reached only if the constructor returned normally. An exception of a type other than
        // logic_error is not caught here and fails the case as well.
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Call UI.INSTANCE instead of creating a new instance!");
    }
}

TEST_F(ScreenRoot, LayersStackBottomToTop) {
    make(96);
    // An assert rather than an expect, since the lookups at indices 0 to 4 below need these five
    // children to exist.
    ASSERT_GE(ui->numChildren(), 5u);
    EXPECT_EQ(ui->getChildAt(0), ui->background.get());
    EXPECT_EQ(ui->getChildAt(1), ui->spaceRenderer.get());
    EXPECT_EQ(ui->getChildAt(2), ui->optics.get());
    EXPECT_EQ(ui->getChildAt(3), ui->controllers.get());
    EXPECT_EQ(ui->getChildAt(4), ui->tutorial.get());
    // The top bar hides itself at once; the menus follow.
    EXPECT_LT(ui->getChildIndex(ui->tutorial.get()), ui->getChildIndex(ui->titleMenu.get()));
    // Credits, sharing and the rating prompt were built there and took
    // themselves out until shown; shown, they lie on top.
    for (DisplayObject* hidden : {(DisplayObject*)ui->credits.get(), (DisplayObject*)ui->social.get(),
                                  (DisplayObject*)ui->rateGame.get()})
        EXPECT_EQ(hidden->parent(), nullptr);
    // The prompt has its button although it has no parent, so show() only has to put a finished
    // screen back on top.
    ASSERT_TRUE(ui->rateGame->backButton);
    ui->rateGame->show();
    EXPECT_EQ(ui->getChildIndex(ui->rateGame.get()), int(ui->numChildren()) - 1);
}

TEST_F(ScreenRoot, FocusAfterLoadShowsHandlesAndTopBar) {
    make(96);
    g.levels->loadLevel(2);
    // One handle and one drawing per part of the level. Equal counts also mean that nothing was
    // built twice by loading and focusing.
    EXPECT_EQ(g.session.controllers->controllers.size(), g.space->optics.size());
    EXPECT_EQ(g.session.optics->optics.size(), g.space->optics.size());
    EXPECT_EQ(g.session.topMenu->parent(), ui.get());
    // The bar is topmost after the layers that focus moved up.
    EXPECT_EQ(ui->getChildIndex(g.session.topMenu), int(ui->numChildren()) - 1);
    g.frame(30);
    EXPECT_NEAR(g.session.topMenu->y, 0, 1e-9);
}

TEST_F(ScreenRoot, FramesRunTheSimulation) {
    make(96);
    g.levels->loadLevel(2);
    const auto before = g.space->photons.size();
    const auto stepsBefore = g.space->steps();
    g.stage->advanceTime(1 / 60.0);  // the root's enter-frame update steps the space
    EXPECT_GT(g.space->photons.size(), before);
    EXPECT_EQ(g.space->steps(), stepsBefore + 1) << "one step a frame";
    // Its steps are the screen's frames: the timers count them at that rate.
    EXPECT_DOUBLE_EQ(g.space->stepMs(), 1000 / ui->frameRate);
}

TEST_F(ScreenRoot, BackKeyBackspaceAndEscapeOnReleaseOnly) {
    make(96);
    int backs = 0;
    ui->addEventListener(BackEvent::BACK, [&](Event&) { ++backs; });
    struct Case {
        int code;
        bool markedBack;
        int backsOnRelease;
    };
    // Replays and tests hand over bare key codes; the platform also marks them.
    const Case cases[] = {{UI::ANDR_BACK, false, 1}, {KEY_BACKSPACE, false, 1}, {KEY_ESCAPE, false, 1},
                          {KEY_ESCAPE, true, 1},     {'A', false, 0},           {KEY_ENTER, false, 0},
                          {0, true, 1}};
    for (const Case& c : cases) {
        KeyEvent k;
        k.keyCode = c.code;
        k.back = c.markedBack;
        k.down = true;
        // The listener counts into this one variable for all rows, so it starts again at zero
        // before each press and release.
        backs = 0;
        ui->onKey(k);
        EXPECT_EQ(backs, 0) << c.code;
        k.down = false;
        ui->onKey(k);
        EXPECT_EQ(backs, c.backsOnRelease) << c.code;
    }
}

// Ctrl+Q quits where the game may end itself, and Q alone does not; a Ctrl
// held when the window lost the focus is let go (its release went elsewhere).
TEST_F(ScreenRoot, CtrlQQuitsAndACtrlHeldIntoTheBackgroundIsLetGo) {
    make(96);
    int quits = 0;
    g.session.quit = [&] { ++quits; };
    auto key = [&](int code, bool down) {
        KeyEvent k;
        k.keyCode = code;
        k.down = down;
        ui->onKey(k);
    };
    key('Q', true);
    key('Q', false);
    EXPECT_EQ(quits, 0);
    key(KEY_CTRL, true);
    key('Q', true);
    key('Q', false);
    EXPECT_EQ(quits, 1);
    ui->deactivate();
    key('Q', true);
    key('Q', false);
    EXPECT_EQ(quits, 1);
    g.session.quit = nullptr;
    key('Q', true);  // nowhere to go: nothing happens
    EXPECT_EQ(quits, 1);
}

// During play Escape opens the in-game menu; the hardware back key and
// Backspace still do nothing there.
TEST_F(ScreenRoot, EscapeDuringPlayOpensTheInGameMenu) {
    make(96);
    g.session.titleMenu->hide();  // as the level select does when play begins
    g.levels->loadLevel(20);
    g.frame(60);
    ASSERT_TRUE(g.session.topMenu && g.session.topMenu->inPlay());
    auto press = [&](int code) {
        KeyEvent k;
        k.keyCode = code;
        k.down = true;
        ui->onKey(k);
        k.down = false;
        ui->onKey(k);
        g.frame(40);
    };
    for (int code : {UI::ANDR_BACK, KEY_BACKSPACE}) {
        press(code);
        EXPECT_TRUE(g.session.topMenu->inPlay()) << code;
        EXPECT_FALSE(g.session.titleMenu->shown) << code;
    }
    press(KEY_ESCAPE);
    EXPECT_FALSE(g.session.topMenu->inPlay());
    EXPECT_TRUE(g.session.titleMenu->shown);
    EXPECT_TRUE(g.session.titleMenu->listensForBack());  // and Escape there goes back to the level
}

TEST_F(ScreenRoot, DeactivationDimsAndStopsActivationResumesAfter100ms) {
    make(96);
    ui->deactivate();
    EXPECT_DOUBLE_EQ(ui->alpha, 0.35);
    EXPECT_FALSE(framesRunning);
    ui->activate();
    // Dimming and stopping are immediate, while activate() only starts a 100 ms wait. At 99 ms
    // nothing has changed yet; one more millisecond restarts the frames and restores full alpha
    // together.
    g.advanceMs(99);
    EXPECT_FALSE(framesRunning);
    EXPECT_DOUBLE_EQ(ui->alpha, 0.35);
    g.advanceMs(1);
    EXPECT_TRUE(framesRunning);
    EXPECT_DOUBLE_EQ(ui->alpha, 1);
}

TEST_F(ScreenRoot, MenuTapLeavesPlayAndTheBackKeyOfTheInGameMenuResumes) {
    make(96);
    g.levels->loadLevel(2);
    g.frame(30);
    // Opening the menu takes the handles off the stage and switches the emitters off at once. The
    // menu itself is checked 400 ms later.
    g.session.topMenu->onMenu();
    EXPECT_EQ(g.session.controllers->parent(), nullptr);
    for (AbstractOpt* p : g.space->optics) {
        if (auto* e = dynamic_cast<Emitter*>(p)) {
            EXPECT_FALSE(e->enabled);
        }
    }
    g.advanceMs(400);
    EXPECT_TRUE(g.session.titleMenu->shown);
    EXPECT_FALSE(g.session.titleMenu->logoVisible());
    EXPECT_EQ(g.session.titleMenu->playButtonText(), "LEVEL SELECT");
    g.advanceMs(2000);  // the menu's buttons exist by now, BACK among them
    EXPECT_EQ(g.session.controllers->parent(), nullptr);
    EXPECT_TRUE(g.session.titleMenu->listensForBack());
    KeyEvent k;
    k.keyCode = KEY_BACKSPACE;
    // The key is handed over as a release with no press before it, since the release is what fires
    // BACK.
    k.down = false;
    ui->onKey(k);
    EXPECT_FALSE(g.session.titleMenu->shown);
    // The menu counts as hidden right after the key, but play comes back later: handles, top bar
    // and emitters are checked after another 600 ms.
    g.advanceMs(600);
    EXPECT_EQ(g.session.controllers->parent(), ui.get());
    EXPECT_EQ(g.session.topMenu->parent(), ui.get());
    for (AbstractOpt* p : g.space->optics) {
        if (auto* e = dynamic_cast<Emitter*>(p)) {
            EXPECT_TRUE(e->enabled);
        }
    }
}

}  // namespace
}  // namespace lumora::test

namespace lumora::test {
namespace {

TEST(ScreenRootResume, ALoadedLevelComesBackLitAndWithoutTutorial) {
    // Pack 0, level 0 selected: a catalogue level there would wait for the
    // tutorial's greeting before its light comes on.
    HeadlessGame g;
    UiHost host;
    host.timers = &g.timers;
    host.random = &g.rng;
    auto ui = std::make_shared<UI>(g.session, host);
    g.stage->addChild(ui);
    g.levels->startLoadedLevel(loadedLevel(R"({"optics": [{"partClassName": "Emitter", "x": 0.2, "y": 0.5, "radius": 0.05,
        "angle": 0, "spread": 0, "speed": 3, "color": 16777215, "flux": 1}]})", "own.json"));
    ASSERT_EQ(g.levels->currentLevelIDAbs, 0);
    auto* emitter = dynamic_cast<Emitter*>(g.space->optics[0]);
    ASSERT_NE(emitter, nullptr);
    g.space->extinguish();  // the top bar's menu button
    ui->resumeLevel();
    g.advanceMs(599);
    EXPECT_FALSE(emitter->enabled);
    g.advanceMs(1);
    EXPECT_TRUE(emitter->enabled);
    EXPECT_EQ(ui->tutorial->shownLevel, -1);
    ui->removeFromParent(true);
}

}  // namespace
}  // namespace lumora::test
