/*
 * Absorbs photons strictly inside a circle, trying the cheap bounding box before the distance;
 * absorbed photons are queued and leave the space at its next clearing pass.
 */
#include "game/optics/round_black_body.h"

namespace lumora {

RoundBlackBody::RoundBlackBody(double x, double y, double radius) : AbstractOpt(x, y, radius) {}

void RoundBlackBody::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { RoundBlackBody::processPhoton(sp, p); });
}

void RoundBlackBody::processPhoton(Space& sp, Photon& p) {
    if (!(left < p.x && p.x < right && top < p.y && p.y < bottom)) return;
    const double dx = p.x - x, dy = p.y - y;
    if (dx * dx + dy * dy < radius2) p.destroy(sp);
}

}  // namespace lumora
