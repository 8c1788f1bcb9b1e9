/*
 * Bends photons that cross the segment, by an angle that grows with the distance from its centre.
 */
#include "game/optics/lens.h"

#include <cmath>

namespace lumora {

Lens::Lens(double x, double y, double radius, double angle, double ior_)
    : AbstractSegmOpt(x, y, radius, angle), ior(ior_) {}

void Lens::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { Lens::processPhoton(sp, p); });
}

void Lens::processPhoton(Space&, Photon& p) {
    const int d = photonIntersects(p);
    if (d == INTERSECTS_NONE) return;
    const double dA = (p.x - A.x) * (p.x - A.x) + (p.y - A.y) * (p.y - A.y);
    const double dB = (p.x - B.x) * (p.x - B.x) + (p.y - B.y) * (p.y - B.y);
    // h is that distance: with ior 0.4, radius 50 and h 25 the turn is 0.2 radians, and at the
    // centre it is zero. s flips the turn between the two halves.
    const double h = std::sqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
    const double s = dA > dB ? 1 : -1;
    p.setA(p.a + ior * h / radius * s * d);
    // Two steps forward with the old position set to match, so the next path starts past the
    // crossing.
    p.x += 2 * p.vx;
    p.y += 2 * p.vy;
    p.oldx = p.x;
    p.oldy = p.y;
}

bool Lens::readParameter(ParamType type, double& out) const {
    if (type != ParamType::IOR) return false;
    out = ior;
    return true;
}

bool Lens::writeParameter(ParamType type, double value) {
    if (type != ParamType::IOR) return false;
    ior = value;
    return true;
}

}  // namespace lumora
