/*
 * Works out where a part may go when it is dragged, turned or resized, and where its handles are
 * drawn. The target functions turn a pointer position into a new value and hold it within the
 * limits stored on the part. The handle functions place spots relative to the part's centre;
 * partHandles collects them in space units, and settle then moves those that leave the space or
 * cover one another. Nothing is kept between calls, so the last touch direction is passed in by
 * the caller.
 */
#include "game/reach.h"
#include "game/det_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/math.h"
#include "game/optics/abstract_opt.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/optics/emitter.h"

namespace lumora::reach {

namespace {
constexpr double PI = std::numbers::pi;

bool inside(Vec p, double w, double h) { return p.x >= 0 && p.y >= 0 && p.x <= w && p.y <= h; }

// A positive angle turns the x axis toward the y axis: (1, 0) turned by PI / 2 becomes (0, 1).
Vec rotated(Vec v, double a) {
    const double c = dmath::cos(a), s = dmath::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

double stageScaleFactor(int screenW) {
    if (screenW <= 0) return 1;
    // The space is never enlarged: a screen twice as wide as the stage gives 0.5, a narrower one
    // gives 1. The cast prevents an integer division.
    return std::min(1.0, double(STAGE_WIDTH) / screenW);
}

Screen screenFor(int screenW, int screenH, double dpi) {
    Screen s;
    s.w = screenW;
    s.h = screenH;
    s.dpi = dpi;
    s.f = stageScaleFactor(screenW);
    // Negative sizes are raised to 0 first, because converting a negative double to an unsigned
    // type is undefined.
    s.spaceW = std::uint32_t(std::max(0.0, screenW * s.f));
    s.spaceH = std::uint32_t(std::max(0.0, screenH * s.f));
    const int m = std::min(screenW, screenH);
    // Button heights follow the shorter side and are not scaled by f: with a side of 1000 they are
    // 60 and 80, or 80 and 110 at high dpi.
    s.textButtonHeight = (dpi > HIGH_DPI ? 0.08 : 0.06) * m;
    s.roundButtonHeight = (dpi > HIGH_DPI ? 0.11 : 0.08) * m;
    return s;
}

int dragMargin(double textButtonHeight) { return math::toInt32(textButtonHeight); }

double dragRadius(const AbstractOpt& part, double spaceDiag, double f) {
    // The lock radius is a share of the diagonal: 0.1 of 1000 at f = 0.5 gives 200.
    return part.lockedPositionRadius * spaceDiag / f;
}

DragTarget dragTarget(const AbstractOpt& part, double stageX, double stageY, double f, double textButtonHeight,
                      double spaceW, double spaceH, double spaceDiag) {
    return dragTargetUnits(part, math::toInt32(stageX * f), math::toInt32(stageY * f), f, textButtonHeight, spaceW,
                           spaceH, spaceDiag);
}

DragTarget dragTargetUnits(const AbstractOpt& part, double px, double py, double f, double textButtonHeight,
                           double spaceW, double spaceH, double spaceDiag) {
    DragTarget r;
    const double m = dragMargin(textButtonHeight);
    const double R = dragRadius(part, spaceDiag, f);
    const double cx = part.lockedPositionCenter.x, cy = part.lockedPositionCenter.y;
    const double dx = px - cx, dy = py - cy;
    // Beyond the circle the point is pulled back along the line to its centre: with centre (100,
    // 100) and R = 50, a pointer at (200, 100) gives (150, 100). Only this step sets outside; the
    // margin does not.
    if (std::sqrt(dx * dx + dy * dy) > R) {
        const double theta = dmath::atan2(dy, dx);
        px = math::toInt32(cx + dmath::cos(theta) * R);
        py = math::toInt32(cy + dmath::sin(theta) * R);
        r.outside = true;
    }
    // The margin after the circle: near an edge the part may leave its circle.
    if (px < m) px = m;
    if (py < m) py = m;
    // The far edges are tested last and win when the space is narrower than two margins: width 100
    // and margin 60 give 40.
    if (px > spaceW - m) px = spaceW - m;
    if (py > spaceH - m) py = spaceH - m;
    r.x = px;
    r.y = py;
    r.allowedRadius = R;
    return r;
}

double rotationTarget(const AbstractSegmOpt& part, bool isEmitter, double localX, double localY) {
    const double tau = dmath::atan2(localY, localX);
    // An emitter's handle sits a quarter turn ahead of its angle, as rotatorPosition places it, so
    // that quarter is taken off again.
    double candidate = isEmitter ? tau - PI / 2 : tau;
    if (candidate < 0) candidate += 2 * PI;
    return clampRotation(part, candidate);
}

double clampRotation(const AbstractSegmOpt& part, double candidate) {
    double delta = candidate - part.originalRotation;
    // One correction by a full turn is enough only if both angles lie within about a turn of each
    // other. For an original of 0.1 and a candidate of 6.2, the delta 6.1 becomes about -0.18, the
    // short way round.
    if (delta > PI) delta -= 2 * PI;
    if (delta < -PI) delta += 2 * PI;
    const double M = part.lockedMaxDeltaRotation * PI;
    // A clamped result is not wrapped again, so it can lie below 0 or above 2 * PI.
    if (delta > M) return part.originalRotation + M;
    if (delta < -M) return part.originalRotation - M;
    return candidate;
}

SizeBounds sizeBounds(const AbstractOpt& part, double spaceDiag) {
    return {part.lockedMinDiameter * spaceDiag * 0.25, part.lockedMaxDiameter * spaceDiag * 0.25};
}

double scaleTarget(const AbstractOpt& part, double localX, double localY, double spaceDiag) {
    const double ix = math::toInt32(localX), iy = math::toInt32(localY);
    // The pointer's distance from the part's centre becomes the radius, from whole coordinates:
    // (30.7, 40.2) counts as (30, 40) and gives 50.
    return clampRadius(part, std::sqrt(ix * ix + iy * iy), spaceDiag);
}

double clampRadius(const AbstractOpt& part, double d, double spaceDiag) {
    const SizeBounds b = sizeBounds(part, spaceDiag);
    if (d > b.hi) d = b.hi;
    // Tested last, so the lower bound wins if the two ever cross.
    if (d < b.lo) d = b.lo;
    return d;
}

Vec rotatorPosition(const AbstractSegmOpt& part, bool isEmitter, double t, double f) {
    if (isEmitter) {
        const double a = part.angle;
        return {dmath::sin(-a) * t * 1.5 * f, dmath::cos(-a) * t * 1.5 * f};
    }
    return {part.A.x - part.x, part.A.y - part.y};
}

Vec scalerPosition(const AbstractOpt& part, Vec last) {
    // A segment is resized at its end B, because rotatorPosition uses end A. A round part has no
    // ends, so its handle follows the direction of the last touch.
    if (const AbstractSegmOpt* s = part.asSegment()) return {s->B.x - part.x, s->B.y - part.y};
    const double phi = dmath::atan2(last.y, last.x);
    return {part.radius * dmath::cos(phi), part.radius * dmath::sin(phi)};
}

Vec changerPosition(const AbstractOpt& part, bool hasScaler, bool hasDragger, Vec last, double t) {
    const AbstractSegmOpt* s = part.asSegment();
    if (!s && (hasScaler || hasDragger)) {
        // Half a turn from the last touch, opposite the scaler, so the two do not meet on the rim.
        const double phi = dmath::atan2(last.y, last.x) - PI;
        return {part.radius * dmath::cos(phi), part.radius * dmath::sin(phi)};
    }
    if (s && hasDragger) {
        const double a = s->angle;
        // For a segment this points to the side opposite an emitter's rotator, leaving the centre
        // to the dragger.
        return {dmath::sin(PI - a) * t * 1.5, dmath::cos(PI - a) * t * 1.5};
    }
    return {0, 0};
}

Vec firstRimTouch(const AbstractOpt& part, double spaceW, double spaceH, double inset) {
    const Vec middle{spaceW / 2.0 - part.x, spaceH / 2.0 - part.y};
    const bool scaler = part.diameterLocked;
    // Matches changerPosition: on a round part the changer sits on the rim only beside a scaler or
    // a dragger, otherwise at the centre, where no direction is needed.
    const bool changer = part.parameterLocked && (part.diameterLocked || part.positionLocked);
    if (part.asSegment() || (!scaler && !changer)) return middle;
    auto fits = [&](Vec dir) {
        const double phi = dmath::atan2(dir.y, dir.x);
        const Vec s{part.x + part.radius * dmath::cos(phi), part.y + part.radius * dmath::sin(phi)};
        const Vec c{part.x - part.radius * dmath::cos(phi), part.y - part.radius * dmath::sin(phi)};
        auto in = [&](Vec p) {
            return p.x >= inset && p.y >= inset && p.x <= spaceW - inset && p.y <= spaceH - inset;
        };
        return (!scaler || in(s)) && (!changer || in(c));
    };
    if (fits(middle)) return middle;
    // Turn both ways in small steps; the first fit is the nearest turn.
    constexpr int STEPS = 72;
    // Steps of 5 degrees, tried to both sides, up to half a turn.
    for (int k = 1; k <= STEPS / 2; ++k)
        for (int sign : {1, -1}) {
            const Vec v = rotated(middle, sign * k * 2 * PI / STEPS);
            if (fits(v)) return v;
        }
    return middle;  // no side fits (a part wider than the space): settle brings them in
}

bool heldInFront(const AbstractOpt& part) { return part.kind() == PartKind::Emitter; }

std::vector<HandleSpot> partHandles(const AbstractOpt& part, int index, Vec rimTouch, const Screen& screen) {
    std::vector<HandleSpot> out;
    partHandles(part, index, rimTouch, screen, out);
    return out;
}

void partHandles(const AbstractOpt& part, int index, Vec rimTouch, const Screen& screen,
                 std::vector<HandleSpot>& out) {
    // Empties the caller's list but keeps its memory for reuse. The order of the additions below
    // matters, since settle lets earlier spots keep their place.
    out.clear();
    const AbstractSegmOpt* seg = part.asSegment();
    auto add = [&](Handle k, Vec local) { out.push_back({index, k, {part.x + local.x, part.y + local.y}}); };
    if (part.positionLocked) add(Handle::Dragger, {0, 0});
    if (part.rotationLocked && seg)
        add(Handle::Rotator, rotatorPosition(*seg, heldInFront(part), screen.textButtonHeight, screen.f));
    if (part.diameterLocked) add(Handle::Scaler, scalerPosition(part, rimTouch));
    if (part.parameterLocked)
        add(Handle::Changer,
            changerPosition(part, part.diameterLocked, part.positionLocked, rimTouch, screen.textButtonHeight));
}

void settle(std::vector<HandleSpot>& spots, const Screen& screen) {
    const double w = screen.spaceW, h = screen.spaceH;
    const double side = screen.handleSide(), half = side / 2;
    auto clampIn = [&](Vec p) {
        // The minimum and maximum with the middle keep the lower bound from passing the upper,
        // which std::clamp requires. With w = 40 and half = 30 both bounds become 20.
        return Vec{std::clamp(p.x, std::min(half, w / 2), std::max(w - half, w / 2)),
                   std::clamp(p.y, std::min(half, h / 2), std::max(h - half, h / 2))};
    };
    auto near = [&](Vec a, Vec b) { return dmath::hypot(a.x - b.x, a.y - b.y) < half; };
    for (std::size_t i = 0; i < spots.size(); ++i) {
        Vec& p = spots[i].at;
        if (!inside(p, w, h)) p = clampIn(p);
        auto clash = [&](Vec q) -> const HandleSpot* {
            // Looks only at earlier spots, which are already settled, so a later handle gives way.
            for (std::size_t j = 0; j < i; ++j)
                if (near(q, spots[j].at)) return &spots[j];
            return nullptr;
        };
        const HandleSpot* other = clash(p);
        if (!other) continue;
        // Aside, away from the handle it would hide; where both share a
        // spot, toward the middle of the space, which keeps it on screen.
        Vec dir{p.x - other->at.x, p.y - other->at.y};
        if (dmath::hypot(dir.x, dir.y) < 1e-6) dir = {w / 2 - other->at.x, h / 2 - other->at.y};
        // Both spots lie at the middle, so any direction will do; without one the division by len
        // would be by zero.
        if (dmath::hypot(dir.x, dir.y) < 1e-6) dir = {1, 0};
        const double len = dmath::hypot(dir.x, dir.y);
        dir = {dir.x / len * side, dir.y / len * side};
        const Vec from = other->at;
        // Used if no direction below is free; it stays on screen but may still overlap another
        // handle.
        Vec best = clampIn({from.x + dir.x, from.y + dir.y});
        constexpr int STEPS = 16;
        for (int k = 0; k <= STEPS / 2; ++k) {
            bool found = false;
            for (int sign : {1, -1}) {
                const Vec d = rotated(dir, sign * k * 2 * PI / STEPS);
                const Vec c{from.x + d.x, from.y + d.y};
                if (c.x >= half && c.y >= half && c.x <= w - half && c.y <= h - half && !clash(c)) {
                    best = c;
                    found = true;
                    break;
                }
                // Straight ahead and straight back are the same for both signs, so one try is
                // enough; with 22.5 degrees a step, this makes 16 directions.
                if (k == 0 || k == STEPS / 2) break;
            }
            if (found) break;
        }
        p = best;
    }
}

}  // namespace lumora::reach
