#include "view/controllers/handle_rules.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "game/math.h"
#include "game/optics/abstract_opt.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/optics/director.h"
#include "game/optics/lens_mirror.h"
#include "game/optics/mirror.h"
#include "game/optics/prism.h"
#include "game/optics/receiver.h"
#include "game/optics/segment_black_body.h"
#include "game/space.h"

namespace lumora::handles {

namespace {
constexpr double PI = std::numbers::pi;
constexpr std::uint32_t PALETTE3[] = {Space::RED, Space::BLUE, Space::GREEN};
constexpr std::uint32_t PALETTE4[] = {Space::RED, Space::BLUE, Space::GREEN, Space::WHITE};

bool isNumeric(const std::string& t) {
    return t == "UI_Force" || t == "UI_Diffuser" || t == "UI_Flux" || t == "UI_IOR" || t == "UI_EmittingWidth" ||
           t == "UI_Separator";
}

[[noreturn]] void unhandled(const std::string& type) { throw std::runtime_error("Unhandled parameter: " + type); }

template <class T>
T& as(AbstractOpt& part) {
    if (auto* p = dynamic_cast<T*>(&part)) return *p;
    unhandled(part.lockedParameterType);
}
}  // namespace

DragTarget dragTarget(const AbstractOpt& part, double stageX, double stageY, double f, double textButtonHeight,
                      double spaceW, double spaceH, double spaceDiag) {
    return dragTargetUnits(part, math::toInt32(stageX * f), math::toInt32(stageY * f), f, textButtonHeight, spaceW,
                           spaceH, spaceDiag);
}

DragTarget dragTargetUnits(const AbstractOpt& part, double px, double py, double f, double textButtonHeight,
                           double spaceW, double spaceH, double spaceDiag) {
    DragTarget r;
    const double m = math::toInt32(textButtonHeight);
    const double R = part.lockedPositionRadius * spaceDiag / f;
    const double cx = part.lockedPositionCenter.x, cy = part.lockedPositionCenter.y;
    const double dx = px - cx, dy = py - cy;
    if (std::sqrt(dx * dx + dy * dy) > R) {
        const double theta = std::atan2(dy, dx);
        px = math::toInt32(cx + std::cos(theta) * R);
        py = math::toInt32(cy + std::sin(theta) * R);
        r.outside = true;
    }
    // The margin after the circle: near an edge the part may leave its circle.
    if (px < m) px = m;
    if (py < m) py = m;
    if (px > spaceW - m) px = spaceW - m;
    if (py > spaceH - m) py = spaceH - m;
    r.x = px;
    r.y = py;
    r.allowedRadius = R;
    return r;
}

double rotationTarget(const AbstractSegmOpt& part, bool isEmitter, double localX, double localY) {
    const double tau = std::atan2(localY, localX);
    double candidate = isEmitter ? tau - PI / 2 : tau;
    if (candidate < 0) candidate += 2 * PI;
    return clampRotation(part, candidate);
}

double clampRotation(const AbstractSegmOpt& part, double candidate) {
    double delta = candidate - part.originalRotation;
    if (delta > PI) delta -= 2 * PI;
    if (delta < -PI) delta += 2 * PI;
    const double M = part.lockedMaxDeltaRotation * PI;
    if (delta > M) return part.originalRotation + M;
    if (delta < -M) return part.originalRotation - M;
    return candidate;
}

double scaleTarget(const AbstractOpt& part, double localX, double localY, double spaceDiag) {
    const double ix = math::toInt32(localX), iy = math::toInt32(localY);
    return clampRadius(part, std::sqrt(ix * ix + iy * iy), spaceDiag);
}

double clampRadius(const AbstractOpt& part, double d, double spaceDiag) {
    const double hi = part.lockedMaxDiameter * spaceDiag * 0.25;
    const double lo = part.lockedMinDiameter * spaceDiag * 0.25;
    if (d > hi) d = hi;
    if (d < lo) d = lo;
    return d;
}

void applyNextValue(AbstractOpt& part) {
    const std::string& type = part.lockedParameterType;
    if (isNumeric(type)) {
        part.currentValueID = (part.currentValueID + 1) % 4;
        const double value = part.lockedParameterMin +
                             (part.lockedParameterMax - part.lockedParameterMin) * part.currentValueID / 3;
        part.applyParameterValue(value);
    } else if (type == "UI_ColorPicker3") {
        part.currentValueID = (part.currentValueID + 1) % 3;
        part.applyParameterValue(PALETTE3[part.currentValueID]);
    } else if (type == "UI_ColorPicker4") {
        part.currentValueID = (part.currentValueID + 1) % 4;
        part.applyParameterValue(PALETTE4[part.currentValueID]);
    } else if (type == "UI_OnewayBlackBack") {
        int* backState = nullptr;
        if (auto* m = dynamic_cast<Mirror*>(&part)) backState = &m->backState;
        else if (auto* lm = dynamic_cast<LensMirror*>(&part)) backState = &lm->backState;
        else unhandled(type);
        part.currentValueID = (part.currentValueID + 1) % 3;
        *backState = part.currentValueID + 1;
    } else if (type == "UI_BackBlack") {
        auto& b = as<SegmentBlackBody>(part);
        b.oneway = !b.oneway;
    } else if (type == "UI_Concentrator") {
        auto& d = as<Director>(part);
        d.isConcentrator = !d.isConcentrator;
    } else if (type == "UI_Transparent") {
        auto& r = as<Receiver>(part);
        r.transparent = !r.transparent;
    } else {
        unhandled(type);
    }
}

int magnetIconOffset(const std::array<double, 4>& v) {
    // A force of exactly 0 takes an attracting icon: levels whose lowest
    // force is 0 would otherwise show repelling icons for pulling values.
    int k = 0;
    if (v[3] < 0) k = 0;
    if (v[2] < 0 && v[3] >= 0) k = 1;
    if (v[1] < 0 && v[2] >= 0) k = 2;
    if (v[0] < 0 && v[1] >= 0) k = 3;
    if (v[0] >= 0) k = 4;
    return k;
}

std::string changerIcon(const AbstractOpt& part) {
    const std::string& type = part.lockedParameterType;
    const std::string id = std::to_string(part.currentValueID);
    if (type == "UI_BackBlack") {
        const auto* b = dynamic_cast<const SegmentBlackBody*>(&part);
        return b && b->oneway ? "OnewayBlackBack3" : "OnewayBlackBack2";
    }
    if (type == "UI_OnewayBlackBack") {
        int backState = 1;
        if (const auto* m = dynamic_cast<const Mirror*>(&part)) backState = m->backState;
        else if (const auto* lm = dynamic_cast<const LensMirror*>(&part)) backState = lm->backState;
        return "OnewayBlackBack" + std::to_string(backState);
    }
    if (type == "UI_ColorPicker3") return "color3";
    if (type == "UI_ColorPicker4") return "color4";
    if (type == "UI_Force") {
        if (part.asSegment()) return "speed" + id;
        return "magnet" + std::to_string(magnetIconOffset(part.lockedParameterValues) + part.currentValueID);
    }
    if (type == "UI_EmittingWidth") return "concentrator" + id;
    if (type == "UI_IOR") return (dynamic_cast<const Prism*>(&part) ? "spread" : "ior") + id;
    if (type == "UI_Diffuser") return "ior" + id;
    if (type == "UI_Flux") return "flux" + id;
    if (type == "UI_Separator") return "separation" + id;
    return "";
}

Vec rotatorPosition(const AbstractSegmOpt& part, bool isEmitter, double t, double f) {
    if (isEmitter) {
        const double a = part.angle;
        return {std::sin(-a) * t * 1.5 * f, std::cos(-a) * t * 1.5 * f};
    }
    return {part.A.x - part.x, part.A.y - part.y};
}

Vec scalerPosition(const AbstractOpt& part, Vec last) {
    if (const AbstractSegmOpt* s = part.asSegment()) return {s->B.x - part.x, s->B.y - part.y};
    const double phi = std::atan2(last.y, last.x);
    return {part.radius * std::cos(phi), part.radius * std::sin(phi)};
}

Vec changerPosition(const AbstractOpt& part, bool hasScaler, bool hasDragger, Vec last, double t) {
    const AbstractSegmOpt* s = part.asSegment();
    if (!s && (hasScaler || hasDragger)) {
        const double phi = std::atan2(last.y, last.x) - PI;
        return {part.radius * std::cos(phi), part.radius * std::sin(phi)};
    }
    if (s && hasDragger) {
        const double a = s->angle;
        return {std::sin(PI - a) * t * 1.5, std::cos(PI - a) * t * 1.5};
    }
    return {0, 0};
}

}  // namespace lumora::handles
