#pragma once
// Touch events: one touch point (mouse or finger) per Touch, with the
// platform's phases Began, Moved, Ended and Hover. A touch belongs to the
// object it began on until it ends, wherever it moves; a hover belongs to the
// object under the pointer, and the object it left gets one more event
// (without a hover on itself) so it can drop its hover look.
#include <memory>
#include <optional>
#include <vector>

#include "display/event.h"
#include "display/geometry.h"
#include "base/input.h"

namespace lumora {

class DisplayObject;

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    double globalX = 0, globalY = 0;
    double previousGlobalX = 0, previousGlobalY = 0;
    double timestamp = 0;  // seconds of stage time
    int tapCount = 0;      // 1 for a single tap, 2 for a double tap
    bool mouse = false;
    std::shared_ptr<DisplayObject> target;

    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // Movement since the last event, in space's coordinates.
    Point getMovement(const DisplayObject* space) const;
    // The touch's target is `object` or one of its descendants.
    bool isTouching(const DisplayObject* object) const;
};

class TouchEvent : public Event {
public:
    static constexpr const char* TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches) : Event(TOUCH, true), touches_(std::move(touches)) {}

    const std::vector<Touch>& touches() const { return touches_; }
    // The first touch over `target` (or its descendants), optionally in one phase
    // and with one id; null when there is none.
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = {}, int id = -1) const;
    // A tap on target: its touch that ended with the point still over target
    // (a touch slid off before lifting is a cancelled tap and gives null).
    const Touch* getTap(DisplayObject* target) const;
    std::vector<const Touch*> getTouches(const DisplayObject* target, std::optional<TouchPhase> phase = {}) const;
    // Any touch of the event is over target.
    bool interactsWith(const DisplayObject* target) const;

private:
    std::vector<Touch> touches_;
};

// The wheel over an object, as a vertical drag: deltaY stage pixels, positive
// where a finger would have moved down (the content follows it down). It
// bubbles from the object under the pointer, so a list hears it over any of
// its rows.
class ScrollEvent : public Event {
public:
    static constexpr const char* SCROLL = "scroll";
    // One notch of the wheel drags this share of the stage's shorter side:
    // about one row of a menu list.
    static constexpr double NOTCH_SHARE = 0.1;

    explicit ScrollEvent(double deltaY) : Event(SCROLL, true), deltaY(deltaY) {}
    double deltaY;
};

}  // namespace lumora
