/*
 * Draws a lens mirror as a lens shape with an overlay that tells its front from its back. All
 * variants are built once in the constructor; faces() then shows the ones that suit the sign of
 * ior and the back state, and LensShapeBody handles size, turn and thickness.
 */
#include "view/bodies/lens_mirror_body.h"

#include <numbers>

#include "view/game_parts.h"

namespace lumora {

namespace {
constexpr double PI = std::numbers::pi;
}

LensMirrorBody::LensMirrorBody(LensMirror& p) : LensShapeBody(p), lensMirror(&p) {
    const double h = t();
    lensConcave1 = halfImage("lens_concave", h, 0.5, *body);
    lensConcave2 = halfImage("lens_concave", h, 0.5, *body);
    lensConvex1 = halfImage("lens_convex", h, 0.5, *body);
    lensConvex2 = halfImage("lens_convex", h, 0.5, *body);
    lensConcave2->rotation = lensConvex2->rotation = PI;

    overlay = std::make_shared<Sprite>();
    overlay->touchable = false;
    addChild(overlay);
    // Registering the overlay makes LensShapeBody::redraw() turn and thin it together with the
    // body; left out, it would stay unturned.
    turned_.push_back(overlay.get());

    // Overlay pieces have half the lens height because each covers one side of the segment.
    const double oh = h / 2;
    // Top edge on the segment: as drawn it hangs on the front (+y) side.
    auto front = [&](const char* frame, bool minusX) {
        auto img = halfImage(frame, oh, 0, *overlay);
        if (minusX) img->scaleX = -1;
        return img;
    };
    auto backTop = [&](const char* frame, bool minusX) {
        auto img = halfImage(frame, oh, 0, *overlay);
        if (minusX) img->rotation = PI;  // half turn: -x, back
        else img->scaleY = -1;           // mirrored top to bottom: +x, back
        return img;
    };
    // The ending _1 marks the front pieces and _2 the back ones. Pieces that share the first digit
    // are half-turn images of each other: 1_1 lies at +x in front, 1_2 at -x behind.
    overlayConcave1_1 = front("bars_concave", false);
    overlayConcave2_1 = front("bars_concave", true);
    overlayConcave2_2 = backTop("bars_concave", false);
    overlayConcave1_2 = backTop("bars_concave", true);
    overlayConvex1_1 = front("bars_convex", false);
    overlayConvex2_1 = front("bars_convex", true);
    overlayConvex2_2 = backTop("bars_convex", false);
    overlayConvex1_2 = backTop("bars_convex", true);
    // Bottom edge on the segment, as drawn: on the back.
    overlayTriConcave1 = halfImage("tris_concave", oh, 1, *overlay);
    overlayTriConcave2 = halfImage("tris_concave", oh, 1, *overlay);
    overlayTriConcave2->scaleX = -1;
    // The convex triangles are flipped from the front to the back, while the concave ones above
    // reach the back by their bottom anchor alone.
    overlayTriConvex2 = backTop("tris_convex", false);
    overlayTriConvex1 = backTop("tris_convex", true);
}

// The front bars follow the lens shape whatever the back state is. For example, ior 1.5 with
// BACK_MIRROR shows the concave lens with concave bars on both sides and no triangles;
// BACK_TRANSPARENT swaps the back bars for triangles, and BACK_BLACK leaves the back bare.
void LensMirrorBody::faces() {
    const double ior = lensMirror->ior;
    const int back = lensMirror->backState;
    const bool concave = ior > 0;
    lensConcave1->visible = lensConcave2->visible = concave;
    lensConvex1->visible = lensConvex2->visible = !concave;
    overlayConcave1_1->visible = overlayConcave2_1->visible = concave;
    overlayConvex1_1->visible = overlayConvex2_1->visible = !concave;
    const bool backBars = back == Mirror::BACK_MIRROR;
    overlayConcave2_2->visible = overlayConcave1_2->visible = backBars && concave;
    overlayConvex2_2->visible = overlayConvex1_2->visible = backBars && !concave;
    const bool tris = back == Mirror::BACK_TRANSPARENT;
    overlayTriConvex1->visible = overlayTriConvex2->visible = tris && ior < 0;
    overlayTriConcave1->visible = overlayTriConcave2->visible = tris && ior >= 0;
}

void LensMirrorBody::redraw() {
    if (differs(cachedIor, lensMirror->ior) || cachedBackState != lensMirror->backState) {
        cachedIor = lensMirror->ior;
        cachedBackState = lensMirror->backState;
        faces();
    }
    LensShapeBody::redraw();
}

}  // namespace lumora
