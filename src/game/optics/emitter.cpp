/*
 * Creates up to flux photons per update, spread around the direction anglePI and along the length
 * of the segment. Creation stops early when the space has no more photon room.
 */
#include "game/optics/emitter.h"
#include "game/det_math.h"

#include <cmath>

#include "game/math.h"

namespace lumora {

Emitter::Emitter(double x, double y, double radius, double angle, double spread_, double speed_,
                 std::uint32_t color_, std::uint32_t flux_)
    : AbstractSegmOpt(math::toInt32(x), math::toInt32(y), radius, angle),
      spread(spread_),
      speed(speed_),
      color(color_),
      flux(flux_ > MAX_FLUX ? MAX_FLUX : flux_) {}

void Emitter::setFlux(double value) {
    const std::uint32_t f = math::toUint32(value);
    flux = f > MAX_FLUX ? MAX_FLUX : f;
}

void Emitter::update(Space& sp) {
    if (!enabled) return;
    for (std::uint32_t i = 0; i < flux && sp.photonRoom(); ++i) {
        // spread is a share of the full turn: 0.25 gives directions up to an eighth of a turn to
        // either side.
        const double dir = anglePI + (sp.uniform() - 0.5) * spread * PI * 2;
        double sx = x, sy = y;
        // With radius 0 the photons start at the centre, and no draw is spent on an offset.
        if (radius != 0) {
            const double offset = (sp.uniform() - 0.5) * radius * 2;
            sx = x + dmath::cos(angle) * offset;
            sy = y + dmath::sin(angle) * offset;
        }
        Photon& p = sp.createPhoton(sx, sy, dir, speed, color);
        // Moves the start by a random part of one step, drawn separately for x and y.
        p.x += sp.pseudoRandom() * p.vx;
        p.y += sp.pseudoRandom() * p.vy;
        sp.addPhoton(p);
        sp.emissionCounter().photonEmitted();
    }
}

bool Emitter::readParameter(ParamType type, double& out) const {
    if (type == ParamType::ColorPicker3 || type == ParamType::ColorPicker4) out = color;
    else if (type == ParamType::Force) out = speed;
    else if (type == ParamType::Diffuser) out = spread;
    else if (type == ParamType::Flux) out = flux;
    else return false;
    return true;
}

bool Emitter::writeParameter(ParamType type, double value) {
    if (type == ParamType::ColorPicker3 || type == ParamType::ColorPicker4) color = math::toUint32(value);
    else if (type == ParamType::Force) speed = value;
    else if (type == ParamType::Diffuser) spread = value;
    else if (type == ParamType::Flux) setFlux(value);
    else return false;
    return true;
}

}  // namespace lumora
