// Lens, mirror lens and prism: shapes by index and back state, length and
// thickness.
#include <numbers>

#include "view/bodies/all_bodies.h"
#include "view_fixture.h"

namespace lumora::testing {
namespace {

using LensTest = ViewFixture;
constexpr double PI = std::numbers::pi;

TEST_F(LensTest, ConcaveBelowZeroConvexFromZero) {
    // The last argument is the index and 0.2 the turn, as the checks at the end show. An index of
    // -0.5 selects the concave pair.
    Lens lens(0, 0, 100, 0.2, -0.5);
    auto b = std::dynamic_pointer_cast<LensBody>(AbstractBody::GET_BODY(lens));
    b->update();
    EXPECT_TRUE(b->lensConcave1->visible && b->lensConcave2->visible);
    EXPECT_FALSE(b->lensConvex1->visible || b->lensConvex2->visible);
    // The index is written straight to the field, so the body learns of it at its next update().
    // Exactly 0 counts as the convex side.
    lens.ior = 0;  // stepped by the handle
    b->update();
    EXPECT_FALSE(b->lensConcave1->visible || b->lensConcave2->visible);
    EXPECT_TRUE(b->lensConvex1->visible && b->lensConvex2->visible);
    // Point-symmetric halves, each the radius long and t high, centred.
    EXPECT_DOUBLE_EQ(b->lensConvex2->rotation, PI);
    // The halves keep their own turns of 0 and PI, while the lens's turn of 0.2 goes on the
    // container that holds them.
    EXPECT_DOUBLE_EQ(b->lensConvex1->rotation, 0);
    EXPECT_DOUBLE_EQ(b->lensConvex1->width(), 100);
    EXPECT_DOUBLE_EQ(b->lensConvex1->height(), T);
    // The pivot is the middle of the half's left edge, so the half runs from the centre to x =
    // 100. The other half, turned by PI about the same kind of pivot, runs to -100, which makes
    // the whole lens 200 long.
    EXPECT_DOUBLE_EQ(b->lensConvex1->pivotX, 0);
    EXPECT_DOUBLE_EQ(b->lensConvex1->pivotY, T / 2);
    EXPECT_DOUBLE_EQ(b->body->rotation, 0.2);
}

TEST_F(LensTest, ShortPartsAreDrawnThinner) {
    // The expected factors fit 0.5 + r / (8 * T), capped at 1. For r = 3 * T that is 0.5 + 0.375 =
    // 0.875, and from 4 * T upward the part keeps its full thickness.
    const std::pair<double, double> cases[] = {{0, 0.5}, {2 * T, 0.75}, {3 * T, 0.875}, {4 * T, 1}, {9 * T, 1}};
    for (const auto& [r, thick] : cases) {
        EXPECT_DOUBLE_EQ(LensShapeBody::thicknessFor(r, T), thick) << r;
        Prism prism(0, 0, r, 0);
        auto b = AbstractBody::GET_BODY(prism);
        b->update();
        // The prism must end up with the same factor as the shared static function gives, so a
        // change to the rule has to reach both.
        EXPECT_DOUBLE_EQ(std::static_pointer_cast<PrismBody>(b)->body->scaleY, thick) << r;
    }
    Lens lens(0, 0, 4 * T, 0);
    auto b = std::static_pointer_cast<LensBody>(AbstractBody::GET_BODY(lens));
    b->update();
    // The same body is shrunk from full thickness, so update() has to recompute both measures: the
    // factor drops from 1 to 0.75 on the container, while the new length goes on the half itself.
    lens.setRadius(2 * T);
    b->update();
    EXPECT_DOUBLE_EQ(b->body->scaleY, 0.75);
    EXPECT_DOUBLE_EQ(b->lensConcave1->width(), 2 * T);
}

TEST_F(LensTest, PrismHalvesMirrorEachOtherAcrossThePerpendicular) {
    Prism prism(0, 0, 60, 0);
    auto b = std::static_pointer_cast<PrismBody>(AbstractBody::GET_BODY(prism));
    b->update();
    // Mirrored top to bottom and turned half round = mirrored left to right.
    const Matrix m1 = b->prismImage1->transformationMatrix();
    const Matrix m2 = b->prismImage2->transformationMatrix();
    // A flip takes (x, y) to (x, -y), and half a turn then gives (-x, y). One point off both axes
    // is therefore enough to tell this from a plain turn, which would also change the sign of y.
    const Point p1 = m1.transform(30, 10), p2 = m2.transform(30, 10);
    EXPECT_NEAR(p2.x, -p1.x, 1e-4);
    EXPECT_NEAR(p2.y, p1.y, 1e-4);
}

// One row of the table: the inputs, then which group of images must show. The sign works opposite
// to the plain lens: here a positive index gives the concave shapes.
struct FaceCase {
    double ior;
    int back;
    bool lensConcave;     // concave lens pair shown (else convex)
    bool frontConcave;    // front bars concave (else convex)
    int backBars;         // 0 none, 1 concave, 2 convex
    int tris;             // 0 none, 1 tris_concave, 2 tris_convex
};

TEST_F(LensTest, MirrorLensFacesByIndexAndBackState) {
    const FaceCase cases[] = {
        {0.5, Mirror::BACK_MIRROR, true, true, 1, 0},
        {-0.5, Mirror::BACK_MIRROR, false, false, 2, 0},
        {0.5, Mirror::BACK_BLACK, true, true, 0, 0},
        {-0.5, Mirror::BACK_BLACK, false, false, 0, 0},
        {0.5, Mirror::BACK_TRANSPARENT, true, true, 0, 1},
        {-0.5, Mirror::BACK_TRANSPARENT, false, false, 0, 2},
        {0, Mirror::BACK_TRANSPARENT, false, false, 0, 1},  // exactly 0: convex, but concave triangles
        {0, Mirror::BACK_MIRROR, false, false, 2, 0},
    };
    // One body goes through all the rows, so each row also checks that images shown by the row
    // before are hidden again.
    LensMirror lm(0, 0, 80, 0, 1, 1);
    auto b = std::static_pointer_cast<LensMirrorBody>(AbstractBody::GET_BODY(lm));
    for (const FaceCase& c : cases) {
        SCOPED_TRACE("ior " + std::to_string(c.ior) + " back " + std::to_string(c.back));
        lm.ior = c.ior;
        lm.backState = c.back;
        b->update();
        EXPECT_EQ(b->lensConcave1->visible, c.lensConcave);
        EXPECT_EQ(b->lensConcave2->visible, c.lensConcave);
        EXPECT_EQ(b->lensConvex1->visible, !c.lensConcave);
        EXPECT_EQ(b->overlayConcave1_1->visible, c.frontConcave);
        EXPECT_EQ(b->overlayConcave2_1->visible, c.frontConcave);
        EXPECT_EQ(b->overlayConvex1_1->visible, !c.frontConcave);
        EXPECT_EQ(b->overlayConvex2_1->visible, !c.frontConcave);
        EXPECT_EQ(b->overlayConcave2_2->visible && b->overlayConcave1_2->visible, c.backBars == 1);
        EXPECT_EQ(b->overlayConvex2_2->visible && b->overlayConvex1_2->visible, c.backBars == 2);
        // A test on a pair with && is false even if one image of the pair still shows. This line
        // closes part of that gap: with no back bars, neither of these two images may be visible.
        EXPECT_EQ(b->overlayConcave2_2->visible || b->overlayConvex1_2->visible, c.backBars != 0);
        EXPECT_EQ(b->overlayTriConcave1->visible && b->overlayTriConcave2->visible, c.tris == 1);
        EXPECT_EQ(b->overlayTriConvex1->visible && b->overlayTriConvex2->visible, c.tris == 2);
        // The same idea for the triangles, with one image taken from each pair.
        EXPECT_EQ(b->overlayTriConcave1->visible || b->overlayTriConvex2->visible, c.tris != 0);
    }
}

TEST_F(LensTest, MirrorLensOverlayPiecesSitOnTheirFaces) {
    LensMirror lm(0, 0, 80, 0, 1, 1);
    auto b = std::static_pointer_cast<LensMirrorBody>(AbstractBody::GET_BODY(lm));
    b->update();
    // The middle of each piece in the overlay's coordinates: front is +y.
    auto centre = [](const DisplayImagePtr& img) {
        return img->transformationMatrix().transform(40, 0.25 * T / 2 * 2 / 2);
    };
    // The signs give the expected side of the centre along x and y. The first number in a name is
    // not a side: overlayConcave1_1 lies at +x in front, but overlayConcave1_2 lies at -x behind.
    struct Where {
        DisplayImagePtr img;
        int sx, sy;
    } where[] = {
        {b->overlayConcave1_1, 1, 1}, {b->overlayConcave2_1, -1, 1}, {b->overlayConcave2_2, 1, -1},
        {b->overlayConcave1_2, -1, -1}, {b->overlayTriConcave1, 1, -1}, {b->overlayTriConcave2, -1, -1},
        {b->overlayTriConvex2, 1, -1}, {b->overlayTriConvex1, -1, -1},
    };
    for (const Where& w : where) {
        // Bounds are taken relative to the overlay, so the lens's own place and turn do not enter.
        // Pieces that the current back state hides are measured too.
        const Rectangle r = w.img->getBounds(b->overlay.get());
        const double cx = r.x + r.width / 2, cy = r.y + r.height / 2;
        // Multiplying by the expected sign turns both sides into one test: a middle at x = -40
        // with sx = -1 gives 40, which passes.
        EXPECT_GT(cx * w.sx, 0);
        EXPECT_GT(cy * w.sy, 0);
        EXPECT_NEAR(r.width, 80, 1e-3);
        EXPECT_NEAR(r.height, T / 2, 1e-3);
    }
    (void)centre;
}

}  // namespace
}  // namespace lumora::testing
