/*
 * Splits white light into red, green and blue photons, and turns light that already has one of
 * those colours by the same random rule. In that rule spread sets the widest turn, and separation
 * is an exponent that decides how tightly the colours bunch. White light is split only while the
 * space has room for more photons.
 */
#include "game/optics/prism.h"
#include "game/det_math.h"

#include <cmath>

namespace lumora {

Prism::Prism(double x, double y, double radius, double angle, double spread_, double separation_)
    : AbstractSegmOpt(x, y, radius, angle), spread(spread_), separation(0) {
    setSeparation(separation_);
}

void Prism::setSeparation(double value) { separation = value == PRISM_MAX_SEP ? MAX_SEP_STORED : value; }

void Prism::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { Prism::processPhoton(sp, p); });
}

void Prism::processPhoton(Space& sp, Photon& p) {
    if (photonIntersects(p) == INTERSECTS_NONE) return;
    // With e = 10 a draw of 0.5 becomes about 0.001. For a spread of 0.4 that turns red by almost
    // -0.4, blue by almost +0.4 and green by about 0.0004 to either side, so a larger exponent
    // gives narrower bands.
    const double e = separation;
    if (p.c == Space::WHITE && sp.photonRoom()) {
        const double a0 = p.a, s0 = p.s;
        const double px = p.x + p.vx, py = p.y + p.vy;
        // The draws are taken as red, blue, green size, green sign; another order would give other
        // angles for the same random sequence. The pool grows by whole chunks and leaves existing
        // photons in place, so p stays valid across createPhoton.
        Photon& red = sp.createPhoton(px, py, a0 + (dmath::pow(sp.uniform(), e) - 1) * spread, s0, Space::RED);
        sp.addPhoton(red);
        Photon& blue = sp.createPhoton(px, py, a0 + (1 - dmath::pow(sp.uniform(), e)) * spread, s0, Space::BLUE);
        sp.addPhoton(blue);
        const double r = dmath::pow(sp.uniform(), e);
        const double sign = sp.uniform() > 0.5 ? 0.95 : -0.95;
        p.setA(a0 + r * sign * spread);
        p.c = Space::GREEN;
        p.x += p.vx;
        p.y += p.vy;
        return;
    }
    // At the photon cap white light goes on as its green part alone.
    if (p.c == Space::WHITE) p.c = Space::GREEN;
    if (p.c == Space::RED) {
        p.setA(p.a + (dmath::pow(sp.uniform(), e) - 1) * spread);
    } else if (p.c == Space::GREEN) {
        const double r = dmath::pow(sp.uniform(), e);
        const double sign = sp.uniform() > 0.5 ? 0.95 : -0.95;
        p.setA(p.a + r * sign * spread);
    } else if (p.c == Space::BLUE) {
        p.setA(p.a + (1 - dmath::pow(sp.uniform(), e)) * spread);
    } else {
        return;  // a colour outside the four: the prism does not act on it
    }
    p.x += p.vx;
    p.y += p.vy;
    p.oldx = p.x;
    p.oldy = p.y;
}

bool Prism::readParameter(ParamType type, double& out) const {
    if (type == ParamType::IOR) out = spread;
    else if (type == ParamType::Separator) out = separation;
    else return false;
    return true;
}

bool Prism::writeParameter(ParamType type, double value) {
    // Separation goes through setSeparation here as in the constructor, so the stored exponent has
    // the top setting already replaced.
    if (type == ParamType::IOR) spread = value;
    else if (type == ParamType::Separator) setSeparation(value);
    else return false;
    return true;
}

}  // namespace lumora
