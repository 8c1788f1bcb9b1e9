/*
 * Reuses the luminophore's tinted segment, replacing its overlay ID after construction.
 */
#include "view/bodies/color_filter_body.h"

#include "view/game_parts.h"

namespace lumora {

ColorFilterBody::ColorFilterBody(ColorFilter& p) : LuminophoreBody(p), colorFilter(&p) {
    segment->setOverlayID("");
}

}  // namespace lumora
