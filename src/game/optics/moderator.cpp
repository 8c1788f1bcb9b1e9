/*
 * Multiplies the speed of photons that meet the segment by a factor, which can be read and written
 * as the Force parameter.
 */
#include "game/optics/moderator.h"

namespace lumora {

Moderator::Moderator(double x, double y, double radius, double angle, double speed_)
    : AbstractSegmOpt(x, y, radius, angle), speed(speed_) {}

void Moderator::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { Moderator::processPhoton(sp, p); });
}

void Moderator::processPhoton(Space&, Photon& p) {
    if (photonIntersects(p) == INTERSECTS_NONE) return;
    p.setS(p.s * speed);
    // Shrinks the last move to a point, so parts updated later in this step see equal old and
    // current positions; stepPhoton records a new move.
    p.oldx = p.x;
    p.oldy = p.y;
}

bool Moderator::readParameter(ParamType type, double& out) const {
    if (type != ParamType::Force) return false;
    out = speed;
    return true;
}

bool Moderator::writeParameter(ParamType type, double value) {
    if (type != ParamType::Force) return false;
    speed = value;
    return true;
}

}  // namespace lumora
