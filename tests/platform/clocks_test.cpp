/*
 * Drives two kinds of clock by hand and checks when their delayed and repeating calls fire. Timers
 * moves to an absolute time with advanceTo() and can read a live time source; FrameClock moves by
 * a step with advance() and then calls its per-frame listeners. Calls due within one jump run in
 * time order, and a delayed call sees its own due time as now().
 */
#include "platform/clocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumora {
namespace {

TEST(TimerQueue, FiresInTimeOrderWithDueTimeAsNow) {
    Timers t;
    t.setSkipMissedPeriods(false);
    std::vector<std::string> log;
    t.setTimeout(30, [&] { log.push_back("b@" + std::to_string(int(t.now()))); });
    t.setTimeout(10, [&] { log.push_back("a@" + std::to_string(int(t.now()))); });
    t.setTimeout(30, [&] { log.push_back("c@" + std::to_string(int(t.now()))); });  // same time: insertion order
    t.advanceTo(29);
    EXPECT_EQ(log, (std::vector<std::string>{"a@10"}));
    t.advanceTo(100);
    EXPECT_EQ(log, (std::vector<std::string>{"a@10", "b@30", "c@30"}));
    EXPECT_EQ(t.now(), 100);
    EXPECT_EQ(t.pending(), 0u);
}

TEST(TimerQueue, IntervalRepeatsUntilClearedEvenFromItsOwnCall) {
    Timers t;
    t.setSkipMissedPeriods(false);
    int n = 0;
    TimerId id = 0;
    // id is captured by reference because it gets its value only when setInterval() returns,
    // before the first call fires.
    id = t.setInterval(10, [&] {
        if (++n == 3) t.clearTimer(id);
    });
    t.advanceTo(1000);
    EXPECT_EQ(n, 3);
    t.clearTimer(id);      // already gone: harmless
    t.clearTimer(12345);   // never issued: harmless
}

TEST(TimerQueue, TimeoutScheduledInsideACallIsRelativeToItsDueTime) {
    Timers t;
    double fired = -1;
    // Counted from the outer call's due time, 10 + 5 = 15, not from the 40 being advanced to.
    t.setTimeout(10, [&] { t.setTimeout(5, [&] { fired = t.now(); }); });
    t.advanceTo(40);
    EXPECT_EQ(fired, 15);
}

TEST(TimerQueue, TimeNeverGoesBackwards) {
    Timers t;
    t.advanceTo(50);
    t.advanceTo(20);
    EXPECT_EQ(t.now(), 50);
}

TEST(TimerQueue, ZeroPeriodIntervalDoesNotSpinForever) {
    FrameClock c;
    int n = 0;
    // A zero period is treated as 1 ms, with the first call at 0; otherwise the queue would stay
    // at one time forever.
    c.setInterval(0, [&] { ++n; });
    c.advance(10);
    EXPECT_EQ(n, 11);  // at 0, 1, ..., 10
}

TEST(Timers, SuspendedProcessSkipsMissedPeriodsButKeepsPhase) {
    Timers t;  // real-time default
    int n = 0;
    t.setInterval(100, [&] { ++n; });
    t.advanceTo(100);
    EXPECT_EQ(n, 1);
    // The calls due at 200 to 10000 collapse into one. The next stays on the 100 ms grid at 10100
    // rather than moving to 10150.
    t.advanceTo(10050);  // ten seconds asleep: one call, not a hundred
    EXPECT_EQ(n, 2);
    t.advanceTo(10099);
    EXPECT_EQ(n, 2);
    t.advanceTo(10100);
    EXPECT_EQ(n, 3);
}

TEST(Timers, DelaysCountFromTheLiveTimeNotTheLastLoopTurn) {
    Timers t;
    double live = 0;
    t.setTimeSource([&] { return live; });
    live = 500;  // a long piece of work since the last advance
    EXPECT_EQ(t.now(), 500);
    bool fired = false;
    // Due at 500 + 50 = 550 by the live time. Counted from the queue's start at 0, it would
    // already have fired at the first advance below.
    t.setTimeout(50, [&] { fired = true; });
    t.advanceTo(520);
    EXPECT_FALSE(fired);
    t.advanceTo(550);
    EXPECT_TRUE(fired);
    live = 100;  // a source behind the queue never turns time back
    EXPECT_EQ(t.now(), 550);
}

TEST(Timers, VirtualTimeFiresEveryPeriod) {
    Timers t;
    t.setSkipMissedPeriods(false);
    int n = 0;
    t.setInterval(5, [&] { ++n; });
    t.advanceTo(20.0);  // one 50 fps frame
    EXPECT_EQ(n, 4);
}

TEST(FrameClock, DelayedCallsFireBeforeListenersOfTheSameFrame) {
    FrameClock c;
    std::vector<std::string> log;
    c.setTimeout(15, [&] { log.push_back("delayed"); });
    c.addListener([&](double dt) { log.push_back("frame " + std::to_string(int(dt))); });
    // The 15 ms delay is not due at 10, so it fires in the second frame, which ends at 20.
    c.advance(10);
    c.advance(10);
    EXPECT_EQ(log, (std::vector<std::string>{"frame 10", "delayed", "frame 10"}));
    EXPECT_EQ(c.now(), 20);
    EXPECT_EQ(c.frames(), 2u);
}

TEST(FrameClock, ListenersMayAddAndRemoveListenersWhileRunning) {
    FrameClock c;
    std::vector<std::string> log;
    FrameClock::ListenerId self = 0, other = 0;
    self = c.addListener([&](double) {
        log.push_back("once");
        c.removeListener(self);
        c.addListener([&](double) { log.push_back("added"); });  // from the next frame on
        c.removeListener(other);                                 // later in this walk: skipped
    });
    other = c.addListener([&](double) { log.push_back("other"); });
    c.advance(1);
    c.advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"once", "added"}));
}

TEST(FrameClock, StandsStillWithoutFramesWhileTimersRun) {
    // The two clocks are independent: ms timers move with time, the frame
    // clock only with frames (the App stops frames while deactivated).
    Timers timers;
    FrameClock frames;
    int timerCalls = 0, frameCalls = 0;
    timers.setInterval(100, [&] { ++timerCalls; });
    frames.setTimeout(100, [&] { ++frameCalls; });
    // A hundred turns of 10 ms make ten periods of 100 ms; frames is not advanced, so it stays at
    // 0.
    for (int t = 10; t <= 1000; t += 10) timers.advanceTo(t);
    EXPECT_EQ(timerCalls, 10);
    EXPECT_EQ(frameCalls, 0);
    EXPECT_EQ(frames.now(), 0);
}

}  // namespace
}  // namespace lumora
