/*
 * Adds an angle and two end points to a part, making it a segment with its centre in the middle. A
 * and B are derived from centre, radius and angle, and the bounds from A and B, so each setter
 * refreshes them in that order.
 */
#include "game/optics/abstract_segm_opt.h"
#include "game/det_math.h"

#include <cmath>
#include <limits>

#include "game/math.h"
#include "game/photon.h"

namespace lumora {

namespace {
constexpr double TWO_PI = 2 * std::numbers::pi;
}  // namespace

AbstractSegmOpt::AbstractSegmOpt(double x_, double y_, double radius_, double angle_)
    : AbstractOpt(x_, y_, radius_), angle(std::numeric_limits<double>::quiet_NaN()), anglePI(0) {
    // NaN as the previous angle: the first write always takes effect.
    setAngle(angle_);
    // Keeps the angle as it was passed in, before setAngle wraps or shifts it.
    originalRotation = angle_;
}

void AbstractSegmOpt::updateEnds() {
    const double c = dmath::cos(angle), s = dmath::sin(angle);
    A.x = x + c * radius;
    A.y = y + s * radius;
    B.x = x - c * radius;
    B.y = y - s * radius;
}

void AbstractSegmOpt::setX(double value) {
    AbstractOpt::setX(value);
    const double c = dmath::cos(angle);
    A.x = x + c * radius;
    B.x = x - c * radius;
    // Needed again here, since AbstractOpt::setX ran while A and B still held the old ends.
    updateBounds();
}

void AbstractSegmOpt::setY(double value) {
    AbstractOpt::setY(value);
    const double s = dmath::sin(angle);
    A.y = y + s * radius;
    B.y = y - s * radius;
    updateBounds();
}

void AbstractSegmOpt::setRadius(double value) {
    if (value == radius) return;
    AbstractOpt::setRadius(value);
    updateEnds();
    updateBounds();
}

void AbstractSegmOpt::updateBounds() {
    left = std::min(A.x, B.x);
    right = std::max(A.x, B.x);
    top = std::min(A.y, B.y);
    bottom = std::max(A.y, B.y);
}

// A negative angle gains one full turn, so -0.5 becomes about 5.78. A value too near PI2 is
// shifted by one margin: PI2 itself becomes PI2 + VERTICAL_MARGIN. anglePI is the angle plus PI2,
// brought down to at most PI.
void AbstractSegmOpt::setAngle(double value) {
    if (value < 0) value += TWO_PI;
    if (value == angle) return;
    if (math::abs(value - PI2) < VERTICAL_MARGIN) {
        if (value > PI2)
            value -= VERTICAL_MARGIN;
        else
            value += VERTICAL_MARGIN;
    }
    angle = value;
    updateEnds();
    updateBounds();
    double n = angle + PI2;
    if (n > 1e4) n = std::fmod(n, TWO_PI);  // huge angles from a level file: no endless loop
    while (n > PI) n -= TWO_PI;
    anglePI = n;
}

}  // namespace lumora
