#include "game/level_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/level_loader.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/part_kind.h"
#include "game/space.h"

namespace lumora {

using nlohmann::ordered_json;

namespace {

double clamped(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

bool same(double a, double b) { return a == b || (a != a && b != b); }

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
        // Solved as Space::solve leaves a part, on a copy of it.
        std::unique_ptr<AbstractOpt> c = makePart(def);
        c->lockedParameterType = p.lockedParameterType;
        if (p.positionLocked) {
            c->setX(p.originalPosition.x);
            c->setY(p.originalPosition.y);
        }
        if (p.rotationLocked)
            if (AbstractSegmOpt* s = c->asSegment()) s->setAngle(p.originalRotation);
        if (p.diameterLocked) c->setRadius(p.originalDiameter);
        if (p.parameterLocked && p.hasOriginalParameter) c->applyParameterValue(p.originalParameter);
        def = defOf(*c);
    }
    using L = LevelLoader;
    // What a part made from the definition with one input changed holds:
    // constructors truncate (an emitter's centre), cap and turn (angles
    // off the vertical), so a value lands only once a part made from it
    // holds the same.
    const auto holds = [&](auto change) {
        PartDef d = def;
        change(d);
        return defOf(*makePart(d));
    };
    const auto design = [&](const char* key, double PartDef::*coord, double lo, double hi) {
        const double target = def.*coord;
        return landing(target, L::toDesign(sp, key, target), [&](double v) {
            return holds([&](PartDef& d) { d.*coord = L::toSpace(sp, key, clamped(v, lo, hi)); }).*coord;
        });
    };
    const auto field = [&](std::size_t i, double v) { return holds([&](PartDef& d) { d.values[i] = v; }).values[i]; };
    ordered_json e;
    e["partClassName"] = kind.name;
    e["x"] = number(design("x", &PartDef::x, L::MIN_POSITION, L::MAX_POSITION));
    e["y"] = number(design("y", &PartDef::y, L::MIN_POSITION, L::MAX_POSITION));
    e["radius"] = number(design("radius", &PartDef::radius, 0, L::MAX_RADIUS));
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const double target = def.values[i];
        double v = target;
        if (kind.fields[i].type == FieldType::Angle) {
            // The segment keeps angles in 0..2 pi and off the vertical; the
            // angle it was made with (the file's own) comes back first.
            constexpr double M = AbstractSegmOpt::VERTICAL_MARGIN, TWO_PI = 2 * AbstractSegmOpt::PI;
            for (const double c : {p.originalRotation, target, target - TWO_PI, target + M, target - M,
                                   target - TWO_PI + M, target - TWO_PI - M})
                if (same(field(i, c), target)) {
                    v = c;
                    break;
                }
        } else if (!same(field(i, v), target)) {
            v = landing(target, target, [&](double c) { return field(i, c); });
        }
        e[kind.fields[i].key] = fieldJson(kind.fields[i], v);
    }

    const DesignFrame frame = L::frameOf(sp);
    const double lockScale = frame.narrow && sp.diag > 0 ? frame.lockDiag / sp.diag : 1;
    const auto scaled = [&](double target, double hi) {
        return landing(target, target / lockScale, [&](double v) { return clamped(v, 0, hi) * lockScale; });
    };
    if (p.parameterLocked) {
        e["lockedParameterType"] = std::string(paramTypeName(p.lockedParameterType));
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
