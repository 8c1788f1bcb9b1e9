#include "platform/app.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

#include "base/trace.h"
#include "platform/device.h"
#include "platform/gl_failure.h"
#include "platform/mixer_audio.h"
#include "platform/web_page.h"

namespace lumora {

App* App::INSTANCE = nullptr;

namespace {

#if defined(__ANDROID__) || defined(__IPHONEOS__)
constexpr bool MOBILE = true;
#else
constexpr bool MOBILE = false;
#endif

// Fingers get small ids (1, 2, ...) while they are down; SDL's are opaque.
std::map<SDL_FingerID, int> g_fingers;

int fingerId(SDL_FingerID f, bool create) {
    auto it = g_fingers.find(f);
    if (it != g_fingers.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const auto& kv : g_fingers)
            if (kv.second == id) taken = true;
        if (!taken) break;
    }
    g_fingers[f] = id;
    return id;
}

int keyCodeOf(const SDL_Keysym& k) {
    if (k.scancode == SDL_SCANCODE_AC_BACK) return KEY_BACK;
    const SDL_Keycode c = k.sym;
    if (c >= SDLK_a && c <= SDLK_z) return 'A' + (c - SDLK_a);
    if (c >= SDLK_0 && c <= SDLK_9) return '0' + (c - SDLK_0);
    switch (c) {
        case SDLK_BACKSPACE: return KEY_BACKSPACE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KEY_ENTER;
        case SDLK_ESCAPE: return KEY_ESCAPE;
        case SDLK_SPACE: return KEY_SPACE;
        case SDLK_TAB: return KEY_TAB;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return KEY_SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return KEY_CTRL;
        case SDLK_LEFT: return KEY_LEFT;
        case SDLK_UP: return KEY_UP;
        case SDLK_RIGHT: return KEY_RIGHT;
        case SDLK_DOWN: return KEY_DOWN;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: return KEY_MINUS;
        case SDLK_EQUALS:
        case SDLK_PLUS:
        case SDLK_KP_PLUS: return KEY_EQUALS;
        case SDLK_DELETE: return KEY_DELETE;
        case SDLK_HOME: return KEY_HOME;
        case SDLK_END: return KEY_END;
        case SDLK_AC_BACK: return KEY_BACK;
        default: return 0;
    }
}

// Only SDL's headless drivers work without a display; they must be asked for.
bool headlessDriverUnasked() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const std::string d = driver;
    if (d != "offscreen" && d != "dummy") return false;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return !asked || !*asked;
}

void setWindowIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        trace("window icon not loaded: " + path);
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

void App::resizeStage(int w, int h) {
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    int maxSide = maxTexture > 0 ? int(maxTexture) : 0;
    if (options_.maxStageSide > 0) maxSide = maxSide > 0 ? std::min(maxSide, options_.maxStageSide) : options_.maxStageSide;
    const auto [cw, ch] = capStageSize(w, h, maxSide);
    if (cw <= 0 || ch <= 0 || (cw == stageW_ && ch == stageH_)) return;
    stageW_ = cw;
    stageH_ = ch;
    renderer_->setLogicalSize(cw, ch);
    if (onStageResize) onStageResize(cw, ch);
}

std::pair<int, int> capStageSize(int w, int h, int maxSide) {
    if (maxSide <= 0 || (w <= maxSide && h <= maxSide)) return {w, h};
    const double f = double(maxSide) / double(std::max(w, h));
    return {std::clamp(int(w * f), 1, maxSide), std::clamp(int(h * f), 1, maxSide)};
}

