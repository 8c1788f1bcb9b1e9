// The handles driven through the real touch path of a headless stage: the
// stage finds the handle under the pointer and sends it the touch events.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "base/random.h"
#include "display/stage.h"
#include "view/controllers.h"
#include "view/controllers/dragging_area.h"
#include "view/controllers/optic_controller.h"
#include "view/game_parts.h"
#include "game/space.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {
namespace {

constexpr double PI = std::numbers::pi;

class Handles : public ::testing::Test {
protected:
    void SetUp() override {
        RenderRoot::stageScaleFactor = 1;
        UiSizes::compute(800, 600, 96);  // text 36, round 48
        space.init(800, 600);            // diag 1000
        OpticController::installFactories();
        controllers = std::make_shared<Controllers>(&space);
        stage.addChild(controllers);
    }
    void TearDown() override {
        Controllers::handleFactory = nullptr;
        Controllers::draggingAreaFactory = nullptr;
    }
    OpticController& focusOn(std::unique_ptr<AbstractOpt> part) {
        space.addOpticPart(std::move(part));
        controllers->focus();
        return dynamic_cast<OpticController&>(*controllers->controllers.back());
    }
    void touch(TouchPhase phase, double x, double y) {
        stage.processTouch(TouchPoint{1, phase, float(x), float(y), false});
    }
    void drag(double x0, double y0, double x1, double y1) {
        touch(TouchPhase::Began, x0, y0);
        touch(TouchPhase::Moved, x1, y1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) stage.advanceTime(1 / 60.0);
    }
    Point screenOf(const DisplayObject& o) { return o.localToGlobal({0, 0}); }

