/*
 * A mirror that also focuses: photons crossing left to right are reflected with a lens-like turn,
 * and for the others backState decides.
 */
#include "game/optics/lens_mirror.h"

#include <cmath>

#include "game/optics/mirror.h"

namespace lumora {

LensMirror::LensMirror(double x, double y, double radius, double angle, double ior_, int backState_)
    : AbstractSegmOpt(x, y, radius, angle), ior(ior_), backState(backState_) {}

void LensMirror::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { LensMirror::processPhoton(sp, p); });
}

void LensMirror::focusReflect(Photon& p, double s) {
    const double h = std::sqrt((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y));
    // Without the ior term the new direction is 2 * angle - p.a, a plain reflection: with angle 0,
    // direction 1 becomes -1. The ior term adds a turn that grows towards the ends.
    p.setA(p.a + (ior * h / radius * s - (p.a - angle) * 2));
    p.x += 2 * p.vx;
    p.y += 2 * p.vy;
    p.oldx = p.x;
    p.oldy = p.y;
}

void LensMirror::processPhoton(Space& sp, Photon& p) {
    const int d = photonIntersects(p);
    if (d == INTERSECTS_NONE) return;
    const double dA = (p.x - A.x) * (p.x - A.x) + (p.y - A.y) * (p.y - A.y);
    const double dB = (p.x - B.x) * (p.x - B.x) + (p.y - B.y) * (p.y - B.y);
    if (d == INTERSECTS_LEFTTORIGHT) {
        focusReflect(p, dA > dB ? -1 : 1);
    } else if (backState == Mirror::BACK_BLACK) {
        p.destroy(sp);
    } else if (backState == Mirror::BACK_MIRROR) {
        // The sign is the reverse of the front's. With a backState other than these two, the
        // photon passes unchanged.
        focusReflect(p, dA > dB ? 1 : -1);
    }
}

bool LensMirror::readParameter(ParamType type, double& out) const {
    if (type != ParamType::IOR) return false;
    out = ior;
    return true;
}

bool LensMirror::writeParameter(ParamType type, double value) {
    if (type != ParamType::IOR) return false;
    ior = value;
    return true;
}

}  // namespace lumora
