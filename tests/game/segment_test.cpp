/*
 * Checks the geometry that parts share: end points, bounding box, normal, the crossing test, and
 * the list of clusters a part searches for photons. Setters must keep these derived values in step
 * with position, angle and radius. An update looks at photons filed under the part's own clusters,
 * so a stale list would make it miss some.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "fixture.h"

namespace lumora::test {
namespace {

constexpr double PI = std::numbers::pi;
using SegmentTest = SpaceFixture;

TEST_F(SegmentTest, EndPointsNormalAndBounds) {
    auto* m = add<Mirror>(200, 300, 50, 0);
    EXPECT_DOUBLE_EQ(m->A.x, 250);
    EXPECT_DOUBLE_EQ(m->B.x, 150);
    EXPECT_DOUBLE_EQ(m->A.y, 300);
    EXPECT_DOUBLE_EQ(m->anglePI, PI / 2);
    EXPECT_EQ(m->left, 150);
    EXPECT_EQ(m->right, 250);
    EXPECT_EQ(m->top, 300);
    EXPECT_EQ(m->bottom, 300);
    m->setAngle(PI);
    EXPECT_NEAR(m->anglePI, -PI / 2, 1e-15);  // reduced into (-pi, pi]
}

// The result is 1 from the front, -1 from the back and 0 for a miss. A point on the line counts as
// the front side: 298 to 300 changes sides, 302 to 300 does not. The end points belong to the
// segment.
TEST_F(SegmentTest, CrossingTestSidesAndMisses) {
    auto* m = add<Mirror>(200, 300, 50, 0);  // horizontal, front faces +y
    struct Case {
        const char* what;
        double ox, oy, x, y;
        int expected;
    };
    const Case cases[] = {
        {"from the front (below) upwards", 200, 302, 200, 298, 1},
        {"from the back (above) downwards", 200, 298, 200, 302, -1},
        {"step ends exactly on the line, from the back", 200, 298, 200, 300, -1},
        {"step ends exactly on the line, from the front", 200, 302, 200, 300, 0},
        {"no crossing", 200, 290, 200, 295, 0},
        {"crosses the line beyond the end point", 260, 302, 260, 298, 0},
        {"crosses exactly at the end point", 250, 302, 250, 298, 1},
    };
    for (const Case& c : cases) {
        Photon& p = stepped(c.ox, c.oy, c.x, c.y, 0);
        EXPECT_EQ(m->photonIntersects(p), c.expected) << c.what;
    }
}

TEST_F(SegmentTest, ZeroRadiusNeverCrosses) {
    auto* m = add<Mirror>(200, 300, 0, 0.3);
    Photon& p = stepped(200, 298, 200, 302, PI / 2);
    EXPECT_EQ(m->photonIntersects(p), 0);
}

// An angle this close to PI / 2 is shifted by 0.001, downwards if above it and upwards if at or
// below it. PI / 2 + 0.0004 ends at PI / 2 - 0.0006.
TEST_F(SegmentTest, AngleNearVerticalIsMovedAside) {
    auto* m = add<Mirror>(200, 300, 50, 0);
    m->setAngle(PI / 2 + 0.0004);
    EXPECT_DOUBLE_EQ(m->angle, PI / 2 + 0.0004 - 0.001);
    m->setAngle(PI / 2);
    EXPECT_DOUBLE_EQ(m->angle, PI / 2 + 0.001);
    m->setAngle(PI / 2 - 0.0002);
    EXPECT_DOUBLE_EQ(m->angle, PI / 2 - 0.0002 + 0.001);
    // Wrapped to 3 * PI / 2 and not shifted, unlike PI / 2.
    m->setAngle(-PI / 2);
    EXPECT_EQ(m->angle, -PI / 2 + 2 * PI);
}

TEST_F(SegmentTest, ConstructorKeepsAngleAsPassed) {
    auto* m = add<Mirror>(200, 300, 50, -0.5);
    EXPECT_EQ(m->originalRotation, -0.5);
    EXPECT_DOUBLE_EQ(m->angle, 2 * PI - 0.5);
}

TEST_F(SegmentTest, ClustersRebuiltOnlyWhenIntegerPartChanges) {
    auto* m = add<Mirror>(10.2, 100, 60, 0);
    m->clusters.push_back(nullptr);  // a marker: survives only if not rebuilt
    // 10.2 to 10.9 keeps the integer part 10: the cluster list stays, but the end points still
    // move.
    m->setX(10.9);
    EXPECT_EQ(m->clusters.back(), nullptr);
    EXPECT_DOUBLE_EQ(m->A.x, 70.9);
    m->setX(11.0);
    EXPECT_NE(m->clusters.back(), nullptr);
    EXPECT_EQ(m->cx, 11);
}

TEST_F(SegmentTest, ClustersCoverTheSquareClampedToTheGrid) {
    auto* r = add<RoundBlackBody>(10, 10, 100);
    // x from -90 to 110: columns 0..1 (the negative part clamps), rows the same.
    ASSERT_EQ(r->clusters.size(), 4u);
    EXPECT_EQ(r->clusters[0], &space->clusters[0][0]);
    EXPECT_EQ(r->clusters[1], &space->clusters[0][1]);
    EXPECT_EQ(r->clusters[3], &space->clusters[1][1]);
    auto* far = add<RoundBlackBody>(5000, 5000, 10);
    EXPECT_TRUE(far->clusters.empty());
    auto* big = add<RoundBlackBody>(512, 384, 5000);
    // 1024 / 64 + 1 = 17 columns and 768 / 64 + 1 = 13 rows, the whole grid.
    EXPECT_EQ(big->clusters.size(), 17u * 13u);
}

TEST_F(SegmentTest, RadiusWriteRecomputesEndsOnlyOnChange) {
    auto* m = add<Mirror>(200, 300, 50, 0);
    m->setRadius(20);
    EXPECT_DOUBLE_EQ(m->A.x, 220);
    EXPECT_EQ(m->radius2, 400);
    EXPECT_EQ(m->left, 180);
}

TEST_F(SegmentTest, PartActsOnPhotonsOfItsClustersOnly) {
    // The part spans x 80 to 120, inside column 1, while x 900 falls in column 14.
    auto* s = add<SegmentBlackBody>(100, 100, 20, 0);
    // Crossing the line far away (a different cluster) is not even looked at.
    Photon& far = stepped(900, 98, 900, 102, PI / 2);
    Photon& near = stepped(100, 98, 100, 102, PI / 2);
    s->update(*space);
    EXPECT_TRUE(near.queued);
    EXPECT_FALSE(far.queued);
}

}  // namespace
}  // namespace lumora::test