    Xoshiro256 rng{3};
    Stage stage{800, 600};
    Space space{rng};
    std::shared_ptr<Controllers> controllers;
};

TEST_F(Handles, OneHandlePerLockInOrder) {
    auto m = std::make_unique<Mirror>(400, 300, 40, 0);
    m->positionLocked = m->rotationLocked = m->diameterLocked = m->parameterLocked = true;
    m->lockedParameterType = ParamType::OnewayBlackBack;
    auto& c = focusOn(std::move(m));
    ASSERT_TRUE(c.dragger && c.rotator && c.scaler && c.changer);
    EXPECT_EQ(c.getChildIndex(c.dragger.get()), 0);
    EXPECT_EQ(c.getChildIndex(c.changer.get()), 3);
    EXPECT_EQ(c.dragger->iconID, "moveButton0000");
    EXPECT_EQ(c.changer->iconID, "OnewayBlackBack1");
    auto& bare = focusOn(std::make_unique<Mirror>(200, 200, 40, 0));
    EXPECT_EQ(bare.numChildren(), 0u);
}

TEST_F(Handles, DragFollowsFingerClampsToCircleAndFadesArea) {
    auto m = std::make_unique<Mirror>(400, 300, 40, 0);
    m->positionLocked = true;
    m->lockedPositionCenter = {400, 300};
    m->lockedPositionRadius = 0.1;  // 100 units
    AbstractOpt* part = m.get();
    auto& c = focusOn(std::move(m));
    DraggingArea& area = dynamic_cast<DraggingArea&>(*controllers->draggingArea());

    drag(400, 300, 700, 300);
    EXPECT_EQ(part->x, 500);
    EXPECT_EQ(part->y, 300);
    EXPECT_EQ(c.x, 500);
    EXPECT_EQ(area.radius(), 100);
    EXPECT_EQ(area.x, 400);
    frames(15);
    EXPECT_DOUBLE_EQ(area.alpha, 1);
    EXPECT_DOUBLE_EQ(area.radiusImage->alpha, 1);  // highlighted on the edge

    touch(TouchPhase::Moved, 430, 320);
    EXPECT_EQ(part->x, 430);
    EXPECT_EQ(part->y, 320);
    frames(15);
    EXPECT_DOUBLE_EQ(area.radiusImage->alpha, 0.5);

    touch(TouchPhase::Ended, 430, 320);
    frames(6);
    EXPECT_GT(area.alpha, 0);  // fading over 0.2 s
    frames(10);
    EXPECT_DOUBLE_EQ(area.alpha, 0);
}

TEST_F(Handles, TouchAreaIsAtLeastTheButtonSize) {
    auto m = std::make_unique<Mirror>(400, 300, 40, 0);
    m->positionLocked = true;
    m->lockedPositionRadius = 0.1;
    AbstractOpt* part = m.get();
    focusOn(std::move(m));
    // 23 px off centre: inside the 48 px button, though the test has no art.
    drag(423, 277, 450, 290);
    EXPECT_EQ(part->x, 450);
    touch(TouchPhase::Ended, 450, 290);
    // 30 px off: outside.
    drag(480, 290, 300, 300);
    EXPECT_EQ(part->x, 450);
}

TEST_F(Handles, WideStageKeepsTouchAreaAndMapsFingerToUnits) {
    // A 1600-pixel-wide stage: factor 0.64, the handle layer scaled up by 1/0.64.
    RenderRoot::stageScaleFactor = 0.64;
    controllers->setScale(1 / 0.64);
    auto m = std::make_unique<Mirror>(400, 300, 40, 0);
    m->positionLocked = true;
    m->lockedPositionCenter = {400, 300};
    m->lockedPositionRadius = 0.1;  // 100 units at factor 1, 156.25 here
    AbstractOpt* part = m.get();
    focusOn(std::move(m));
    const double cx = 400 / 0.64, cy = 300 / 0.64;  // the handle on screen
    const double edge = 0.45 * UiSizes::roundButtonHeight;
    drag(cx + edge, cy, cx + 100, cy);  // grabbed near its edge
    EXPECT_EQ(part->x, std::trunc((cx + 100) * 0.64));
    touch(TouchPhase::Ended, cx + 100, cy);
    drag(cx + 100 + 0.55 * UiSizes::roundButtonHeight, cy, 0, 0);  // just outside: missed
    EXPECT_EQ(part->x, std::trunc((cx + 100) * 0.64));
}

TEST_F(Handles, MirrorTurnsNoFurtherThanItsLimit) {
    auto m = std::make_unique<Mirror>(400, 300, 50, 0);
    m->rotationLocked = true;
    m->originalRotation = 0;
    m->lockedMaxDeltaRotation = 0.2;
    auto* mirror = m.get();
    auto& c = focusOn(std::move(m));
    const Point a = screenOf(*c.rotator);
    EXPECT_NEAR(a.x, 450, 1e-3);  // at end A
    drag(a.x, a.y, 400, 400);      // finger straight below: pi/2 wanted
    EXPECT_NEAR(mirror->angle, 0.2 * PI, 1e-9);
    touch(TouchPhase::Moved, 400 + 50 * std::cos(0.1), 300 + 50 * std::sin(0.1));
    EXPECT_NEAR(mirror->angle, 0.1, 1e-6);
    c.update();
    const Point a2 = screenOf(*c.rotator);
    EXPECT_NEAR(a2.x, 400 + 50 * std::cos(0.1), 1e-3);
}

TEST_F(Handles, EmitterShinesTowardTheFinger) {
    auto e = std::make_unique<Emitter>(400, 300, 20, 0, 0, 3, Space::RED);
    e->rotationLocked = true;
    e->lockedMaxDeltaRotation = 1;
    auto* em = e.get();
    auto& c = focusOn(std::move(e));
    const Point h = screenOf(*c.rotator);
    EXPECT_NEAR(h.x, 400, 1e-3);
    EXPECT_NEAR(h.y, 300 + 1.5 * UiSizes::textButtonHeight, 1e-3);  // in front
    drag(h.x, h.y, 500, 300);  // finger to the right
    // Emission direction angle + pi/2 points at the finger.
    EXPECT_NEAR(std::cos(em->angle + PI / 2), 1, 1e-9);
}

TEST_F(Handles, MagnetScaleHandleRunsOnTheRimWithChangerOpposite) {
    auto g = std::make_unique<Magnet>(200, 300, 60, 0.1);
    g->diameterLocked = true;
    g->parameterLocked = true;
    g->lockedMinDiameter = 0.1;  // 25
    g->lockedMaxDiameter = 0.4;  // 100
    g->lockedParameterType = ParamType::Force;
    g->lockedParameterValues = {-0.3, -0.1, 0.1, 0.3};
    auto* magnet = g.get();
    auto& c = focusOn(std::move(g));
    // First toward the middle of the space (400, 300): to the right.
    Point s = screenOf(*c.scaler);
    EXPECT_NEAR(s.x, 260, 1e-3);
    EXPECT_NEAR(screenOf(*c.changer).x, 140, 1e-3);
    EXPECT_EQ(c.changer->iconID, "magnet2");
    drag(s.x, s.y, 200, 220);  // finger above, 80 away
    EXPECT_EQ(magnet->radius, 80);
    c.update();
    EXPECT_NEAR(screenOf(*c.scaler).y, 220, 1e-3);
    EXPECT_NEAR(screenOf(*c.changer).y, 380, 1e-3);
    touch(TouchPhase::Moved, 200, 0);  // beyond the bound
    EXPECT_EQ(magnet->radius, 100);
}

TEST_F(Handles, ParameterButtonStepsOnRelease) {
    auto e = std::make_unique<Emitter>(400, 300, 20, 0, 0, 3, Space::RED);
    e->parameterLocked = true;
    e->lockedParameterType = ParamType::ColorPicker3;
    auto* em = e.get();
    auto& c = focusOn(std::move(e));
    const Point p = screenOf(*c.changer);
    touch(TouchPhase::Began, p.x, p.y);
    EXPECT_EQ(em->color, Space::RED);
    touch(TouchPhase::Ended, p.x, p.y);
    EXPECT_EQ(em->color, Space::BLUE);
    EXPECT_EQ(c.changer->iconID, "color3");
}

// Two emitters at one centre (as in a level with two beams from the
// middle): the later parameter button moves aside, so each can be tapped;
// a magnet low in the space keeps its rim buttons on the screen.
TEST_F(Handles, StackedButtonsMoveAsideAndRimButtonsStayOnTheScreen) {
    std::vector<Emitter*> ems;
    for (double a : {0.0, 0.0}) {
        auto e = std::make_unique<Emitter>(400, 300, 20, a, 0, 3, Space::RED);
        e->parameterLocked = true;
        e->lockedParameterType = ParamType::ColorPicker3;
        ems.push_back(e.get());
        space.addOpticPart(std::move(e));
    }
    auto g = std::make_unique<Magnet>(400, 560, 200, 0.1);
    g->diameterLocked = g->parameterLocked = true;
    g->lockedMinDiameter = 0.1;
    g->lockedMaxDiameter = 1;
    g->lockedParameterType = ParamType::Force;
    g->lockedParameterValues = {-0.3, -0.1, 0.1, 0.3};
    space.addOpticPart(std::move(g));
    controllers->focus();
    controllers->update();
    auto& a = dynamic_cast<OpticController&>(*controllers->controllers[0]);
    auto& b = dynamic_cast<OpticController&>(*controllers->controllers[1]);
    auto& m = dynamic_cast<OpticController&>(*controllers->controllers[2]);
    const Point pa = screenOf(*a.changer), pb = screenOf(*b.changer);
    EXPECT_NEAR(pa.x, 400, 1e-3);  // the first stays where it always was
    EXPECT_NEAR(pa.y, 300, 1e-3);
    EXPECT_NEAR(std::hypot(pb.x - pa.x, pb.y - pa.y), 48, 1e-3);  // a handle's width aside
    touch(TouchPhase::Began, pb.x, pb.y);
    touch(TouchPhase::Ended, pb.x, pb.y);
    EXPECT_EQ(ems[0]->color, Space::RED);
    EXPECT_EQ(ems[1]->color, Space::BLUE);
    touch(TouchPhase::Began, pa.x, pa.y);
    touch(TouchPhase::Ended, pa.x, pa.y);
    EXPECT_EQ(ems[0]->color, Space::BLUE);
    for (const UIButton* h : {m.scaler.get(), m.changer.get()}) {
        const Point p = screenOf(*h);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, 600);
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 800);
    }
}