App::App(const AppOptions& options) : options_(options) {
    if (INSTANCE) throw std::logic_error("An App already exists, use App::INSTANCE");
    // Exactly one input path: touches stay touches and the mouse stays the
    // mouse, so nothing arrives twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The back key is ours; it must not close the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // The click that focuses the window is a click in the game too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // GLES through EGL: a missing driver is an error we can report, where
    // GLX's ES profile path ends the process with a raw X error. On X11 SDL
    // would load libGL.so.1 (GLX) first and fail without it, although the
    // game never uses it: EGL must be asked for before video starts.
    // Wayland goes through EGL by itself.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // The window class the desktop entry names (StartupWMClass; on Wayland
    // the app id, which must match the desktop file's name).
    setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (!asked || !*asked) throw std::runtime_error(std::string("no display found (") + SDL_GetError() + ")");
        throw std::runtime_error(std::string("SDL video init failed: ") + SDL_GetError());
    }
    if (headlessDriverUnasked()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        throw std::runtime_error("no display found");
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const bool fullscreen = options.fullscreen || MOBILE;
    SDL_DisplayMode mode;
    const bool haveMode = SDL_GetDesktopDisplayMode(0, &mode) == 0;
    const int screenW = haveMode ? mode.w : 1024, screenH = haveMode ? mode.h : 768;
    // The window's own size, also what leaving full screen returns to.
    int w = options.width, h = options.height;
#ifdef __EMSCRIPTEN__
    // The page's style sizes the canvas to the browser window; SDL then
    // sizes its pixels at the device's pixel ratio and follows resizing.
    double cssW = 0, cssH = 0;
    if ((w <= 0 || h <= 0) && emscripten_get_element_css_size("#canvas", &cssW, &cssH) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssW >= 1 && cssH >= 1)
        w = int(cssW), h = int(cssH);
#endif
    if (w <= 0 || h <= 0) w = screenW, h = screenH;
    if (options.fitDesktop || options.keepInsideDesktop) {
        SDL_Rect usable{0, 0, screenW, screenH};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, screenW, screenH};
        const int areaW = std::min(usable.w, screenW), areaH = std::min(usable.h, screenH);
        const PixelRect fit = options.fitDesktop ? largestFourByThree(areaW, areaH) : fitInside(w, h, areaW, areaH);
        w = fit.w;
        h = fit.h;
    }
    const bool place = (options.fitDesktop || options.keepInsideDesktop) && !fullscreen;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (place) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        // With the GLES driver missing or broken this is where it shows.
        const std::string err = glFailureMessage("cannot open an OpenGL ES 2 window", SDL_GetError(), probeGlStack());
        showErrorBox("Lumora cannot start", err);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        throw std::runtime_error(err);
    }
    setWindowIcon(window_, options.iconPath);
    // SDL starts with typed text on; the game's letters are keys until a
    // text box asks for text.
    SDL_StopTextInput();
    if (place) fitToDesktop(options.fitDesktop ? 0 : w, h);
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        const std::string err =
            glFailureMessage("cannot create an OpenGL ES 2 context", SDL_GetError(), probeGlStack());
        showErrorBox("Lumora cannot start", err);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        throw std::runtime_error(err);
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(gl_));
    // We pace frames ourselves (the game's rate is rarely the display's).
    SDL_GL_SetSwapInterval(0);
    // Every full-stage buffer and the screenshot are textures: the stage may
    // be no larger than the driver's biggest one (and a huge one costs
    // gigabytes).
    GLint maxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    int maxSide = maxTexture > 0 ? int(maxTexture) : 0;
    if (options.maxStageSide > 0) maxSide = maxSide > 0 ? std::min(maxSide, options.maxStageSide) : options.maxStageSide;
    int dw = w, dh = h;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // Asked for full screen, the stage is the screen even if the window
    // manager has not resized the window yet.
    if (fullscreen && !MOBILE && haveMode) dw = std::max(dw, screenW), dh = std::max(dh, screenH);
    if (const auto [cw, ch] = capStageSize(dw, dh, maxSide); cw != dw || ch != dh) {
        trace("window " + std::to_string(dw) + "x" + std::to_string(dh) + " is larger than the GL driver allows; using " +
              std::to_string(cw) + "x" + std::to_string(ch));
        // The window size is in screen units; on high-density screens the
        // drawable is larger by the same factor.
        const double f = double(cw) / double(dw);
        SDL_SetWindowSize(window_, std::max(1, int(w * f)), std::max(1, int(h * f)));
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        const auto [fw, fh] = capStageSize(dw, dh, maxSide);
        dw = fw;
        dh = fh;
    }
    stageW_ = dw;
    stageH_ = dh;
    windowW_ = w;
    windowH_ = h;
    if (!fullscreen) SDL_GetWindowSize(window_, &windowW_, &windowH_);
    try {
        renderer_ = std::make_unique<Renderer>(stageW_, stageH_);
    } catch (...) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        throw;
    }
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    renderer_->setOutputSize(dw, dh);
    timers_.setSkipMissedPeriods(!options.virtualTime);
    if (!options.virtualTime) timers_.setTimeSource([this] { return timeMs(); });
    setFrameRate(options.frameRate);
    startTicks_ = double(SDL_GetPerformanceCounter());
    g_fingers.clear();
    gamepads_ = std::make_unique<Gamepads>();
    INSTANCE = this;
}

