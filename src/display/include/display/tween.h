#pragma once
// Animates numeric properties of a target from the value each has when the
// tween first advances past its delay to a given end value, over a time in
// seconds, along an easing curve. Repeats (0 = forever), optionally running
// every other cycle backwards, with callbacks at start, every step, every
// repeat and the end.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/animatable.h"
#include "display/transitions.h"

namespace lumora {

class DisplayObject;

class Tween : public Animatable {
public:
    // target identifies the tween for Juggler::removeTweens; it is never
    // dereferenced. A display object as target (the usual case) also ends
    // the tween when the object dies, so it never writes into freed memory.
    Tween(const void* target, double seconds, const std::string& transition = Transitions::LINEAR);
    Tween(const void* target, double seconds, Transition transition);
    Tween(const DisplayObject* target, double seconds, const std::string& transition = Transitions::LINEAR);
    Tween(const DisplayObject* target, double seconds, Transition transition);
    Tween(std::nullptr_t, double seconds, const std::string& transition = Transitions::LINEAR)
        : Tween(static_cast<const void*>(nullptr), seconds, transition) {}

    // Drive a double or float field that outlives the tween (normally a field of the target).
    Tween& animate(double& property, double endValue);
    Tween& animate(float& property, double endValue);
    // Drive anything through accessors, e.g. a value whose setter updates a drawing.
    Tween& animate(std::function<double()> get, std::function<void(double)> set, double endValue);
    // Shorthands on display objects.
    Tween& moveTo(DisplayObject& o, double x, double y);
    Tween& scaleTo(DisplayObject& o, double scale);
    Tween& fadeTo(DisplayObject& o, double alpha);

    // Seconds before the first cycle starts, and before each repeat.
    double delay = 0;
    double repeatDelay = 0;
    // Number of cycles; 0 repeats forever.
    int repeatCount = 1;
    // Every second cycle runs backwards (end to start).
    bool reverse = false;
    // Rounds every value written (for pixel positions).
    bool roundToInt = false;

    std::function<void()> onStart, onUpdate, onRepeat, onComplete;
    // Added to the same juggler when this one completes.
    std::shared_ptr<Animatable> nextTween;

    void advanceTime(double seconds) override;

    const void* target() const { return target_; }
    const void* tweenTarget() const override { return target_; }
    double totalTime() const { return totalTime_; }
    // Seconds into the current cycle (negative while its delay runs).
    double currentTime() const;
    // The eased share 0..1 of the current cycle.
    double progress() const { return progress_; }
    bool isComplete() const;
    // Cycles finished so far (the current repeat).
    int currentCycle() const { return cycle_ < 0 ? 0 : cycle_; }

    // Starts over with a new target, time and curve; clears properties and callbacks.
    void reset(const void* target, double seconds, Transition transition);

private:
    struct Property {
        std::function<double()> get;
        std::function<void(double)> set;
        double start;
        double end;
        bool started;
    };
    const void* target_;
    Transition transition_;
    double totalTime_;
    double elapsed_ = 0;  // in the current cycle, including its delay
    double progress_ = 0;
    int cycle_ = -1;      // -1 until the first cycle has started
    int cyclesLeft_ = 0;  // repeats still to come after the current cycle (for repeatCount > 0)
    bool done_ = false;
    std::vector<Property> properties_;
    double phaseDelay() const { return cycle_ <= 0 ? delay : repeatDelay; }
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace lumora