TEST_F(Handles, DraggingAreaFadesAndSizes) {
    auto m = std::make_unique<Mirror>(400, 300, 40, 0);
    focusOn(std::move(m));
    DraggingArea& area = dynamic_cast<DraggingArea&>(*controllers->draggingArea());
    EXPECT_EQ(area.alpha, 0);
    EXPECT_FALSE(area.touchable);
    area.highlight(true);
    frames(10);
    EXPECT_EQ(area.alpha, 0);  // only the image brightened
    EXPECT_DOUBLE_EQ(area.radiusImage->alpha, 1);
    area.setRadius(120);
    EXPECT_NEAR(area.radiusImage->width(), 320, 1e-6);
    area.show();
    frames(6);  // 0.1 s
    const double mid = area.alpha;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 1);
    area.hide();
    frames(1);
    EXPECT_LT(area.alpha, mid);  // fades out from where it was

    // Off the stage (a stage still alive) there is no clock to fade on: it lands at once.
    DraggingArea loose;
    loose.show();
    EXPECT_EQ(loose.alpha, 1);
    loose.highlight(true);
    EXPECT_EQ(loose.radiusImage->alpha, 1);
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

// Keys and the pad step the part through the same limits as the handles.
TEST_F(Handles, StepsStopAtTheCircleTheMarginTheTurnLimitAndTheSizeBounds) {
    auto m = std::make_unique<Mirror>(400, 300, 40, 1.0);
    m->positionLocked = m->rotationLocked = m->diameterLocked = true;
    m->lockedPositionCenter = {400, 300};
    m->lockedPositionRadius = 0.1;  // 100 units
    m->lockedMaxDeltaRotation = 0.1;
    m->originalRotation = 1.0;
    m->lockedMinDiameter = 0.1;  // radius 25 .. 50
    m->lockedMaxDiameter = 0.2;
    AbstractOpt* part = m.get();
    auto& c = focusOn(std::move(m));
    auto* seg = part->asSegment();

    for (int i = 0; i < 30; ++i) c.stepMove(6, 0);
    EXPECT_EQ(part->x, 500);  // on the circle, as a finger dragged far out
    EXPECT_EQ(c.x, 500);
    const auto viaHandle = handles::dragTarget(*part, 700, 300, 1, UiSizes::textButtonHeight, 800, 600, 1000);
    EXPECT_EQ(part->x, viaHandle.x);
    c.stepMove(1.4, 0.6);  // whole units
    EXPECT_EQ(part->y, std::round(part->y));

    EXPECT_EQ(c.turnArc(), nullptr);
    c.stepTurn(PI / 180);
    // Turning shows the allowed arc, in its usual colour while in range.
    ASSERT_NE(c.turnArc(), nullptr);
    EXPECT_TRUE(c.turnArc()->visible);
    EXPECT_FALSE(c.atTurnLimit());
    for (int i = 0; i < 40; ++i) c.stepTurn(PI / 180);
    EXPECT_NEAR(seg->angle, 1.0 + 0.1 * PI, 1e-12);
    EXPECT_TRUE(c.atTurnLimit());  // stopped: the warning colour and a bump
    for (int i = 0; i < 80; ++i) c.stepTurn(-PI / 180);
    EXPECT_NEAR(seg->angle, 1.0 - 0.1 * PI, 1e-12);
    // It fades once the turning stops.
    for (int i = 0; i <= OpticController::ARC_FRAMES; ++i) c.update();
    EXPECT_FALSE(c.turnArc()->visible);
    EXPECT_FALSE(c.atTurnLimit());

    for (int i = 0; i < 200; ++i) c.stepScale(1.01);
    EXPECT_DOUBLE_EQ(part->radius, 50);
    c.stepScale(0.99);
    EXPECT_DOUBLE_EQ(part->radius, 49.5);  // no whole-unit truncation: small parts still grow
    for (int i = 0; i < 200; ++i) c.stepScale(0.99);
    EXPECT_DOUBLE_EQ(part->radius, 25);

    c.setFocused(true);
    EXPECT_TRUE(c.focused());
    c.setFocused(false);
    EXPECT_FALSE(c.focused());
}

TEST_F(Handles, NearTheEdgeAStepStopsAtTheMargin) {
    auto m = std::make_unique<Mirror>(60, 300, 20, 0);
    m->positionLocked = true;
    m->lockedPositionCenter = {60, 300};
    m->lockedPositionRadius = 0.2;  // 200 units: the margin binds first
    AbstractOpt* part = m.get();
    auto& c = focusOn(std::move(m));
    for (int i = 0; i < 20; ++i) c.stepMove(-6, 0);
    EXPECT_EQ(part->x, int(UiSizes::textButtonHeight));
}

}  // namespace
}  // namespace lumora
