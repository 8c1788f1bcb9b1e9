#include "game/level_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "game/level_loader.h"
#include "game/optics/abstract_opt.h"
#include "game/part_kind.h"
#include "game/space.h"

namespace lumora {

using nlohmann::ordered_json;

namespace {

double clamped(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// A file value v that the loader maps exactly onto `target` through load(v),
// with as few decimals as will do: the space's units are not whole fractions
// of the frame, so the plain inverse can miss by one step of the last bit.
// `guess` is that inverse; the shortest text that lands on target wins, then
// the neighbours of the guess, and the guess itself when nothing lands.
template <class Load>
double landing(double target, double guess, Load load) {
    if (!std::isfinite(guess)) return guess;
    char buf[64];
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, guess);
        const double v = std::strtod(buf, nullptr);
        if (load(v) == target) return v;
    }
    std::snprintf(buf, sizeof buf, "%.17g", guess);
    const double g = std::strtod(buf, nullptr);
    if (load(g) == target) return g;
    double up = g, down = g;
    for (int i = 0; i < 64; ++i) {
        up = std::nextafter(up, HUGE_VAL);
        down = std::nextafter(down, -HUGE_VAL);
        if (load(up) == target) return up;
        if (load(down) == target) return down;
    }
    return g;
}

// A number as the shipped files hold it; NaN (a value the file left out)
// as a text that reads back as NaN, since JSON has no NaN.
ordered_json number(double v) {
    if (std::isnan(v)) return "NaN";
    return v;
}

// The lock values are texts of five decimals in the shipped files; more
// digits only where five would not read back the same.
ordered_json lockText(double v) {
    if (std::isnan(v)) return "NaN";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.5f", v);
    if (std::strtod(buf, nullptr) != v) std::snprintf(buf, sizeof buf, "%.17g", v);
    return std::string(buf);
}

ordered_json fieldJson(const FieldDesc& f, double v) {
    switch (f.type) {
        case FieldType::Colour:
        case FieldType::Count:
            return static_cast<std::uint32_t>(v);
        case FieldType::Choice:
            return static_cast<std::int32_t>(v);
        case FieldType::Bool:
            return v != 0;
        default:
            return number(v);
    }
}

ordered_json partJson(const Space& sp, const AbstractOpt& p, const LevelWriteOptions& options) {
    const PartKindDesc& kind = partKind(p.kind());
    PartDef def = defOf(p);
    if (options.solved) {
        def.x = p.originalPosition.x;
        def.y = p.originalPosition.y;
        def.radius = p.originalDiameter;
        if (kind.segment) def.values[0] = p.originalRotation;
        if (p.parameterLocked && p.hasOriginalParameter) {
            const std::optional<ParamType> type = parseParamType(p.lockedParameterType);
            const int field = type ? kind.paramField(*type) : -1;
            if (field >= 0) def.values[std::size_t(field)] = p.originalParameter;
        }
    }
    using L = LevelLoader;
    const auto design = [&](const char* key, double target, double lo, double hi) {
        return landing(target, L::toDesign(sp, key, target),
                       [&](double v) { return L::toSpace(sp, key, clamped(v, lo, hi)); });
    };
    ordered_json e;
    e["partClassName"] = kind.name;
    e["x"] = number(design("x", def.x, L::MIN_POSITION, L::MAX_POSITION));
    e["y"] = number(design("y", def.y, L::MIN_POSITION, L::MAX_POSITION));
    e["radius"] = number(design("radius", def.radius, 0, L::MAX_RADIUS));
    for (std::size_t i = 0; i < kind.fields.size(); ++i) e[kind.fields[i].key] = fieldJson(kind.fields[i], def.values[i]);

    const DesignFrame frame = L::frameOf(sp);
    const double lockScale = frame.narrow && sp.diag > 0 ? frame.lockDiag / sp.diag : 1;
    const auto scaled = [&](double target, double hi) {
        return landing(target, target / lockScale, [&](double v) { return clamped(v, 0, hi) * lockScale; });
    };
    if (p.parameterLocked) {
        e["lockedParameterType"] = std::string(p.lockedParameterType);
        if (!std::isnan(p.lockedParameterMin)) e["lockedParameterMin"] = p.lockedParameterMin;
        if (!std::isnan(p.lockedParameterMax)) e["lockedParameterMax"] = p.lockedParameterMax;
    }
    if (p.rotationLocked) {
        e["rotationLocked"] = true;
        e["maxDeltaRotation"] = lockText(p.lockedMaxDeltaRotation);
    }
    if (p.positionLocked) {
        const auto centre = [&](double target, double left, double size) {
            const double guess = size > 0 ? (target - left) / size : 0;
            return landing(target, guess, [&](double v) {
                return left + clamped(v, L::MIN_LOCK_POSITION, L::MAX_LOCK_POSITION) * size;
            });
        };
        e["positionLocked"] = true;
        e["lockedPositionX"] = number(centre(p.lockedPositionCenter.x, frame.lockLeft, frame.lockW));
        e["lockedPositionY"] = number(centre(p.lockedPositionCenter.y, frame.lockTop, frame.lockH));
        e["positionRadius"] = lockText(scaled(p.lockedPositionRadius, L::MAX_LOCK_RADIUS));
    }
    if (p.diameterLocked) {
        e["diameterLocked"] = true;
        e["minDiameter"] = lockText(scaled(p.lockedMinDiameter, L::MAX_LOCK_DIAMETER));
        e["maxDiameter"] = lockText(scaled(p.lockedMaxDiameter, L::MAX_LOCK_DIAMETER));
    }
    return e;
}

}  // namespace

ordered_json levelToJson(const Space& sp, const LevelWriteOptions& options) {
    ordered_json level;
    ordered_json optics = ordered_json::array();
    for (const AbstractOpt* p : sp.optics) optics.push_back(partJson(sp, *p, options));
    level["optics"] = std::move(optics);
    // The loader divides the screen height by the frame's height.
    const DesignFrame frame = LevelLoader::frameOf(sp);
    const double frameH = frame.narrow ? frame.h : double(sp.h);
    const double factor = sp.screenSizeCorrectionFactor;
    level["screenHeight"] = number(landing(factor, factor * frameH, [&](double v) { return v / frameH; }));
    return level;
}

std::string writeLevel(const Space& sp, const LevelWriteOptions& options) {
    return levelToJson(sp, options).dump(1) + "\n";
}

}  // namespace lumora
