// Transforms, bounds and hit tests through nested rotated, scaled and skewed objects.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/container.h"
#include "display/display_image.h"
#include "display/stage.h"

namespace lumora {
namespace {

constexpr double PI = std::numbers::pi;

std::shared_ptr<DisplayQuad> box(double w, double h) { return std::make_shared<DisplayQuad>(w, h); }

void expectPoint(Point p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-4);
    EXPECT_NEAR(p.y, y, 1e-4);
}

TEST(Transform, PivotScaleRotationAndPositionApplyInOrder) {
    auto q = box(10, 20);
    q->pivotX = 5;
    q->pivotY = 10;
    q->scaleX = 2;
    q->scaleY = 3;
    q->rotation = PI / 2;
    q->x = 100;
    q->y = 50;
    const Matrix m = q->transformationMatrix();
    // The pivot lands on the position.
    expectPoint(m.transform(5, 10), 100, 50);
    // One unit right of the pivot: scaled by 2, then turned to point down (+y).
    expectPoint(m.transform(6, 10), 100, 52);
    // One unit below the pivot: scaled by 3, turned to point left.
    expectPoint(m.transform(5, 11), 97, 50);
}

TEST(Transform, SkewTiltsTheAxes) {
    auto q = box(10, 10);
    q->skewX = PI / 4;  // the y axis leans left by 45 degrees
    expectPoint(q->transformationMatrix().transform(0, 10), -10 * std::sin(PI / 4), 10 * std::cos(PI / 4));
    q->skewX = 0;
    q->skewY = PI / 4;  // the x axis leans down
    expectPoint(q->transformationMatrix().transform(10, 0), 10 * std::cos(PI / 4), 10 * std::sin(PI / 4));
    // Equal skews are a rotation.
    q->skewX = q->skewY = 0.3;
    auto r = box(10, 10);
    r->rotation = 0.3;
    const Matrix a = q->transformationMatrix(), b = r->transformationMatrix();
    EXPECT_NEAR(a.a, b.a, 1e-12);
    EXPECT_NEAR(a.b, b.b, 1e-12);
    EXPECT_NEAR(a.c, b.c, 1e-12);
    EXPECT_NEAR(a.d, b.d, 1e-12);
}

TEST(Transform, NestedObjectsMapToGlobalAndBack) {
    Stage stage(800, 600);
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto q = box(10, 10);
    stage.addChild(outer);
    outer->addChild(inner);
    inner->addChild(q);
    outer->x = 100;
    outer->rotation = PI / 2;
    inner->scaleX = 2;
    inner->y = 10;
    q->x = 5;
    // q's origin: inner (5·2, 10) = (10, 10) in outer; turned a quarter: (-10, 10); moved: (90, 10).
    expectPoint(q->localToGlobal({0, 0}), 90, 10);
    const Point back = q->globalToLocal({90, 10});
    expectPoint(back, 0, 0);
    // Between two objects that are not ancestors of each other.
    auto other = box(1, 1);
    other->x = 90;
    other->y = 10;
    stage.addChild(other);
    expectPoint(q->getTransformationMatrix(other.get()).transform(0, 0), 0, 0);
    expectPoint(other->getTransformationMatrix(q.get()).transform(0, 0), 0, 0);
}

TEST(Bounds, RotatedChildGivesAxisAlignedBoundsInTheParent) {
    auto parent = std::make_shared<Sprite>();
    auto q = box(10, 20);
    parent->addChild(q);
    q->rotation = PI / 2;
    const Rectangle r = q->getBounds(parent.get());
    EXPECT_NEAR(r.x, -20, 1e-9);
    EXPECT_NEAR(r.y, 0, 1e-9);
    EXPECT_NEAR(r.width, 20, 1e-9);
    EXPECT_NEAR(r.height, 10, 1e-9);
    EXPECT_NEAR(q->width(), 20, 1e-9);
    // A 45 degree turn of a square grows its bounds by √2.
    q->setSize(10, 10);
    q->rotation = PI / 4;
    EXPECT_NEAR(q->width(), 10 * std::sqrt(2.0), 1e-9);
}

TEST(Bounds, ContainerUnitesChildrenAndEmptyIsAPoint) {
    auto c = std::make_shared<Sprite>();
    c->x = 7;
    c->y = 3;
    auto parent = std::make_shared<Sprite>();
    parent->addChild(c);
    Rectangle r = c->getBounds(parent.get());
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.y, 3);
    EXPECT_EQ(r.width, 0);
    auto a = box(10, 10), b = box(5, 5);
    b->x = 20;
    b->y = -5;
    c->addChild(a);
    c->addChild(b);
    r = c->getBounds(parent.get());
    EXPECT_EQ(r.x, 7);
    EXPECT_EQ(r.y, -2);
    EXPECT_EQ(r.width, 25);
    EXPECT_EQ(r.height, 15);
}

