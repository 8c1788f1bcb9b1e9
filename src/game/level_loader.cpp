#include "game/level_loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/math.h"
#include "game/optics/abstract_opt.h"
#include "game/optics/emitter.h"
#include "game/part_kind.h"
#include "game/space.h"

namespace lumora {

using nlohmann::json;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Level values are read the way a dynamically typed reader would: numbers as
// they are, numeric texts (the lock values are stored as texts) as numbers,
// booleans as 0/1, null as 0, and anything else (a missing key too) as NaN.
double toNumber(const json* v) {
    // A null pointer stands for a missing key and gives NaN, while a key that is present with the
    // value null gives 0 further down.
    if (!v) return NaN;
    if (v->is_number()) return v->get<double>();
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_null()) return 0;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        std::size_t b = 0, e = s.size();
        while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
        // A text of nothing but whitespace counts as 0, not as NaN.
        if (b == e) return 0;
        const std::string t = s.substr(b, e - b);
        char* end = nullptr;
        const double d = std::strtod(t.c_str(), &end);
        // The number must use up the whole trimmed text: " 1.5 " gives 1.5, but "12px" stops at
        // the p and gives NaN.
        if (end != t.c_str() + t.size()) return NaN;
        // strtod also takes hex floats, "nan" and "inf"; a level never holds those.
        for (char ch : t)
            if (std::isalpha(static_cast<unsigned char>(ch)) && ch != 'e' && ch != 'E') return NaN;
        // An exponent is allowed, so "1e3" gives 1000. "1e999" comes back as infinity, which the
        // clamps pull in for positions and radii.
        return d;
    }
    return NaN;
}

// Differs from toNumber for texts: a text is true when it has at least one character, so "false"
// and "0" both read as true.
bool toBoolean(const json* v) {
    if (!v || v->is_null()) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) {
        const double d = v->get<double>();
        // The second test fails for NaN alone, which therefore counts as false.
        return d != 0 && d == d;
    }
    if (v->is_string()) return !v->get_ref<const std::string&>().empty();
    return true;  // arrays and objects
}

// The result points into the level tree, so it holds only while that tree lives unchanged. Null
// means the key is absent.
const json* find(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// A field's value as a dynamically typed reader converts it.
double fieldValue(FieldType type, const json* v) {
    switch (type) {
        case FieldType::Colour:
        case FieldType::Count:
            return math::toUint32(toNumber(v));
        case FieldType::Choice:
            return math::toInt32(toNumber(v));
        case FieldType::Bool:
            return toBoolean(v) ? 1 : 0;
        default:
            return toNumber(v);
    }
}

// The constructor arguments are positional: x, y, radius, then "angle" when
// the entry has one, then the kind's other keys, at most 8 in all. A segment
// entry without "angle" takes its first key as the angle, and an angle on a
// round kind shifts its keys; old levels rely on that reading. An argument
// past the end of the list takes the field's default; a listed one whose key
// is missing is undefined (NaN, 0 or false).
PartDef readDef(const PartKindDesc& kind, const json& entry, double sx, double sy, double sr) {
    constexpr std::size_t MAX_ARGS = 8, AFTER_RADIUS = MAX_ARGS - 3;
    std::vector<const json*> list;
    if (const json* ang = find(entry, "angle")) list.push_back(ang);
    for (const FieldDesc& f : kind.fields)
        if (std::string_view(f.key) != "angle") list.push_back(find(entry, f.key));
    PartDef def;
    def.kind = kind.kind;
    def.x = sx;
    def.y = sy;
    def.radius = sr;
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const FieldDesc& f = kind.fields[i];
        def.values.push_back(i < list.size() && i < AFTER_RADIUS ? fieldValue(f.type, list[i]) : f.def);
    }
    return def;
}

