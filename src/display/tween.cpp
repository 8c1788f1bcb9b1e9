#include "display/tween.h"

#include <algorithm>
#include <cmath>

#include "display/display_object.h"
#include "display/juggler.h"

namespace lumora {

void Animatable::removeFromJuggler() {
    if (juggler_) juggler_->remove(this);
}

// A zero-length tween still needs a cycle to end in.
static constexpr double MIN_TIME = 0.0001;
static constexpr int MAX_CYCLES_PER_ADVANCE = 1000;

Tween::Tween(const void* target, double seconds, const std::string& transition)
    : Tween(target, seconds, Transitions::get(transition)) {}

Tween::Tween(const void* target, double seconds, Transition transition)
    : target_(target), transition_(std::move(transition)), totalTime_(std::max(MIN_TIME, seconds)) {}

// Through the base pointer, so a subclass's `this` names the same object as
// the DisplayObject whose destructor cancels its tweens.
Tween::Tween(const DisplayObject* target, double seconds, const std::string& transition)
    : Tween(static_cast<const void*>(target), seconds, transition) {}

Tween::Tween(const DisplayObject* target, double seconds, Transition transition)
    : Tween(static_cast<const void*>(target), seconds, std::move(transition)) {}

void Tween::reset(const void* target, double seconds, Transition transition) {
    target_ = target;
    transition_ = std::move(transition);
    totalTime_ = std::max(MIN_TIME, seconds);
    elapsed_ = progress_ = 0;
    cycle_ = -1;
    cyclesLeft_ = 0;
    done_ = false;
    delay = repeatDelay = 0;
    repeatCount = 1;
    reverse = roundToInt = false;
    onStart = onUpdate = onRepeat = onComplete = nullptr;
    nextTween = nullptr;
    properties_.clear();
}

Tween& Tween::animate(double& property, double endValue) {
    double* p = &property;
    return animate([p] { return *p; }, [p](double v) { *p = v; }, endValue);
}

Tween& Tween::animate(float& property, double endValue) {
    float* p = &property;
    return animate([p] { return double(*p); }, [p](double v) { *p = float(v); }, endValue);
}

Tween& Tween::animate(std::function<double()> get, std::function<void(double)> set, double endValue) {
    properties_.push_back({std::move(get), std::move(set), 0, endValue, false});
    return *this;
}

Tween& Tween::moveTo(DisplayObject& o, double x, double y) { return animate(o.x, x).animate(o.y, y); }
Tween& Tween::scaleTo(DisplayObject& o, double s) { return animate(o.scaleX, s).animate(o.scaleY, s); }
Tween& Tween::fadeTo(DisplayObject& o, double a) { return animate(o.alpha, a); }

double Tween::currentTime() const { return elapsed_ - phaseDelay(); }

bool Tween::isComplete() const { return done_; }

void Tween::advanceTime(double seconds) {
    // A callback that cancels the tween (or kills its target, which cancels
    // it) ends this advance at once: the target may be gone.
    const bool juggled = juggler() != nullptr;
    auto cancelled = [&] { return juggled && juggler() == nullptr; };
    // An absurdly short repeating tween must not spin through a long frame.
    int cycles = 0;
    while (seconds > 0 && !done_ && cycles++ < MAX_CYCLES_PER_ADVANCE) {
        const double before = currentTime();
        const double rest = totalTime_ - before;
        // Reaching the end is decided on the step, not by re-adding times,
        // which float rounding could leave a hair short of the end forever.
        const bool reachesEnd = seconds >= rest;
        if (reachesEnd) {
            elapsed_ = phaseDelay() + totalTime_;
            seconds -= rest;
        } else {
            elapsed_ += seconds;
            seconds = 0;
        }
        const double now = reachesEnd ? totalTime_ : std::min(currentTime(), totalTime_);
        if (now <= 0) return;  // still waiting out a delay

        if (cycle_ < 0) {
            cycle_ = 0;
            cyclesLeft_ = repeatCount - 1;
            if (onStart) onStart();
            if (done_ || cancelled()) return;
        }

        const double ratio = now / totalTime_;
        const bool backwards = reverse && (cycle_ % 2 == 1);
        progress_ = transition_(backwards ? 1.0 - ratio : ratio);
        for (Property& p : properties_) {
            if (!p.started) {
                p.start = p.get();
                p.started = true;
            }
            double v = p.start + (p.end - p.start) * progress_;
            if (roundToInt) v = std::round(v);
            p.set(v);
        }
        if (onUpdate) onUpdate();
        if (cancelled()) return;

        if (before < totalTime_ && reachesEnd) {
            if (repeatCount <= 0 || cyclesLeft_ > 0) {
                if (repeatCount > 0) --cyclesLeft_;
                ++cycle_;
                elapsed_ = 0;
                if (onRepeat) onRepeat();
                if (cancelled()) return;
            } else {
                done_ = true;
                Juggler* j = juggler();
                removeFromJuggler();
                auto next = nextTween;
                if (onComplete) onComplete();
                if (next && j) j->add(next);
                return;
            }
        }
    }
}

DelayedCall::DelayedCall(std::function<void()> call, double delaySeconds)
    : call_(std::move(call)), totalTime_(std::max(0.0, delaySeconds)) {}

void DelayedCall::reset(std::function<void()> call, double delaySeconds) {
    call_ = std::move(call);
    totalTime_ = std::max(0.0, delaySeconds);
    currentTime_ = 0;
    calls_ = 0;
    done_ = false;
    repeatCount = 1;
}

void DelayedCall::advanceTime(double seconds) {
    if (done_) return;
    const bool juggled = juggler() != nullptr;
    currentTime_ += seconds;
    int calls = 0;
    while (!done_ && currentTime_ >= totalTime_) {
        if (calls++ >= MAX_CYCLES_PER_ADVANCE) {  // a tiny interval in a long frame: drop the backlog
            currentTime_ = 0;
            return;
        }
        ++calls_;
        const bool last = repeatCount > 0 && calls_ >= repeatCount;
        if (last) {
            done_ = true;
            removeFromJuggler();
            if (call_) call_();
            return;
        }
        currentTime_ -= totalTime_;
        if (call_) call_();
        if (juggled && juggler() == nullptr) return;  // the call cancelled its own repeats
        if (totalTime_ <= 0) {  // an endless zero interval fires once per advance, not forever
            currentTime_ = 0;
            return;
        }
    }
}

}  // namespace lumora
