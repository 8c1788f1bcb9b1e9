#pragma once
// The two clocks. Timers: millisecond timers on the main thread between
// frames, advanced to real (or virtual) time whatever the frames do.
// FrameClock: advances only with frames, so it stops while the application is
// deactivated; it runs frame-clock delayed calls and per-frame listeners.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "base/clock.h"

namespace lumora {

// A time-ordered queue of one-shot and repeating calls behind lumora::Clock.
class TimerQueue : public Clock {
public:
    double now() const override { return now_; }
    TimerId setTimeout(double delayMs, std::function<void()> fn) override;
    TimerId setInterval(double periodMs, std::function<void()> fn) override;
    void clearTimer(TimerId id) override;
    // Fires every call due up to t in time order (now() reads each call's due
    // time while it runs), then sets now() to t. Earlier t is ignored.
    void advanceTo(double t);
    // Due time of the next call, or a huge value when none is queued.
    double nextDue() const;
    std::size_t pending() const { return timers_.size(); }

protected:
    // A repeating call more than a period late skips the periods it missed
    // instead of firing once per missed period (a suspended phone must not burst).
    bool skipMissedPeriods_ = false;

private:
    struct Timer {
        TimerId id;
        double period;
        std::function<void()> fn;
    };
    using Key = std::pair<double, std::uint64_t>;
    TimerId add(double delay, double period, std::function<void()> fn);
    double now_ = 0;
    std::uint64_t seq_ = 0;
    TimerId lastId_ = 0;
    std::map<Key, Timer> timers_;
};

// Platform millisecond timers; the App advances them every loop turn. In real
// time a repeating timer that fell behind (the process was suspended) skips
// the periods it missed; in virtual time the App turns that off so every
// period fires, as with ManualClock.
class Timers final : public TimerQueue {
public:
    Timers() { skipMissedPeriods_ = true; }
    void setSkipMissedPeriods(bool on) { skipMissedPeriods_ = on; }
    // Real time: now() (and so every new delay) reads the source, not the
    // time of the last loop turn, so a delay set after a long piece of work
    // still waits its full length.
    void setTimeSource(std::function<double()> source) { source_ = std::move(source); }
    double now() const override {
        const double base = TimerQueue::now();
        if (!source_) return base;
        const double live = source_();
        return live > base ? live : base;
    }

private:
    std::function<double()> source_;
};

// The frame clock: frame-time milliseconds, advanced once per frame.
class FrameClock final : public TimerQueue {
public:
    using ListenerId = std::uint64_t;
    // Called on every frame with the frame's milliseconds, after the delayed
    // calls of that frame. Listeners may add and remove listeners.
    ListenerId addListener(std::function<void(double dtMs)> fn);
    void removeListener(ListenerId id);
    // One frame: time moves by dtMs, due delayed calls fire, listeners run.
    void advance(double dtMs);
    std::uint64_t frames() const { return frames_; }

private:
    std::vector<std::pair<ListenerId, std::function<void(double)>>> listeners_;
    ListenerId lastListener_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace lumora
