// The window stage and loop under the offscreen video driver: both clocks,
// activation, input and resizing, fed with SDL events pushed by hand.
#include "platform/app.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/device.h"
#include "platform/image.h"
#include "test_assets.h"

namespace lumora {
namespace {

// Events pushed here wait in SDL's queue until the next step(), which passes them to the App's
// callbacks and moves the clocks. An App must exist before the first push, as nothing else in the
// fixture starts SDL.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a value already in the environment, so another driver can be
        // chosen from outside. Both variables must be set before an App starts the video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    }
    // At the default rate one virtual step is 1000 / 50 = 20 ms, whatever the machine's speed. The
    // constructor throws while another App lives, so a test that needs a second one must reset the
    // first.
    std::unique_ptr<App> make(double fps = 50, bool virtualTime = true, bool pause = true) {
        AppOptions o;
        o.width = 64;
        o.height = 48;
        o.frameRate = fps;
        o.virtualTime = virtualTime;
        o.pauseWhenInactive = pause;
        return std::make_unique<App>(o);
    }
    // SDL_PushEvent copies the event and returns 1 once it is queued, 0 if a filter drops it and a
    // negative number on error. A failed assertion leaves this helper, not the calling test.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void windowEvent(App& app, SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(app.window());
        e.window.event = Uint8(id);
        push(e);
    }
    // A left-button press or release (SDL_MOUSEBUTTONDOWN / UP) or a move.
    static void mouse(Uint32 type, int x = 0, int y = 0) {
        SDL_Event e{};
        e.type = type;
        // motion and button share storage in the SDL_Event union, so the fields filled must be
        // those that belong to the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    static void appEvent(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }
};

TEST_F(AppTest, VirtualTimeAdvancesBothClocksOneFramePeriodPerStep) {
    auto app = make(50);
    std::vector<double> dts;
    for (int i = 0; i < 3; ++i) app->step([&](double dt) { dts.push_back(dt); });
    EXPECT_EQ(dts, (std::vector<double>{20, 20, 20}));
    EXPECT_DOUBLE_EQ(app->timers().now(), 60);
    EXPECT_DOUBLE_EQ(app->frameClock().now(), 60);
    EXPECT_EQ(app->frames(), 3u);
    EXPECT_EQ(app->stageWidth(), 64);
    EXPECT_EQ(app->stageHeight(), 48);
}

// The clocks part while frames are stopped: ten steps take the timers to 200 ms and leave the
// frame clock at 0, so its 30 ms timeout has to wait.
TEST_F(AppTest, TimersKeepFiringWhileTheFrameClockIsStopped) {
    auto app = make(50);
    int timerCalls = 0, frameDelayed = 0, frames = 0;
    app->timers().setInterval(20, [&] { ++timerCalls; });
    app->frameClock().setTimeout(30, [&] { ++frameDelayed; });
    app->stopFrames();
    for (int i = 0; i < 10; ++i) app->step([&](double) { ++frames; });
    EXPECT_EQ(timerCalls, 10);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(frameDelayed, 0);
    EXPECT_DOUBLE_EQ(app->frameClock().now(), 0);
    app->startFrames();
    // dt is one period, 20, and not 220: the time spent stopped is not handed to the first frame.
    app->step([&](double dt) {
        ++frames;
        EXPECT_EQ(dt, 20);
    });
    // The frame clock goes from 20 to 40 here and passes the timeout's 30. The interval ran
    // throughout: 10 + 2 = 12 calls.
    app->step([&](double) { ++frames; });
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(frameDelayed, 1);
    EXPECT_EQ(timerCalls, 12);
}

// The callbacks follow changes of state, not single events: four events that say inactive and two
// that say active leave four entries in the log.
TEST_F(AppTest, DeactivationStopsFramesOnceAndActivationResumesThem) {
    auto app = make(50);
    std::vector<std::string> log;
    app->onActivate = [&] { log.push_back("activate"); };
    app->onDeactivate = [&] { log.push_back("deactivate"); };
    int frames = 0, timerCalls = 0;
    auto frame = [&](double) { ++frames; };
    app->timers().setInterval(20, [&] { ++timerCalls; });

    windowEvent(*app, SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(*app, SDL_WINDOWEVENT_MINIMIZED);  // already inactive: no second event
    // Events are handled before the step's frame, so this step already draws nothing.
    app->step(frame);
    EXPECT_FALSE(app->active());
    EXPECT_FALSE(app->framesRunning());
    app->step(frame);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(timerCalls, 2);

    windowEvent(*app, SDL_WINDOWEVENT_FOCUS_GAINED);
    app->step(frame);
    EXPECT_EQ(frames, 1);
    // The phone's background and foreground events do the same.
    appEvent(SDL_APP_WILLENTERBACKGROUND);
    appEvent(SDL_APP_DIDENTERBACKGROUND);
    app->step(frame);
    EXPECT_EQ(frames, 1);
    appEvent(SDL_APP_DIDENTERFOREGROUND);
    app->step(frame);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "deactivate", "activate"}));
}

