/*
 * Checks how lenses, lens mirrors and prisms turn a photon that has just crossed them. stepped()
 * places a photon with its last and its present position on opposite sides of the part, or ending
 * on it, and one update() of the part then acts on that crossing without a frame of the whole
 * space. Screen y grows downwards, so an angle of -pi/2 flies up. The prism tests also queue the
 * random draws that decide how far a colour bends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fixture.h"

namespace lumora::test {
namespace {

constexpr double PI = std::numbers::pi;
using LensTest = SpaceFixture;

TEST_F(LensTest, ZeroIorOnlyMovesTwoSteps) {
    auto* l = add<Lens>(500, 300, 50, 0, 0);
    Photon& p = stepped(520, 302, 520, 298, -PI / 2, 4);
    l->update(*space);
    EXPECT_EQ(p.a, -PI / 2);
    // Two steps of 4 from y = 298 end at 290.
    EXPECT_NEAR(p.y, 290, 1e-12);
    // The old position is moved along too, so the photon's last path has no length and does not
    // cross the lens again.
    EXPECT_EQ(p.oldy, p.y);
}

TEST_F(LensTest, TurnGrowsWithDistanceAndConvergesFromBothSides) {
    auto* l = add<Lens>(500, 300, 50, 0, 1);
    Photon& rim = stepped(549.9, 302, 549.9, 299.999, -PI / 2, 4);   // near A (+x), from the front
    Photon& centre = stepped(500, 298, 500, 300, PI / 2, 4);  // ends on the centre: h = 0
    Photon& back = stepped(460, 298, 460, 302, PI / 2, 4);  // nearer B, from the back
    l->update(*space);
    EXPECT_NEAR(rim.a - (-PI / 2), -1, 0.01);  // turned about 1 radian, towards the axis (-x)
    EXPECT_EQ(centre.a, PI / 2);
    EXPECT_GT(back.a, PI / 2 - 1);  // towards +x, the axis
    EXPECT_LT(back.a, PI / 2);
    // The turn is the distance from the centre to the photon's end point over the radius, times
    // the ior: hypot(40, 2) / 50 is about 0.8 radians.
    EXPECT_NEAR(back.a, PI / 2 - std::hypot(40, 2) / 50, 1e-12);
}

TEST_F(LensTest, LensMirrorFrontAndBack) {
    auto* lm = add<LensMirror>(500, 300, 50, 0, 0, Mirror::BACK_MIRROR);
    Photon& f = stepped(520, 302, 520, 298, -PI / 2, 4);
    Photon& b = stepped(480, 298, 480, 302, PI / 2, 4);
    lm->update(*space);
    EXPECT_NEAR(f.a, PI / 2, 1e-12);
    EXPECT_NEAR(b.a, -PI / 2, 1e-12);
    EXPECT_NEAR(f.y, 298 + 8, 1e-12);  // two steps

    // Removes the first mirror, so only the black-backed one is there to meet the next photon.
    space->reset();
    space->update();
    auto* black = add<LensMirror>(500, 300, 50, 0, 1, Mirror::BACK_BLACK);
    Photon& g = stepped(480, 298, 480, 302, PI / 2, 4);
    black->update(*space);
    // A photon from behind is taken out by the black back. The ior is 1 here, so an angle still at
    // pi/2 shows that the lens turn was skipped.
    EXPECT_TRUE(g.queued);
    EXPECT_EQ(g.a, PI / 2);  // not turned first
}

TEST_F(LensTest, ConcaveLensMirrorFocusesTowardsAxis) {
    auto* lm = add<LensMirror>(500, 300, 50, 0, 0.5);
    Photon& p = stepped(540, 302, 540, 298, -PI / 2, 4);  // front, near A
    lm->update(*space);
    EXPECT_GT(p.a, PI / 2);  // reflected downward and leaning to -x, the axis
}

using PrismTest = SpaceFixture;

TEST_F(PrismTest, SharpPrismSplitsWhiteIntoThreeFixedDirections) {
    // Vertical-ish prism crossed by a beam flying +x.
    auto* pr = add<Prism>(500, 300, 50, PI / 2 + 0.01, 0.4, 65535);
    Photon& w = stepped(498, 300, 502, 300, 0, 4, Space::WHITE);
    // With the exponent 65535 a draw of 0.9 shrinks to zero, so these draws cannot blur the three
    // directions.
    rng.push({0.9, 0.8, 0.7, 0.9});
    pr->update(*space);
    // The list holds pointers, so the reference w stays valid when red and blue are appended.
    ASSERT_EQ(space->photons.size(), 3u);
    const Photon& red = *space->photons[1];
    const Photon& blue = *space->photons[2];
    EXPECT_EQ(red.c, Space::RED);
    EXPECT_EQ(blue.c, Space::BLUE);
    EXPECT_DOUBLE_EQ(red.a, -0.4);
    EXPECT_DOUBLE_EQ(blue.a, 0.4);
    EXPECT_EQ(w.c, Space::GREEN);
    EXPECT_EQ(w.a, 0);
    // New photons start one step on along the incoming velocity.
    EXPECT_DOUBLE_EQ(red.x, 506);
    EXPECT_DOUBLE_EQ(blue.x, 506);
    // The green one moved one step and keeps its path.
    EXPECT_DOUBLE_EQ(w.x, 506);
    // The green part of a split white photon keeps its old position, unlike a photon that arrives
    // already coloured, whose old position is moved up to the new one.
    EXPECT_EQ(w.oldx, 498);
}

TEST_F(PrismTest, ColouredPhotonsBendByColourAndNegativeSpreadSwapsSides) {
    struct Case {
        double spread;
        std::uint32_t colour;
        double expected;
    };
    // Red turns by minus the spread and blue by plus the spread, so a negative spread trades their
    // sides while green flies straight on.
    for (Case c : {Case{0.4, Space::RED, -0.4}, Case{0.4, Space::BLUE, 0.4}, Case{0.4, Space::GREEN, 0},
                   Case{-0.3, Space::RED, 0.3}, Case{-0.3, Space::BLUE, -0.3}}) {
        space->reset();
        space->update();
        auto* pr = add<Prism>(500, 300, 50, PI / 2 + 0.01, c.spread, 65535);
        Photon& p = stepped(498, 300, 502, 300, 0, 4, c.colour);
        rng.push({0.9, 0.9});
        pr->update(*space);
        EXPECT_EQ(space->photons.size(), 1u);
        EXPECT_NEAR(p.a, c.expected, 1e-15) << c.spread << " " << c.colour;
        EXPECT_EQ(p.oldx, p.x);
    }
}

TEST_F(PrismTest, SeparationTenMeansSharpest) {
    auto* pr = add<Prism>(500, 300, 50, 1.0);
    EXPECT_EQ(pr->separation, 65535);
    EXPECT_EQ(pr->spread, 0.4);
    // Only 10 and its default are checked as the sharpest setting; just below it, the number is
    // kept as given.
    pr->setSeparation(9.99);
    EXPECT_EQ(pr->separation, 9.99);
    pr->setSeparation(10);
    EXPECT_EQ(pr->separation, 65535);
}

TEST_F(PrismTest, SoftFanUsesPowerOfTheDraw) {
    auto* pr = add<Prism>(500, 300, 50, PI / 2 + 0.01, 0.4, 2);
    Photon& p = stepped(498, 300, 502, 300, 0, 4, Space::RED);
    rng.push({0.5});
    pr->update(*space);
    // The draw is raised to the separation: 0.5 squared is 0.25, so red turns by -0.75 * 0.4 =
    // -0.3 instead of the full -0.4.
    EXPECT_DOUBLE_EQ(p.a, (0.25 - 1) * 0.4);
}

}  // namespace
}  // namespace lumora::test
