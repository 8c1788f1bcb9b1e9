/*
 * Shoots photons into a receiver and checks how it counts them, lights, breaks and recovers. A
 * test puts photons in place first, then calls either space->update(), which runs a whole step
 * including timers, or r->update(*space), which runs the receiver alone on photons that have not
 * moved. The count of a frame lands in photonsPerFrame, value follows it gradually by way of
 * smoothing, and ready and broken follow from value. The recorded sounds and events show what was
 * announced, and pendingTimers() shows whether a recovery timer is still held.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fixture.h"

namespace lumora::test {
namespace {

using ReceiverTest = SpaceFixture;

// One photon of colour c inside the receiver for this frame.
void feed(SpaceFixture& f, const Receiver& r, int n, std::uint32_t c = Space::RED, double speed = 0.001) {
    // At the default speed of 0.001 a photon practically stays at the centre, so it is still
    // inside when the receiver counts it.
    for (int i = 0; i < n; ++i) f.shoot(r.x, r.y, 0, speed, c);
}

// The value closes in on 1 by roughly 3.4 % of the remaining gap per update, and after 88 updates
// about 0.05 of the gap is left. A change to the smoothing or to the lighting threshold therefore
// moves this number.
TEST_F(ReceiverTest, OneMatchingPhotonPerFrameLightsAtThe88thUpdate) {
    auto* r = add<Receiver>(500, 300, 20, Space::RED);
    int readyAt = 0;
    for (int n = 1; n <= 100 && !readyAt; ++n) {
        // An opaque receiver uses up what it counts, so a new photon is needed before each update.
        feed(*this, *r, 1);
        space->update();
        if (r->ready) readyAt = n;
    }
    EXPECT_EQ(readyAt, 88);
    EXPECT_EQ(sounds.names, (std::vector<std::string>{"powerup"}));
    EXPECT_EQ(events.back(), "all receivers ready");
    // The index counts from zero: with one event per update this is the 87th, the last one before
    // lighting.
    EXPECT_EQ(events[86], "receivers Not Ready");
}

TEST_F(ReceiverTest, SmoothingFactor) {
    auto* r = add<Receiver>(500, 300, 20, Space::RED);
    space->update();
    // Smoothing is worked out from the value held before the update: 0 gives 34/1035, and the 2
    // set below gives 36/1035.
    EXPECT_DOUBLE_EQ(r->smoothing, 1 - (1000 - 0.0 + 1) / 1035);
    EXPECT_NEAR(r->smoothing, 0.0329, 1e-4);
    r->value = 2;
    r->update(*space);
    EXPECT_NEAR(r->smoothing, 0.0348, 1e-4);
    // The formula would give 1 - 11/1035, about 0.989, so this case reaches the upper limit of
    // 0.98.
    r->value = 990;
    r->update(*space);
    EXPECT_EQ(r->smoothing, 0.98);
}

// Speed sensitivity weighs each photon by its speed (2 * 0.5 = 1), and a transparent receiver
// multiplies by the screen factor (2 * 1.25 = 2.5). Both together give 1.25.
TEST_F(ReceiverTest, CountingModes) {
    struct Case {
        bool speedSensitive, transparent;
        double expected;  // two RED photons of speed 0.5 and one BLUE inside
        bool destroys;
    };
    space->screenSizeCorrectionFactor = 1.25;
    for (Case c : {Case{false, false, 2, true}, Case{true, false, 1, true}, Case{false, true, 2.5, false},
                   Case{true, true, 1.25, false}}) {
        space->reset();
        space->update();
        // The last three arguments are transparent, breakable and speedSensitive.
        auto* r = add<Receiver>(500, 300, 20, Space::RED, 1, c.transparent, false, c.speedSensitive);
        feed(*this, *r, 2, Space::RED, 0.5);
        feed(*this, *r, 1, Space::BLUE, 0.5);
        r->update(*space);
        EXPECT_DOUBLE_EQ(r->photonsPerFrame, c.expected) << c.speedSensitive << c.transparent;
        int queued = 0;
        for (Photon* p : space->photons) queued += p->queued;
        // An opaque receiver also takes the BLUE photon it does not count, hence 3 and not 2.
        EXPECT_EQ(queued, c.destroys ? 3 : 0);
    }
}

TEST_F(ReceiverTest, WhiteCountsEveryColour) {
    auto* r = add<Receiver>(500, 300, 20, Space::WHITE);
    for (std::uint32_t c : {Space::RED, Space::GREEN, Space::BLUE, Space::WHITE}) feed(*this, *r, 1, c);
    r->update(*space);
    EXPECT_EQ(r->photonsPerFrame, 4);
}

TEST_F(ReceiverTest, InsideIsStrict) {
    auto* r = add<Receiver>(500, 300, 20, Space::RED, 1, true);
    shoot(520, 300, 0, 0.001, Space::RED);  // on the rim: not inside
    shoot(519.99, 300, 0, 0.001, Space::RED);
    r->update(*space);
    EXPECT_EQ(r->photonsPerFrame, 1);
}

// The photon moves from 495 to about 500 in five steps, well inside the rim, and is counted once
// per step because nothing removes it.
TEST_F(ReceiverTest, TransparentCountsSamePhotonEveryFrame) {
    auto* r = add<Receiver>(500, 300, 20, Space::RED, 1, true);
    shoot(495, 300, 0, 1, Space::RED);
    double total = 0;
    for (int i = 0; i < 5; ++i) {
        space->update();
        total += r->photonsPerFrame;
    }
    EXPECT_EQ(total, 5);
}

TEST_F(ReceiverTest, BreaksOnOverloadAndRecoversOnTheSpacesSteps) {
    space->setStepRate(50);  // 500 ms are 25 steps
    auto* r = add<Receiver>(500, 300, 20, Space::RED, 1, false, true);
    int breakFrame = 0;
    double valueBefore = 0;
    // The bound of 400 only keeps a receiver that never breaks from hanging the test.
    for (int n = 1; n <= 400 && !breakFrame; ++n) {
        feed(*this, *r, 3);
        valueBefore = r->value;
        space->update();
        if (r->broken) breakFrame = n;
    }
    ASSERT_GT(breakFrame, 0);
    EXPECT_GT(valueBefore, 2);
    // The overload check looks at the value left by the previous update, so the frame that finds
    // it above 2 breaks without smoothing it further.
    EXPECT_EQ(r->value, valueBefore);  // not changed in the breaking frame
    EXPECT_FALSE(r->ready);
    EXPECT_EQ(sounds.names.back(), "crash");
    EXPECT_EQ(events.back(), "receivers Not Ready");
    EXPECT_TRUE(r->recoveryTimerRunning());
    EXPECT_EQ(space->pendingTimers(), 1u);
    const std::uint64_t setAt = space->steps() - 1;  // the count while the breaking step ran

    // Still fed: the value stays high and ticks find it broken.
    for (int n = 0; n < 30; ++n) {
        feed(*this, *r, 3);
        space->update();
    }
    // Thirty steps are longer than one 25-step period, so at least one tick has come and left the
    // receiver broken.
    EXPECT_TRUE(r->broken);
    // Cut the feed: the first tick after value < 1.5 recovers it, at the end
    // of a step a whole number of 25-step periods after the break.
    bool recovered = false;
    int framesBelow = 0;
    for (int n = 0; n < 400 && !recovered; ++n) {
        // Read before the step, because recovery sets the value to 0 and reading it afterwards
        // would count the recovering step wrongly.
        const bool below = r->value < 1.5;
        space->update();
        if (below) ++framesBelow;
        recovered = !r->broken;
    }
    ASSERT_TRUE(recovered);
    EXPECT_EQ((space->steps() - setAt) % 25, 0u) << "ticks every 25 steps from the breaking step";
    EXPECT_GE(framesBelow, 1);
    EXPECT_LE(framesBelow, 25);  // at most one 500 ms period below the threshold
    EXPECT_EQ(r->value, 0);
    EXPECT_EQ(sounds.names.back(), "powerup");
    EXPECT_FALSE(r->recoveryTimerRunning());
    EXPECT_EQ(space->pendingTimers(), 0u);
}

TEST_F(ReceiverTest, RecoveryTakesTheSameStepsHoweverFastFramesCome) {
    // Broken with the value already low: the first tick recovers it, after
    // 500 ms worth of steps at the space's rate, whatever time passes outside.
    struct Case {
        double fps;
        std::uint64_t steps;
    };
    // Half a second at 49.2 fps is 24.6 steps and at 63.04 fps 31.52; they take 25 and 32 steps,
    // so the fraction is not cut off.
    for (const Case c : {Case{30, 15}, Case{49.2, 25}, Case{60, 30}, Case{63.04, 32}}) {
        make(1024, 768);
        space->setStepRate(c.fps);
        auto* r = add<Receiver>(500, 300, 20, Space::RED, 1, false, true);
        r->value = 3;
        space->update();
        ASSERT_TRUE(r->broken) << c.fps;
        r->value = 1;
        // Read after the breaking step, so it is one higher than the count when the timer was set.
        // That is why 30 fps expects 14 here and not 15.
        const std::uint64_t brokeAt = space->steps();
        while (r->broken && space->steps() < brokeAt + 100) space->update();
        EXPECT_EQ(space->steps() - brokeAt, c.steps - 1) << c.fps << " fps: the tick runs " << c.steps
                                                         << " steps after the one it was set in";
    }
}

// The value passes 2, which would break a breakable receiver, yet without that flag it stays lit.
TEST_F(ReceiverTest, NonBreakableOverfedStaysLit) {
    auto* r = add<Receiver>(500, 300, 20, Space::RED);
    for (int n = 0; n < 300; ++n) {
        feed(*this, *r, 10);
        space->update();
    }
    EXPECT_TRUE(r->ready);
    EXPECT_FALSE(r->broken);
    EXPECT_GT(r->value, 2);
}

TEST_F(ReceiverTest, RecoveryTimerDoesNotOutliveRemovedReceiver) {
    auto* r = add<Receiver>(500, 300, 20, Space::RED, 1, false, true);
    r->value = 3;
    space->update();
    ASSERT_TRUE(r->broken);
    EXPECT_EQ(space->pendingTimers(), 1u);
    // The timer must be gone as soon as the part leaves the space, while the caller still owns the
    // living object, and not only when it is destroyed.
    auto owned = space->removeOpticPart(r);
    EXPECT_EQ(space->pendingTimers(), 0u);
    owned.reset();
    for (int n = 0; n < 100; ++n) space->update();  // nothing left to fire into freed memory

    auto* r2 = add<Receiver>(500, 300, 20, Space::RED, 1, false, true);
    r2->value = 3;
    space->update();
    EXPECT_EQ(space->pendingTimers(), 1u);
    // Resetting the space is the second way a receiver goes away, and it has to drop the timer
    // too.
    space->reset();
    EXPECT_EQ(space->pendingTimers(), 0u);
}

}  // namespace
}  // namespace lumora::test
