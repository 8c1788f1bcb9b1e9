// The whole game on the platform, headless: closing the window keeps the
// progress, and the simulation's emitted photons reach the progress store.
#include "ui/game_shell.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "base/storage.h"
#include "display/stage.h"
#include "managers/cookies.h"
#include "platform/app.h"
#include "ui/key_control.h"
#include "ui/level_man.h"
#include "ui/top_menu_gameplay.h"
#include "ui/ui.h"
#include "view/game_parts.h"
#include "game/optics/receiver.h"
#include "game/space.h"
#include "view/render_root.h"
#include "shell_window.h"
#include "fixture.h"
#include "../managers/fake_audio.h"
#include "ui/rate_game.h"

namespace lumora {
namespace {

class GameShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<ShellWindow>(800, 600);
        app = &window->app;
        stage = &window->stage;
        root = window->root.get();
        GameShellOptions so;
        so.dataDir = LUMORA_TEST_DATA_DIR;
        so.metrics = false;
        shell = std::make_unique<GameShell>(*app, *stage, rng, window->services, so);
        space = shell->space.get();
        root->onAdded(stage->stageWidth, stage->stageHeight, so.dataDir, *space, shell->ui);
    }
    void TearDown() override {
        shell.reset();
        window.reset();
    }
    bool step() { return window->step(); }
    MemoryStorage& storage() { return static_cast<MemoryStorage&>(*shell->services.storage); }

    Xoshiro256 rng{11};
    std::unique_ptr<ShellWindow> window;
    App* app = nullptr;  // the window's
    Stage* stage = nullptr;
    RenderRoot* root = nullptr;
    Space* space = nullptr;  // the shell's
    std::unique_ptr<GameShell> shell;
};

TEST_F(GameShellTest, EmittedPhotonsCountInTheStoreAndClosingTheWindowSaves) {
    ASSERT_TRUE(shell->startLevel(2, true));
    const auto before = shell->session.cookies->photonsEmitted;
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(step());
    EXPECT_GT(shell->session.cookies->photonsEmitted, before);

    // What the app does when the window is closed.
    const int flushes = storage().flushes;
    ASSERT_TRUE(app->onQuit);
    app->onQuit();
    EXPECT_TRUE(app->quitting());
    EXPECT_GT(storage().flushes, flushes);
}

// The shell builds nothing of the device itself: the progress, the sound,
// the store and the device facts it uses are the ones it is given.
TEST(GameShellServices, TheShellUsesTheServicesItIsGiven) {
    ShellWindow window(800, 600);
    test::FakeServices fakes;
    FakeAudio audio;
    fakes.services.audio = &audio;
    struct OpenedPages : Store {
        std::vector<std::string> opened;
        bool openPage(const std::string& a) override {
            opened.push_back(a);
            return true;
        }
    } store;
    fakes.services.store = &store;
    fakes.services.storePages.android = "market://details?id=test";
    fakes.services.device.manufacturer = "SDL Android";
    Xoshiro256 rng{2};
    GameShellOptions so;
    so.dataDir = LUMORA_TEST_DATA_DIR;
    so.metrics = false;
    auto shell = std::make_unique<GameShell>(window.app, window.stage, rng, fakes.services, so);
    window.root->onAdded(window.stage.stageWidth, window.stage.stageHeight, so.dataDir, *shell->space, shell->ui);
    EXPECT_EQ(shell->session.services, &shell->services);
    EXPECT_EQ(shell->services.storage, &fakes.storage);
    // The music starts a second in, on the audio given.
    const int frames = int(window.app.frameRate() * 1.2);
    for (int i = 0; i < frames; ++i) ASSERT_TRUE(window.step());
    bool music = false;
    for (const FakeAudio::Play& p : audio.plays) music = music || p.music;
    EXPECT_TRUE(music);
    // Progress goes to the storage given.
    const int flushes = fakes.storage.flushes;
    shell->session.cookies->saveCookies();
    EXPECT_GT(fakes.storage.flushes, flushes);
    EXPECT_TRUE(fakes.storage.get(Cookies::STRING_KEY).has_value());
    // Rating opens the page of this device's store.
    ASSERT_NE(shell->session.rateGame, nullptr);
    shell->session.rateGame->rate();
    EXPECT_EQ(store.opened, std::vector<std::string>{"market://details?id=test"});
    shell.reset();
}

// Turning a phone in the browser: the stage takes the new size, the level
// is laid out again in it, whole and lit, and turned back it is as it was.
TEST_F(GameShellTest, ARelayoutCarriesThePlayedLevelToTheNewSizeAndBack) {
    ASSERT_TRUE(shell->startLevel(2, true));
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(step());
    std::vector<std::pair<double, double>> before;
    for (const AbstractOpt* p : space->optics) before.push_back({p->x, p->y});
    auto lit = [&] {
        for (int i = 0; i < 600; ++i) {
            if (!step()) return false;
            bool all = !space->receivers.empty();
            for (const Receiver* r : space->receivers) all = all && r->ready;
            if (all) return true;
        }
        return false;
    };
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{720, 1280}, Size{1080, 2340}, Size{800, 600}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        app->resizeStage(s.w, s.h);
        shell->relayout(*root, s.w, s.h);
        EXPECT_EQ(stage->stageWidth, s.w);
        EXPECT_EQ(app->renderer().logicalWidth(), s.w);
        const auto [sw, sh] = RenderRoot::spaceSizeFor(s.w, s.h);
        EXPECT_EQ(space->w, sw);
        EXPECT_EQ(space->h, sh);
        EXPECT_TRUE(space->photons.empty()) << "photons in flight are dropped";
        for (const AbstractOpt* p : space->optics) {
            EXPECT_GE(p->x, 0);
            EXPECT_LE(p->x, space->w);
            EXPECT_GE(p->y, 0);
            EXPECT_LE(p->y, space->h);
        }
        // The screens were built anew for the size, and play goes on.
        ASSERT_TRUE(shell->session.topMenu);
        EXPECT_TRUE(lit());
        EXPECT_TRUE(shell->session.topMenu->inPlay());
        if (s.w == 720) {
            app->requestScreenshot(::testing::TempDir() + "relayout_720x1280.png");
            ASSERT_TRUE(step());
        }
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(space->optics[i]->x, before[i].first, 1e-6);
        EXPECT_NEAR(space->optics[i]->y, before[i].second, 1e-6);
    }
}

