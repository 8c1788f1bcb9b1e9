#include "game/optics/round_black_body.h"

namespace lumora {

RoundBlackBody::RoundBlackBody(double x, double y, double radius) : AbstractOpt(x, y, radius) {}

void RoundBlackBody::update() {
    forEachPhoton([this](Photon& p) { RoundBlackBody::processPhoton(p); });
}

void RoundBlackBody::processPhoton(Photon& p) {
    if (!(left < p.x && p.x < right && top < p.y && p.y < bottom)) return;
    const double dx = p.x - x, dy = p.y - y;
    if (dx * dx + dy * dy < radius2) p.destroy();
}

}  // namespace lumora
