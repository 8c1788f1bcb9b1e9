/*
 * Draws a segment part with full or half body and tip artwork, switching both names when the
 * part's oneway flag changes, and leaves angle and radius to the base class.
 */
#include "view/bodies/segment_black_body_body.h"

#include "view/game_parts.h"

namespace lumora {

SegmentBlackBodyBody::SegmentBlackBodyBody(SegmentBlackBody& p)
    : SegmentPartBody(p, "tip", "segment"), segmentBlackBody(&p) {}

void SegmentBlackBodyBody::redraw() {
    if (segmentBlackBody->oneway != cachedOneway) {
        cachedOneway = segmentBlackBody->oneway;
        segment->setBodyID(cachedOneway ? "half_segment" : "segment");
        segment->setTipID(cachedOneway ? "half_tip" : "tip");
    }
    SegmentPartBody::redraw();
}

}  // namespace lumora
