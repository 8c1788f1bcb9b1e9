#include "game/level_loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/math.h"
#include "game/optics/color_filter.h"
#include "game/optics/director.h"
#include "game/optics/emitter.h"
#include "game/optics/lens.h"
#include "game/optics/lens_mirror.h"
#include "game/optics/luminophore.h"
#include "game/optics/magnet.h"
#include "game/optics/mirror.h"
#include "game/optics/moderator.h"
#include "game/optics/prism.h"
#include "game/optics/receiver.h"
#include "game/optics/round_black_body.h"
#include "game/optics/segment_black_body.h"
#include "game/optics/stabilisator.h"
#include "game/space.h"

namespace lumora {

using nlohmann::json;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Level values are read the way a dynamically typed reader would: numbers as
// they are, numeric texts (the lock values are stored as texts) as numbers,
// booleans as 0/1, null as 0, and anything else (a missing key too) as NaN.
double toNumber(const json* v) {
    if (!v) return NaN;
    if (v->is_number()) return v->get<double>();
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_null()) return 0;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        std::size_t b = 0, e = s.size();
        while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
        if (b == e) return 0;
        const std::string t = s.substr(b, e - b);
        char* end = nullptr;
        const double d = std::strtod(t.c_str(), &end);
        if (end != t.c_str() + t.size()) return NaN;
        // strtod also takes hex floats, "nan" and "inf"; a level never holds those.
        for (char ch : t)
            if (std::isalpha(static_cast<unsigned char>(ch)) && ch != 'e' && ch != 'E') return NaN;
        return d;
    }
    return NaN;
}

bool toBoolean(const json* v) {
    if (!v || v->is_null()) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number()) {
        const double d = v->get<double>();
        return d != 0 && d == d;
    }
    if (v->is_string()) return !v->get_ref<const std::string&>().empty();
    return true;  // arrays and objects
}

const json* find(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Positional constructor arguments. An argument past the end of the list was
// not passed (the constructor's default applies); a listed argument whose key
// was missing is undefined (NaN, 0 or false).
struct Args {
    std::vector<const json*> list;
    bool passed(std::size_t i) const { return i < list.size(); }
    double real(std::size_t i, double def = NaN) const { return passed(i) ? toNumber(list[i]) : def; }
    std::int32_t integer(std::size_t i, std::int32_t def = 0) const {
        return passed(i) ? math::toInt32(toNumber(list[i])) : def;
    }
    std::uint32_t uinteger(std::size_t i, std::uint32_t def = 0) const {
        return passed(i) ? math::toUint32(toNumber(list[i])) : def;
    }
    bool boolean(std::size_t i, bool def = false) const { return passed(i) ? toBoolean(list[i]) : def; }
};

struct Kind {
    const char* name;
    std::vector<const char*> keys;  // after x, y, radius (and angle)
    std::unique_ptr<AbstractOpt> (*make)(const Args&);
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> table = {
        {"Emitter", {"spread", "speed", "color", "flux"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<Emitter>(a.real(0), a.real(1), a.real(2), a.real(3), a.real(4), a.real(5),
                                              a.uinteger(6), a.uinteger(7, 1));
         }},
        {"Receiver", {"color", "targetPhotonsPerFrame", "transparent", "breakable", "speedSensitive"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<Receiver>(a.real(0), a.real(1), a.real(2), a.uinteger(3), a.real(4, 1),
                                               a.boolean(5), a.boolean(6), a.boolean(7));
         }},
        {"Mirror", {"backState"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<Mirror>(a.real(0), a.real(1), a.real(2), a.real(3, NaN), a.integer(4, 1));
         }},
        {"SegmentBlackBody", {"oneway"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<SegmentBlackBody>(a.real(0), a.real(1), a.real(2), a.real(3), a.boolean(4));
         }},
        {"RoundBlackBody", {},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<RoundBlackBody>(a.real(0), a.real(1), a.real(2));
         }},
        {"Lens", {"ior"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<Lens>(a.real(0), a.real(1), a.real(2), a.real(3), a.real(4, 1));
         }},
        {"LensMirror", {"ior", "backState"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<LensMirror>(a.real(0), a.real(1), a.real(2), a.real(3), a.real(4, 1),
                                                 a.integer(5, 1));
         }},
        {"Prism", {"spread", "separation"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<Prism>(a.real(0), a.real(1), a.real(2), a.real(3), a.real(4, 0.4),
                                            a.real(5, 10));
         }},
        {"Luminophore", {"color", "diffuse"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<Luminophore>(a.real(0), a.real(1), a.real(2), a.real(3), a.uinteger(4),
                                                  a.real(5, 0));
         }},
        {"ColorFilter", {"color", "diffuse"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<ColorFilter>(a.real(0), a.real(1), a.real(2), a.real(3), a.uinteger(4),
                                                  a.real(5, 0));
         }},
        {"Moderator", {"speed"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<Moderator>(a.real(0), a.real(1), a.real(2), a.real(3), a.real(4, 1.5));
         }},
        {"Stabilisator", {"speed"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<Stabilisator>(a.real(0), a.real(1), a.real(2), a.real(3), a.real(4, 3));
         }},
        {"Director", {"concentration", "isConcentrator"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<Director>(a.real(0), a.real(1), a.real(2), a.real(3), a.real(4, 0),
                                               a.boolean(5));
         }},
        {"Magnet", {"force"},
         [](const Args& a) -> std::unique_ptr<AbstractOpt> {
             return std::make_unique<Magnet>(a.real(0), a.real(1), a.real(2), a.real(3, 1));
         }},
    };
    return table;
}

const Kind* findKind(const json* name) {
    if (!name || !name->is_string()) return nullptr;
    const std::string& n = name->get_ref<const std::string&>();
    for (const Kind& k : kinds())
        if (n == k.name) return &k;
    return nullptr;
}

std::string describe(const json* v) {
    if (!v) return "undefined";
    if (v->is_string()) {
        std::string s = v->get<std::string>();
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

// Whether the part has the property a parameter lock of this type steps:
// the scramble and the handles know no other.
bool hasParameter(const AbstractOpt& part, const std::string& type) {
    if (type == "UI_OnewayBlackBack")
        return dynamic_cast<const Mirror*>(&part) || dynamic_cast<const LensMirror*>(&part);
    if (type == "UI_BackBlack") return dynamic_cast<const SegmentBlackBody*>(&part) != nullptr;
    return part.hasParameterValue(type);
}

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
            const Kind* kind = findKind(name);
            if (!kind) throw LevelError("Unknown part kind: " + describe(name));

            Args args;
            json sxj = sx, syj = sy, srj = sr;
            args.list = {&sxj, &syj, &srj};
            if (const json* ang = find(entry, "angle")) args.list.push_back(ang);
            for (const char* key : kind->keys) args.list.push_back(find(entry, key));
            if (args.list.size() > 8) args.list.resize(8);
            std::unique_ptr<AbstractOpt> part = kind->make(args);

            const json* ptype = find(entry, "lockedParameterType");
            if (ptype && ptype->is_string() && !ptype->get_ref<const std::string&>().empty()) {
                if (!hasParameter(*part, ptype->get_ref<const std::string&>()))
                    throw LevelError("Level entry " + std::to_string(index) + " (" + kind->name +
                                     ") has no parameter " + describe(ptype));
                part->parameterLocked = true;
                part->lockedParameterType = ptype->get<std::string>();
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
            if (const auto* e = dynamic_cast<const Emitter*>(part.get())) {
                double most = e->flux;
                if (part->parameterLocked && part->lockedParameterType == "UI_Flux")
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
