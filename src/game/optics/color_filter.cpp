/*
 * Lets photons of its own colour and white ones through in that colour, destroys others that cross
 * it, and with a non-zero diffuse also turns the survivors by a random angle.
 */
#include "game/optics/color_filter.h"

namespace lumora {

ColorFilter::ColorFilter(double x, double y, double radius, double angle, std::uint32_t color, double diffuse)
    : Luminophore(x, y, radius, angle, color, diffuse) {}

void ColorFilter::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { ColorFilter::processPhoton(sp, p); });
}

void ColorFilter::processPhoton(Space& sp, Photon& p) {
    if (photonIntersects(p) == INTERSECTS_NONE) return;
    if (p.c != color && p.c != Space::WHITE) {
        p.destroy(sp);
        return;
    }
    p.c = color;
    if (diffuse != 0) {
        p.setA(p.a + (sp.uniform() - 0.5) * diffuseRads);
        p.x += p.vx;
        p.y += p.vy;
        // Old and new position are made equal, so no travelled path is left behind.
        p.oldx = p.x;
        p.oldy = p.y;
    }
}

}  // namespace lumora
