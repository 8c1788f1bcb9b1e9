/*
 * Checks that a hand-driven clock fires timers at their own times, however large the step that
 * advances it.
 */
#include <base/clock.h>
#include <gtest/gtest.h>
#include <vector>

using lumora::ManualClock;

TEST(ManualClock, FiresDueTimersInTimeOrder) {
    ManualClock c;
    std::vector<int> order;
    c.setTimeout(30, [&] { order.push_back(3); });
    c.setTimeout(10, [&] { order.push_back(1); });
    c.setTimeout(10, [&] { order.push_back(2); });  // same time: insertion order
    c.advance(9);
    EXPECT_TRUE(order.empty());
    // 9 + 25 = 34, so one step passes both 10 and 30.
    c.advance(25);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_DOUBLE_EQ(c.now(), 34);
}

TEST(ManualClock, IntervalRepeatsUntilCleared) {
    ManualClock c;
    int n = 0;
    auto id = c.setInterval(100, [&] { ++n; });
    // Due at 100, 200 and 300; the next would be at 400.
    c.advance(350);
    EXPECT_EQ(n, 3);
    c.clearTimer(id);
    c.advance(1000);
    EXPECT_EQ(n, 3);
    c.clearTimer(id);  // twice is harmless
}

TEST(ManualClock, TimerSetInsideCallbackSeesCallbackTime) {
    ManualClock c;
    double seen = -1;
    c.setTimeout(50, [&] { c.setTimeout(50, [&] { seen = c.now(); }); });
    // The inner timer counts from 50, not from the 200 where the step ends.
    c.advance(200);
    EXPECT_DOUBLE_EQ(seen, 100);
}
