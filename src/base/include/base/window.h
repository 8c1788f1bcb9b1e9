#pragma once
// The window and its main loop as the game shell drives them: the two
// clocks, the frame rate, full screen, quitting, and the events the shell
// listens for. The platform's App is one; nothing above the platform needs
// more of it.
#include <functional>

#include "base/clock.h"
#include "base/input.h"

namespace lumora {

class Window {
public:
    virtual ~Window() = default;

    // Millisecond timers, and the frame clock that stops with the frames.
    virtual Clock& timers() = 0;
    virtual Clock& frameClock() = 0;
    virtual void setFrameRate(double fps) = 0;
    virtual void stopFrames() = 0;
    virtual void startFrames() = 0;
    virtual void toggleFullscreen() = 0;
    // Full screen with the system bars hidden, where the platform has it.
    virtual void requestImmersive() = 0;
    // Each loop turn is one frame of 1000 / fps ms (replays, screenshots).
    virtual bool virtualTime() const = 0;
    // Ends the main loop after this turn.
    virtual void quit() = 0;
    // Typed text on or off (the on-screen keyboard, the input method); off
    // at start, so letters stay keys until a text box wants them.
    virtual void setTextInput(bool on) { (void)on; }

    // Listeners, called on the main thread between frames.
    std::function<void(const KeyEvent&)> onKey;
    // Typed text, only while setTextInput(true).
    std::function<void(const TextInput&)> onText;
    std::function<void()> onActivate;
    std::function<void()> onDeactivate;
    std::function<void()> onQuit;  // window closed; default ends the loop
    // The page may be gone before the next frame: save now.
    std::function<void()> onPageLeaving;
};

}  // namespace lumora