std::string describe(const json* v) {
    if (!v) return "undefined";
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        // Keeps error messages short: a text of 81 bytes or more is cut to 77 plus three dots, 80
        // in all.
        if (s.size() > 80) s = s.substr(0, 77) + "...";
        return s;
    }
    // Lists and objects only by their type: writing out one nested a million
    // deep would overflow the stack.
    if (v->is_structured()) return std::string("a ") + v->type_name();
    return v->dump();
}

// Out-of-range numbers are pulled back in; NaN (a missing key) stays NaN.
double clamped(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

DesignFrame LevelLoader::frameFor(std::uint32_t spaceW, std::uint32_t spaceH) {
    DesignFrame f;
    const double sw = spaceW, sh = spaceH;
    const double H = math::toInt32(sh);
    const double W = math::toInt32(H * DEFAULT_EDITOR_SCREEN_RATIO);
    const double spaceDiag = math::toInt32(std::sqrt(sw * sw + sh * sh));
    if (W <= sw) {
        f.w = W;
        f.h = H;
        f.left = sw / 2 - W / 2;
        f.lockW = sw;
        f.lockH = sh;
        f.lockDiag = spaceDiag;
    } else {
        f.narrow = true;
        f.w = math::toInt32(sw);
        f.h = math::toInt32(f.w / DEFAULT_EDITOR_SCREEN_RATIO);
        f.top = (sh - f.h) / 2;
        f.lockLeft = f.left;
        f.lockTop = f.top;
        f.lockW = f.w;
        f.lockH = f.h;
    }
    f.diag = math::toInt32(std::sqrt(f.w * f.w + f.h * f.h));
    if (f.narrow) f.lockDiag = f.diag;
    return f;
}

DesignFrame LevelLoader::frameOf(const Space& sp) { return frameFor(sp.w, sp.h); }

double LevelLoader::toSpace(const Space& sp, std::string_view key, double value) {
    const DesignFrame f = frameOf(sp);
    if (key == "x") return double(sp.w) / 2 + (value - 0.5) * f.w;
    if (key == "y") return f.top + value * f.h;
    if (key == "radius") return value * f.diag;
    return value;
}

double LevelLoader::toDesign(const Space& sp, std::string_view key, double value) {
    const DesignFrame f = frameOf(sp);
    if (key == "x") return f.w > 0 ? (value - double(sp.w) / 2) / f.w + 0.5 : 0.5;
    if (key == "y") return f.h > 0 ? (value - f.top) / f.h : 0;
    if (key == "radius") return f.diag > 0 ? value / f.diag : 0;
    return value;
}

void LevelLoader::relayout(Space& sp, std::uint32_t w, std::uint32_t h) {
    // Everything that depends on the size, as fractions of the old frame.
    struct Design {
        double x, y, radius, solvedX, solvedY, solvedRadius, lockX, lockY, lockRadius, minDiameter, maxDiameter;
    };
    const DesignFrame old = frameOf(sp);
    const double oldLockScale = old.narrow && old.lockDiag > 0 ? double(sp.diag) / old.lockDiag : 1;
    std::vector<Design> design;
    design.reserve(sp.optics.size());
    for (const AbstractOpt* p : sp.optics) {
        Design d;
        d.x = toDesign(sp, "x", p->x);
        d.y = toDesign(sp, "y", p->y);
        d.radius = toDesign(sp, "radius", p->radius);
        d.solvedX = toDesign(sp, "x", p->originalPosition.x);
        d.solvedY = toDesign(sp, "y", p->originalPosition.y);
        d.solvedRadius = toDesign(sp, "radius", p->originalDiameter);
        // Without a position lock the centre is only the part's own place.
        if (p->positionLocked) {
            d.lockX = old.lockW > 0 ? (p->lockedPositionCenter.x - old.lockLeft) / old.lockW : 0;
            d.lockY = old.lockH > 0 ? (p->lockedPositionCenter.y - old.lockTop) / old.lockH : 0;
        } else {
            d.lockX = toDesign(sp, "x", p->lockedPositionCenter.x);
            d.lockY = toDesign(sp, "y", p->lockedPositionCenter.y);
        }
        d.lockRadius = p->lockedPositionRadius * oldLockScale;
        d.minDiameter = p->lockedMinDiameter * oldLockScale;
        d.maxDiameter = p->lockedMaxDiameter * oldLockScale;
        design.push_back(d);
    }
    const double oldFrameH = old.narrow ? old.h : double(sp.h);

    sp.init(w, h);
    const DesignFrame now = frameOf(sp);
    const double lockScale = now.narrow && sp.diag > 0 ? now.lockDiag / sp.diag : 1;
    for (std::size_t i = 0; i < sp.optics.size(); ++i) {
        AbstractOpt& p = *sp.optics[i];
        const Design& d = design[i];
        p.setRadius(toSpace(sp, "radius", d.radius));
        p.setX(toSpace(sp, "x", d.x));
        p.setY(toSpace(sp, "y", d.y));
        p.originalPosition = {toSpace(sp, "x", d.solvedX), toSpace(sp, "y", d.solvedY)};
        p.originalDiameter = toSpace(sp, "radius", d.solvedRadius);
        if (p.positionLocked)
            p.lockedPositionCenter = {now.lockLeft + d.lockX * now.lockW, now.lockTop + d.lockY * now.lockH};
        else
            p.lockedPositionCenter = {toSpace(sp, "x", d.lockX), toSpace(sp, "y", d.lockY)};
        p.lockedPositionRadius = d.lockRadius * lockScale;
        p.lockedMinDiameter = d.minDiameter * lockScale;
        p.lockedMaxDiameter = d.maxDiameter * lockScale;
    }
    const double frameH = now.narrow ? now.h : double(sp.h);
    if (frameH > 0) sp.screenSizeCorrectionFactor *= oldFrameH / frameH;
}

void LevelLoader::loadFromString(Space& sp, std::string_view source) {
    if (source.size() > MAX_TEXT_BYTES)
        throw LevelError("A level text holds at most " + std::to_string(MAX_TEXT_BYTES) + " bytes, not " +
                         std::to_string(source.size()));
    json level;
    try {
        level = json::parse(source.begin(), source.end());
    } catch (const json::out_of_range& e) {
        // A number past what a double holds (1e400) parses to no value.
        throw LevelError(std::string("A number in the level is out of range: ") + e.what());
    }
    loadFromObject(sp, level);
}

void LevelLoader::loadFromObject(Space& sp, const json& level) {
    if (!level.is_object()) throw LevelError("A level must be a JSON object, not " + std::string(level.type_name()));

    // The parts are built aside and join the space only once the whole
    // level has proved sound: a refused level leaves the space as it was.
    std::vector<std::unique_ptr<AbstractOpt>> parts;
    const DesignFrame frame = frameOf(sp);
    // The parts keep their lock ranges as fractions of the space's diagonal;
    // on a narrow space the file's fractions of the frame are turned into those.
    const double lockScale = frame.narrow && sp.diag > 0 ? frame.lockDiag / sp.diag : 1;
    const json* optics = find(level, "optics");
    if (optics && optics->is_array() && optics->size() > MAX_PARTS)
        throw LevelError("A level holds at most " + std::to_string(MAX_PARTS) + " parts, not " +
                         std::to_string(optics->size()));
    if (optics && optics->is_array()) {
        parts.reserve(optics->size());
        std::size_t index = 0;
        double totalFlux = 0;
        for (const json& entry : *optics) {
            if (!entry.is_object())
                throw LevelError("Level entry " + std::to_string(index) + " is not an object");
            const double sx = toSpace(sp, "x", clamped(toNumber(find(entry, "x")), MIN_POSITION, MAX_POSITION));
            const double sy = toSpace(sp, "y", clamped(toNumber(find(entry, "y")), MIN_POSITION, MAX_POSITION));
            const double sr = toSpace(sp, "radius", clamped(toNumber(find(entry, "radius")), 0, MAX_RADIUS));

            const json* name = find(entry, "partClassName");
            const PartKindDesc* kind =
                name && name->is_string() ? findPartKind(name->get_ref<const std::string&>()) : nullptr;
            if (!kind) throw LevelError("Unknown part kind: " + describe(name));
            std::unique_ptr<AbstractOpt> part = kind->make(readDef(*kind, entry, sx, sy, sr));

            const json* ptype = find(entry, "lockedParameterType");
            if (ptype && ptype->is_string() && !ptype->get_ref<const std::string&>().empty()) {
                const std::optional<ParamType> type = parseParamType(ptype->get_ref<const std::string&>());
                if (!type || !kind->takesParam(*type))
                    throw LevelError("Level entry " + std::to_string(index) + " (" + kind->name +
                                     ") has no parameter " + describe(ptype));
                part->parameterLocked = true;
                part->lockedParameterType = *type;
                const double mn = toNumber(find(entry, "lockedParameterMin"));
                const double mx = toNumber(find(entry, "lockedParameterMax"));
                part->lockedParameterMin = mn;
                part->lockedParameterMax = mx;
                part->lockedParameterValues = {mn, mn + (mx - mn) / 3, mn + (mx - mn) / 3 * 2, mx};
            }
            const json* rl = find(entry, "rotationLocked");
            if (rl && rl->is_boolean() && rl->get<bool>()) {
                part->rotationLocked = true;
                part->lockedMaxDeltaRotation = toNumber(find(entry, "maxDeltaRotation"));
            }
            const json* pl = find(entry, "positionLocked");
            if (pl && pl->is_boolean() && pl->get<bool>()) {
                part->positionLocked = true;
                part->lockedPositionRadius =
                    clamped(toNumber(find(entry, "positionRadius")), 0, MAX_LOCK_RADIUS) * lockScale;
                const double lx = clamped(toNumber(find(entry, "lockedPositionX")), MIN_LOCK_POSITION, MAX_LOCK_POSITION);
                const double ly = clamped(toNumber(find(entry, "lockedPositionY")), MIN_LOCK_POSITION, MAX_LOCK_POSITION);
                part->lockedPositionCenter = {frame.lockLeft + lx * frame.lockW, frame.lockTop + ly * frame.lockH};
            }
            const json* dl = find(entry, "diameterLocked");
            if (dl && dl->is_boolean() && dl->get<bool>()) {
                part->diameterLocked = true;
                part->lockedMaxDiameter = clamped(toNumber(find(entry, "maxDiameter")), 0, MAX_LOCK_DIAMETER) * lockScale;
                part->lockedMinDiameter = clamped(toNumber(find(entry, "minDiameter")), 0, MAX_LOCK_DIAMETER) * lockScale;
            }
            if (kind->kind == PartKind::Emitter) {
                double most = static_cast<const Emitter&>(*part).flux;
                if (part->parameterLocked && part->lockedParameterType == ParamType::Flux)
                    most = std::max({most, std::min(part->lockedParameterMin, double(Emitter::MAX_FLUX)),
                                     std::min(part->lockedParameterMax, double(Emitter::MAX_FLUX))});
                totalFlux += most;
                if (totalFlux > MAX_TOTAL_FLUX)
                    throw LevelError("A level's emitters send at most " + std::to_string(int(MAX_TOTAL_FLUX)) +
                                     " photons a frame; entry " + std::to_string(index) + " goes past that");
            }
            parts.push_back(std::move(part));
            ++index;
        }
    }

    sp.reset();
    for (auto& part : parts) sp.addOpticPart(std::move(part));
    // Relative to the frame's height: on a narrow space the level is drawn
    // smaller than the space is high.
    const double frameH = frame.narrow ? frame.h : double(sp.h);
    const double screenHeight = toNumber(find(level, "screenHeight"));
    if (screenHeight != 0 && screenHeight == screenHeight)
        sp.screenSizeCorrectionFactor = screenHeight / frameH;
    else
        sp.screenSizeCorrectionFactor = DEFAULT_SCREEN_HEIGHT / frameH;
}

}  // namespace lumora
