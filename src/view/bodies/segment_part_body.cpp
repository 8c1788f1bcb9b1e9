/*
 * Keeps one Segment child in step with its part's angle and radius, touching it just when a value
 * differs from the cached one and then calling angleChanged or radiusChanged.
 */
#include "view/bodies/segment_part_body.h"

#include "view/game_parts.h"

namespace lumora {

SegmentPartBody::SegmentPartBody(AbstractSegmOpt& p, const std::string& tipID, const std::string& bodyID,
                                 const std::string& overlayID)
    : AbstractBody(p), segment(std::make_shared<Segment>(tipID, bodyID, overlayID)) {
    addChild(segment);
}

// The unchecked cast holds because the constructor accepts nothing but an AbstractSegmOpt as the
// part.
AbstractSegmOpt& SegmentPartBody::segmentPart() const { return static_cast<AbstractSegmOpt&>(*part); }

void SegmentPartBody::redraw() {
    const AbstractSegmOpt& s = segmentPart();
    if (differs(cachedAngle, s.angle)) {
        cachedAngle = s.angle;
        segment->rotation = s.angle;
        angleChanged(s.angle);
    }
    if (differs(cachedRadius, s.radius)) {
        cachedRadius = s.radius;
        segment->setWidth(s.radius);
        radiusChanged(s.radius);
    }
    AbstractBody::redraw();
}

void SegmentPartBody::destroy() {
    segment->destroy();
    AbstractBody::destroy();
}

}  // namespace lumora