// With pauseWhenInactive off the App leaves the frames running, and the callbacks have to stop and
// start them.
TEST_F(AppTest, WithoutAutoPauseTheGameStopsAndStartsFramesItself) {
    auto app = make(50, true, false);
    int frames = 0;
    app->onDeactivate = [&] { app->stopFrames(); };
    app->onActivate = [&] {
        app->timers().setTimeout(100, [&] { app->startFrames(); });  // the game's 100 ms
    };
    windowEvent(*app, SDL_WINDOWEVENT_FOCUS_LOST);
    app->step([&](double) { ++frames; });
    // The gain is handled at 20 ms, so the timer is due at 120. Four steps end at 40, 60, 80 and
    // 100 without a frame; the fifth reaches 120, where the timer starts the frames in time for
    // that step's own.
    windowEvent(*app, SDL_WINDOWEVENT_FOCUS_GAINED);
    for (int i = 0; i < 4; ++i) app->step([&](double) { ++frames; });
    EXPECT_EQ(frames, 0);
    app->step([&](double) { ++frames; });  // 100 ms after activation
    EXPECT_EQ(frames, 1);
}

TEST_F(AppTest, MouseAndFingersAreOneStreamOfTouchPoints) {
    auto app = make(50);
    std::vector<TouchPoint> got;
    app->onTouch = [&](const TouchPoint& t) { got.push_back(t); };
    // With both hints at "0" SDL makes no mouse events from touches and no touches from the mouse,
    // so one action is not reported twice.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 5;
    e.motion.y = 6;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 12;
    e.motion.y = 22;
    push(e);
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 12;
    e.button.y = 22;
    push(e);
    // A mouse event that SDL made from a touch must not arrive a second time.
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    push(e);
    // Fingers: normalised window coordinates.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event f{};
        f.type = type;
        f.tfinger.fingerId = id;
        f.tfinger.x = x;
        f.tfinger.y = y;
        push(f);
    };
    // Fingers get small IDs in the order they go down: 77 becomes 1, 99 becomes 2, and 0 is the
    // mouse. Places are scaled to the stage: 0.5 * 64 = 32 and 0.5 * 48 = 24.
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 99, 0.25f, 0.25f);
    finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f);
    finger(SDL_FINGERUP, 77, 0.75f, 0.5f);
    finger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f);  // never went down: ignored
    app->step(nullptr);

    struct Want { int id; TouchPhase phase; float x, y; bool mouse; };
    const Want want[] = {
        {0, TouchPhase::Hover, 5, 6, true},    {0, TouchPhase::Began, 10, 20, true},
        {0, TouchPhase::Moved, 12, 22, true},  {0, TouchPhase::Ended, 12, 22, true},
        {1, TouchPhase::Began, 32, 24, false}, {2, TouchPhase::Began, 16, 12, false},
        {1, TouchPhase::Moved, 48, 24, false}, {1, TouchPhase::Ended, 48, 24, false},
    };
    // Ten events went in and eight points are expected: the press made from a touch and the
    // unknown finger give none. Fatal because want is indexed by got's size.
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].id, want[i].id) << i;
        EXPECT_EQ(got[i].phase, want[i].phase) << i;
        EXPECT_FLOAT_EQ(got[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(got[i].y, want[i].y) << i;
        EXPECT_EQ(got[i].mouse, want[i].mouse) << i;
    }
}