void App::fitToDesktop(int keepW, int keepH) {
    // The frame is known once the window is mapped: shrink the window (to
    // the largest 4:3 one, or keepW × keepH where it fits) so frame and all
    // fit the usable area, and centre it there.
    SDL_ShowWindow(window_);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    // The window manager tells the frame's size soon after mapping; one
    // without frames never does, so wait a moment at most.
    int top = 0, left = 0, bottom = 0, right = 0;
    for (int i = 0; i < 50; ++i) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0)
            break;
        top = left = bottom = right = 0;
        SDL_Delay(10);
    }
    const int areaW = usable.w - left - right, areaH = usable.h - top - bottom;
    const PixelRect fit = keepW > 0 ? fitInside(keepW, keepH, areaW, areaH) : largestFourByThree(areaW, areaH);
    if (fit.w <= 0) return;
    SDL_SetWindowSize(window_, fit.w, fit.h);
    SDL_SetWindowPosition(window_, usable.x + left + (usable.w - left - right - fit.w) / 2,
                          usable.y + top + (usable.h - top - bottom - fit.h) / 2);
    // The stage is laid out for this size: wait until the window has it.
    for (int i = 0; i < 50; ++i) {
        int cw = 0, ch = 0;
        SDL_PumpEvents();
        SDL_GetWindowSize(window_, &cw, &ch);
        if (cw == fit.w && ch == fit.h) break;
        SDL_Delay(10);
    }
}

App::~App() {
    gamepads_.reset();
    renderer_.reset();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (INSTANCE == this) INSTANCE = nullptr;
}

void App::setFrameRate(double fps) { fps_ = (fps > 0 && std::isfinite(fps)) ? fps : 60.0; }

bool App::fullscreen() const {
    // The page's full screen is the browser's, not SDL's canvas mode.
    if (inBrowser()) return pageFullscreen();
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void App::setFullscreen(bool on) {
    if (inBrowser()) {
        setPageFullscreen(on);
        return;
    }
    if (!fullscreen()) SDL_GetWindowSize(window_, &windowW_, &windowH_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        trace(std::string("full screen failed: ") + SDL_GetError());
}

void App::requestImmersive() {
    // Phones and tablets hide the system bars in full-screen windows;
    // desktops keep the window the player chose.
    if (MOBILE) setFullscreen(true);
}

void App::hidePointer(bool hide) { SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE); }

void App::stopFrames() {
    if (framesRunning_) redrawPending_ = true;
    framesRunning_ = false;
}

void App::startFrames() {
    if (framesRunning_) return;
    framesRunning_ = true;
    resumeFrame_ = true;
    redrawPending_ = false;
    nextFrameAt_ = timeMs();
    // Presses made while stopped (the click that brought the window back).
    std::vector<TouchPoint> waiting;
    waiting.swap(waiting_);
    if (onTouch)
        for (const TouchPoint& p : waiting) onTouch(p);
}

void App::present() { SDL_GL_SwapWindow(window_); }

void App::redrawNow() {
    renderer_->beginFrame();
    onRedraw();
    renderer_->endFrame();
    SDL_GL_SwapWindow(window_);
}

StagePoint App::toStage(float windowX, float windowY) const {
    // Window points -> drawable pixels -> the letterboxed stage.
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    const float ox = windowX * float(renderer_->outputWidth()) / float(std::max(winW, 1));
    const float oy = windowY * float(renderer_->outputHeight()) / float(std::max(winH, 1));
    return outputToStage(renderer_->screenBox(), stageW_, stageH_, ox, oy);
}

void App::pageShown(bool visible) {
    setActive(visible);
    if (!visible) pageLeaving();
}

void App::pageLeaving() {
    if (onPageLeaving) onPageLeaving();
}

void App::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    if (options_.pauseWhenInactive) {
        if (on) startFrames(); else stopFrames();
    }
    if (on && onActivate) onActivate();
    if (!on && onDeactivate) onDeactivate();
}

