/*
 * Draws a luminophore as a thickened, tinted bar with an overlay. The filter sits on the segment,
 * not on the whole body as in EmitterBody, and is recomputed only when the colour changes.
 */
#include "view/bodies/luminophore_body.h"

#include "view/bodies/tints.h"
#include "view/game_parts.h"

namespace lumora {

LuminophoreBody::LuminophoreBody(Luminophore& p)
    : SegmentPartBody(p, "lumi_bar_tip", "lumi_bar", "bars_luminophore"), luminophore(&p),
      tint(std::make_shared<ColorMatrixFilter>()) {
    segment->rescale(1.2 * t());
    segment->filter = tint;
}

void LuminophoreBody::redraw() {
    if (cachedColor != luminophore->color) {
        cachedColor = luminophore->color;
        tints::part(*tint, luminophore->color);
    }
    SegmentPartBody::redraw();
}

}  // namespace lumora
