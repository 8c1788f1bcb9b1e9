/*
 * Draws a lens from two mirrored halves, keeping both a concave and a convex pair ready.
 */
#include "view/bodies/lens_body.h"

#include <numbers>

#include "view/game_parts.h"

namespace lumora {

LensBody::LensBody(Lens& p) : LensShapeBody(p), lens(&p) {
    const double h = t();
    lensConcave1 = halfImage("lens_concave", h, 0.5, *body);
    lensConcave2 = halfImage("lens_concave", h, 0.5, *body);
    lensConvex1 = halfImage("lens_convex", h, 0.5, *body);
    lensConvex2 = halfImage("lens_convex", h, 0.5, *body);
    // The second halves turn half round to cover the other side of the centre.
    lensConcave2->rotation = lensConvex2->rotation = std::numbers::pi;
}

// A negative ior means concave here, the opposite of LensMirrorBody.
void LensBody::redraw() {
    const bool concave = lens->ior < 0;
    lensConcave1->visible = lensConcave2->visible = concave;
    lensConvex1->visible = lensConvex2->visible = !concave;
    LensShapeBody::redraw();
}

}  // namespace lumora
