#include "game/optics/color_filter.h"

namespace lumora {

ColorFilter::ColorFilter(double x, double y, double radius, double angle, std::uint32_t color, double diffuse)
    : Luminophore(x, y, radius, angle, color, diffuse) {}

void ColorFilter::update() {
    forEachPhoton([this](Photon& p) { ColorFilter::processPhoton(p); });
}

void ColorFilter::processPhoton(Photon& p) {
    if (photonIntersects(p) == INTERSECTS_NONE) return;
    if (p.c != color && p.c != Space::WHITE) {
        p.destroy();
        return;
    }
    p.c = color;
    if (diffuse != 0) {
        p.setA(p.a + (Space::INSTANCE->uniform() - 0.5) * diffuseRads);
        p.x += p.vx;
        p.y += p.vy;
        p.oldx = p.x;
        p.oldy = p.y;
    }
}

}  // namespace lumora