TEST(Bounds, SettingWidthAndHeightScales) {
    auto q = box(10, 20);
    q->setWidth(30);
    EXPECT_NEAR(q->scaleX, 3, 1e-12);
    q->setHeight(10);
    EXPECT_NEAR(q->scaleY, 0.5, 1e-12);
    // From zero scale it still finds the unscaled size.
    q->scaleX = 0;
    q->setWidth(20);
    EXPECT_NEAR(q->scaleX, 2, 1e-12);
    // An image of no texture has no size to scale: nothing changes.
    auto empty = std::make_shared<DisplayImage>();
    empty->setWidth(50);
    EXPECT_EQ(empty->scaleX, 1);
}

TEST(Bounds, AlignPivotCentres) {
    auto q = box(10, 20);
    q->alignPivot();
    EXPECT_EQ(q->pivotX, 5);
    EXPECT_EQ(q->pivotY, 10);
}

struct HitCase {
    const char* name;
    double rotation, skewX, scaleX;
    double px, py;  // global point
    bool hits;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FollowsTheTransform) {
    const HitCase& c = GetParam();
    Stage stage(400, 400);
    auto holder = std::make_shared<Sprite>();
    holder->x = 200;
    holder->y = 200;
    stage.addChild(holder);
    auto q = box(100, 20);  // pivot at its left middle
    q->pivotY = 10;
    q->rotation = c.rotation;
    q->skewX = c.skewX;
    q->scaleX = c.scaleX;
    holder->addChild(q);
    DisplayObject* hit = stage.hitTest({float(c.px), float(c.py)});
    EXPECT_EQ(hit == q.get(), c.hits) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(HitCase{"plain inside", 0, 0, 1, 250, 205, true},
                      HitCase{"plain beyond the end", 0, 0, 1, 310, 200, false},
                      HitCase{"turned down, along", PI / 2, 0, 1, 200, 290, true},
                      HitCase{"turned down, old place", PI / 2, 0, 1, 290, 200, false},
                      HitCase{"turned back", PI, 0, 1, 110, 200, true},
                      HitCase{"turned 45, on the diagonal", PI / 4, 0, 1, 250, 250, true},
                      HitCase{"turned 45, off the diagonal", PI / 4, 0, 1, 250, 200, false},
                      HitCase{"half scale, beyond", 0, 0, 0.5, 260, 200, false},
                      HitCase{"half scale, inside", 0, 0, 0.5, 240, 200, true},
                      HitCase{"mirrored", 0, 0, -1, 150, 200, true},
                      HitCase{"skewed, sheared top", 0, PI / 4, 1, 209, 195, true},
                      HitCase{"skewed, unsheared top", 0, PI / 4, 1, 201, 195, false},
                      HitCase{"scale zero", 0, 0, 0, 200, 200, false}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(HitTest, TopmostTouchableWinsAndInvisibleOrUntouchableAreSkipped) {
    Stage stage(100, 100);
    auto bottom = box(50, 50), top = box(50, 50);
    stage.addChild(bottom);
    stage.addChild(top);
    EXPECT_EQ(stage.hitTest({10, 10}), top.get());
    top->touchable = false;
    EXPECT_EQ(stage.hitTest({10, 10}), bottom.get());
    top->touchable = true;
    top->visible = false;
    EXPECT_EQ(stage.hitTest({10, 10}), bottom.get());
    // An untouchable container hides its children too.
    auto group = std::make_shared<Sprite>();
    auto inside = box(50, 50);
    group->addChild(inside);
    stage.addChild(group);
    EXPECT_EQ(stage.hitTest({10, 10}), inside.get());
    group->touchable = false;
    EXPECT_EQ(stage.hitTest({10, 10}), bottom.get());
    // Empty space is the stage itself; outside it nothing.
    EXPECT_EQ(stage.hitTest({90, 90}), &stage);
    EXPECT_EQ(stage.hitTest({190, 90}), nullptr);
}

TEST(HitTest, NestedRotatedAndSkewedContainers) {
    Stage stage(400, 400);
    auto a = std::make_shared<Sprite>();
    a->x = 200;
    a->y = 200;
    a->rotation = PI / 2;
    auto b = std::make_shared<Sprite>();
    b->skewY = PI / 4;
    b->scaleY = 2;
    auto q = box(10, 10);
    stage.addChild(a);
    a->addChild(b);
    b->addChild(q);
    // Every corner of q maps somewhere that hits q; check a few interior points.
    for (double u : {1.0, 5.0, 9.0})
        for (double v : {1.0, 5.0, 9.0}) {
            const Point g = q->localToGlobal({float(u), float(v)});
            EXPECT_EQ(stage.hitTest(g), q.get()) << u << "," << v;
        }
    const Point outside = q->localToGlobal({12, 5});
    EXPECT_NE(stage.hitTest(outside), q.get());
}

}  // namespace
}  // namespace lumora
