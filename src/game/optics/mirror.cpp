/*
 * Reflects photons that cross a segment left to right; for the other direction backState decides
 * between reflecting, absorbing and letting through.
 */
#include "game/optics/mirror.h"

namespace lumora {

Mirror::Mirror(double x, double y, double radius, double angle, int backState_)
    : AbstractSegmOpt(x, y, radius, angle), backState(backState_) {}

void Mirror::reflect(Photon& p, double theta) {
    // Works out to 2 * theta - a: a photon at 0.2 meeting a mirror at 0.5 leaves at 0.8.
    p.setA(p.a + -(p.a - theta) * 2);
    p.x += p.vx;
    p.y += p.vy;
    p.oldx = p.x;
    p.oldy = p.y;
}

void Mirror::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { Mirror::processPhoton(sp, p); });
}

void Mirror::processPhoton(Space& sp, Photon& p) {
    const int d = photonIntersects(p);
    if (d == INTERSECTS_LEFTTORIGHT) {
        reflect(p, angle);
    } else if (d == INTERSECTS_RIGHTTOLEFT) {
        if (backState == BACK_MIRROR) {
            reflect(p, angle);
        } else if (backState == BACK_BLACK) {
            // The draw also advances the shared random sequence, so dropping it would change the
            // values later callers get.
            p.setA(p.a + sp.uniform() * 4);
            p.destroy(sp);
        }
    }
}

}  // namespace lumora
