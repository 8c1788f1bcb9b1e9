#pragma once
// Millisecond timers as the simulation and the managers see them. The game
// backs this with the platform's timers; tests and tools use ManualClock.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace lumora {

using TimerId = std::uint64_t;

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; never goes backwards.
    virtual double now() const = 0;
    // Calls fn once, delayMs from now, on the main thread between frames.
    virtual TimerId setTimeout(double delayMs, std::function<void()> fn) = 0;
    // Calls fn every periodMs until cleared.
    virtual TimerId setInterval(double periodMs, std::function<void()> fn) = 0;
    // Safe with an id that already fired or was never issued.
    virtual void clearTimer(TimerId id) = 0;
};

// A clock advanced by hand: due timers fire in time order inside advance().
class ManualClock final : public Clock {
public:
    double now() const override { return now_; }
    TimerId setTimeout(double delayMs, std::function<void()> fn) override {
        return add(delayMs, 0, std::move(fn));
    }
    TimerId setInterval(double periodMs, std::function<void()> fn) override {
        return add(periodMs, periodMs > 0 ? periodMs : 1, std::move(fn));
    }
    void clearTimer(TimerId id) override {
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.id == id) { timers_.erase(it); return; }
    }
    void advance(double ms) {
        const double end = now_ + ms;
        while (!timers_.empty() && timers_.begin()->first.first <= end) {
            auto node = timers_.extract(timers_.begin());
            now_ = node.key().first;
            Timer t = std::move(node.mapped());
            if (t.period > 0) timers_.emplace(Key{now_ + t.period, seq_++}, t);
            t.fn();
        }
        now_ = end;
    }
    std::size_t pending() const { return timers_.size(); }

private:
    struct Timer { TimerId id; double period; std::function<void()> fn; };
    using Key = std::pair<double, std::uint64_t>;  // due time, insertion order
    TimerId add(double delay, double period, std::function<void()> fn) {
        TimerId id = ++lastId_;
        timers_.emplace(Key{now_ + (delay > 0 ? delay : 0), seq_++}, Timer{id, period, std::move(fn)});
        return id;
    }
    double now_ = 0;
    std::uint64_t seq_ = 0;
    TimerId lastId_ = 0;
    std::map<Key, Timer> timers_;
};

}  // namespace lumora