TEST_F(AppTest, TouchesWaitWhileFramesAreStoppedButBegunOnesStillEnd) {
    auto app = make(50);
    std::vector<TouchPhase> got;
    app->onTouch = [&](const TouchPoint& t) { got.push_back(t.phase); };
    mouse(SDL_MOUSEBUTTONDOWN);
    app->step(nullptr);
    app->stopFrames();
    mouse(SDL_MOUSEMOTION);
    mouse(SDL_MOUSEBUTTONUP);
    app->step(nullptr);
    // The move made while stopped gives no call, but the release does, so a press the game saw
    // begin is also seen to end.
    EXPECT_EQ(got, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(AppTest, WheelTurnsArriveWithThePointerAndTheirDirection) {
    auto app = make(50);
    std::vector<WheelInput> got;
    app->onWheel = [&](const WheelInput& w) { got.push_back(w); };
    auto wheel = [&](float dy, Uint32 direction, int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // Part of a notch survives in preciseY, while int(-0.5) leaves 0 in y. The expected -0.5
        // needs the precise field.
        e.wheel.preciseY = dy;
        e.wheel.y = int(dy);
        e.wheel.direction = direction;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        push(e);
    };
    wheel(1, SDL_MOUSEWHEEL_NORMAL, 10, 20);
    wheel(-0.5f, SDL_MOUSEWHEEL_NORMAL, 30, 40);
    wheel(2, SDL_MOUSEWHEEL_FLIPPED, 50, 60);  // "natural" scrolling: turned back
    wheel(0, SDL_MOUSEWHEEL_NORMAL, 1, 1);     // sideways only: nothing
    app->step(nullptr);
    ASSERT_EQ(got.size(), 3u);
    const float want[][3] = {{10, 20, 1}, {30, 40, -0.5f}, {50, 60, -2}};
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].notches, want[i][2]) << i;
        EXPECT_FLOAT_EQ(got[i].x, want[i][0]) << i;  // the window is the stage's size
        EXPECT_FLOAT_EQ(got[i].y, want[i][1]) << i;
    }
}

TEST_F(AppTest, BackKeysAreMarkedAndFullScreenKeysAreNotPassedOn) {
    auto app = make(50);
    std::vector<KeyEvent> got;
    app->onKey = [&](const KeyEvent& k) { got.push_back(k); };
    auto key = [&](Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        push(e);
    };
    key(SDL_KEYUP, SDL_SCANCODE_AC_BACK, SDLK_AC_BACK);
    key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);
    // F11 and Alt+Enter are held back on release too, so eight key events give six entries. Enter
    // without Alt is passed on.
    key(SDL_KEYUP, SDL_SCANCODE_F11, SDLK_F11);
    key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    key(SDL_KEYUP, SDL_SCANCODE_RETURN, SDLK_RETURN);
    app->step(nullptr);
    struct Want { bool down; int code; bool back; };
    const Want want[] = {{false, KEY_BACK, true},    {true, KEY_BACKSPACE, true}, {false, KEY_BACKSPACE, true},
                         {false, KEY_ESCAPE, true},  {false, 'A', false},         {false, KEY_ENTER, false}};
    ASSERT_EQ(got.size(), std::size(want));
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].down, want[i].down) << i;
        EXPECT_EQ(got[i].keyCode, want[i].code) << i;
        EXPECT_EQ(got[i].back, want[i].back) << i;
    }
    // Pins the number itself, so renumbering the constant fails here.
    EXPECT_EQ(KEY_BACK, 0x1000016);
    // F11 pressed toggles full screen, and again back.
    const bool before = app->fullscreen();
    key(SDL_KEYDOWN, SDL_SCANCODE_F11, SDLK_F11);
    app->step(nullptr);
    EXPECT_NE(app->fullscreen(), before);
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_RALT);
    app->step(nullptr);
    EXPECT_EQ(app->fullscreen(), before);
    EXPECT_EQ(got.size(), std::size(want)) << "neither reached the game";
}

