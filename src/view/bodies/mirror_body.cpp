/*
 * Draws a mirror as a segment whose overlay shows what its back does. The overlay is exchanged
 * only when backState changes, ahead of the base redraw that handles the segment itself.
 */
#include "view/bodies/mirror_body.h"

#include "view/game_parts.h"

namespace lumora {

MirrorBody::MirrorBody(Mirror& m) : SegmentPartBody(m, "tip", "segment"), mirror(&m) {}

const char* MirrorBody::overlayFor(int backState) {
    switch (backState) {
    case Mirror::BACK_MIRROR: return "bars_asimm";
    case Mirror::BACK_BLACK: return "half_segment";
    case Mirror::BACK_TRANSPARENT: return "tris";
    default: return "";
    }
}

void MirrorBody::redraw() {
    if (mirror->backState != cachedBackState) {
        cachedBackState = mirror->backState;
        segment->setOverlayID(overlayFor(cachedBackState));
    }
    SegmentPartBody::redraw();
}

}  // namespace lumora