double App::timeMs() const {
    if (options_.virtualTime) return virtualNow_;
    return (double(SDL_GetPerformanceCounter()) - startTicks_) * 1000.0 / double(SDL_GetPerformanceFrequency());
}

void App::pumpEvents() {
    SDL_Event e;
    auto touch = [&](int id, TouchPhase phase, StagePoint p, bool mouse) {
        const TouchPoint t{id, phase, p.x, p.y, mouse};
        if (!framesRunning_) {
            // While frames are stopped a press waits for them (with its
            // release); moves are dropped; a touch that began before the
            // stop still ends now, so nothing stays pressed.
            bool waits = phase == TouchPhase::Began;
            for (const TouchPoint& w : waiting_) waits = waits || (w.id == id && phase == TouchPhase::Ended);
            if (waits) waiting_.push_back(t);
            if (waits || phase != TouchPhase::Ended) return;
        }
        if (onTouch) onTouch(t);
    };
    while (SDL_PollEvent(&e)) {
        if (MixerAudio::handleEvent(&e)) continue;
        if (gamepads_ && gamepads_->handle(e, [this](const KeyEvent& k) {
                if (onKey) onKey(k);
            }))
            continue;
        switch (e.type) {
            case SDL_DROPFILE:
                if (e.drop.file) {
                    const std::string path = e.drop.file;
                    SDL_free(e.drop.file);
                    if (onDropFile) onDropFile(path);
                }
                break;
            case SDL_QUIT:
                if (onQuit) onQuit(); else quit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: setActive(true); break;
#ifdef __EMSCRIPTEN__
                    // The page reports its tab hidden and shown at once
                    // (pageShown); these arrive only after the browser
                    // starts the frames again.
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_HIDDEN: break;
#else
                    case SDL_WINDOWEVENT_HIDDEN: setActive(false); break;
#endif
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED: setActive(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        // Only the output area changes; the stage keeps its
                        // size and is letterboxed into it.
                        int dw = 0, dh = 0;
                        SDL_GL_GetDrawableSize(window_, &dw, &dh);
                        renderer_->setOutputSize(dw, dh);
                        const bool full = fullscreen();
                        if (!full) SDL_GetWindowSize(window_, &windowW_, &windowH_);
                        if (onResize) onResize(dw, dh);
#ifdef __EMSCRIPTEN__
                        resizeStage(dw, dh);
#endif
                        if (onWindowChanged) onWindowChanged(full, windowW_, windowH_);
                        break;
                    }
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: setActive(false); break;
            case SDL_APP_DIDENTERFOREGROUND: setActive(true); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                touch(0, TouchPhase::Began, toStage(float(e.button.x), float(e.button.y)), true);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                touch(0, mouseDown_ ? TouchPhase::Moved : TouchPhase::Hover,
                      toStage(float(e.motion.x), float(e.motion.y)), true);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                touch(0, TouchPhase::Ended, toStage(float(e.button.x), float(e.button.y)), true);
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID || !framesRunning_ || !onWheel) break;
                float notches = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                if (notches == 0) break;
                const StagePoint at = toStage(float(e.wheel.mouseX), float(e.wheel.mouseY));
                onWheel(WheelInput{at.x, at.y, notches});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const bool down = e.type == SDL_FINGERDOWN;
                const int id = fingerId(e.tfinger.fingerId, down);
                if (id < 0) break;  // motion of a finger we never saw go down
                const TouchPhase phase = down ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                if (e.type == SDL_FINGERUP) g_fingers.erase(e.tfinger.fingerId);
                touch(id, phase,
                      outputToStage(renderer_->screenBox(), stageW_, stageH_,
                                    e.tfinger.x * float(renderer_->outputWidth()),
                                    e.tfinger.y * float(renderer_->outputHeight())),
                      false);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keysym& k = e.key.keysym;
                const bool down = e.type == SDL_KEYDOWN;
                const bool altEnter = (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && (k.mod & KMOD_ALT);
                if (!MOBILE && (k.sym == SDLK_F11 || altEnter)) {
                    if (down && !e.key.repeat) {
                        toggleFullscreen();
                        if (onWindowChanged) onWindowChanged(fullscreen(), windowW_, windowH_);
                    }
                    break;
                }
                KeyEvent ke;
                ke.down = down;
                ke.repeat = e.key.repeat != 0;
                ke.keyCode = keyCodeOf(k);
                ke.back = isBackKey(ke.keyCode);
                if (onKey) onKey(ke);
                break;
            }
            case SDL_TEXTINPUT:
                if (onText) onText(TextInput{e.text.text});
                break;
            default: break;
        }
    }
}

