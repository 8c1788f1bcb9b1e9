/*
 * Pulls photons inside a circle toward its centre, or pushes them outward when the force is
 * negative, and exposes that force as a parameter.
 */
#include "game/optics/magnet.h"
#include "game/det_math.h"

#include <cmath>

namespace lumora {

Magnet::Magnet(double x, double y, double radius, double force_) : AbstractOpt(x, y, radius), force(force_) {}

void Magnet::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { Magnet::processPhoton(sp, p); });
}

void Magnet::processPhoton(Space& sp, Photon& p) {
    const double dx = p.x - x, dy = p.y - y;
    const double d2 = dx * dx + dy * dy;
    if (!(d2 < radius2)) return;
    // The strength falls with the squared distance: half a radius out, 1 - 0.25 makes F 3 * force
    // * the screen factor, and it fades to 0 at the rim.
    const double F = (1 - d2 / radius2) * force * 4 * sp.screenSizeCorrectionFactor;
    const double phi = dmath::atan2(y - p.y, x - p.x);
    p.applyMagnetForce(dmath::cos(phi) * F, dmath::sin(phi) * F);
}

bool Magnet::readParameter(ParamType type, double& out) const {
    if (type != ParamType::Force) return false;
    out = force;
    return true;
}

bool Magnet::writeParameter(ParamType type, double value) {
    if (type != ParamType::Force) return false;
    force = value;
    return true;
}

}  // namespace lumora
