/*
 * Sends each photon that crosses the segment off at a right angle to it, whatever direction it
 * came from. As a concentrator it also moves the photon to a random point on a centred strip. The
 * strip's width and vector depend on radius, angle and share, so the setters for these recompute
 * them.
 */
#include "game/optics/director.h"
#include "game/det_math.h"

#include <cmath>

#include "game/math.h"

namespace lumora {

namespace {
double clamp01(double v) {
    if (v < 0) return 0;
    if (v > 1) return 1;
    return v;
}
}  // namespace

Director::Director(double x, double y, double radius, double angle, double perc, bool isConcentrator_)
    : AbstractSegmOpt(x, y, radius, angle), isConcentrator(isConcentrator_) {
    // Also fills concentratorDimensions, because the setAngle call in the base constructor does
    // not reach Director's override.
    setConcentrationWidthPerc(perc);
}

// The share is of the full length: radius 40 and a share of 0.5 give a width of 40.
void Director::updateConcentration() {
    concentrationWidth = radius * concentrationWidthPerc * 2;
    concentratorDimensions = {dmath::cos(angle) * concentrationWidth, dmath::sin(angle) * concentrationWidth};
}

void Director::setConcentrationWidthPerc(double value) {
    concentrationWidthPerc = clamp01(value);
    updateConcentration();
}

void Director::setConcentrationWidth(double value) {
    concentrationWidth = value;
    // The reverse of updateConcentration: width 30 at radius 50 gives a share of 0.3.
    concentrationWidthPerc = clamp01(value / radius * 0.5);
    concentratorDimensions = {dmath::cos(angle) * value, dmath::sin(angle) * value};
}

void Director::setRadius(double value) {
    if (value == radius) return;
    AbstractSegmOpt::setRadius(value);
    updateConcentration();
}

void Director::setAngle(double value) {
    AbstractSegmOpt::setAngle(value);
    updateConcentration();
}

void Director::update(Space& sp) {
    forEachPhoton(sp, [this, &sp](Photon& p) { Director::processPhoton(sp, p); });
}

void Director::processPhoton(Space& sp, Photon& p) {
    const int d = photonIntersects(p);
    if (d == INTERSECTS_NONE) return;
    p.setA(angle - d * PI / 2);
    if (isConcentrator) {
        // A draw of 0.75 gives q 0.25, a quarter of the width from the centre. The old position is
        // set to the same point, so the jump does not remain as a stretch of path.
        const double q = sp.pseudoRandom() - 0.5;
        p.x = x + concentratorDimensions.x * q;
        p.y = y + concentratorDimensions.y * q;
        p.oldx = p.x;
        p.oldy = p.y;
    }
    p.x += p.vx;
    p.y += p.vy;
}

bool Director::readParameter(ParamType type, double& out) const {
    if (type != ParamType::EmittingWidth) return false;
    out = concentrationWidthPerc;
    return true;
}

bool Director::writeParameter(ParamType type, double value) {
    if (type != ParamType::EmittingWidth) return false;
    setConcentrationWidthPerc(value);
    return true;
}

}  // namespace lumora
