/*
 * Holds a photon's motion in two forms, angle with speed and velocity components, and keeps them
 * in agreement. Setting the angle or speed rebuilds the components, while a magnet changes the
 * components and derives the other form from them. Starting a photon also places it in a grid
 * cell, and destroying it only queues it with the space.
 */
#include "game/photon.h"
#include "game/det_math.h"

#include <cmath>
#include <numbers>

#include "game/math.h"
#include "game/space.h"
#include "photon_step.h"

namespace lumora {

namespace {
constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2 * std::numbers::pi;
// Beyond this the subtraction loop would take too long (or forever for huge
// values); reduce first. Below it the loop runs exactly as written.
constexpr double WRAP_LOOP_LIMIT = 1e4;
}  // namespace

// Brings an angle into -PI to PI, both ends included: 1.5 PI becomes -0.5 PI. Infinities come out
// as NaN, since the loops below would never end on them.
double Photon::wrapAngle(double v) {
    if (!std::isfinite(v)) return v != v ? v : std::nan("");
    if (v > WRAP_LOOP_LIMIT || v < -WRAP_LOOP_LIMIT) v = std::fmod(v, TWO_PI);
    while (v > PI) v -= TWO_PI;
    while (v < -PI) v += TWO_PI;
    return v;
}

void Photon::setA(double value) {
    a = wrapAngle(value);
    vx = dmath::cos(a) * s;
    vy = dmath::sin(a) * s;
}

void Photon::setS(double value) {
    // s has to be stored first because setA multiplies by it; the direction is read from the old
    // components.
    s = value;
    setA(dmath::atan2(vy, vx));
}

void Photon::applyMagnetForce(double fx, double fy) {
    vx += fx;
    vy += fy;
    a = dmath::atan2(vy, vx);
    s = std::sqrt(vx * vx + vy * vy);
}

void Photon::init(Space& sp, double x_, double y_, double a_, double s_, std::uint32_t c_) {
    x = x_;
    y = y_;
    cx = math::toInt32(x) >> sp.clusterBitSize;
    cy = math::toInt32(y) >> sp.clusterBitSize;
    oldcx = cx;
    oldcy = cy;
    c = c_;
    s = s_;
    setA(a_);
    oldx = x - vx;
    oldy = y - vy;
    cluster = nullptr;
    // Slots are reused, so leftovers of the previous photon are cleared here. The flags must be
    // reset before destroy below, which does nothing for a photon already marked as queued.
    sprite = nullptr;
    queued = false;
    listed = false;
    // Keeps positions on or beyond the border from indexing the grid. Such a photon belongs to no
    // cell and is already queued when the caller receives it.
    if (x >= sp.w || x <= 0 || y <= 0 || y >= sp.h) {
        destroy(sp);
        return;
    }
    cluster = &sp.clusters[cx][cy];
    cluster->addPhoton(this);
}

void Photon::update(Space& sp) {
    stepPhoton(*this, sp, sp.w, sp.h, sp.clusterBitSize);
}

void Photon::destroy(Space& sp) { sp.removePhoton(*this); }

}  // namespace lumora