TEST_F(AppTest, ResizeChangesOnlyTheOutputAreaAndThePictureStretches) {
    auto app = make(50);
    int rw = 0, rh = 0;
    app->onResize = [&](int w, int h) { rw = w, rh = h; };
    // Smaller, because the offscreen driver keeps its first surface size: a
    // smaller output still fits in it (real drivers resize the surface).
    SDL_SetWindowSize(app->window(), 32, 24);
    app->step(nullptr);
    EXPECT_EQ(rw, 32);
    EXPECT_EQ(rh, 24);
    EXPECT_EQ(app->stageWidth(), 64);
    EXPECT_EQ(app->stageHeight(), 48);
    EXPECT_EQ(app->renderer().outputWidth(), 32);
    Image shot;
    app->step([&](double) {
        Renderer& r = app->renderer();
        r.clear(Color{0, 0, 0, 1});
        // Output over stage is 32 / 64 = 0.5, so this rectangle covers 16 x 12 output pixels. (15,
        // 11) is the last pixel inside; (16, 11) and (15, 12) are the first ones outside, to the
        // right and below.
        r.fillRect(32, 24, Affine{}, Color{1, 1, 1, 1});  // the stage's top-left quarter
        shot = r.readPixels();
    });
    ASSERT_EQ(shot.width, 32);
    ASSERT_EQ(shot.height, 24);
    EXPECT_EQ(shot.pixel(15, 11)[0], 255);
    EXPECT_EQ(shot.pixel(16, 11)[0], 0);
    EXPECT_EQ(shot.pixel(15, 12)[0], 0);
    // Touches come back in stage pixels.
    std::vector<TouchPoint> got;
    app->onTouch = [&](const TouchPoint& t) { got.push_back(t); };
    mouse(SDL_MOUSEMOTION, 16, 12);
    app->step(nullptr);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FLOAT_EQ(got[0].x, 32);
    EXPECT_FLOAT_EQ(got[0].y, 24);
}

TEST_F(AppTest, ScreenshotOfTheNextFrameIsAnOpaquePng) {
    // Declared before the App and so destroyed after it: the directory outlives the App that
    // writes into it.
    test::TempDir dir;
    auto app = make(50);
    app->requestScreenshot(dir.file("shot.png"));
    app->step([&](double) { app->renderer().clear(Color{0.5f, 0, 0, 0.5f}); });
    auto img = loadImage(dir.file("shot.png"));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 64);
    EXPECT_EQ(img->height, 48);
    // 0.5 * 255 = 127.5 may round either way, hence the tolerance. The file's alpha is 255
    // although the frame was cleared with 0.5.
    EXPECT_NEAR(img->pixel(10, 10)[0], 128, 1);
    EXPECT_EQ(img->pixel(10, 10)[3], 255);
}

TEST_F(AppTest, TheStageIsCappedAtTheLargestTextureKeepingItsShape) {
    // cw and ch are the expected sides, and a max of 0 means no limit. Otherwise both sides shrink
    // by max over the longer side: 1600 x 900 with 800 gives 0.5, so 800 x 450. For 30000 x 1 with
    // 1000 the short side would fall to 0.03 and is held at 1.
    struct Case {
        int w, h, max, cw, ch;
    } cases[] = {
        {800, 600, 0, 800, 600},     {800, 600, 800, 800, 600},   {16384, 16384, 8192, 8192, 8192},
        {1600, 900, 800, 800, 450},  {900, 1600, 800, 450, 800},  {20000, 10, 4096, 4096, 2},
        {10, 20000, 4096, 2, 4096},  {30000, 1, 1000, 1000, 1},
    };
    for (const Case& c : cases) {
        const auto [w, h] = capStageSize(c.w, c.h, c.max);
        EXPECT_EQ(w, c.cw) << c.w << "x" << c.h << " max " << c.max;
        EXPECT_EQ(h, c.ch) << c.w << "x" << c.h << " max " << c.max;
    }
    // A window past the limit is shrunk before anything is drawn.
    AppOptions o;
    o.width = 400;
    o.height = 200;
    o.virtualTime = true;
    o.maxStageSide = 100;
    App app(o);
    EXPECT_EQ(app.stageWidth(), 100);
    EXPECT_EQ(app.stageHeight(), 50);
}

