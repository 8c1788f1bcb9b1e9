#pragma once
// Runs animatables on the frame clock: the stage advances its juggler once a
// frame by the frame's time, and not at all while the clock is stopped.
// Objects added while the juggler advances start on the next advance.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/animatable.h"
#include "display/delayed_call.h"
#include "display/tween.h"

namespace lumora {
class DisplayObject;
}

namespace lumora {

class Juggler : public Animatable {
public:
    Juggler();
    ~Juggler() override;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    // Adding what is already here does nothing; an object in another juggler moves here.
    void add(std::shared_ptr<Animatable> object);
    void remove(const Animatable* object);
    bool contains(const Animatable* object) const;
    // Cancels every tween whose target is `target` (nothing else is touched).
    void removeTweens(const void* target);
    void removeTweens(const DisplayObject* target) { removeTweens(static_cast<const void*>(target)); }
    bool containsTweens(const void* target) const;
    bool containsTweens(const DisplayObject* target) const {
        return containsTweens(static_cast<const void*>(target));
    }
    void purge();

    // Creates a tween, adds it and returns it for setting up; it starts on the next advance.
    TweenPtr tween(const void* target, double seconds, const std::string& transition = Transitions::LINEAR);
    TweenPtr tween(const DisplayObject* target, double seconds, const std::string& transition = Transitions::LINEAR) {
        return tween(static_cast<const void*>(target), seconds, transition);
    }
    TweenPtr tween(std::nullptr_t, double seconds, const std::string& transition = Transitions::LINEAR) {
        return tween(static_cast<const void*>(nullptr), seconds, transition);
    }
    // Calls fn after delaySeconds of frame time; keep the result to cancel it with remove().
    DelayedCallPtr delayCall(std::function<void()> fn, double delaySeconds);
    // Calls fn every intervalSeconds, repeatCount times (0 = forever).
    DelayedCallPtr repeatCall(std::function<void()> fn, double intervalSeconds, int repeatCount = 0);

    void advanceTime(double seconds) override;
    double elapsedTime() const { return elapsed_; }
    // Multiplies the time passed to the objects (1 = real time).
    double timeScale = 1;
    std::size_t size() const;

    // Removes the target's tweens from every live juggler; display objects call
    // this when they die so no tween keeps writing into freed memory.
    static void forgetTargetEverywhere(const void* target);

private:
    std::vector<std::shared_ptr<Animatable>> objects_;  // removed ones become null until swept
    double elapsed_ = 0;
};

}  // namespace lumora
