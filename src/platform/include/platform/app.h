#pragma once
// The window stage and the main loop: one SDL window with a GLES 2 context,
// the renderer, both clocks, input and activation events.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/clocks.h"
#include "platform/gamepad.h"
#include "base/input.h"
#include "base/window.h"
#include "platform/renderer.h"
#include "platform/window_geometry.h"

struct SDL_Window;

namespace lumora {

struct AppOptions {
    std::string title = "Lumora";
    // The window class and Wayland app id: the desktop file's name.
    std::string appId = "lumora";
    int width = 0, height = 0;  // window size; 0 = the full-screen size
    // A desktop's first start: width and height are ignored and the window is
    // the largest 4:3 size that fits the usable desktop area, frame included.
    bool fitDesktop = false;
    // width × height is a restored state: kept inside the usable desktop,
    // in a window and as the size full screen returns to.
    bool keepInsideDesktop = false;
    bool fullscreen = false;
    std::string iconPath;  // PNG for the window's icon; "" for none
    bool resizable = true;
    double frameRate = 60;
    // Virtual time: no waiting; each loop turn is one frame and both clocks
    // advance exactly 1000 / frameRate ms (headless replays, screenshots).
    bool virtualTime = false;
    // Deactivation stops the frames (and the frame clock) and activation
    // starts them again. Turn off to do both yourself with stopFrames /
    // startFrames (the game resumes 100 ms after activation).
    bool pauseWhenInactive = true;
    // The longest stage side allowed besides the GL driver's largest texture
    // (0: that alone). A bigger window is shrunk to fit, keeping its shape.
    int maxStageSide = 0;
};

// w × h scaled down (keeping the aspect ratio) so that neither side exceeds
// maxSide; unchanged when it fits or maxSide <= 0. Sides stay at least 1.
std::pair<int, int> capStageSize(int w, int h, int maxSide);

class App final : public Window {
public:
    static App* INSTANCE;

    // Starts SDL video, creates the window, the GLES 2 context and the
    // renderer. Throws std::logic_error when an App exists and
    // std::runtime_error when SDL, the window or GL fails: "no display found"
    // when SDL found only its offscreen or dummy driver and SDL_VIDEODRIVER
    // did not ask for one; a GL failure also shows a message box.
    explicit App(const AppOptions& options = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Renderer& renderer() { return *renderer_; }
    Timers& timers() override { return timers_; }
    FrameClock& frameClock() override { return frameClock_; }

    // The stage: logical size fixed at start, top-left aligned, no scaling.
    int stageWidth() const { return stageW_; }
    // Takes a new stage size (also what a test or a replay may ask for).
    void resizeStage(int w, int h);
    int stageHeight() const { return stageH_; }
    // Frames per second; the game sets 30 × (1 + diagonal / 2000) once.
    void setFrameRate(double fps) override;
    double frameRate() const { return fps_; }
    bool virtualTime() const override { return options_.virtualTime; }

    void setFullscreen(bool on);
    bool fullscreen() const;
    // The window's size when not full screen (what leaving full screen returns to).
    std::pair<int, int> windowSize() const { return {windowW_, windowH_}; }
    void toggleFullscreen() override { setFullscreen(!fullscreen()); }
    // Full screen with the system bars hidden, where the platform has it.
    void requestImmersive() override;
    void hidePointer(bool hide = true);

    bool active() const { return active_; }
    // The browser tab was hidden or shown: the same path as losing and
    // getting the focus, and a hidden page keeps the progress at once.
    void pageShown(bool visible);
    // The page is hidden or being closed (pagehide): onPageLeaving.
    void pageLeaving();
    bool framesRunning() const { return framesRunning_; }
    // Stopping draws one more picture (onRedraw, no time passes) so what
    // the game changed on the way out, the dimmed screen, is what shows.
    // Touches that begin while frames are stopped wait for the next start,
    // so the click that brings the window back also acts.
    void stopFrames() override;
    void startFrames() override;

    // Listeners, all called on the main thread inside run()/step(), besides
    // those of Window (keys, activation, closing, the page leaving). Touches
    // arrive only while frames run. F11 and Alt+Enter toggle full screen
    // and are not passed on. Every other key is delivered (and consumed).
    std::function<void(const TouchPoint&)> onTouch;
    // The wheel, like touches only while frames run.
    std::function<void(const WheelInput&)> onWheel;
    std::function<void(int outputW, int outputH)> onResize;
    // In the browser the stage follows the page: after a resize or a turn
    // the stage takes the new size (capped like the first one) and this
    // hears of it. The desktop window keeps its stage and letterboxes it.
    std::function<void(int stageW, int stageH)> onStageResize;
    // The player toggled full screen (F11, Alt+Enter) or resized the window:
    // the window's size is its size when not full screen.
    std::function<void(bool fullscreen, int windowW, int windowH)> onWindowChanged;
    // Draws the current tree without advancing it (the picture after frames stop).
    std::function<void()> onRedraw;
    // A file dropped onto the window (its path).
    std::function<void(const std::string& path)> onDropFile;

    // The per-frame callback: called once per frame between beginFrame and
    // endFrame of the renderer, after the frame clock advanced.
    using FrameFn = std::function<void(double dtMs)>;
    // Loops until quit().
    void run(const FrameFn& frame);
    // One loop turn: events, due timers, and a frame if one is due (always
    // one in virtual time). Returns false once quit() was called.
    bool step(const FrameFn& frame);
    void quit() override { quit_ = true; }
    void setTextInput(bool on) override;
    bool quitting() const { return quit_; }

    // Saves the next frame (the whole output, opaque) as a PNG after it is drawn.
    void requestScreenshot(const std::string& path) { screenshotPath_ = path; }
    // Shows what the renderer drew outside the frame loop (the loading picture).
    void present();

    std::uint64_t frames() const { return frames_; }
    SDL_Window* window() const { return window_; }
    // The connected gamepads; their input arrives through onKey.
    const Gamepads& gamepads() const { return *gamepads_; }

    // Milliseconds of the clock that drives the timers (virtual or real).
    double timeMs() const;

private:
    void pumpEvents();
    void setActive(bool on);
    void frameNow(const FrameFn& frame, double dt);
    void redrawNow();
    void fitToDesktop(int keepW = 0, int keepH = 0);
    StagePoint toStage(float windowX, float windowY) const;

    AppOptions options_;
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Gamepads> gamepads_;
    Timers timers_;
    FrameClock frameClock_;
    int stageW_ = 0, stageH_ = 0;
    double fps_ = 60;
    bool active_ = true;
    bool framesRunning_ = true;
    bool quit_ = false;
    bool resumeFrame_ = true;
    double startTicks_ = 0;
    double virtualNow_ = 0;
    double nextFrameAt_ = 0;
    double lastFrameAt_ = 0;
    std::uint64_t frames_ = 0;
    std::string screenshotPath_;
    bool mouseDown_ = false;
    bool redrawPending_ = false;
    std::vector<TouchPoint> waiting_;  // began while frames were stopped
    int windowW_ = 0, windowH_ = 0;    // last size when not full screen
};

}  // namespace lumora
