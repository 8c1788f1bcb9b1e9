/*
 * Follows a photon from birth to removal. Its velocity is held both as vx, vy and as direction a
 * with speed s, and a change to one form must update the other. Position decides the cluster the
 * photon is filed under. Destroying a photon just queues it; the later removal step takes it out
 * of the list and its cluster.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "fixture.h"
#include "game/det_math.h"

namespace lumora::test {
namespace {

constexpr double PI = std::numbers::pi;
using PhotonTest = SpaceFixture;

TEST_F(PhotonTest, ConstructionSetsVelocityAndOneStepBehind) {
    Photon& p = space->createPhoton(100, 200, PI / 2, 3, Space::RED);
    EXPECT_DOUBLE_EQ(p.vx, std::cos(PI / 2) * 3);
    EXPECT_DOUBLE_EQ(p.vy, 3);
    EXPECT_EQ(p.oldx, p.x - p.vx);
    EXPECT_EQ(p.oldy, p.y - p.vy);
    EXPECT_EQ(p.c, Space::RED);
    // Clusters are 64 units wide: 100 / 64 gives column 1 and 200 / 64 gives row 3.
    EXPECT_EQ(p.cluster, &space->clusters[1][3]);
    EXPECT_EQ(space->clusters[1][3].photons.back(), &p);
    // The constructor alone does not list the photon.
    EXPECT_TRUE(space->photons.empty());
}

// Positions exactly on 0, 1024 or 768 already count as outside. Such photons get no cluster but
// still enter the list, queued, until the removal step.
TEST_F(PhotonTest, BornOnOrOutsideTheEdgeIsDestroyedAtOnce) {
    struct Case {
        double x, y;
    };
    for (Case c : {Case{0, 100}, Case{1024, 100}, Case{100, 0}, Case{100, 768}, Case{-5, 100}, Case{2000, 100}}) {
        Photon& p = shoot(c.x, c.y, 0, 1);
        EXPECT_EQ(p.cluster, nullptr) << c.x << "," << c.y;
        EXPECT_TRUE(p.queued);
    }
    EXPECT_EQ(space->photons.size(), 6u);
    space->clearRemovePhotonsList();
    EXPECT_TRUE(space->photons.empty());
}

TEST_F(PhotonTest, SettingDirectionWraps) {
    Photon& p = shoot(100, 100, 0, 2);
    struct Case {
        double in, out;
    };
    // Whole turns are taken off: 7 * PI loses three and becomes PI. Both PI and -PI stay as they
    // are.
    for (Case c : {Case{3 * PI / 2, -PI / 2}, Case{7 * PI, PI}, Case{PI, PI}, Case{-PI, -PI}, Case{-3 * PI / 2, PI / 2}}) {
        p.setA(c.in);
        EXPECT_NEAR(p.a, c.out, 1e-12) << c.in;
        EXPECT_DOUBLE_EQ(p.vx, std::cos(p.a) * 2);
        EXPECT_DOUBLE_EQ(p.vy, std::sin(p.a) * 2);
    }
}

// Near 1e18 neighbouring doubles lie 128 apart, so subtracting 2 * PI step by step would change
// nothing and such a loop would not end. Infinity gives NaN, which the next setA must replace.
TEST_F(PhotonTest, HugeOrInfiniteDirectionsDoNotHang) {
    Photon& p = shoot(100, 100, 0, 2);
    p.setA(1e300);
    EXPECT_LE(std::abs(p.a), PI);
    p.setA(INFINITY);
    EXPECT_TRUE(std::isnan(p.a));
    p.setA(-1e18);
    EXPECT_LE(std::abs(p.a), PI);
}

TEST_F(PhotonTest, SettingSpeedKeepsDirection) {
    Photon& p = shoot(100, 100, 0.7, 2);
    p.setS(5);
    EXPECT_NEAR(p.a, 0.7, 1e-15);
    EXPECT_NEAR(std::hypot(p.vx, p.vy), 5, 1e-12);
    // A photon at rest takes direction 0.
    p.applyMagnetForce(-p.vx, -p.vy);
    // The force cancelled the velocity exactly, so the old 0.7 is gone and a later setS starts
    // along +x.
    EXPECT_EQ(p.s, 0);
    EXPECT_EQ(p.a, 0);
    p.setS(3);
    EXPECT_EQ(p.a, 0);
    EXPECT_EQ(p.vx, 3);
}

TEST_F(PhotonTest, MagnetForceDerivesDirectionAndSpeedFromVelocity) {
    Photon& p = shoot(100, 100, 0, 3);
    // The force is added to the velocity: (3, 0) + (0, 4) = (3, 4), whose length is 5.
    p.applyMagnetForce(0, 4);
    EXPECT_EQ(p.vx, 3);
    EXPECT_EQ(p.vy, 4);
    EXPECT_EQ(p.s, 5);
    // The core's own arc tangent, the same on every platform.
    EXPECT_EQ(p.a, dmath::atan2(4.0, 3.0));
    EXPECT_NEAR(p.a, std::atan2(4.0, 3.0), 1e-15);
}

TEST_F(PhotonTest, UpdateMovesChangesClusterAndLeaves) {
    Photon& p = shoot(60, 10, 0, 5);
    Cluster& first = space->clusters[0][0];
    p.update(*space);
    EXPECT_EQ(p.oldx, 60);
    EXPECT_EQ(p.x, 65);
    EXPECT_EQ(p.cx, 1);
    EXPECT_EQ(p.cluster, &space->clusters[1][0]);
    EXPECT_EQ(first.size(), 0u);
    EXPECT_EQ(space->clusters[1][0].size(), 1u);

    Photon& q = shoot(1020, 10, 0, 5);
    q.update(*space);
    EXPECT_TRUE(q.queued);
    // It stays in its cluster until the removal step.
    EXPECT_EQ(q.cluster, &space->clusters[15][0]);
    space->clearRemovePhotonsList();
    EXPECT_EQ(space->photons, (std::vector<Photon*>{&p}));
    EXPECT_EQ(space->clusters[15][0].size(), 0u);
}

TEST_F(PhotonTest, EmittedPhotonMovesInTheSameUpdate) {
    auto* e = add<Emitter>(500, 300, 0, 0, 0, 4, Space::RED);
    // Entries 1 and 2 supply the x and y stagger, so y ends at 300 + 3 + 4 = 307.
    space->randomTable.randomValues[1] = 0.25;
    space->randomTable.randomValues[2] = 0.75;
    space->randomTable.randomCount = 0;
    space->update();
    ASSERT_EQ(space->photons.size(), 1u);
    const Photon& p = *space->photons[0];
    // Staggered by 0.25 of a step in x (vx is ~0) and 0.75 in y, then one step.
    EXPECT_NEAR(p.y, 300 + 0.75 * 4 + 4, 1e-12);
    EXPECT_NEAR(p.x, 500, 1e-12);
    EXPECT_NEAR(p.a, e->anglePI, 1e-15);
}

TEST_F(PhotonTest, PhotonDestroyedAtBirthIsRemovedWithoutTouchingClusters) {
    RecordingLayer layer;
    space->setPhotonLayer(&layer);
    Photon& p = shoot(0, 100, 0, 1);
    EXPECT_EQ(layer.added.size(), 1u);
    space->update();
    EXPECT_TRUE(space->photons.empty());
    ASSERT_EQ(layer.removed.size(), 1u);
    EXPECT_EQ(layer.removed[0], &p);
    // This photon had no cluster, so its removal has to skip the unlinking step.
    for (auto& col : space->clusters)
        for (auto& c : col) EXPECT_EQ(c.size(), 0u);
}

}  // namespace
}  // namespace lumora::test
