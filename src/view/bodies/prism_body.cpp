#include "view/bodies/prism_body.h"

#include <numbers>

#include "view/game_parts.h"

namespace lumora {

PrismBody::PrismBody(Prism& p) : LensShapeBody(p), prism(&p) {
    const double h = t();
    prismImage1 = halfImage("prism", h, 0.5, *body);
    prismImage2 = halfImage("prism", h, 0.5, *body);
    // Mirrored top to bottom and turned half round: the first one mirrored
    // left to right.
    prismImage2->scaleY = -1;
    prismImage2->rotation = std::numbers::pi;
}

}  // namespace lumora