TEST_F(AppTest, QuitEndsTheLoopAndOnlyOneAppLives) {
    auto app = make(50);
    EXPECT_EQ(App::INSTANCE, app.get());
    EXPECT_THROW(make(), std::logic_error);
    int frames = 0;
    app->timers().setTimeout(100, [&] { app->quit(); });
    app->run([&](double) { ++frames; });
    EXPECT_EQ(frames, 4);  // 20, 40, 60, 80; the quit comes at 100 before that frame
    // Destroying the App clears INSTANCE, which lets make() succeed again below.
    app.reset();
    EXPECT_EQ(App::INSTANCE, nullptr);
    auto again = make();
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    again->run(nullptr);
    EXPECT_TRUE(again->quitting());
}

// Going to the background: the dimmed picture is drawn once, without time
// passing, before the frames stop; the press that brings the window back
// waits for the frames and then arrives, release and all.
TEST_F(AppTest, StoppingDrawsOnePictureAndTheReturningClickActs) {
    auto app = make(50, false, false);
    int redraws = 0, frames = 0;
    app->onRedraw = [&] { ++redraws; };
    std::vector<TouchPhase> got;
    app->onTouch = [&](const TouchPoint& t) { got.push_back(t.phase); };
    // The stop asks for one redraw, done by the next step; the step after that draws nothing more.
    // A redraw is not a frame, so frames() stays 0.
    app->stopFrames();
    app->step([&](double) { ++frames; });
    app->step([&](double) { ++frames; });
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(app->frames(), 0u);
    app->stopFrames();  // already stopped: nothing new to show
    app->step(nullptr);
    EXPECT_EQ(redraws, 1);

    // Unlike the press in TouchesWaitWhileFramesAreStoppedButBegunOnesStillEnd, this one begins
    // while frames are stopped, so its release is held as well.
    mouse(SDL_MOUSEBUTTONDOWN);
    mouse(SDL_MOUSEMOTION);
    mouse(SDL_MOUSEBUTTONUP);
    // Two turns: the real-time loop's wait leaves SDL's poll marker before them.
    app->step(nullptr);
    app->step(nullptr);
    EXPECT_TRUE(got.empty());
    // The held touches arrive from within startFrames(), with no step between. The move is not
    // among them.
    app->startFrames();
    EXPECT_EQ(got, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    // Replays on virtual time draw nothing but their frames.
    app.reset();
    // Both Apps share the redraws counter, so its staying at 1 shows that the replay added none.
    auto replay = make(50, true, false);
    replay->onRedraw = [&] { ++redraws; };
    replay->stopFrames();
    replay->step(nullptr);
    EXPECT_EQ(redraws, 1);
}

// A window of other proportions shows the stage letterboxed, and the mouse
// goes through the same box.
TEST_F(AppTest, AWideWindowLetterboxesTheStageAndMapsTheMouseThroughIt) {
    auto app = make(50);
    // The scale is the smaller of 64 / 64 and 24 / 48, so 0.5. The stage takes 32 x 24, and the 32
    // columns left over make two bars of 16.
    SDL_SetWindowSize(app->window(), 64, 24);  // stage 64 x 48: bars left and right
    app->step(nullptr);
    EXPECT_EQ(app->renderer().screenBox(), (PixelRect{16, 0, 32, 24}));
    Image shot;
    app->step([&](double) {
        Renderer& r = app->renderer();
        r.clear(Color{0, 0, 0, 1});
        r.fillRect(64, 48, Affine{}, Color{1, 1, 1, 1});  // the whole stage
        shot = r.readPixels();
    });
    ASSERT_EQ(shot.width, 64);
    EXPECT_EQ(shot.pixel(8, 12)[0], 0);     // bar
    EXPECT_EQ(shot.pixel(32, 12)[0], 255);  // stage
    EXPECT_EQ(shot.pixel(56, 12)[0], 0);    // bar
    std::vector<TouchPoint> got;
    app->onTouch = [&](const TouchPoint& t) { got.push_back(t); };
    // The bar is taken off before scaling: (16 - 16) / 0.5 = 0 and 12 / 0.5 = 24.
    mouse(SDL_MOUSEMOTION, 16, 12);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    // Finger places span the whole window, bars included: 0.75 * 64 = 48, then (48 - 16) / 0.5 =
    // 64, the stage's right edge.
    e.tfinger.x = 0.75f;
    e.tfinger.y = 1.0f;
    push(e);
    app->step(nullptr);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FLOAT_EQ(got[0].x, 0);
    EXPECT_FLOAT_EQ(got[0].y, 24);
    EXPECT_FLOAT_EQ(got[1].x, 64);
    EXPECT_FLOAT_EQ(got[1].y, 48);
}

TEST_F(AppTest, RealTimeLoopPacesFramesAtTheFrameRate) {
    auto app = make(100, false);
    int frames = 0;
    // The period is 10 ms, so 200 ms hold 20 frames. The bounds of 5 and 22 are wide because this
    // runs against the real clock.
    app->timers().setTimeout(200, [&] { app->quit(); });
    app->run([&](double) { ++frames; });
    // About 20; a loaded machine may drop frames but never bursts past the rate.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 22);
    EXPECT_GE(app->timers().now(), 200);
}

TEST_F(AppTest, FrameRateIsKeptSane) {
    auto app = make(50);
    app->setFrameRate(49.2);
    EXPECT_DOUBLE_EQ(app->frameRate(), 49.2);
    // Zero and negative rates give no usable period, so 60 takes their place; the 49.2 set before
    // is not kept.
    app->setFrameRate(0);
    EXPECT_DOUBLE_EQ(app->frameRate(), 60);
    app->setFrameRate(-5);
    EXPECT_DOUBLE_EQ(app->frameRate(), 60);
}

TEST_F(AppTest, DeviceFactsHaveFallbacks) {
    auto app = make();
    // Overwrites, unlike SetUp, because the expected language depends on it. The two variables
    // cleared next can also name a language and would compete with LANG.
    setenv("LANG", "ru_RU.UTF-8", 1);
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    DeviceInfo d = queryDevice();
    EXPECT_FALSE(d.dpiReported) << "the offscreen driver reports no density";
    EXPECT_DOUBLE_EQ(d.dpi, 96);
    EXPECT_GT(d.screenWidth, 0);
    EXPECT_GT(d.screenHeight, 0);
    ASSERT_FALSE(d.languages.empty());
    // "ru_RU.UTF-8" loses its encoding and has its underscore turned into a hyphen.
    EXPECT_EQ(d.languages[0], "ru-RU");
    EXPECT_EQ(d.os, "Linux");
    EXPECT_EQ(d.manufacturer, "SDL Linux");
    EXPECT_FALSE(d.mobile);
    EXPECT_DOUBLE_EQ(fallbackDpi(true), 160);
}

TEST_F(AppTest, ARestoredWindowLargerThanTheDesktopOpensInsideIt) {
    // A window state of 16384 x 16384 (a hand's) or from a larger screen:
    // in a window and as the size full screen returns to.
    for (bool full : {false, true}) {
        AppOptions o;
        o.width = 16384;
        o.height = 16384;
        o.fullscreen = full;
        o.keepInsideDesktop = true;
        o.virtualTime = true;
        // Lives for one pass of the loop, so the windowed App is gone before the full-screen one
        // is made.
        App app(o);
        SDL_Rect usable{};
        // Asked once the App exists, since SDL's video must be running. Usable bounds leave out
        // space the desktop keeps, such as a task bar, so x and y need not be 0.
        ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(app.window(), &w, &h);
        SDL_GetWindowPosition(app.window(), &x, &y);
        SCOPED_TRACE(full ? "full screen" : "window");
        EXPECT_LE(w, usable.w);
        EXPECT_LE(h, usable.h);
        EXPECT_LE(app.stageWidth(), std::max(usable.w, w));
        if (!full) {
            EXPECT_GE(x, usable.x);
            EXPECT_GE(y, usable.y);
        }
    }
}

}  // namespace
}  // namespace lumora
