/*
 * Checks how many photons emitters create, where they start and which way they go. Chance comes
 * from two places: the scripted generator gives each photon its direction and its place along the
 * emitter, while the space's table staggers it along its first step. Setting the table's counter
 * to 0 makes entry 1 the next draw. Some tests update the emitter alone, others the whole space,
 * where the parts take their turns in the order they were added.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fixture.h"

namespace lumora::test {
namespace {

constexpr double PI = std::numbers::pi;
using EmitterTest = SpaceFixture;

TEST_F(EmitterTest, FluxPhotonsPerFrameAndCounted) {
    CountingEmission counter;
    space->setEmissionCounter(&counter);
    struct Case {
        unsigned flux;
    };
    for (Case c : {Case{0}, Case{3}}) {
        space->reset();
        space->update();
        counter.count = 0;
        add<Emitter>(500, 300, 10, 0, 0, 2, Space::GREEN, c.flux);
        space->update();
        EXPECT_EQ(space->photons.size(), c.flux);
        // At speed 2 nothing gets out of the space in two frames, so the list holds the photons of
        // both: 6 for a flux of 3.
        space->update();
        EXPECT_EQ(space->photons.size(), 2 * c.flux);
        EXPECT_EQ(counter.count, int(2 * c.flux));
    }
}

TEST_F(EmitterTest, PointSourceParallelBeamStartsAtCentreWithStaggers) {
    auto* e = add<Emitter>(500.7, 300.9, 0, 0.3, 0, 2, Space::RED, 3);
    EXPECT_EQ(e->x, 500);  // truncated
    EXPECT_EQ(e->y, 300);
    // Entries 1 to 6 become 0.1 to 0.6, two for each photon. The second photon, for example, takes
    // 0.3 for x and 0.4 for y.
    for (int i = 0; i < 6; ++i) space->randomTable.randomValues[i + 1] = 0.1 * (i + 1);
    space->randomTable.randomCount = 0;
    e->update(*space);
    ASSERT_EQ(space->photons.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Photon& p = *space->photons[i];
        EXPECT_DOUBLE_EQ(p.a, e->anglePI);
        EXPECT_EQ(p.c, Space::RED);
        // x staggered by table value 2i+1, y by 2i+2, from the centre.
        EXPECT_DOUBLE_EQ(p.x, 500 + space->randomTable.randomValues[2 * i + 1] * p.vx);
        EXPECT_DOUBLE_EQ(p.y, 300 + space->randomTable.randomValues[2 * i + 2] * p.vy);
        // The old position is one full step behind the unstaggered start.
        EXPECT_DOUBLE_EQ(p.oldx, 500 - p.vx);
        EXPECT_DOUBLE_EQ(p.oldy, 300 - p.vy);
    }
}

TEST_F(EmitterTest, DirectionAndStartFromTwoDraws) {
    auto* e = add<Emitter>(500, 300, 40, 0, 0.25, 2, Space::RED, 1);
    // The first draw turns the beam by 0.25 * 0.25 of a full turn, pi/8. The second picks the
    // start on a line that reaches 40 to each side.
    rng.push({0.75, 0.0});  // r1: +0.25 * 0.25 turn; r2: offset -40 (end B)
    e->update(*space);
    const Photon& p = *space->photons[0];
    EXPECT_DOUBLE_EQ(p.a, PI / 2 + (0.75 - 0.5) * 0.25 * PI * 2);
    // Taking the stagger off leaves the start itself: 500 - 40 = 460.
    EXPECT_DOUBLE_EQ(p.x - space->randomTable.randomValues[1] * p.vx, 460);
}

TEST_F(EmitterTest, AngleZeroEmitsTowardsPlusY) {
    add<Emitter>(500, 300, 0, 0, 0, 2, Space::RED);
    space->update();
    const Photon& p = *space->photons[0];
    EXPECT_NEAR(p.vx, 0, 1e-12);
    EXPECT_DOUBLE_EQ(p.vy, 2);
}

TEST_F(EmitterTest, OutsideTheSpaceStillCountsButPhotonsDie) {
    CountingEmission counter;
    space->setEmissionCounter(&counter);
    // 25 past the width of 1024. The photons are counted as they are emitted and removed within
    // the same frame.
    add<Emitter>(1049, 300, 0, 0, 0, 2, Space::RED, 2);
    space->update();
    EXPECT_EQ(counter.count, 2);
    EXPECT_TRUE(space->photons.empty());
}

TEST_F(EmitterTest, MirrorLaterInOpticsReflectsNewPhotonInSameFrame) {
    // Emitter at y 300 emitting +y at speed 10; a mirror 0.5 units in front.
    add<Emitter>(500, 300, 0, 0, 0, 10, Space::RED);
    // Added after the emitter, so it runs later in the same update. The new photon's step goes
    // from y 290 to 300 + 0.5 * 10 = 305 and so crosses the mirror at 300.5.
    auto* m = add<Mirror>(500, 300.5, 20, 0);
    space->randomTable.randomValues[1] = 0.1;
    space->randomTable.randomValues[2] = 0.5;  // staggered start at y 305: crossed the mirror
    space->randomTable.randomCount = 0;
    space->update();
    ASSERT_EQ(space->photons.size(), 1u);
    EXPECT_LT(space->photons[0]->vy, 0);
    EXPECT_LT(space->photons[0]->y, m->y);
}

TEST_F(EmitterTest, FluxIsTruncatedAndCapped) {
    auto* e = add<Emitter>(500, 300, 0, 0, 0, 2, Space::RED, 1);
    e->setFlux(3.67);
    EXPECT_EQ(e->flux, 3u);
    // Far more than an unsigned can hold, so the cap has to come before the conversion. NaN needs
    // care of its own, because it compares false with any limit.
    e->setFlux(1e12);
    EXPECT_EQ(e->flux, Emitter::MAX_FLUX);
    e->setFlux(std::nan(""));
    EXPECT_EQ(e->flux, 0u);
}

}  // namespace
}  // namespace lumora::test