// SDL's virtual joystick as a game controller: plugged in, it is opened by
// the app, and its buttons and sticks play a level to its end.
TEST_F(GameShellTest, AVirtualGamepadPlaysALevel) {
    ASSERT_TRUE(shell->startLevel(18, false));  // one scrambled two-sided mirror (part 1)
    // A headless window never has the focus, and SDL keeps pads quiet without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(step());
    };
    auto button = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(pad, b, 1);
        frames(2);
        SDL_JoystickSetVirtualButton(pad, b, 0);
        frames(2);
    };
    frames(3);
    EXPECT_EQ(app->gamepads().count(), 1);

    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    ASSERT_EQ(shell->session.ui->keys->focusedPart(), 1);
    auto* mirror = space->optics[1]->asSegment();
    constexpr double PI = std::numbers::pi;
    // Off from solved, modulo the half turn that looks the same.
    auto off = [&] {
        double d = std::fmod(mirror->angle - mirror->originalRotation, PI);
        if (d > PI / 2) d -= PI;
        if (d < -PI / 2) d += PI;
        return d;
    };
    ASSERT_GT(std::fabs(off()), 0.05);
    // The right stick turns while held, straight back toward the solved
    // angle: the turn limit lies around it, so that way is always open.
    double back = std::remainder(mirror->angle - mirror->originalRotation, 2 * PI);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, back > 0 ? -32767 : 32767);
    for (int i = 0; i < 2000 && std::fabs(off()) > 0.006; ++i) frames(1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 0);
    frames(2);
    EXPECT_LE(std::fabs(off()), 0.02);

    TopMenuGameplay& bar = *shell->session.topMenu;
    for (int i = 0; i < 1000 && bar.nextLevelBtn->hidden; ++i) frames(1);
    ASSERT_FALSE(bar.nextLevelBtn->hidden) << "the turned mirror does not solve the level";
    button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(shell->session.levels->currentLevelIDAbs, 19);

    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(index);
    frames(3);
    EXPECT_EQ(app->gamepads().count(), 0);
}

// Progress that is not kept must not pass unnoticed: a second copy of the
// game on one data folder, and a data folder that cannot be written, each
// show a notice in the game (and print one line).
TEST(GameShellNotices, ProgressNotKeptIsShownInTheGame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char tmpl[] = "/tmp/lumora_notice_XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    const std::string dir = tmpl;
    std::ofstream(dir + "/a_file") << "x";
    struct Case {
        const char* what;
        std::string dataHome;
        bool writer;
        const char* notice;
    } cases[] = {
        {"a second copy", dir + "/home", false, "NOTICE_SECOND_COPY"},
        {"a data folder that cannot be made", dir + "/a_file/home", true, "NOTICE_SAVE_FAILED"},
        {"all well", dir + "/well", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("LUMORA_DATA_HOME", c.dataHome.c_str(), 1);
        PlatformServiceOptions po;
        po.sound = false;
        po.storageWriter = c.writer;
        testing::internal::CaptureStderr();
        ShellWindow w(800, 600, po);
        App& app = w.app;
        Stage& stage = w.stage;
        Xoshiro256 rng{3};
        GameShellOptions so;
        so.dataDir = LUMORA_TEST_DATA_DIR;
        so.metrics = false;
        so.storageWriter = c.writer;
        auto shell = std::make_unique<GameShell>(app, stage, rng, w.services, so);
        w.root->onAdded(stage.stageWidth, stage.stageHeight, so.dataDir, *shell->space, shell->ui);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string shot = dir + "/notice_" + std::to_string(&c - cases) + ".png";
        // The notice slides in a second after start and stays for seconds.
        const int frames = int(app.frameRate() * (GameShell::NOTICE_DELAY_MS + 700) / 1000);
        for (int i = 0; i < frames; ++i) {
            if (i + 1 == frames) app.requestScreenshot(shot);
            ASSERT_TRUE(w.step());
        }
        if (c.notice) {
            EXPECT_EQ(shell->noticesShown, std::vector<std::string>{c.notice});
            EXPECT_NE(err.find("lumora: "), std::string::npos) << "one line on stderr";
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_TRUE(shell->noticesShown.empty());
        }
        // Later failures say nothing more.
        testing::internal::CaptureStderr();
        shell->session.cookies->saveCookies();
        shell->session.cookies->saveCookies();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(shell->noticesShown.size(), c.notice ? 1u : 0u);
        shell.reset();
    }
    unsetenv("LUMORA_DATA_HOME");
    if (!std::getenv("LUMORA_KEEP_SHOTS")) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumora
