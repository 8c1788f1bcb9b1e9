/*
 * Draws an emitter as an additively blended bar. The filter object stays attached, and redraw()
 * recomputes its colours only when the emitter's colour changes.
 */
#include "view/bodies/emitter_body.h"

#include "view/bodies/tints.h"
#include "view/game_parts.h"

namespace lumora {

EmitterBody::EmitterBody(Emitter& p)
    : SegmentPartBody(p, "lumi_bar_tip", "lumi_bar"), emitter(&p), tint(std::make_shared<ColorMatrixFilter>()) {
    segment->rescale(1.2 * t());
    blendMode = BlendMode::Add;
    filter = tint;
}

void EmitterBody::redraw() {
    if (cachedColor != emitter->color) {
        cachedColor = emitter->color;
        tints::emitter(*tint, emitter->color);
    }
    SegmentPartBody::redraw();
}

}  // namespace lumora
