// Circular absorber, magnet and receiver, with the magnet's arrows and the
// receiver's triangles.
#include <cmath>
#include <numbers>

#include "view/bodies/all_bodies.h"
#include "view_fixture.h"

namespace lumora::testing {
namespace {

using RoundTest = ViewFixture;
constexpr double PI = std::numbers::pi;

// Gets the body for a part and updates it once, so its shapes already match the part. The cast is
// unchecked, so B has to be the body type that belongs to P. The body goes on reading the part at
// later updates, so the part must outlive its use.
template <class B, class P>
std::shared_ptr<B> bodyOf(P& part) {
    auto b = std::static_pointer_cast<B>(AbstractBody::GET_BODY(part));
    b->update();
    return b;
}

TEST(SmallRing, OpacityFallsWithTheSquareOfTheSize) {
    // With 128 as first argument the values fit (64 / size) squared. Size 128 gives 0.25, and size
    // 10 would give 40.96, which is cut to 1.
    EXPECT_DOUBLE_EQ(smallRingAlpha(128, 64), 1);
    EXPECT_DOUBLE_EQ(smallRingAlpha(128, 128), 0.25);
    EXPECT_DOUBLE_EQ(smallRingAlpha(128, 256), 0.0625);
    EXPECT_DOUBLE_EQ(smallRingAlpha(128, 10), 1);  // capped
}

TEST_F(RoundTest, AbsorberRingsFollowTheRadius) {
    RoundBlackBody rb(0, 0, 40);
    auto b = bodyOf<RoundBlackBodyBody>(rb);
    EXPECT_DOUBLE_EQ(b->circle->width(), 80);
    EXPECT_DOUBLE_EQ(b->smallerCircle->height(), 80);
    EXPECT_DOUBLE_EQ(b->smallerCircle->alpha, 1);
    // Changing the radius does not touch the images; the update() that follows does. The ring
    // becomes 256 wide and its opacity (64 / 128) squared.
    rb.setRadius(128);
    b->update();
    EXPECT_DOUBLE_EQ(b->circle->width(), 256);
    EXPECT_DOUBLE_EQ(b->smallerCircle->alpha, 0.25);
}

TEST_F(RoundTest, MagnetArrowCountsAndTurns) {
    // The counts fit 4 plus 2 for each full 20 of radius, up to 32. For 151 that is 4 + 2 * 7 =
    // 18, and the step from 279 to 280 shows that fractions are dropped.
    EXPECT_EQ(MagnetBody::arrowCount(0), 4);
    EXPECT_EQ(MagnetBody::arrowCount(151), 18);
    EXPECT_EQ(MagnetBody::arrowCount(279), 30);
    EXPECT_EQ(MagnetBody::arrowCount(280), 32);
    EXPECT_EQ(MagnetBody::arrowCount(5000), 32);

    Magnet m(0, 0, 151, 1);
    auto b = bodyOf<MagnetBody>(m);
    // All 32 arrows exist from the start and a radius change just shows or hides them. Positions
    // are spread over the shown ones, so the spacing uses 18 here, not 32.
    ASSERT_EQ(b->arrows.size(), 32u);
    int shown = 0;
    for (auto& a : b->arrows) shown += a->visible;
    EXPECT_EQ(shown, 18);
    const MagnetArrow& a3 = *b->arrows[3];
    // Arrow 3 of 18 stands a sixth of the way round, at 60 degrees, so x is 0.95 * 151 * 0.5 =
    // 71.7. The 0.95 puts it slightly inside the rim.
    const double turn = 2 * PI * 3 / 18;
    EXPECT_NEAR(a3.x, 0.95 * 151 * std::cos(turn), 1e-9);
    EXPECT_NEAR(a3.y, 0.95 * 151 * std::sin(turn), 1e-9);
    EXPECT_NEAR(a3.rotation, turn, 1e-12);
    // Stepped to repelling: every arrow turns half round and runs outward.
    m.force = -1;
    b->update();
    // The angles are compared as plain numbers, so the half turn is added without wrapping: arrow
    // 17 has about 9.07, more than a full circle. Wrapping it would look the same but fail here.
    for (int i = 0; i < 18; ++i) EXPECT_NEAR(b->arrows[i]->rotation, 2 * PI * i / 18 + PI, 1e-12);
    EXPECT_EQ(b->circle->blendMode, BlendMode::Add);
    m.setRadius(300);
    b->update();
    shown = 0;
    for (auto& a : b->arrows) shown += a->visible;
    EXPECT_EQ(shown, 32);
}

TEST_F(RoundTest, MagnetArrowSlidesInwardAndFlashes) {
    // An arrow made with true starts half a cycle ahead: already at the middle and fully opaque,
    // while the other starts at x = 64 and invisible.
    MagnetArrow a, late(true);
    EXPECT_DOUBLE_EQ(a.scaleX, 0.35 * T / 64);
    EXPECT_DOUBLE_EQ(a.image->x, 64);
    EXPECT_DOUBLE_EQ(a.image->alpha, 0);
    EXPECT_NEAR(late.image->x, 0, 1e-9);
    EXPECT_NEAR(late.image->alpha, 1, 1e-9);
    advance(0.4);
    EXPECT_NEAR(a.image->x, 0, 1e-9);
    EXPECT_NEAR(a.image->alpha, 1, 1e-9);
    EXPECT_NEAR(late.image->alpha, 0, 1e-9);
    // The image covers 128 units in 0.8 seconds, or 160 a second. After 0.79 seconds it is at 64 -
    // 126.4 = -62.4.
    advance(0.39);
    EXPECT_NEAR(a.image->x, -62.4, 1e-6);
    // At 0.81 seconds the cycle has restarted 0.01 seconds ago, so the image has moved 1.6 from
    // its start.
    advance(0.02);  // repeats from +w
    EXPECT_NEAR(a.image->x, 64 - 1.6, 1e-6);
    a.destroy();
    late.destroy();
}

TEST_F(RoundTest, ReceiverTriangleLiesOutsideTheRimAndPulses) {
    // As with the arrows, true shifts the animation: this triangle begins at the large end of its
    // pulse, 1.2, and the plain one at 0.8.
    ReceiverTriangle tri, late(true);
    EXPECT_DOUBLE_EQ(tri.scaleX, 0.25 * T / 64);
    EXPECT_DOUBLE_EQ(tri.triangle->x, 32);
    EXPECT_DOUBLE_EQ(tri.triangle->rotation, PI);
    const Rectangle r = tri.triangle->getBounds(&tri);
    EXPECT_NEAR(r.x, 32, 1e-3);  // inner end half a length out, fixed while it pulses
    EXPECT_DOUBLE_EQ(tri.triangle->scaleX, 0.8);
    EXPECT_NEAR(late.triangle->scaleX, 1.2, 1e-9);
    advance(0.4);
    EXPECT_NEAR(tri.triangle->scaleX, 1.0, 1e-9);
    tri.setBroken(true);
    EXPECT_EQ(tri.shownTexture()->name, "nextLevelButton0000");
    // A texture set while broken is remembered but not shown, so the broken look stays until
    // setBroken(false) brings up the new one.
    tri.setTexture(RenderRoot::getTexture("redTriangle0000"));
    EXPECT_EQ(tri.shownTexture()->name, "nextLevelButton0000");
    tri.setBroken(false);
    EXPECT_EQ(tri.shownTexture()->name, "redTriangle0000");
    tri.destroy();
    late.destroy();
}

TEST_F(RoundTest, ReceiverTrianglesFollowTheRadiusButMarksDoNot) {
    Receiver rc(0, 0, 100, Space::RED, 1, true, false, true);
    auto b = bodyOf<ReceiverBody>(rc);
    EXPECT_EQ(ReceiverBody::triangleCount(100), 16);
    int shown = 0;
    for (auto& t : b->triangles) shown += t->visible;
    EXPECT_EQ(shown, 16);
    // Triangle 4 of 16 is a quarter of the way round, so x is close to 0 and the triangle is
    // turned by PI / 2.
    EXPECT_NEAR(b->triangles[4]->x, 100 * std::cos(2 * PI * 4 / 16), 1e-9);
    EXPECT_NEAR(b->triangles[4]->rotation, 2 * PI * 4 / 16, 1e-12);
    EXPECT_EQ(b->linesCont->numChildren(), 16u);
    EXPECT_EQ(b->linesCont2->numChildren(), 16u);
    EXPECT_TRUE(b->linesCont->visible);
    EXPECT_TRUE(b->linesCont2->visible);
    rc.setRadius(50);
    b->update();
    shown = 0;
    for (auto& t : b->triangles) shown += t->visible;
    EXPECT_EQ(shown, 10);
    // The marks are built once for the first radius and stay at 16, while the triangles drop to 10
    // for radius 50.
    EXPECT_EQ(b->linesCont->numChildren(), 16u);
    EXPECT_EQ(ReceiverBody::triangleCount(2000), 64);
}

TEST_F(RoundTest, WideStagesGiveFewerMarksThanTriangles) {
    EXPECT_EQ(ReceiverBody::markCount(100, 1), 16);
    // The radius is multiplied by the stage factor before counting: 100 * 1024 / 1920 is about 53,
    // which gives as many marks as radius 50 gives triangles.
    EXPECT_EQ(ReceiverBody::markCount(100, 1024.0 / 1920), 4 + 2 * 3);
    // The factor has to be set before the body is made, because that is when the marks are
    // created.
    RenderRoot::stageScaleFactor = 0.5;
    Receiver rc(0, 0, 100, Space::RED);
    auto b = bodyOf<ReceiverBody>(rc);
    EXPECT_EQ(b->linesCont->numChildren(), 10u);
    EXPECT_FALSE(b->linesCont->visible);
    EXPECT_FALSE(b->linesCont2->visible);
}

TEST_F(RoundTest, MarksAreRimTicksAndStrokesTowardTheCentre) {
    Receiver rc(0, 0, 90, Space::RED, 1, true, false, true);
    auto b = bodyOf<ReceiverBody>(rc);
    auto* tick = static_cast<DisplayImage*>(b->linesCont->getChildAt(0));
    // The first child stands at angle 0, so its x is simply the radius.
    EXPECT_DOUBLE_EQ(tick->x, 90);
    EXPECT_DOUBLE_EQ(tick->width(), 0.3 * T);
    auto* stroke = static_cast<DisplayImage*>(b->linesCont2->getChildAt(0));
    EXPECT_DOUBLE_EQ(stroke->x, 90);
    // Turned by PI, the stroke runs from the rim inward. Its image is 128 long, so scaleX * 128 =
    // 45 means that it covers half of the radius of 90.
    EXPECT_DOUBLE_EQ(stroke->rotation, PI);
    EXPECT_DOUBLE_EQ(stroke->scaleX * 128, 45);
    EXPECT_DOUBLE_EQ(stroke->scaleY, 4 * stroke->scaleX);
}

TEST_F(RoundTest, GlowGrowsWithTheLightUpToOneAndAHalfDiameters) {
    Receiver rc(0, 0, 40, Space::GREEN);
    auto b = bodyOf<ReceiverBody>(rc);
    EXPECT_DOUBLE_EQ(b->glowShown(), 0);
    rc.value = 0.5;
    b->update();
    // Full light gives a glow three radii wide, which is 120 here, and half the light gives 60. A
    // value of 1.2 is treated as 1.
    EXPECT_DOUBLE_EQ(b->glowShown(), 60);  // 1.5 r
    EXPECT_DOUBLE_EQ(b->indicator->alpha, 0.75);
    rc.value = 1.2;
    b->update();
    EXPECT_DOUBLE_EQ(b->glowShown(), 120);  // limited to 3 r
    EXPECT_DOUBLE_EQ(b->indicator->alpha, 1);
    // For a diameter of 66 the product is 66 * 1.5 * 0.5 = 49.5, and the fraction is dropped.
    EXPECT_DOUBLE_EQ(ReceiverBody::glowSize(0.5, 2 * 33), 49);  // the whole part
    EXPECT_EQ(b->indicator->blendMode, BlendMode::Add);
}

TEST_F(RoundTest, NonsenseValuesDrawNoGlowAndNoNaNs) {
    Receiver rc(0, 0, 40, Space::RED);
    auto b = bodyOf<ReceiverBody>(rc);
    // NaN fails each comparison, so a plain limit could let it through into sizes and opacity. It
    // has to be turned into 0 before it is stored.
    rc.value = std::nan("");
    b->update();
    EXPECT_DOUBLE_EQ(b->receiverValue, 0);
    EXPECT_DOUBLE_EQ(b->glowShown(), 0);
    rc.value = -3;
    b->update();
    EXPECT_DOUBLE_EQ(b->glowShown(), 0);
    // Converting NaN to an integer is undefined in C++, so the count must fall back to its minimum
    // of 4 before any conversion. A negative radius gives the same minimum.
    EXPECT_EQ(ReceiverBody::triangleCount(std::nan("")), 4);
    EXPECT_EQ(MagnetBody::arrowCount(-50), 4);
    // With radius 0 the ring's opacity would divide by zero; the result must still be the cap of
    // 1.
    RoundBlackBody zero(0, 0, 0);
    auto z = bodyOf<RoundBlackBodyBody>(zero);
    EXPECT_DOUBLE_EQ(z->smallerCircle->alpha, 1);
}

TEST_F(RoundTest, RingsAndCrossFollowTheRadius) {
    Receiver rc(0, 0, 100, Space::RED);
    auto b = bodyOf<ReceiverBody>(rc);
    EXPECT_DOUBLE_EQ(b->glowingRing->width(), 200);
    // The ratio is 1.28, its square 1.64, so the expected value is the cap of 1.
    EXPECT_DOUBLE_EQ(b->glowingRingSmall->alpha, (256.0 / 200) * (256.0 / 200) > 1 ? 1 : 0);
    EXPECT_DOUBLE_EQ(b->glowingRingVerySmall->width(), 220);
    // The smallest ring is a tenth wider than the others and fades with the fourth power: 0.273 to
    // the fourth is about 0.0055, almost invisible at this radius.
    EXPECT_NEAR(b->glowingRingVerySmall->alpha, std::pow(0.3 * 200 / 220, 4), 1e-12);
    EXPECT_DOUBLE_EQ(b->brokenCross->width(), 50);
    rc.setRadius(400);
    b->update();
    EXPECT_DOUBLE_EQ(b->glowingRingSmall->alpha, (256.0 / 800) * (256.0 / 800));
}

TEST_F(RoundTest, TinyReceiverKeepsAReadableCross) {
    Receiver rc(0, 0, 10, Space::RED);
    auto b = bodyOf<ReceiverBody>(rc);
    // Half the radius would be 5 here, so the lower limit of 0.7 * ROUND takes over.
    EXPECT_DOUBLE_EQ(b->brokenCross->width(), 0.7 * ROUND);
    EXPECT_DOUBLE_EQ(b->brokenCross->height(), 0.7 * ROUND);
}

TEST_F(RoundTest, TintAndTrianglesPerColour) {
    // Each row gives the light colour, the triangle image and the filter steps that make the tint.
    // The steps are combined into one matrix, so their order is part of the expected result.
    const std::tuple<std::uint32_t, const char*, std::function<void(ColorMatrixFilter&)>> cases[] = {
        {Space::RED, "redTriangle0000", [](ColorMatrixFilter& f) { f.adjustBrightness(0); }},
        {Space::GREEN, "greenTriangle0000", [](ColorMatrixFilter& f) { f.adjustHue(0.5).adjustBrightness(0); }},
        {Space::BLUE, "blueTriangle0000", [](ColorMatrixFilter& f) { f.adjustHue(-0.66).adjustBrightness(0); }},
        {Space::WHITE, "speedButton0000", [](ColorMatrixFilter& f) { f.adjustSaturation(-1).adjustBrightness(0.2); }},
    };
    for (const auto& [c, frame, steps] : cases) {
        Receiver rc(0, 0, 40, c);
        auto b = bodyOf<ReceiverBody>(rc);
        ColorMatrixFilter want;
        steps(want);
        // The matrices are compared exactly, without tolerance, so the receiver must apply the
        // same steps with the same numbers.
        EXPECT_EQ(b->indicatorFilter->matrix, want.matrix) << frame;
        EXPECT_EQ(b->triangles[0]->shownTexture()->name, frame);
        // The last triangle is hidden at this radius. It must have its image all the same, because
        // a larger radius may bring it into view.
        EXPECT_EQ(b->triangles[63]->shownTexture()->name, frame);
    }
}

TEST_F(RoundTest, OverloadDimsCrossesAndRecovers) {
    Receiver rc(0, 0, 40, Space::RED, 1, false, true);
    auto b = bodyOf<ReceiverBody>(rc);
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    EXPECT_FALSE(b->brokenCross->visible);
    // This update stores 0.9, the value from which the fading starts once the receiver breaks.
    rc.value = 0.9;
    b->update();
    rc.broken = true;
    rc.value = 2.5;  // the glow dies away while broken whatever the value
    b->update();
    EXPECT_DOUBLE_EQ(b->alpha, 0.6);
    EXPECT_TRUE(b->brokenCross->visible);
    EXPECT_EQ(b->triangles[0]->shownTexture()->name, "nextLevelButton0000");
    // While broken, each update keeps 0.8 of the stored value: 0.9 becomes 0.72, then 0.576. The
    // fading thus depends on the number of updates, not on time.
    EXPECT_NEAR(b->receiverValue, 0.72, 1e-12);
    b->update();
    EXPECT_NEAR(b->receiverValue, 0.576, 1e-12);
    rc.broken = false;
    rc.value = 0.3;
    b->update();
    EXPECT_DOUBLE_EQ(b->alpha, 1);
    EXPECT_FALSE(b->brokenCross->visible);
    EXPECT_EQ(b->triangles[0]->shownTexture()->name, "redTriangle0000");
    // After recovery the stored value jumps straight to the receiver's own 0.3 instead of rising
    // slowly.
    EXPECT_DOUBLE_EQ(b->receiverValue, 0.3);
}

TEST_F(RoundTest, DestroyStopsEveryAnimation) {
    Receiver rc(0, 0, 40, Space::RED);
    Magnet m(0, 0, 40);
    // The juggler is stepped before each count, so additions and removals still waiting have been
    // carried out when its size is read.
    advance(0.01);
    const auto before = stage->juggler.size();
    auto rb = bodyOf<ReceiverBody>(rc);
    auto mb = bodyOf<MagnetBody>(m);
    advance(0.01);
    // The 64 triangles bring 64 animations, and the 32 arrows another 64, for their slide and
    // their flash. Hidden pieces are animated too, so the number does not depend on the radius.
    EXPECT_EQ(stage->juggler.size(), before + 64 + 64);
    // The animations are held by the stage's juggler, so a body has to be destroyed explicitly to
    // take them out.
    rb->destroy();
    mb->destroy();
    advance(0.01);
    EXPECT_EQ(stage->juggler.size(), before);
}

}  // namespace
}  // namespace lumora::testing
