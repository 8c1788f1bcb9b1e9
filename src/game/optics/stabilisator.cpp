/*
 * Sets photons that meet the segment to one speed, whatever they had before, and exposes that
 * speed as the Force parameter.
 */
#include "game/optics/stabilisator.h"

namespace lumora {

Stabilisator::Stabilisator(double x, double y, double radius, double angle, double speed_)
    : AbstractSegmOpt(x, y, radius, angle), speed(speed_) {}

void Stabilisator::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { Stabilisator::processPhoton(sp, p); });
}

void Stabilisator::processPhoton(Space&, Photon& p) {
    if (photonIntersects(p) == INTERSECTS_NONE) return;
    // This is an absolute speed, not a factor as in Moderator, so meeting the segment again
    // changes nothing more.
    p.setS(speed);
}

bool Stabilisator::readParameter(ParamType type, double& out) const {
    if (type != ParamType::Force) return false;
    out = speed;
    return true;
}

bool Stabilisator::writeParameter(ParamType type, double value) {
    if (type != ParamType::Force) return false;
    speed = value;
    return true;
}

}  // namespace lumora
