/*
 * Absorbs photons that cross a segment, in both directions or, when oneway is set, just those
 * going right to left; the rest pass unchanged.
 */
#include "game/optics/segment_black_body.h"

namespace lumora {

SegmentBlackBody::SegmentBlackBody(double x, double y, double radius, double angle, bool oneway_)
    : AbstractSegmOpt(x, y, radius, angle), oneway(oneway_) {}

void SegmentBlackBody::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { SegmentBlackBody::processPhoton(sp, p); });
}

void SegmentBlackBody::processPhoton(Space& sp, Photon& p) {
    const int d = photonIntersects(p);
    if (oneway ? d == INTERSECTS_RIGHTTOLEFT : d != INTERSECTS_NONE) p.destroy(sp);
}

}  // namespace lumora
