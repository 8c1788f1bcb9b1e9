// The segment strip: layout by half-length, thickness, caps and overlay.
#include <numbers>

#include "view/primitives/segment.h"
#include "view_fixture.h"

namespace lumora::testing {
namespace {

using SegmentTest = ViewFixture;

TEST_F(SegmentTest, StripIsSixTenthsOfATextButtonThickAndTwiceTheHalfLengthLong) {
    Segment s("tip", "segment", "bars_asimm");
    EXPECT_DOUBLE_EQ(s.width(), 100);
    // 64 is the height of the segment frame, so 24 / 64 = 0.375 maps the art to the wanted
    // thickness.
    EXPECT_DOUBLE_EQ(s.textureScale(), 0.6 * T / 64);
    EXPECT_DOUBLE_EQ(s.body->areaHeight(), 0.6 * T);
    EXPECT_DOUBLE_EQ(s.body->areaWidth(), 200);
    // The pivot is half of 200 by half of 24, so the strip is centred on the origin and a rotation
    // turns it about its middle.
    EXPECT_DOUBLE_EQ(s.body->pivotX, 100);
    EXPECT_DOUBLE_EQ(s.body->pivotY, 0.3 * T);
    EXPECT_DOUBLE_EQ(s.body->textureScale, s.textureScale());
    EXPECT_DOUBLE_EQ(s.overlay->areaWidth(), 200);
    EXPECT_DOUBLE_EQ(s.left->x, -100);
    EXPECT_DOUBLE_EQ(s.right->x, 100);
    // Caps: pivot at the middle of the right edge; the right one mirrored.
    EXPECT_DOUBLE_EQ(s.left->pivotX, 32);
    EXPECT_DOUBLE_EQ(s.left->pivotY, 32);
    EXPECT_DOUBLE_EQ(s.right->rotation, std::numbers::pi);
    EXPECT_DOUBLE_EQ(s.left->scaleX, s.textureScale());
    EXPECT_DOUBLE_EQ(s.right->scaleX, s.textureScale());
    // Half a turn flips both axes and the negative scaleY flips y back. What remains is a
    // left-right mirror image, so the art's upper edge stays up on both caps.
    EXPECT_DOUBLE_EQ(s.right->scaleY, -s.textureScale());
    // Stacking: caps, strip, overlay.
    EXPECT_LT(s.getChildIndex(s.right.get()), s.getChildIndex(s.body.get()));
    EXPECT_LT(s.getChildIndex(s.body.get()), s.getChildIndex(s.overlay.get()));
}

TEST_F(SegmentTest, ZeroHalfLengthMakesTheCapsMeet) {
    Segment s("tip", "segment", "tris");
    // Zero is a valid half-length: the strip becomes empty and both caps move to the origin.
    s.setWidth(0);
    EXPECT_DOUBLE_EQ(s.body->areaWidth(), 0);
    EXPECT_DOUBLE_EQ(s.overlay->areaWidth(), 0);
    EXPECT_DOUBLE_EQ(s.left->x, 0);
    EXPECT_DOUBLE_EQ(s.right->x, 0);
}

TEST_F(SegmentTest, LengthKeepsThicknessAndRescaleChangesAllPiecesTogether) {
    Segment s("tip", "segment", "bars_asimm");
    s.setWidth(250);
    EXPECT_DOUBLE_EQ(s.body->areaHeight(), 0.6 * T);
    s.rescale(48);
    EXPECT_DOUBLE_EQ(s.textureScale(), 48.0 / 64);
    EXPECT_DOUBLE_EQ(s.body->areaHeight(), 48);
    EXPECT_DOUBLE_EQ(s.overlay->areaHeight(), 48);
    EXPECT_DOUBLE_EQ(s.overlay->textureScale, 0.75);
    EXPECT_DOUBLE_EQ(s.left->scaleY, 0.75);
    // The sign has to survive a rescale, or the right cap would lose its mirroring.
    EXPECT_DOUBLE_EQ(s.right->scaleY, -0.75);
    EXPECT_DOUBLE_EQ(s.body->areaWidth(), 500);
    s.rescale();  // 0 keeps the thickness
    EXPECT_DOUBLE_EQ(s.body->areaHeight(), 48);
}

TEST_F(SegmentTest, OverlayRemovedByTheEmptyNameAndKeptForTheSameName) {
    Segment s("tip", "segment", "tris");
    // This second reference keeps the old overlay alive after its removal, so its parent can still
    // be checked.
    auto before = s.overlay;
    s.setOverlayID("tris");
    EXPECT_EQ(s.overlay, before);
    s.setOverlayID("");
    EXPECT_EQ(s.overlay, nullptr);
    EXPECT_EQ(before->parent(), nullptr);
    // Two caps and the strip remain, so a new overlay lands at index 3, on top.
    EXPECT_EQ(s.numChildren(), 3u);
    s.setOverlayID("bars_asimm");
    EXPECT_EQ(s.getChildIndex(s.overlay.get()), 3);
}

TEST_F(SegmentTest, ReplacedCapsGoOnTopWithTheirOwnFrame) {
    Segment s("tip", "segment");
    s.setTipID("half_tip");
    EXPECT_EQ(s.left->texture()->name, "half_tip");
    // Fresh caps are added after the strip, unlike the first ones, which lie beneath it. The count
    // of three shows that the old pair was taken out.
    EXPECT_EQ(s.getChildIndex(s.right.get()), int(s.numChildren()) - 1);
    EXPECT_EQ(s.numChildren(), 3u);
}

}  // namespace
}  // namespace lumora::testing
