/*
 * Checks how flat and round parts turn or absorb photons. A test places a photon with both its
 * previous and its current position, runs one part or the whole space, then reads the direction,
 * position and queued flag. Parts run in the order they were added, so an earlier part can change
 * what a later one sees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fixture.h"

namespace lumora::test {
namespace {

constexpr double PI = std::numbers::pi;
using MirrorTest = SpaceFixture;

// The front faces +y, so stepping from y 302 to 298 meets it. The new direction is twice the
// mirror angle minus the old one: 0 + PI / 2 here.
TEST_F(MirrorTest, HorizontalMirrorHitFromBelowSendsPhotonDown) {
    auto* m = add<Mirror>(500, 300, 50, 0);
    Photon& p = stepped(500, 302, 500, 298, -PI / 2, 4);
    m->update(*space);
    EXPECT_NEAR(p.a, PI / 2, 1e-12);
    EXPECT_NEAR(p.y, 302, 1e-12);  // one step back along the new velocity
    // Old and current position coincide after a reflection, which leaves a step of zero length
    // that a later segment cannot find crossing it.
    EXPECT_EQ(p.oldx, p.x);
    EXPECT_EQ(p.oldy, p.y);
}

TEST_F(MirrorTest, DiagonalMirrorTurnsPlusXToPlusY) {
    auto* m = add<Mirror>(500, 300, 50, PI / 4);
    // normal (-sin, cos) = (-0.707, 0.707): front is lower left. Fly +x into it.
    Photon& p = stepped(497, 301, 503, 301, 0, 6);
    ASSERT_EQ(m->photonIntersects(p), 1);
    m->update(*space);
    EXPECT_NEAR(p.a, PI / 2, 1e-12);
}

TEST_F(MirrorTest, BackStates) {
    struct Case {
        int backState;
        bool reflectsBack, destroysBack;
    };
    for (Case c : {Case{Mirror::BACK_MIRROR, true, false}, Case{Mirror::BACK_BLACK, false, true},
                   Case{Mirror::BACK_TRANSPARENT, false, false}}) {
        space->reset();
        space->update();
        auto* m = add<Mirror>(500, 300, 50, 0, c.backState);
        Photon& front = stepped(500, 302, 500, 298, -PI / 2, 4);
        Photon& back = stepped(480, 298, 480, 302, PI / 2, 4);
        rng.push({0.25});
        m->update(*space);
        EXPECT_NEAR(front.a, PI / 2, 1e-12) << "front always reflects, state " << c.backState;
        if (c.reflectsBack) {
            EXPECT_NEAR(back.a, -PI / 2, 1e-12);
        }
        if (c.destroysBack) {
            EXPECT_TRUE(back.queued);
            EXPECT_NEAR(back.a, PI / 2 + 1, 1e-12);  // turned by 0.25 * 4 first
        }
        if (!c.reflectsBack && !c.destroysBack) {
            EXPECT_EQ(back.a, PI / 2);
            EXPECT_EQ(back.y, 302);
            EXPECT_FALSE(back.queued);
        }
    }
}

// A queued photon stays in its cluster until the removal step, so the receiver added after the
// mirror still finds it. WHITE makes the count independent of the photon's colour.
TEST_F(MirrorTest, BlackBackAbsorbedPhotonStillCountedByLaterReceiver) {
    add<Mirror>(500, 300, 50, 0, Mirror::BACK_BLACK);
    auto* r = add<Receiver>(500, 302, 10, Space::WHITE);
    stepped(500, 298, 500, 302, PI / 2, 0.001);
    space->update();
    EXPECT_EQ(r->photonsPerFrame, 1);
}

TEST_F(MirrorTest, GrazingBeyondTheEndIsNotReflected) {
    // The segment spans x 450 to 550, so 551 misses it by one unit.
    auto* m = add<Mirror>(500, 300, 50, 0);
    Photon& p = stepped(551, 302, 551, 298, -PI / 2, 4);
    m->update(*space);
    EXPECT_EQ(p.a, -PI / 2);
}

TEST_F(MirrorTest, ReflectionEndsThePathForLaterParts) {
    add<Mirror>(500, 300, 50, 0);
    auto* absorber = add<SegmentBlackBody>(500, 300, 50, 0);
    Photon& p = stepped(500, 302, 500, 298, -PI / 2, 4);
    space->update();
    (void)absorber;
    EXPECT_FALSE(p.queued);
    EXPECT_EQ(space->photons.size(), 1u);
}

TEST_F(MirrorTest, SegmentAbsorberOneWay) {
    struct Case {
        bool oneway, fromFront, destroyed;
    };
    // A one-way absorber takes photons from the back and lets those from the front pass.
    for (Case c : {Case{false, true, true}, Case{false, false, true}, Case{true, true, false},
                   Case{true, false, true}}) {
        space->reset();
        space->update();
        auto* s = add<SegmentBlackBody>(500, 300, 50, 0, c.oneway);
        Photon& p = c.fromFront ? stepped(500, 302, 500, 298, -PI / 2) : stepped(500, 298, 500, 302, PI / 2);
        s->update(*space);
        EXPECT_EQ(p.queued, c.destroyed) << c.oneway << c.fromFront;
    }
}

TEST_F(MirrorTest, RoundAbsorberTakesEveryColourInsideOnly) {
    // Squared distances are held against 20 * 20 = 400: in has 100 + 25 = 125, rim exactly 400,
    // out 225 + 225 = 450. Equality counts as outside.
    auto* b = add<RoundBlackBody>(500, 300, 20);
    Photon& in = shoot(510, 305, 0, 1, Space::RED);
    Photon& rim = shoot(520, 300, 0, 1, Space::BLUE);
    Photon& out = shoot(515, 315, 0, 1, Space::GREEN);  // in the box, outside the disc
    b->update(*space);
    EXPECT_TRUE(in.queued);
    EXPECT_FALSE(rim.queued);
    EXPECT_FALSE(out.queued);
}

}  // namespace
}  // namespace lumora::test
