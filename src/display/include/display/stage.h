#pragma once
// The root of the display tree. Each frame the app advances it by the frame
// clock's time (touches queued since the last frame, then enter-frame
// listeners, then the juggler's tweens and delayed calls) and renders it
// through the platform renderer. Touch points from the platform become touch
// events on the topmost touchable object under the point; a touch that began
// on an object stays with it until it ends.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "display/container.h"
#include "display/juggler.h"
#include "display/touch.h"
#include "base/input.h"
#include "platform/renderer.h"

namespace lumora {

class EnterFrameEvent : public Event {
public:
    explicit EnterFrameEvent(double passedTime) : Event(Event::ENTER_FRAME), passedTime(passedTime) {}
    double passedTime;  // seconds since the last frame
};

// What takes typed text: one at a time, the one that asked last.
class TextTarget {
public:
    virtual ~TextTarget() = default;
    virtual void typeText(const TextInput& text) = 0;
    // A key while it has the text focus; true when taken (a text box takes
    // every key, so letters do not also act as the screen's shortcuts).
    virtual bool typeKey(const KeyEvent& key) = 0;
    // Another target took the focus.
    virtual void textFocusLost() = 0;
};

class Stage : public DisplayObjectContainer {
public:
    // The stage created last that still lives (the view's animations find
    // the frame-clock juggler through it).
    static Stage* INSTANCE;

    // renderer may be null for trees that are never drawn (logic tests).
    Stage(int width, int height, Renderer* renderer = nullptr);
    ~Stage() override;

    int stageWidth, stageHeight;
    // The colour the screen is cleared with before each frame.
    std::uint32_t color = 0x000000;
    // The frame clock's animations: advanced by advanceTime, so they stop with the frames.
    Juggler juggler;

    Renderer* renderer() const { return renderer_; }

    // Dispatches a touch point now.
    void processTouch(const TouchPoint& point);
    // Queues a touch point for the next advanceTime (input arriving between frames).
    void enqueueTouch(const TouchPoint& point) { queued_.push_back({point, std::nullopt}); }
    // Dispatches a ScrollEvent on the object under the pointer now (bubbling).
    void processWheel(const WheelInput& wheel);
    // Queues a wheel turn, in order with the touches.
    void enqueueWheel(const WheelInput& wheel) { queued_.push_back({{}, wheel}); }
    void processQueuedTouches();
    // Ends every touch in progress (on deactivation): their targets get Ended.
    void cancelTouches();

    // Typed text and keys go to `target` until it lets go (or dies); the
    // previous one hears it lost them. `wantsText` hears when typing should
    // start and stop (the platform's text input, an on-screen keyboard).
    std::function<void(bool on)> wantsText;
    void takeTextFocus(const std::shared_ptr<TextTarget>& target);
    void releaseTextFocus(const TextTarget* target);
    TextTarget* textFocus() const;
    void processText(const TextInput& text);
    // True when the text focus took the key.
    bool processTextKey(const KeyEvent& key);

    // One frame of time, in seconds.
    void advanceTime(double seconds);
    // Clears the renderer's current target with `color` and draws the tree.
    void renderFrame();
    // Both, as the app's per-frame callback does them.
    void frame(double dtMs) {
        advanceTime(dtMs / 1000.0);
        renderFrame();
    }
    double time() const { return time_; }

    // The stage itself is hit on empty space inside its area.
    DisplayObject* hitTest(Point local) override;
    Rectangle localBounds() const override { return {0, 0, double(stageWidth), double(stageHeight)}; }

private:
    void dispatchTouch(Touch& touch, const std::shared_ptr<DisplayObject>& previousHover);
    std::shared_ptr<DisplayObject> targetAt(double x, double y);
    Renderer* renderer_;
    std::map<int, Touch> touches_;
    struct Queued {
        TouchPoint touch;
        std::optional<WheelInput> wheel;  // set: a wheel turn, not a touch
    };
    std::deque<Queued> queued_;
    double time_ = 0;
    struct Tap {
        double time = -1, x = 0, y = 0;
        int count = 0;
    };
    std::map<int, Tap> lastTaps_;
    std::vector<std::shared_ptr<DisplayObject>> frameListeners_;  // storage reused each frame
    std::weak_ptr<TextTarget> textFocus_;
    bool textOn_ = false;
    void setTextOn(bool on);
};

}  // namespace lumora
