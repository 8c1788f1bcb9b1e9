/*
 * Recolours photons that cross the segment and, if diffuse is not zero, scatters their direction.
 */
#include "game/optics/luminophore.h"

#include "game/math.h"

namespace lumora {

Luminophore::Luminophore(double x, double y, double radius, double angle, std::uint32_t color_, double diffuse_)
    : AbstractSegmOpt(x, y, radius, angle), color(color_), diffuse(0), diffuseRads(0) {
    setDiffuse(diffuse_);
}

// diffuse is a share of the full turn and diffuseRads the same in radians, so both are set here:
// 0.1 gives about 0.628.
void Luminophore::setDiffuse(double value) {
    diffuse = value;
    diffuseRads = value * PI * 2;
}

void Luminophore::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { Luminophore::processPhoton(sp, p); });
}

void Luminophore::processPhoton(Space& sp, Photon& p) {
    if (photonIntersects(p) == INTERSECTS_NONE) return;
    p.c = color;
    // With diffuse 0 only the colour changes, and no random number is drawn. Otherwise the 0.628
    // above means up to 0.314 radians to either side.
    if (diffuse != 0) {
        p.setA(p.a + (sp.pseudoRandom() - 0.5) * diffuseRads);
        p.x += 2 * p.vx;
        p.y += 2 * p.vy;
        p.oldx = p.x;
        p.oldy = p.y;
    }
}

bool Luminophore::readParameter(ParamType type, double& out) const {
    // ColorPicker4 is not accepted, so parameterValue throws for a part locked on it.
    if (type == ParamType::ColorPicker3) out = color;
    else if (type == ParamType::Diffuser) out = diffuse;
    else return false;
    return true;
}

bool Luminophore::writeParameter(ParamType type, double value) {
    if (type == ParamType::ColorPicker3) color = math::toUint32(value);
    else if (type == ParamType::Diffuser) setDiffuse(value);
    else return false;
    return true;
}

}  // namespace lumora
