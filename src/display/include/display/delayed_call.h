#pragma once
// A call made after a delay on the frame clock, optionally repeated
// (repeatCount 0 = forever). Frame-clock delays wait while the clock stops.
#include <functional>
#include <memory>

#include "display/animatable.h"

namespace lumora {

class DelayedCall : public Animatable {
public:
    DelayedCall(std::function<void()> call, double delaySeconds);

    int repeatCount = 1;

    void advanceTime(double seconds) override;
    double totalTime() const { return totalTime_; }
    double currentTime() const { return currentTime_; }
    bool isComplete() const { return done_; }
    // Starts the wait over with a new call and delay.
    void reset(std::function<void()> call, double delaySeconds);

private:
    std::function<void()> call_;
    double totalTime_;
    double currentTime_ = 0;
    int calls_ = 0;
    bool done_ = false;
};

using DelayedCallPtr = std::shared_ptr<DelayedCall>;

}  // namespace lumora
