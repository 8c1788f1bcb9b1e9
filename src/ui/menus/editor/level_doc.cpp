/*
 * Holds a level as JSON and makes the editor's changes to it, with undo and redo. The setters
 * compare old and new values first, and a real difference makes record keep a copy of the whole
 * old level before the new value goes in, so an edit without effect leaves no undo step. Locks are
 * extra keys on a part's entry, in the form the level loader reads. What only the loader can tell,
 * such as which parameters a kind may lock, is found by loading a one-part level into a scratch
 * space.
 */
#include "ui/editor/level_doc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include "base/clock.h"
#include "base/random.h"
#include "game/level_loader.h"
#include "game/optics/abstract_segm_opt.h"
#include "game/part_kind.h"
#include "game/space.h"

namespace lumora {

using nlohmann::json;

namespace {

// Keys every entry has, and the lock keys: not the part's own fields.
bool isCommonKey(const std::string& k) {
    // fields() leaves these out, so the panel lists only what is special to the part. The lock
    // values a user may step come through lockFields instead.
    static const char* const keys[] = {"partClassName", "x", "y", "radius", "angle",
                                       "positionLocked", "lockedPositionX", "lockedPositionY", "positionRadius",
                                       "rotationLocked", "maxDeltaRotation", "diameterLocked", "minDiameter",
                                       "maxDiameter", "lockedParameterType", "lockedParameterMin",
                                       "lockedParameterMax"};
    return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}

bool numericParameter(const std::string& t) {
    const std::optional<ParamType> type = parseParamType(t);
    return type && isNumericParam(*type);
}

const std::uint32_t COLOURS[] = {Space::RED, Space::GREEN, Space::BLUE, Space::WHITE};

struct Step {
    double step, lo, hi;
};

// How the panel steps a field: by a step that suits its values, within the
// range a level can sensibly hold.
Step stepWithin(const std::string& key, const std::string& kind);

// Ranges are inclusive. An unlisted key gets the last line's small step and very wide range.
Step stepFor(const std::string& key) {
    if (key == "flux") return {1, 1, 20};
    if (key == "backState") return {1, 1, 3};
    if (key == "speed") return {0.1, 0.1, 20};
    if (key == "spread") return {0.05, -1, 1};
    if (key == "ior") return {0.05, -3, 3};
    if (key == "diffuse") return {0.01, 0, 1};
    if (key == "concentration") return {0.05, 0, 1};
    if (key == "force") return {0.05, -1, 1};
    if (key == "targetPhotonsPerFrame") return {0.05, 0.05, 250};
    if (key == "separation") return {0.5, 0.5, 65535};
    if (key == "positionRadius") return {0.01, 0.01, LevelLoader::MAX_LOCK_RADIUS};
    if (key == "maxDeltaRotation") return {0.05, 0.05, 1};
    if (key == "minDiameter" || key == "maxDiameter") return {0.01, 0.01, LevelLoader::MAX_LOCK_DIAMETER};
    return {0.05, -1e6, 1e6};
}

// The step for the key, within the range the kind's descriptor gives the field.
Step stepWithin(const std::string& key, const std::string& kind) {
    // Only the range is replaced by the descriptor's; the step size stays. An unknown kind, or a
    // field without a range, keeps the bounds from stepFor.
    Step s = stepFor(key);
    if (const PartKindDesc* d = findPartKind(kind))
        if (const int f = d->field(key); f >= 0 && d->fields[std::size_t(f)].hasRange()) {
            s.lo = d->fields[std::size_t(f)].min;
            s.hi = d->fields[std::size_t(f)].max;
        }
    return s;
}

// Strings are read as numbers because several lock values are stored as text, such as "0.25000".
// Text that doesn't start with a number gives 0.
double number(const json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return std::atof(v.get_ref<const std::string&>().c_str());
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    return 0;
}

// Rounds away the float noise of repeated steps (0.30000000000000004).
double tidy(double v) { return std::round(v * 1e5) / 1e5; }

const char* lockFlag(EditorLock lock) {
    switch (lock) {
        case EditorLock::Position: return "positionLocked";
        case EditorLock::Rotation: return "rotationLocked";
        case EditorLock::Size: return "diameterLocked";
        case EditorLock::Parameter: return "lockedParameterType";
    }
    return "";
}

// A one-part space at the editor's frame size, to ask the loader about an entry.
struct Scratch {
    // Must stay above space, which is constructed from it: members are initialised in the order
    // they are declared.
    Xoshiro256 random{1};
    Space space{random};
    Scratch() { space.init(1024, 768); }
    // Null means that the loader threw or made no part. The pointer is taken from space, so use it
    // while this Scratch lives and before the next load.
    AbstractOpt* load(const json& entry) {
        try {
            LevelLoader::loadFromObject(space, json{{"optics", json::array({entry})}});
        } catch (const std::exception&) {
            return nullptr;
        }
        return space.optics.empty() ? nullptr : space.optics.front();
    }
};

}  // namespace

std::string lockText(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", v);
    return buf;
}

LevelDoc::LevelDoc() : level_(json{{"optics", json::array()}, {"screenHeight", SCREEN_HEIGHT}}) {}

// Takes whatever JSON it is given: a value that isn't an object becomes an empty one, and a
// missing or wrong "optics" becomes an empty array, so the other methods can index it without
// asking.
LevelDoc::LevelDoc(json level) : level_(std::move(level)) {
    if (!level_.is_object()) level_ = json::object();
    if (!level_.contains("optics") || !level_["optics"].is_array()) level_["optics"] = json::array();
}

std::string LevelDoc::kind(std::size_t i) const {
    const json& k = part(i)["partClassName"];
    return k.is_string() ? k.get<std::string>() : std::string();
}

std::string LevelDoc::name() const { return level_.value("name", std::string()); }
std::string LevelDoc::author() const { return level_.value("author", std::string()); }

void LevelDoc::setName(const std::string& name) {
    if (this->name() == name) return;
    record();
    level_["name"] = name;
}

void LevelDoc::setAuthor(const std::string& author) {
    if (this->author() == author) return;
    record();
    level_["author"] = author;
}

// Call it before level_ changes, as it copies the state to return to. Beyond MAX_HISTORY the
// oldest state is dropped. Redo is emptied, since its states don't follow from the new edit.
void LevelDoc::record() {
    undo_.push_back(level_);
    if (undo_.size() > MAX_HISTORY) undo_.erase(undo_.begin());
    redo_.clear();
}

bool LevelDoc::undo() {
    if (undo_.empty()) return false;
    redo_.push_back(std::move(level_));
    level_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

// The states are moved between the stacks without record, which would clear the redo steps still
// left.
bool LevelDoc::redo() {
    if (redo_.empty()) return false;
    undo_.push_back(std::move(level_));
    level_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

std::size_t LevelDoc::add(json entry) {
    record();
    level_["optics"].push_back(std::move(entry));
    return size() - 1;
}

void LevelDoc::remove(std::size_t i) {
    if (i >= size()) return;
    record();
    level_["optics"].erase(i);
}

// A key the entry lacks counts as a change. Returns true only if the level changed, which callers
// use to decide on a refresh.
bool LevelDoc::set(std::size_t i, const std::string& key, const json& value) {
    if (i >= size()) return false;
    const json& p = part(i);
    if (p.contains(key) && p[key] == value) return false;
    record();
    level_["optics"][i][key] = value;
    return true;
}

// Merges several keys as one undo step, where repeated calls of set would leave one for each key.
bool LevelDoc::update(std::size_t i, const json& values) {
    if (i >= size()) return false;
    json e = part(i);
    e.update(values);
    if (e == part(i)) return false;
    record();
    level_["optics"][i] = std::move(e);
    return true;
}

// Brings a part moved on the field back into its entry, in design units rounded to five decimals.
// The caller must pair i and partIndex, as nothing here checks that they are the same part.
bool LevelDoc::takeGeometry(std::size_t i, const Space& space, std::size_t partIndex) {
    if (i >= size() || partIndex >= space.optics.size()) return false;
    const AbstractOpt& p = *space.optics[partIndex];
    json e = part(i);
    e["x"] = tidy(LevelLoader::toDesign(space, "x", p.x));
    e["y"] = tidy(LevelLoader::toDesign(space, "y", p.y));
    e["radius"] = tidy(LevelLoader::toDesign(space, "radius", p.radius));
    if (const AbstractSegmOpt* s = p.asSegment()) e["angle"] = tidy(s->angle);
    if (e == part(i)) return false;
    record();
    level_["optics"][i] = std::move(e);
    return true;
}

std::vector<std::string> LevelDoc::fields(std::size_t i) const {
    std::vector<std::string> out;
    if (i >= size()) return out;
    // The kind's own order first (the panel reads like the level file), then
    // any other keys the entry holds.
    if (const PartKindDesc* d = findPartKind(kind(i)))
        for (const FieldDesc& f : d->fields)
            if (part(i).contains(f.key) && !isCommonKey(f.key)) out.emplace_back(f.key);
    for (auto it = part(i).begin(); it != part(i).end(); ++it)
        if (!isCommonKey(it.key()) && std::find(out.begin(), out.end(), it.key()) == out.end())
            out.push_back(it.key());
    return out;
}

// A boolean flips whichever way dir points, a colour moves along COLOURS, and the rest step as
// numbers within their range.
bool LevelDoc::stepField(std::size_t i, const std::string& key, int dir) {
    if (i >= size() || !part(i).contains(key)) return false;
    const json& v = part(i)[key];
    if (v.is_boolean()) return set(i, key, !v.get<bool>());
    if (key == "color") {
        const auto now = std::uint32_t(number(v));
        std::size_t k = 0;
        while (k < 4 && COLOURS[k] != now) ++k;
        // Wraps both ways: from RED (0) backwards, (0 + 3) % 4 = 3 is WHITE, and from WHITE
        // forwards, (3 + 1) % 4 = 0 is RED. A colour outside the list leaves k at 4 and goes to
        // RED.
        const std::size_t next = k == 4 ? 0 : (k + (dir > 0 ? 1 : 3)) % 4;
        return set(i, key, COLOURS[next]);
    }
    const Step s = stepWithin(key, kind(i));
    // At the edge of the range nothing changes: with a lower bound of 0.1, a speed of 0.1 stepped
    // down is clamped back to 0.1, and set returns false.
    const double stepped = tidy(std::clamp(number(v) + dir * s.step, s.lo, s.hi));
    return set(i, key, key == "flux" || key == "backState" ? json(int(stepped)) : json(stepped));
}

// The first three locks count only if their flag is a real true. The parameter lock has no such
// flag: it is on when its type is a string that isn't empty.
bool LevelDoc::locked(std::size_t i, EditorLock lock) const {
    if (i >= size()) return false;
    const json& p = part(i);
    const char* flag = lockFlag(lock);
    if (!p.contains(flag)) return false;
    if (lock == EditorLock::Parameter) return p[flag].is_string() && !p[flag].get<std::string>().empty();
    return p[flag].is_boolean() && p[flag].get<bool>();
}

// Tries each type in turn on a throwaway entry with a range of 0 to 1. The descriptor's order is
// kept, so front() in setLocked is its first type that loads.
std::vector<std::string> LevelDoc::parameterTypes(const std::string& kind) {
    std::vector<std::string> out;
    Scratch s;
    json entry = {{"partClassName", kind}, {"x", 0.5}, {"y", 0.5}, {"radius", 0.05}, {"angle", 0}};
    const PartKindDesc* desc = findPartKind(kind);
    if (!desc) return out;
    // The kind's own list, kept to those a level file may hold: the loader decides.
    for (const ParamDesc& p : desc->params) {
        const std::string t(paramTypeName(p.type));
        entry["lockedParameterType"] = t;
        entry["lockedParameterMin"] = 0;
        entry["lockedParameterMax"] = 1;
        if (s.load(entry)) out.push_back(t);
    }
    return out;
}

// Works on a copy, so an early return leaves the level as it was. Each case drops the lock's old
// keys first, whether it goes on or off, so nothing of an earlier lock stays behind.
bool LevelDoc::setLocked(std::size_t i, EditorLock lock, bool on, const Space& space) {
    if (i >= size()) return false;
    json e = part(i);
    auto drop = [&e](std::initializer_list<const char*> keys) {
        for (const char* k : keys) e.erase(k);
    };
    const DesignFrame f = LevelLoader::frameOf(space);
    switch (lock) {
        case EditorLock::Position:
            drop({"positionLocked", "lockedPositionX", "lockedPositionY", "positionRadius"});
            if (on) {
                const double sx = LevelLoader::toSpace(space, "x", number(e["x"]));
                const double sy = LevelLoader::toSpace(space, "y", number(e["y"]));
                e["positionLocked"] = true;
                // Stored as a share of the lock area: with lockLeft 100 and lockW 400, a part at
                // 300 gives (300 - 100) / 400 = 0.5. An area without size gives the middle.
                e["lockedPositionX"] = tidy(f.lockW > 0 ? (sx - f.lockLeft) / f.lockW : 0.5);
                e["lockedPositionY"] = tidy(f.lockH > 0 ? (sy - f.lockTop) / f.lockH : 0.5);
                e["positionRadius"] = lockText(0.1);
            }
            break;
        case EditorLock::Rotation:
            drop({"rotationLocked", "maxDeltaRotation"});
            // Only segment parts have an angle to lock.
            if (on && !e.contains("angle")) return false;
            if (on) {
                e["rotationLocked"] = true;
                e["maxDeltaRotation"] = lockText(0.25);
            }
            break;
        case EditorLock::Size:
            drop({"diameterLocked", "minDiameter", "maxDiameter"});
            if (on) {
                // The radius may run over minDiameter..maxDiameter x diag / 4.
                const double r = LevelLoader::toSpace(space, "radius", number(e["radius"]));
                // With a diagonal of 1000 and a radius of 50, d = 50 / 250 = 0.2, and the range
                // becomes 0.1 to 0.3, half to one and a half times the present size.
                const double d = f.lockDiag > 0 ? r / (0.25 * f.lockDiag) : 0.2;
                e["diameterLocked"] = true;
                e["minDiameter"] = lockText(std::max(0.01, d * 0.5));
                e["maxDiameter"] = lockText(std::min(LevelLoader::MAX_LOCK_DIAMETER, d * 1.5));
            }
            break;
        case EditorLock::Parameter: {
            drop({"lockedParameterType", "lockedParameterMin", "lockedParameterMax"});
            if (!on) break;
            const std::vector<std::string> types = parameterTypes(kind(i));
            if (types.empty()) return false;
            const std::string type = types.front();
            e["lockedParameterType"] = type;
            if (numericParameter(type)) {
                // The solved value is the lowest of the four, so it can be found again.
                Scratch s;
                const AbstractOpt* p = s.load(e);
                const double v = p ? p->parameterValue() : 0;
                // A value of 2 gives a step of 0.5 and the range 2 to 3.5. A small one such as 0.2
                // uses the least step, 0.1, and gets 0.2 to 0.5. UI_Flux moves in whole units, so
                // 4 gives 4 to 7.
                const double step = type == "UI_Flux" ? 1 : std::max(0.1, std::fabs(v) * 0.25);
                e["lockedParameterMin"] = tidy(v);
                e["lockedParameterMax"] = tidy(v + 3 * step);
            }
            break;
        }
    }
    if (e == part(i)) return false;
    record();
    level_["optics"][i] = std::move(e);
    return true;
}

// The keys the panel offers for stepping while the lock is on. The minimum and maximum come only
// with a numeric parameter type.
std::vector<std::string> LevelDoc::lockFields(std::size_t i, EditorLock lock) const {
    if (!locked(i, lock)) return {};
    switch (lock) {
        case EditorLock::Position: return {"positionRadius"};
        case EditorLock::Rotation: return {"maxDeltaRotation"};
        case EditorLock::Size: return {"minDiameter", "maxDiameter"};
        case EditorLock::Parameter:
            if (numericParameter(part(i).value("lockedParameterType", std::string())))
                return {"lockedParameterType", "lockedParameterMin", "lockedParameterMax"};
            return {"lockedParameterType"};
    }
    return {};
}

bool LevelDoc::stepLockField(std::size_t i, const std::string& key, int dir) {
    if (i >= size() || !part(i).contains(key)) return false;
    if (key == "lockedParameterType") {
        const std::vector<std::string> types = parameterTypes(kind(i));
        if (types.size() < 2) return false;
        // lockFields offers this key only once locked() has found a string there, which the get
        // relies on.
        const std::string now = part(i)[key].get<std::string>();
        auto it = std::find(types.begin(), types.end(), now);
        std::size_t k = it == types.end() ? 0 : std::size_t(it - types.begin());
        // Adding size - 1 steps back without going below zero: with three types, back from 0 gives
        // (0 + 2) % 3 = 2. The old range is then erased, as it was for the old type.
        k = (k + (dir > 0 ? 1 : types.size() - 1)) % types.size();
        json e = part(i);
        e[key] = types[k];
        e.erase("lockedParameterMin");
        e.erase("lockedParameterMax");
        if (numericParameter(types[k])) {
            Scratch s;
            // The part is loaded without a parameter lock and given the new type afterwards, just
            // to ask for its present value. That value becomes the new minimum, as in setLocked.
            json probe = e;
            probe.erase("lockedParameterType");
            const AbstractOpt* p = s.load(probe);
            double v = 0;
            if (p) {
                AbstractOpt* q = const_cast<AbstractOpt*>(p);
                q->lockedParameterType = parseParamType(types[k]).value_or(ParamType::None);
                v = q->parameterValue();
            }
            const double step = types[k] == "UI_Flux" ? 1 : std::max(0.1, std::fabs(v) * 0.25);
            e["lockedParameterMin"] = tidy(v);
            e["lockedParameterMax"] = tidy(v + 3 * step);
        }
        record();
        level_["optics"][i] = std::move(e);
        return true;
    }
    // These two are stored as numbers; the fields handled below are stored as text through
    // lockText.
    if (key == "lockedParameterMin" || key == "lockedParameterMax") {
        const double step = part(i).value("lockedParameterType", std::string()) == "UI_Flux" ? 1 : 0.05;
        return set(i, key, tidy(number(part(i)[key]) + dir * step));
    }
    const Step s = stepFor(key);
    // The bound from the other diameter comes after the clamp: with both at 0.3, stepping
    // minDiameter up gives 0.31, which is cut back to 0.3.
    double v = std::clamp(number(part(i)[key]) + dir * s.step, s.lo, s.hi);
    // The size range never turns inside out.
    if (key == "minDiameter") v = std::min(v, number(part(i).value("maxDiameter", json(s.hi))));
    if (key == "maxDiameter") v = std::max(v, number(part(i).value("minDiameter", json(s.lo))));
    return set(i, key, lockText(v));
}

// A copy for the field to load while editing. The parts' own locks give way to wide ones, so that
// a part can be dragged, sized and, if it has an angle, turned whatever the level says. The
// document keeps the real locks.
json LevelDoc::editable() const {
    json free = level_;
    for (json& e : free["optics"]) {
        for (const char* k : {"lockedParameterType", "lockedParameterMin", "lockedParameterMax"}) e.erase(k);
        e["positionLocked"] = true;
        e["lockedPositionX"] = 0.5;
        e["lockedPositionY"] = 0.5;
        e["positionRadius"] = lockText(LevelLoader::MAX_LOCK_RADIUS);
        if (e.contains("angle")) {
            e["rotationLocked"] = true;
            e["maxDeltaRotation"] = lockText(1);
        }
        e["diameterLocked"] = true;
        e["minDiameter"] = lockText(0.02);
        e["maxDiameter"] = lockText(2);
    }
    return free;
}

std::string LevelDoc::text() const { return level_.dump(2) + "\n"; }

// With a step of 0.05, 0.37 is 7.4 steps, rounds to 7 and gives 0.35. A step of zero or less
// returns v unchanged.
double LevelDoc::snapToGrid(double v, double step) { return step > 0 ? tidy(std::round(v / step) * step) : v; }

// The result lies within one turn from 0 upwards: with 15 degree steps, -10 rounds to -15 and
// comes out as 345. stepDegrees must not be 0, as it is divided by.
double LevelDoc::snapAngle(double radians, double stepDegrees) {
    const double step = stepDegrees * std::numbers::pi / 180;
    double a = std::round(radians / step) * step;
    a = std::fmod(a, 2 * std::numbers::pi);
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

}  // namespace lumora
