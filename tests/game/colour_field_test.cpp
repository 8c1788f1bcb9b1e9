/*
 * Checks how single parts change the colour, direction, speed and path of photons. A photon from
 * stepped has a last step that runs from its old position to its present one, so going from y 302
 * to 298 crosses a flat part at y 300; magnets act on position alone and get photons from shoot.
 * Most tests call the part's own update or processPhoton, which keeps other parts and the photon's
 * normal motion out of the result. Angles follow the screen: -pi/2 points towards smaller y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fixture.h"

namespace lumora::test {
namespace {

constexpr double PI = std::numbers::pi;
using ColourTest = SpaceFixture;

TEST_F(ColourTest, LuminophoreRecoloursFromEitherSideWithoutTurning) {
    auto* l = add<Luminophore>(500, 300, 50, 0, Space::GREEN);
    Photon& white = stepped(500, 302, 500, 298, -PI / 2, 4, Space::WHITE);
    Photon& red = stepped(480, 298, 480, 302, PI / 2, 4, Space::RED);
    l->update(*space);
    EXPECT_EQ(white.c, Space::GREEN);
    EXPECT_EQ(red.c, Space::GREEN);
    EXPECT_EQ(white.a, -PI / 2);
    EXPECT_EQ(white.y, 298);
    // The old position is kept, so parts handled later in the frame still see the whole step and
    // can act on it too.
    EXPECT_EQ(white.oldy, 302);  // path goes on
}

TEST_F(ColourTest, LuminophoreDiffusesFromTheSharedTable) {
    auto* l = add<Luminophore>(500, 300, 50, 0, Space::GREEN, 0.25);
    EXPECT_DOUBLE_EQ(l->diffuseRads, PI / 2);
    space->randomTable.randomValues[1] = 1.0 - 1e-12;
    // The table's counter moves on before a value is read, so 0 makes entry 1 the next draw. Its
    // value just under 1 gives (1 - 0.5) * pi/2, the upper edge of the cone.
    space->randomTable.randomCount = 0;
    Photon& p = stepped(500, 302, 500, 298, -PI / 2, 4);
    l->update(*space);
    EXPECT_NEAR(p.a, -PI / 2 + PI / 4, 1e-9);  // the edge of +/- pi/4
    EXPECT_EQ(p.oldx, p.x);
    // Diffusing moves the photon two steps along its new direction and brings the old position
    // along, unlike plain recolouring.
    EXPECT_NEAR(p.y, 298 + 2 * p.vy, 1e-12);
}

TEST_F(ColourTest, FilterPassesOwnAndWhiteDestroysTheRest) {
    auto* f = add<ColorFilter>(500, 300, 50, 0, Space::BLUE);
    struct Case {
        std::uint32_t in;
        bool destroyed;
    };
    for (Case c : {Case{Space::RED, true}, Case{Space::GREEN, true}, Case{Space::BLUE, false},
                   Case{Space::WHITE, false}}) {
        Photon& p = stepped(500, 302, 500, 298, -PI / 2, 4, c.in);
        // Called for one photon at a time, since those of earlier cases may still be in the
        // space's list. Destroying only marks the photon as queued, which is what the test reads.
        f->processPhoton(*space, p);
        EXPECT_EQ(p.queued, c.destroyed) << c.in;
        if (!c.destroyed) {
            EXPECT_EQ(p.c, Space::BLUE);
            EXPECT_EQ(p.a, -PI / 2);
        }
    }
}

TEST_F(ColourTest, FilterDiffusesFromThePlatformSourceOneStep) {
    auto* f = add<ColorFilter>(500, 300, 50, 0, Space::BLUE, 0.25);
    Photon& p = stepped(500, 302, 500, 298, -PI / 2, 4, Space::BLUE);
    // A draw of 0 gives (0 - 0.5) * pi/2 = -pi/4, the lower edge of the cone.
    rng.push({0.0});
    f->update(*space);
    EXPECT_NEAR(p.a, -PI / 2 - PI / 4, 1e-12);
    EXPECT_NEAR(p.y, 298 + p.vy, 1e-12);
}

TEST_F(ColourTest, FilteredPhotonStillSeenByLaterParts) {
    // The filter is added first and so runs first. It queues the red photon, but the photon stays
    // in the list until the end of the update, where the luminophore still finds it.
    add<ColorFilter>(500, 300, 50, 0, Space::BLUE);
    auto* l = add<Luminophore>(500, 300, 50, 0, Space::GREEN);
    Photon& p = stepped(500, 302, 500, 298, -PI / 2, 4, Space::RED);
    space->update();
    (void)l;
    EXPECT_TRUE(space->photons.empty());
    EXPECT_EQ(p.c, Space::GREEN);  // recoloured before the removal step (memory still the pool's)
}

using FieldTest = SpaceFixture;

TEST_F(FieldTest, MagnetPullsTowardsCentreWithFallingStrength) {
    auto* m = add<Magnet>(500, 300, 100, 1);
    space->screenSizeCorrectionFactor = 1;
    Photon& p = shoot(550, 300, PI / 2, 2);
    m->update(*space);
    // d^2/r^2 = 0.25: F = 0.75 * 4 = 3 towards -x.
    EXPECT_NEAR(p.vx, -3, 1e-12);
    EXPECT_NEAR(p.vy, 2, 1e-12);
    // 150 from the centre, beyond the radius of 100, so there is no pull. The check has a
    // tolerance because the cosine of pi/2 is not exactly 0 in doubles.
    Photon& outside = shoot(650, 300, PI / 2, 2);
    m->update(*space);
    EXPECT_NEAR(outside.vx, 0, 1e-12);
}

TEST_F(FieldTest, MagnetAtExactCentrePushesPlusX) {
    auto* m = add<Magnet>(500, 300, 100, 0.5);
    space->screenSizeCorrectionFactor = 1.5;
    // At distance 0 there is no direction to the centre, and the push goes along +x at full
    // strength. With speed 0 the velocity is the push alone: 4 * 0.5 * 1.5 = 3.
    Photon& p = shoot(500, 300, PI / 2, 0);
    m->update(*space);
    EXPECT_DOUBLE_EQ(p.vx, 4 * 0.5 * 1.5);
    EXPECT_EQ(p.vy, 0);
}

TEST_F(FieldTest, NegativeMagnetDeflectsAway) {
    auto* m = add<Magnet>(500, 300, 100, -1);
    // The photon is to the right of the centre, so attraction would make vx negative.
    Photon& p = shoot(520, 250, PI / 2, 2);
    m->update(*space);
    EXPECT_GT(p.vx, 0);
}

TEST_F(FieldTest, ModeratorMultipliesSpeedAndEndsPath) {
    struct Case {
        double factor, twice;
    };
    for (Case c : {Case{1.5, 2.25}, Case{0.5, 0.25}}) {
        space->reset();
        space->update();
        auto* m = add<Moderator>(500, 300, 50, 0, c.factor);
        Photon& p = stepped(500, 302, 500, 298, -PI / 2, 2);
        m->update(*space);
        EXPECT_EQ(p.oldy, p.y);
        // The first crossing ended the path, leaving no step across the part. A new one is set by
        // hand to show that the factor applies again: 2 * 1.5 * 1.5 = 4.5.
        p.oldx = 500;
        p.oldy = 298;
        p.y = 302;  // and back
        m->update(*space);
        EXPECT_NEAR(p.s, 2 * c.twice, 1e-12);
        EXPECT_NEAR(p.a, -PI / 2, 1e-12);
    }
}

TEST_F(FieldTest, StabilisatorSetsSpeedKeepsPath) {
    auto* s = add<Stabilisator>(500, 300, 50, 0, 3);
    // The speed of 7 is replaced, not scaled, and the path stays whole, unlike with the moderator.
    Photon& p = stepped(500, 302, 500, 298, -PI / 2, 7);
    s->update(*space);
    EXPECT_NEAR(p.s, 3, 1e-12);
    EXPECT_EQ(p.oldy, 302);
}

TEST_F(FieldTest, DirectorSendsPhotonsAlongTheNormal) {
    auto* d = add<Director>(500, 300, 50, 0);
    // The side a photon comes from picks the direction, whatever its own angle: from below it
    // leaves upwards, one step of 4 from y 298.
    Photon& fromBelow = stepped(510, 302, 490, 298, -2.5, 4);
    Photon& fromAbove = stepped(490, 298, 510, 302, 0.3, 4);
    d->update(*space);
    EXPECT_NEAR(fromBelow.a, -PI / 2, 1e-12);
    EXPECT_NEAR(fromAbove.a, PI / 2, 1e-12);
    EXPECT_NEAR(fromBelow.y, 294, 1e-12);
    EXPECT_EQ(fromBelow.oldy, 302);  // path not ended without the concentrator
}

TEST_F(FieldTest, ConcentratorGathersIntoTheBand) {
    struct Case {
        double perc, draw, expectedX;
    };
    for (Case c : {Case{0, 0.9, 500}, Case{1, 0.9, 500 + 100 * 0.4}, Case{0.5, 0.0, 500 - 50 * 0.5}}) {
        space->reset();
        space->update();
        auto* d = add<Director>(500, 300, 50, 0, c.perc, true);
        space->randomTable.randomValues[1] = c.draw;
        space->randomTable.randomCount = 0;
        Photon& p = stepped(430, 302, 430, 298, -PI / 2, 4);
        (void)p;
        Photon& q = stepped(520, 302, 520, 298, -PI / 2, 4);
        d->processPhoton(*space, q);
        // The draw is spread over the band around the centre. With a share of 0.5 the band reaches
        // 25 to each side, so a draw of 0 lands at 475.
        EXPECT_NEAR(q.oldx, c.expectedX, 1e-9) << c.perc;
        EXPECT_NEAR(q.x, c.expectedX, 1e-9);
        // The photon restarts on the part's line, y 300, and goes one step of 4 from there, not
        // from 298.
        EXPECT_NEAR(q.y, 296, 1e-9);
    }
}

TEST_F(FieldTest, DirectorWidthWriters) {
    auto* d = add<Director>(500, 300, 50, 0, 0.5);
    EXPECT_DOUBLE_EQ(d->concentrationWidth, 50);
    // The full width is twice the radius, here 100. A width of 150 caps the share at 1, while the
    // dimensions take the 150 as given.
    d->setConcentrationWidth(150);
    EXPECT_EQ(d->concentrationWidthPerc, 1);
    EXPECT_DOUBLE_EQ(d->concentratorDimensions.x, 150);
    d->setConcentrationWidthPerc(-2);
    EXPECT_EQ(d->concentrationWidthPerc, 0);
    d->setConcentrationWidthPerc(0.5);
    d->setRadius(20);
    // The share is kept when the radius changes: 0.5 * 40 = 20. The turn by pi then flips the sign
    // of the x dimension.
    EXPECT_DOUBLE_EQ(d->concentrationWidth, 20);
    d->setAngle(PI);
    EXPECT_NEAR(d->concentratorDimensions.x, -20, 1e-12);
}

}  // namespace
}  // namespace lumora::test