void App::setTextInput(bool on) {
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void App::frameNow(const FrameFn& frame, double dt) {
    frameClock_.advance(dt);
    renderer_->beginFrame();
    if (frame) frame(dt);
    renderer_->endFrame();
    if (!screenshotPath_.empty() && renderer_->drawing()) {
        Image img = renderer_->readPixels();
        for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
        if (!savePng(img, screenshotPath_)) trace("screenshot failed: " + screenshotPath_);
        screenshotPath_.clear();
    }
    if (renderer_->drawing()) SDL_GL_SwapWindow(window_);
    ++frames_;
}

bool App::step(const FrameFn& frame) {
    pumpEvents();
    if (quit_) return false;
    if (redrawPending_ && !framesRunning_) {
        // Replays on virtual time draw only their frames.
        redrawPending_ = false;
        if (onRedraw && !options_.virtualTime) redrawNow();
    }
    const double period = 1000.0 / fps_;
    if (options_.virtualTime) {
        virtualNow_ += period;
        timers_.advanceTo(virtualNow_);
        if (quit_) return false;
        if (framesRunning_) {
            resumeFrame_ = false;
            frameNow(frame, period);
        }
        return !quit_;
    }
    double now = timeMs();
    timers_.advanceTo(now);
    if (quit_) return false;
    if (framesRunning_ && now >= nextFrameAt_) {
        // After a pause the first frame counts one period, not the pause;
        // a long stall counts at most a quarter second.
        const double dt = resumeFrame_ ? period : std::min(now - lastFrameAt_, 250.0);
        resumeFrame_ = false;
        lastFrameAt_ = now;
        nextFrameAt_ += period;
        if (nextFrameAt_ < now) nextFrameAt_ = now + period;  // behind: no catch-up burst
        frameNow(frame, dt);
        return !quit_;
    }
#ifndef __EMSCRIPTEN__
    // Sleep until the next frame or timer, waking for events. In a browser
    // the page's animation frames pace the loop instead.
    double until = timers_.nextDue();
    if (framesRunning_) until = std::min(until, nextFrameAt_);
    const double wait = std::clamp(until - now, 0.0, 100.0);
    if (wait >= 1.0) SDL_WaitEventTimeout(nullptr, int(wait));
#endif
    return !quit_;
}

void App::run(const FrameFn& frame) {
    nextFrameAt_ = timeMs();
    resumeFrame_ = true;
#ifdef __EMSCRIPTEN__
    // The browser owns the loop and calls back once per animation frame;
    // this call never returns and the caller's stack frame is dropped, so
    // the frame function is kept here.
    static FrameFn kept;
    kept = frame;
    emscripten_set_main_loop_arg(
        [](void* self) {
            if (!static_cast<App*>(self)->step(kept)) emscripten_cancel_main_loop();
        },
        this, 0, 1);
#else
    while (step(frame)) {
    }
#endif
}

}  // namespace lumora

#ifdef __EMSCRIPTEN__
// Called by the page's visibilitychange and pagehide listeners, which run
// while the browser sends no animation frames.
extern "C" EMSCRIPTEN_KEEPALIVE void lumora_page_visible(int visible) {
    if (lumora::App::INSTANCE) lumora::App::INSTANCE->pageShown(visible != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void lumora_page_leaving() {
    if (lumora::App::INSTANCE) lumora::App::INSTANCE->pageLeaving();
}
#endif
