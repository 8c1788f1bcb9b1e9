/*
 * Runs timers and per-frame listeners on a clock that moves only when told to. FrameClock::advance
 * adds the frame's time, which fires due timers through advanceTo, and then calls the listeners.
 * Timers sit in a map ordered by due time, so the first entry is the next to fire.
 */
#include "platform/clocks.h"

#include <cmath>
#include <limits>

namespace lumora {

// The sequence number in the key makes timers with equal due times fire in the order they were
// queued. A negative delay counts as zero.
TimerId TimerQueue::add(double delay, double period, std::function<void()> fn) {
    const TimerId id = ++lastId_;
    timers_.emplace(Key{now() + (delay > 0 ? delay : 0), seq_++}, Timer{id, period, std::move(fn)});
    return id;
}

TimerId TimerQueue::setTimeout(double delayMs, std::function<void()> fn) { return add(delayMs, 0, std::move(fn)); }

TimerId TimerQueue::setInterval(double periodMs, std::function<void()> fn) {
    // A zero period would fire forever inside one advance.
    return add(periodMs, periodMs > 0 ? periodMs : 1, std::move(fn));
}

void TimerQueue::clearTimer(TimerId id) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (it->second.id == id) {
            timers_.erase(it);
            return;
        }
}

// Time never runs backwards; the negated test also turns away NaN. now_ steps to each due time, so
// a timer added by a callback counts from there and may still fire in this call.
void TimerQueue::advanceTo(double t) {
    if (!(t >= now_)) return;
    while (!timers_.empty() && timers_.begin()->first.first <= t) {
        auto node = timers_.extract(timers_.begin());
        now_ = node.key().first;
        Timer timer = std::move(node.mapped());
        if (timer.period > 0) {
            double due = now_ + timer.period;
            // Keep the phase but drop the periods that were missed.
            if (skipMissedPeriods_ && due <= t) due = now_ + (std::floor((t - now_) / timer.period) + 1) * timer.period;
            // Queued again before the callback runs, so that the callback can cancel its own
            // interval with clearTimer.
            timers_.emplace(Key{due, seq_++}, Timer{timer.id, timer.period, timer.fn});
        }
        timer.fn();
    }
    now_ = t;
}

double TimerQueue::nextDue() const {
    return timers_.empty() ? std::numeric_limits<double>::max() : timers_.begin()->first.first;
}

FrameClock::ListenerId FrameClock::addListener(std::function<void(double)> fn) {
    listeners_.emplace_back(++lastListener_, std::move(fn));
    return lastListener_;
}

void FrameClock::removeListener(ListenerId id) {
    for (auto& l : listeners_)
        if (l.first == id) l.second = nullptr;  // compacted after the walk
}

void FrameClock::advance(double dtMs) {
    ++frames_;
    advanceTo(now() + (dtMs > 0 ? dtMs : 0));
    // Index walk: listeners added during the walk wait for the next frame.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n && i < listeners_.size(); ++i) {
        // A copy, since the callback may add listeners and reallocate the vector, or remove
        // itself.
        auto fn = listeners_[i].second;
        if (fn) fn(dtMs);
    }
    std::erase_if(listeners_, [](const auto& l) { return !l.second; });
}

}  // namespace lumora
