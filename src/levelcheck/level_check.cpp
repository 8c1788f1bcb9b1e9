/*
 * Judges a level from its JSON and by playing it in a simulated space, and gathers what it finds
 * as Failure records. checkFile looks at the JSON alone; checkLevelAtSize loads the level into
 * fresh Worlds at one size and steps them to see whether the solution holds, survives small slips
 * and is not reached by a scramble; checkHandles lays out the touch handles for a list of screens
 * without stepping. solvedLevel, which writes the solution over the stored JSON, feeds all three.
 * Runs depend on the seed and the frame rate, so each World gets the base seed plus an offset and
 * serves one trial.
 */
#include "level_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "base/random.h"
#include "game/game.h"
#include "game/reach.h"
#include "level_design.h"
#include "world.h"

namespace lumora::levels {

namespace {

// How long the receivers must stay ready without a break before a run counts as solved. The check
// 1 messages say "3 s" as fixed text, so the two have to be changed together.
constexpr double HOLD_SECONDS = 3;
constexpr double SOLVE_SECONDS = 20;
constexpr double SCRAMBLE_SECONDS = 10;
// A hard stop far above the photon budget so a runaway level cannot eat
// the machine.
constexpr std::size_t PHOTON_ABORT = 60000;
// A scramble that leaves a receiver above this value has half lit it.
constexpr double HALF_LIT = 0.5;
// On a 4:3 screen the last receiver lights within this of the right move,
// and no more than this share of the light leaves the frame.
constexpr double FEEDBACK_SECONDS = 2.5;
constexpr double STRAY_SHARE = 0.1;
// Light of a scrambled level has settled after this long.
constexpr double SETTLE_SECONDS = 4;
// Seeds each lock is scrambled alone with, and how many of them may still
// solve the level.
constexpr int LONE_SEEDS = 3;
// Out of three seeds, one solve by luck is let pass and two are a failure.
constexpr int LONE_SOLVED_MAX = 1;
// A finger cannot place a part better than this.
constexpr double FINGER_POSITION = 3;
// Added straight to a segment's angle, so it is in the unit of that field, while the position and
// radius slips are in space units.
constexpr double FINGER_ANGLE = 0.02;
constexpr double FINGER_RADIUS = 3;

// Formats one double, so f needs exactly one floating-point conversion such as "%g" or "%.1f".
// snprintf cuts a result longer than 63 characters instead of writing past the buffer.
std::string fmt(const char* f, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a);
    return buf;
}

// The cast drops a fraction, and the comparison with the original then refuses it: 3.5 becomes 3,
// which is not 3.5. White counts only where the caller's palette has it.
bool isColour(double v, bool whiteToo) {
    const auto c = static_cast<std::uint32_t>(v);
    if (double(c) != v) return false;
    return c == Space::RED || c == Space::GREEN || c == Space::BLUE || (whiteToo && c == Space::WHITE);
}

// Decides how checkFile tests a key. Number and Int use lo and hi; Colour also takes white and
// ColourRGB does not. For Bool and the two colour types the bounds are not read, so their rows
// hold 0, 0.
enum class KeyType { Number, Colour, ColourRGB, Bool, Int };
struct KeyRule {
    const char* key;
    KeyType type;
    double lo, hi;
};

// The keys of each kind and the ranges the shipped levels keep to.
const std::vector<KeyRule>* kindKeys(const std::string& kind) {
    using T = KeyType;
    // Built on the first call and kept for the whole run, so the pointer handed out stays valid.
    // An empty list, as for RoundBlackBody, means a known kind with no keys of its own; a null
    // pointer means an unknown kind.
    static const std::map<std::string, std::vector<KeyRule>> table{
        {"Emitter",
         {{"spread", T::Number, 0, 1}, {"speed", T::Number, 1.8, 20}, {"color", T::Colour, 0, 0},
          {"flux", T::Int, 1, 7}}},
        {"Mirror", {{"backState", T::Int, 1, 3}}},
        {"SegmentBlackBody", {{"oneway", T::Bool, 0, 0}}},
        {"Lens", {{"ior", T::Number, -2, 1.3}}},
        {"LensMirror", {{"ior", T::Number, -0.34, 1.05}, {"backState", T::Int, 1, 3}}},
        {"Prism", {{"spread", T::Number, -0.99, 1}, {"separation", T::Number, 2.68, 65535}}},
        {"Luminophore", {{"color", T::ColourRGB, 0, 0}, {"diffuse", T::Number, 0, 0.22}}},
        {"ColorFilter", {{"color", T::ColourRGB, 0, 0}, {"diffuse", T::Number, 0, 0.2775}}},
        {"Moderator", {{"speed", T::Number, 0.3, 4}}},
        {"Stabilisator", {{"speed", T::Number, 3, 5.4}}},
        {"Director", {{"concentration", T::Number, 0.039, 1}, {"isConcentrator", T::Bool, 0, 0}}},
        {"Receiver",
         {{"color", T::Colour, 0, 0},
          {"targetPhotonsPerFrame", T::Number, 0.09, 250},
          {"transparent", T::Bool, 0, 0},
          {"breakable", T::Bool, 0, 0},
          {"speedSensitive", T::Bool, 0, 0}}},
        {"Magnet", {{"force", T::Number, -1, 1}}},
        {"RoundBlackBody", {}},
    };
    auto it = table.find(kind);
    return it == table.end() ? nullptr : &it->second;
}

// Radius ranges that differ from the common one.
std::pair<double, double> radiusRange(const std::string& kind) {
    // These bound the radius as the JSON holds it. A loaded part's radius is tested against other
    // bounds, in checkReachable.
    if (kind == "Emitter") return {0, 0.14};
    if (kind == "Magnet") return {0.048, 0.54};
    if (kind == "RoundBlackBody") return {0.024, 0.17};
    return {0, 0.76};
}

// Which parameter lock types fit which kinds.
bool parameterFits(const std::string& type, const std::string& kind) {
    static const std::map<std::string, std::set<std::string>> fits{
        {"UI_ColorPicker3", {"Luminophore", "ColorFilter", "Emitter"}},
        {"UI_ColorPicker4", {"Emitter"}},
        {"UI_Force", {"Moderator", "Stabilisator", "Emitter", "Magnet"}},
        {"UI_Diffuser", {"Emitter", "Luminophore", "ColorFilter"}},
        {"UI_Flux", {"Emitter"}},
        {"UI_IOR", {"Prism", "Lens", "LensMirror"}},
        {"UI_EmittingWidth", {"Director"}},
        {"UI_OnewayBlackBack", {"Mirror"}},
    };
    auto it = fits.find(type);
    // A type that is not in the table fits no kind, so checkFile reports it as a lock the part
    // cannot carry.
    return it != fits.end() && it->second.count(kind);
}

// The three types named here pick from a fixed set and need no minimum and maximum. Any other name
// counts as numeric, even an unknown one, which can then be reported for its missing bounds as
// well.
bool isNumericParameter(const std::string& type) {
    return type != "UI_ColorPicker3" && type != "UI_ColorPicker4" && type != "UI_OnewayBlackBack";
}


// A lock value stored as text of a number ("0.17487").
bool lockNumber(const nlohmann::json& v, double& out) {
    // Accepts a JSON number as it is, or a string that is a number to its last character: "0.5"
    // passes, while for "0.5x" stod stops after 3 of 4 characters and the result is false.
    if (v.is_number()) {
        out = v.get<double>();
        return true;
    }
    if (!v.is_string()) return false;
    // stod throws when a string has no number at its start or holds one out of range. Both mean
    // "not a lock number" here, so the exception goes no further.
    try {
        std::size_t used = 0;
        out = std::stod(v.get<std::string>(), &used);
        return used == v.get<std::string>().size();
    } catch (...) {
        return false;
    }
}

// Stamps the level's name and the size text on each failure it adds. It holds references, so the
// level and the failure list must outlive it. Part -1 stands for the level as a whole, and an
// empty size for a check that has none.
struct Collector {
    const LevelInput& level;
    std::string size;
    std::vector<Failure>& out;
    void add(int check, int part, std::string msg, std::string measure = "") {
        out.push_back(Failure{level.name, size, check, part, std::move(msg), std::move(measure)});
    }
};

int holdFrames(double fps) { return int(std::ceil(HOLD_SECONDS * fps)); }
int framesFor(double seconds, double fps) { return int(std::ceil(seconds * fps)); }

std::string partLabel(const AbstractOpt& p) { return p.toString(); }

// Loads the JSON into the space; false (with a check-5 failure) when it
// cannot be built.
bool load(Space& sp, const nlohmann::json& j, Collector& c) {
    // An exception from the loader becomes a reported failure instead of ending the whole check.
    // Callers give up on the level at once when this returns false, so they do not go on with a
    // half-built space.
    try {
        LevelLoader::loadFromObject(sp, j);
        return true;
    } catch (const std::exception& e) {
        c.add(5, -1, std::string("cannot be loaded: ") + e.what());
        return false;
    }
}

}  // namespace

// The numbers are the ones Collector::add receives, so a new check needs its name here too;
// without it the report shows "?".
const char* checkName(int check) {
    switch (check) {
        case 1: return "solvable";
        case 2: return "fair";
        case 3: return "reachable";
        case 4: return "not already solved";
        case 5: return "sane";
        case 6: return "handles";
        case 7: return "design";
        case 8: return "tutorial";
    }
    return "?";
}

// Builds one report line and leaves out what is not set. With every field filled it reads like:
// name 1024x768 check 6 (handles: handle clearance) part 2: message.
std::string Failure::line() const {
    std::ostringstream s;
    s << level;
    if (!size.empty()) s << " " << size;
    s << " check " << check << " (" << checkName(check) << (measure.empty() ? "" : ": " + measure) << ")";
    if (part >= 0) s << " part " << part;
    s << ": " << message;
    return s.str();
}

std::string ScreenSize::text() const {
    return std::to_string(w) + "x" + std::to_string(h) + (dpi > reach::HIGH_DPI ? " dense" : "");
}

// Larger spaces step faster: the rate grows from 30 with the diagonal. For 1024 by 768 the
// diagonal is 1280, which gives 30 * 1.64 = 49.2 frames a second. Frame limits must therefore be
// worked out from seconds for each size.
double frameRate(const SpaceSize& size) {
    const double d = std::sqrt(double(size.w) * size.w + double(size.h) * size.h);
    return 30 * (1 + d / 2000);
}

// Steps the space until ready has lasted hold frames in a row and minFrames have passed, or until
// maxFrames or the photon limit ends the run. A caller that wants the full length passes a hold
// far above maxFrames, such as 1 << 30. solvedAtFrame stays negative when the hold was not
// reached.
RunResult runUntilSolved(Space& sp, ManualClock& clock, double fps, int maxFrames, int hold,
                         std::size_t photonLimit, int minFrames) {
    RunResult r;
    int run = 0;
    // Changed only by the two events below, so the count starts from an ALL_RECEIVERS_READY sent
    // after the listeners are in place.
    bool ready = false;
    const ListenerId a = sp.addEventListener(SpaceEvent::ALL_RECEIVERS_READY, [&](const SpaceEvent&) { ready = true; });
    const ListenerId b =
        sp.addEventListener(SpaceEvent::RECEIVERS_NOT_READY, [&](const SpaceEvent&) { ready = false; });
    const double step = 1000.0 / fps;
    sp.setStepRate(fps);  // the receivers' recovery counts the space's steps
    for (int frame = 1; frame <= maxFrames; ++frame) {
        sp.update();
        r.maxPhotons = std::max(r.maxPhotons, sp.photons.size());
        // Remembers the first frame in which every receiver is above half, whether or not the game
        // calls them ready. Frames count from 1, so callers subtract 1 before turning this into
        // seconds. all_of is true for an empty list, so a space without receivers counts as lit on
        // frame 1.
        if (r.allLitFrame < 0 && std::all_of(sp.receivers.begin(), sp.receivers.end(),
                                             [](const Receiver* rc) { return rc->value > HALF_LIT; }))
            r.allLitFrame = frame;
        // One frame that is not ready sets the count back to 0, so separate short spells do not
        // add up to a hold.
        run = ready ? run + 1 : 0;
        if (r.solvedAtFrame < 0 && run >= hold) {
            r.solvedAtFrame = frame;
            // Goes back to the start of the unbroken spell: a hold of 148 frames completed on
            // frame 200 began on frame 53.
            r.firstReadyFrame = frame - hold + 1;
        }
        // Tested after the solve above, so a run can be marked both solved and over the limit when
        // the two fall on the same frame.
        if (sp.photons.size() > photonLimit) {
            r.photonBudgetBlown = true;
            break;
        }
        // The clock moves only here, by one frame's milliseconds, so a run's timing does not
        // depend on the speed of the machine.
        clock.advance(step);
        // A solved run still goes on to minFrames, which lets a caller watch how the photon count
        // develops after the solve.
        if (r.solvedAtFrame >= 0 && frame >= minFrames) break;
    }
    // Both listeners capture local variables by reference. Left in place, they would write to dead
    // stack memory on the next run in the same space, and feedbackAfterSolve does run one space
    // twice.
    sp.removeEventListener(a);
    sp.removeEventListener(b);
    // endLit keeps the brightest receiver at the end, and lit keeps each value in the order of
    // sp.receivers, so results from several seeds can be added up receiver by receiver.
    for (const Receiver* rc : sp.receivers) {
        r.endLit = std::max(r.endLit, rc->value);
        r.lit.push_back(rc->value);
    }
    // Taken after the last step, so it depends on the frame in which the run stopped as well as on
    // the level and the seed.
    r.stateHash = sp.stateHash();
    return r;
}

// Returns the stored level with the solution's values written over it. Text that is not JSON makes
// parse throw, which the callers in this code catch. A solution that is not an array leaves the
// level as stored.
nlohmann::json solvedLevel(const LevelInput& level) {
    nlohmann::json j = nlohmann::json::parse(level.text);
    if (!level.solution.is_array()) return j;
    for (const auto& fix : level.solution) {
        const int i = fix.value("part", -1);
        // A fix without a "part", or with an index outside the optics array, is skipped. Testing i
        // here also keeps the write below from adding new entries to the array.
        if (!j.contains("optics") || !j["optics"].is_array() || i < 0 || i >= int(j["optics"].size())) continue;
        // Existing keys are replaced and missing ones added: part 2 with a set of x = 0.4 writes
        // 0.4 to the "x" of optics[2] and leaves its other keys alone.
        for (const auto& [k, v] : fix["set"].items()) j["optics"][i][k] = v;
    }
    return j;
}

// Counts on the JSON as given, without loading it, and puts up with malformed input: a level
// without an optics array gives the default figures, and an entry that is no object still counts
// as a part but adds nothing else.
LevelStats levelStats(const nlohmann::json& level) {
    LevelStats s;
    if (!level.is_object() || !level.contains("optics") || !level["optics"].is_array()) return s;
    std::set<std::string> kinds;
    for (const auto& e : level["optics"]) {
        ++s.parts;
        if (!e.is_object()) continue;
        if (e.contains("partClassName") && e["partClassName"].is_string())
            kinds.insert(e["partClassName"].get<std::string>());
        for (const char* flag : {"positionLocked", "rotationLocked", "diameterLocked"})
            if (e.contains(flag) && e[flag].is_boolean() && e[flag].get<bool>()) ++s.locks;
        if (e.contains("lockedParameterType") && e["lockedParameterType"].is_string() &&
            !e["lockedParameterType"].get<std::string>().empty()) {
            // A parameter lock counts twice, as a lock and as a tap. A part with a position lock
            // and a parameter lock thus adds 2 locks and 1 tap.
            ++s.locks;
            ++s.taps;
        }
    }
    // The set has already removed repeats and sorted the names, so the list does not depend on the
    // order of the parts.
    s.kinds.assign(kinds.begin(), kinds.end());
    return s;
}

// Checks the level's data without building a space. It goes on after a failure so that one pass
// reports as much as it can, and stops early only when the text cannot be parsed or has no optics
// array to walk through.
std::vector<Failure> checkFile(const LevelInput& level) {
    std::vector<Failure> out;
    Collector c{level, "", out};
    nlohmann::json j;
    try {
        // The solution is merged in first, so the values it sets pass through the same range tests
        // as the stored ones.
        j = solvedLevel(level);
    } catch (const std::exception& e) {
        c.add(5, -1, std::string("not valid JSON: ") + e.what());
        return out;
    }
    if (!j.is_object() || !j.contains("optics") || !j["optics"].is_array()) {
        c.add(5, -1, "no \"optics\" array");
        return out;
    }
    const auto& optics = j["optics"];
    if (optics.size() < 2 || optics.size() > 22)
        c.add(5, -1, "holds " + std::to_string(optics.size()) + " parts, not 2 to 22");
    if (j.contains("screenHeight")) {
        const auto& sh = j["screenHeight"];
        if (!sh.is_number() || (sh.get<double>() != 600 && sh.get<double>() != 768))
            c.add(5, -1, "\"screenHeight\" is not 600 or 768");
    }
    int receivers = 0;
    for (std::size_t i = 0; i < optics.size(); ++i) {
        const auto& e = optics[i];
        const int pi = int(i);
        if (!e.is_object() || !e.contains("partClassName") || !e["partClassName"].is_string()) {
            c.add(5, pi, "entry without a \"partClassName\"");
            // Without a kind there are no rules to hold the entry to, so its other keys are left
            // untested.
            continue;
        }
        const std::string kind = e["partClassName"].get<std::string>();
        const auto* keys = kindKeys(kind);
        const PartKindDesc* desc = findPartKind(kind);
        // A kind must be in both tables: kindKeys gives its JSON keys and ranges, and findPartKind
        // tells whether it is a segment and which locks it may carry.
        if (!keys || !desc) {
            c.add(5, pi, "unknown kind \"" + kind + "\"");
            continue;
        }
        if (kind == "Receiver") ++receivers;
        const bool segment = desc->segment;
        // Adds at most one failure for a key: missing, not a number, or out of range. Both bounds
        // are allowed values.
        auto number = [&](const char* key, double lo, double hi) {
            if (!e.contains(key)) {
                c.add(5, pi, kind + " lacks \"" + key + "\"");
                return;
            }
            if (!e[key].is_number()) {
                c.add(5, pi, kind + " \"" + key + "\" is not a number");
                return;
            }
            const double v = e[key].get<double>();
            if (!(v >= lo && v <= hi))
                c.add(5, pi, kind + " \"" + key + "\" " + fmt("%g", v) + " outside " + fmt("%g", lo) + " to " +
                                 fmt("%g", hi));
        };
        number("x", -0.04, 1.02);
        number("y", 0.007, 0.997);
        const auto rr = radiusRange(kind);
        number("radius", rr.first, rr.second);
        // A segment must have an angle, while on a round kind the mere presence of the key is a
        // failure.
        if (segment)
            number("angle", -2.97, 4.71);
        else if (e.contains("angle"))
            c.add(5, pi, kind + " has an \"angle\", which only segment kinds take");
        for (const auto& k : *keys) {
            // Reports a missing key here and moves on, so the cases below can read the value
            // without asking again.
            if (!e.contains(k.key)) {
                c.add(5, pi, kind + " lacks \"" + k.key + "\"");
                continue;
            }
            const auto& v = e[k.key];
            switch (k.type) {
                case KeyType::Number: number(k.key, k.lo, k.hi); break;
                case KeyType::Int:
                    number(k.key, k.lo, k.hi);
                    // The range test alone would let a fraction through: a backState of 2.5 lies
                    // within 1 to 3, but its floor is 2, so it is reported.
                    if (v.is_number() && v.get<double>() != std::floor(v.get<double>()))
                        c.add(5, pi, kind + " \"" + k.key + "\" is not a whole number");
                    break;
                case KeyType::Bool:
                    if (!v.is_boolean()) c.add(5, pi, kind + " \"" + k.key + "\" is not true or false");
                    break;
                case KeyType::Colour:
                case KeyType::ColourRGB:
                    // The type test comes first because get<double> throws on a value such as a
                    // string.
                    if (!v.is_number() || !isColour(v.get<double>(), k.type == KeyType::Colour))
                        c.add(5, pi, kind + " \"" + k.key + "\" is not one of the game's colours");
                    break;
            }
        }
        // Locks.
        auto flag = [&](const char* key) { return e.contains(key) && e[key].is_boolean() && e[key].get<bool>(); };
        // Like number, but through lockNumber, so the value may also be stored as text.
        auto lockText = [&](const char* key, double lo, double hi) {
            double v = 0;
            if (!e.contains(key) || !lockNumber(e[key], v)) {
                c.add(5, pi, kind + " lock lacks a number in \"" + std::string(key) + "\"");
                return;
            }
            // Written as a negated "inside" test so that NaN fails too. stod accepts the text
            // "nan", and a plain v < lo || v > hi would let it pass.
            if (!(v >= lo && v <= hi))
                c.add(5, pi, kind + " \"" + key + "\" " + fmt("%g", v) + " outside " + fmt("%g", lo) + " to " +
                                 fmt("%g", hi));
        };
        if (flag("positionLocked")) {
            if (kind == "Receiver" || kind == "SegmentBlackBody")
                c.add(5, pi, kind + " carries a position lock");
            // The circle's centre may lie further out than the part itself, so these bounds are
            // wider than those for "x" and "y".
            number("lockedPositionX", -0.1, 1.35);
            number("lockedPositionY", -0.25, 1.12);
            lockText("positionRadius", 0.061, 0.71);
        }
        if (flag("rotationLocked")) {
            if (!segment) c.add(5, pi, kind + " is not a segment but carries a rotation lock");
            lockText("maxDeltaRotation", 0.1, 1);
        }
        if (flag("diameterLocked")) {
            // locks is a bit set; the kind accepts a size lock only when its LOCK_SIZE bit is on.
            if (!(desc->locks & LOCK_SIZE)) c.add(5, pi, kind + " carries a size lock");
            lockText("minDiameter", 0.08, 0.61);
            lockText("maxDiameter", 0.2, 1.2);
        }
        if (e.contains("lockedParameterType") && e["lockedParameterType"].is_string() &&
            !e["lockedParameterType"].get<std::string>().empty()) {
            const std::string type = e["lockedParameterType"].get<std::string>();
            if (!parameterFits(type, kind)) c.add(5, pi, kind + " cannot carry the parameter lock " + type);
            // A numeric parameter needs both bounds as numbers, and the minimum strictly below the
            // maximum. Equal bounds are reported as well, since they leave no range to choose
            // from.
            if (isNumericParameter(type)) {
                const bool ok = e.contains("lockedParameterMin") && e["lockedParameterMin"].is_number() &&
                                e.contains("lockedParameterMax") && e["lockedParameterMax"].is_number();
                if (!ok)
                    c.add(5, pi, kind + " " + type + " lacks \"lockedParameterMin\"/\"lockedParameterMax\"");
                else if (!(e["lockedParameterMin"].get<double>() < e["lockedParameterMax"].get<double>()))
                    c.add(5, pi, kind + " " + type + " has min not below max");
            }
        }
        // Here the presence of the "lockedParameterType" key is enough. An empty string, which
        // means no lock on other kinds, is still a failure on a receiver.
        if (kind == "Receiver" &&
            (flag("positionLocked") || flag("rotationLocked") || flag("diameterLocked") ||
             e.contains("lockedParameterType")))
            c.add(5, pi, "Receiver carries a lock");
    }
    if (receivers == 0) c.add(5, -1, "has no receiver");
    return out;
}

namespace {

// Check 3 on the solved arrangement as loaded at this size.
void checkReachable(Space& sp, const SpaceSize& size, Collector& c) {
    // The screen as large as the space, with the larger buttons of a dense
    // screen: the widest margin the move handle keeps at this size.
    const reach::Screen screen = reach::screenFor(int(size.w), int(size.h), 2 * reach::HIGH_DPI);
    // A distance from the edge in space units; the same reach function gives the scramble its
    // margin in checkHandles.
    const double margin = reach::dragMargin(screen.textButtonHeight);
    for (std::size_t i = 0; i < sp.optics.size(); ++i) {
        AbstractOpt& p = *sp.optics[i];
        const int pi = int(i);
        if (p.positionLocked) {
            const double R = reach::dragRadius(p, sp.diag, screen.f);
            // The solved place must be one the player can drag to. With the circle's centre at
            // (100, 100) and the part at (130, 140), d is 50, which passes for a radius of 50 and
            // fails for 45.
            const double d = std::hypot(p.x - p.lockedPositionCenter.x, p.y - p.lockedPositionCenter.y);
            if (d > R)
                c.add(3, pi,
                      partLabel(p) + " lies " + fmt("%.1f", d) + " units from its drag circle's centre, beyond its radius " +
                          fmt("%.1f", R));
            if (p.x < margin || p.y < margin || p.x > sp.w - margin || p.y > sp.h - margin)
                c.add(3, pi,
                      partLabel(p) + " at (" + fmt("%.1f", p.x) + ", " + fmt("%.1f", p.y) + ") is within the " +
                          fmt("%.0f", margin) + "-unit edge margin the move handle keeps");
        }
        if (p.diameterLocked) {
            const auto [lo, hi] = reach::sizeBounds(p, sp.diag);
            // The tiny slack absorbs rounding, so a solved radius that sits exactly on a bound is
            // not reported.
            if (p.radius < lo - 1e-9 || p.radius > hi + 1e-9)
                c.add(3, pi,
                      partLabel(p) + " radius " + fmt("%.2f", p.radius) + " outside its size bounds " + fmt("%.2f", lo) +
                          " to " + fmt("%.2f", hi));
        }
        // The test depends on the lock type: a colour must be in the picker's palette, a back
        // state must be one the button reaches, and a number must match one of the values the lock
        // offers.
        if (p.parameterLocked) {
            const ParamType t = p.lockedParameterType;
            const PartKindDesc& kind = partKind(p.kind());
            const PartDef def = defOf(p);
            if (t == ParamType::ColorPicker3 || t == ParamType::ColorPicker4) {
                const int field = kind.field("color");
                // A negative field index means the kind has no such value, and it must not reach
                // the array as a huge unsigned index.
                const std::uint32_t col = field >= 0 ? std::uint32_t(def.values[std::size_t(field)]) : 0;
                if (!isColour(col, t == ParamType::ColorPicker4))
                    c.add(3, pi, partLabel(p) + " colour is not in the " + std::string(paramTypeName(t)) + " palette");
            } else if (t == ParamType::OnewayBlackBack) {
                const int field = kind.field("backState");
                // The fallback of 0 lies below the first valid state, so a kind without the field
                // is reported too.
                const double back = field >= 0 ? def.values[std::size_t(field)] : 0;
                if (p.kind() != PartKind::Mirror || back < 1 || back > 3)
                    c.add(3, pi, partLabel(p) + " back state is not one the button steps through");
            } else {
                double v = 0;
                // A part may have no value to give for its lock type. That is reported with the
                // exception's text, and the loop goes on with the next part.
                try {
                    v = p.parameterValue();
                } catch (const std::exception& ex) {
                    c.add(3, pi, partLabel(p) + ": " + ex.what());
                    continue;
                }
                bool hit = false;
                // Compares with a tolerance because both numbers come out of floating-point work.
                // It is one millionth of the value but at least 1e-6: 0.000001 for 0.3 and 0.00005
                // for 50.
                for (double w : p.lockedParameterValues)
                    if (std::fabs(w - v) <= 1e-6 * std::max(1.0, std::fabs(v))) hit = true;
                if (!hit) {
                    std::string vals;
                    for (double w : p.lockedParameterValues) vals += (vals.empty() ? "" : ", ") + fmt("%g", w);
                    c.add(3, pi, partLabel(p) + " " + std::string(paramTypeName(t)) + " value " + fmt("%g", v) + " is none of its four values " + vals);
                }
            }
        }
    }
}

// Uses the part's bounding edges, so a part that is partly outside, or just touches the border
// from outside, still passes.
void checkInside(Space& sp, Collector& c) {
    for (std::size_t i = 0; i < sp.optics.size(); ++i) {
        const AbstractOpt& p = *sp.optics[i];
        if (p.right < 0 || p.bottom < 0 || p.left > sp.w || p.top > sp.h)
            c.add(5, int(i), partLabel(p) + " lies wholly outside the space");
    }
}

// The top bar's two round buttons (menu at the left, clock and next-level
// button at the right) are centred 1.1 button widths from the top and the
// side, so each covers a square of 1.6 widths from the corner. Sized for a
// high-density screen, the larger of the two button sizes, so it holds on
// every device; the gap keeps a part from touching a button's rim.
constexpr double ROUND_BUTTON_SHARE = 0.11;
constexpr double BAR_CORNER_BUTTONS = 1.6;
constexpr double BAR_CORNER_GAP = 0.05;  // of a button width
// Segment parts are drawn as strips 0.6 text-button heights (0.08 of the
// shorter side) thick.
constexpr double SEGMENT_HALF_THICKNESS_SHARE = 0.3 * 0.08;

// Takes the gap on each axis, which is 0 when the point lies between the two sides, and joins
// them. For a box from 0 to 10 on both axes, the point (13, 14) has gaps of 3 and 4 and a distance
// of 5; a point inside gives 0.
double pointBoxDistance(double px, double py, double x0, double y0, double x1, double y1) {
    const double dx = std::max({x0 - px, 0.0, px - x1});
    const double dy = std::max({y0 - py, 0.0, py - y1});
    return std::hypot(dx, dy);
}

// Projects the point on the line and clamps t to the segment, so beyond an end the distance is
// measured to that end. With a at (0, 0), b at (10, 0) and the point (13, 4), t is 1.3, becomes 1,
// and the distance is 5.
double pointSegmentDistance(double px, double py, const PartPoint& a, const PartPoint& b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    // A segment of no length would divide by zero; t = 0 measures to its single point instead.
    double t = len2 > 0 ? ((px - a.x) * vx + (py - a.y) * vy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * vx), py - (a.y + t * vy));
}

// Whether the segment a-b crosses the box (Liang-Barsky clipping).
bool segmentHitsBox(const PartPoint& a, const PartPoint& b, double x0, double y0, double x1, double y1) {
    // t0 to t1 is the stretch of the segment, as shares of its length, that lies within the axes
    // handled so far. From (-5, 5) to (5, 5) against a box from 0 to 10, x narrows it to 0.5 to 1
    // and y leaves it, so the segment hits.
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y};
    const double p0[2] = {a.x, a.y}, lo[2] = {x0, y0}, hi[2] = {x1, y1};
    for (int k = 0; k < 2; ++k) {
        // A segment parallel to this axis's sides has nothing to divide by. It either lies between
        // them for its whole length or misses the box.
        if (d[k] == 0) {
            if (p0[k] < lo[k] || p0[k] > hi[k]) return false;
            continue;
        }
        double ta = (lo[k] - p0[k]) / d[k], tb = (hi[k] - p0[k]) / d[k];
        // A segment that runs towards smaller coordinates meets the far side first, so the two
        // crossings are put in order.
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// How far the drawn part stays from the box: 0 or less when it enters it.
double partBoxClearance(const AbstractOpt& p, double halfThickness, double x0, double y0, double x1, double y1) {
    if (const AbstractSegmOpt* s = p.asSegment()) {
        // Marks a crossing with a negative number. It is not a depth, so callers should look at
        // the sign alone.
        if (segmentHitsBox(s->A, s->B, x0, y0, x1, y1)) return -halfThickness;
        // When the two do not cross, the shortest gap ends at an end of the segment or at a corner
        // of the box, so two ends and four corners cover every case.
        double d = std::min(pointBoxDistance(s->A.x, s->A.y, x0, y0, x1, y1),
                            pointBoxDistance(s->B.x, s->B.y, x0, y0, x1, y1));
        for (double cx : {x0, x1})
            for (double cy : {y0, y1}) d = std::min(d, pointSegmentDistance(cx, cy, s->A, s->B));
        return d - halfThickness;
    }
    // A round part is measured from its centre, less its radius: a centre 30 units from the box
    // with a radius of 40 gives -10, so the part reaches in.
    return pointBoxDistance(p.x, p.y, x0, y0, x1, y1) - p.radius;
}

}  // namespace

// Side of the square that parts must keep out of in each top corner. For 1024 by 768 a button is
// 0.11 * 768 = 84.48 units, and 1.65 of those make about 139.
double topBarCornerSide(const SpaceSize& size) {
    const double button = ROUND_BUTTON_SHARE * std::min(size.w, size.h);
    return (BAR_CORNER_BUTTONS + BAR_CORNER_GAP) * button;
}

namespace {

// The menu button and the clock / next-level button would hide a part in
// the top corners and let the player tap the button instead of the part.
void checkTopBarCorners(Space& sp, const SpaceSize& size, Collector& c) {
    const double side = topBarCornerSide(size);
    // Half the drawn thickness of a segment part, which its end points do not include; about 18
    // units when the shorter side is 768.
    const double half = SEGMENT_HALF_THICKNESS_SHARE * std::min(size.w, size.h);
    // Both squares start at the top edge and are side units high, so only their x range is listed.
    const struct {
        const char* name;
        double x0, x1;
    } corners[] = {{"top-left (menu button)", 0, side},
                   {"top-right (clock and next-level button)", sp.w - side, double(sp.w)}};
    for (std::size_t i = 0; i < sp.optics.size(); ++i) {
        const AbstractOpt& p = *sp.optics[i];
        for (const auto& k : corners)
            if (partBoxClearance(p, half, k.x0, 0, k.x1, side) < 0)
                c.add(5, int(i),
                      partLabel(p) + " at (" + fmt("%.0f", p.x) + ", " + fmt("%.0f", p.y) + ") reaches into the " +
                          k.name + " corner, " + fmt("%.0f", side) + " units square, of the top bar");
    }
}

// One small slip to try on a part. It names the part by index and takes the object as an argument,
// because each trial loads a new World and the part it was made from is gone by then.
struct Perturbation {
    int part;
    std::string what;
    std::function<void(AbstractOpt&)> apply;
};

// Lists the slips for the locks of the solved level: four directions for a position, two ways for
// an angle and two for a radius. A segment part with all three locks gives eight entries, and each
// is later played with every slip seed. Parameter locks add none.
std::vector<Perturbation> fingerErrors(Space& sp) {
    std::vector<Perturbation> out;
    for (std::size_t i = 0; i < sp.optics.size(); ++i) {
        AbstractOpt& p = *sp.optics[i];
        const int pi = int(i);
        if (p.positionLocked) {
            const double d = FINGER_POSITION;
            const std::pair<double, double> dirs[] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}};
            for (const auto& dir : dirs) {
                const double dx = dir.first, dy = dir.second;  // clang 14 cannot capture structured bindings
                out.push_back({pi, "position " + fmt("%+g", dx) + "," + fmt("%+g", dy), [dx, dy](AbstractOpt& o) {
                                   // The deltas are captured by value, since the function runs
                                   // long after this loop has ended, and they are added to
                                   // wherever the solved part stands.
                                   o.setX(o.x + dx);
                                   o.setY(o.y + dy);
                               }});
            }
        }
        if (p.rotationLocked && p.asSegment())
            for (double da : {FINGER_ANGLE, -FINGER_ANGLE})
                out.push_back({pi, "angle " + fmt("%+g", da), [da](AbstractOpt& o) {
                                   auto* s = o.asSegment();
                                   s->setAngle(s->angle + da);
                               }});
        if (p.diameterLocked)
            for (double dr : {FINGER_RADIUS, -FINGER_RADIUS})
                out.push_back({pi, "radius " + fmt("%+g", dr), [dr](AbstractOpt& o) { o.setRadius(o.radius + dr); }});
    }
    return out;
}

// Seconds from the right move to every receiver more than half lit: the
// scramble runs until its light has settled, then every lock is put back
// at once, so only the light past the scrambled parts has to flow anew.
// Negative when the receivers never all light.
double feedbackAfterSolve(const nlohmann::json& stored, const SpaceSize& size, std::uint64_t seed, Collector& c) {
    const double fps = frameRate(size);
    World w(seed, size);
    if (!load(*w.space, stored, c)) return -1;
    try {
        w.space->applyRandomValues();
    } catch (const std::exception&) {
        return -1;  // check 4 reports the failing scramble
    }
    // Played for its effect on the space; the result is dropped. The huge hold keeps it from
    // stopping early if the scramble happens to solve itself, so the light gets its full settling
    // time.
    runUntilSolved(*w.space, w.clock, fps, framesFor(SETTLE_SECONDS, fps), 1 << 30, PHOTON_ABORT);
    // Done in the same World, so photons already under way stay where they are and the next run
    // measures only what still has to arrive.
    w.space->solve();
    const RunResult r = runUntilSolved(*w.space, w.clock, fps, framesFor(SCRAMBLE_SECONDS, fps), 1 << 30, PHOTON_ABORT);
    // Receivers lit in the first frame give 0 s. At 49.2 frames a second, frame 124 gives 123 /
    // 49.2 = 2.5 s.
    return r.allLitFrame > 0 ? (r.allLitFrame - 1) / fps : -1;
}

// Counts the photons made and those that die outside the space.
struct StrayCounter : PhotonLayer {
    // Must be set before the layer is attached, because removePhotonSprite reads the space's size
    // through it.
    const Space* sp = nullptr;
    long made = 0, left = 0;
    void addPhotonSprite(Photon&) override { ++made; }
    // A photon removed inside the space does not count as lost. One still alive when the run ends
    // is in made but not in left.
    void removePhotonSprite(Photon& p) override {
        if (p.x < 0 || p.y < 0 || p.x > sp->w || p.y > sp->h) ++left;
    }
};

// Pairs a lock's name with a pointer to its flag in AbstractOpt, so one loop can read, clear and
// restore the four flags alike.
struct LoneLock {
    const char* name;
    bool AbstractOpt::*flag;
};
// The loops in checkLoneLocks and its kept array use a fixed 4, so they have to change along with
// this table.
constexpr LoneLock LONE_LOCKS[] = {{"position", &AbstractOpt::positionLocked},
                                   {"rotation", &AbstractOpt::rotationLocked},
                                   {"size", &AbstractOpt::diameterLocked},
                                   {"parameter", &AbstractOpt::parameterLocked}};

// Every lock earns its place: scrambled on its own, with the rest of the
// level solved, it must break the solution.
void checkLoneLocks(const LevelInput& level, const nlohmann::json& solved, const SpaceSize& size,
                    const CheckOptions& options, Collector& c) {
    const double fps = frameRate(size);
    const int frames = framesFor(SCRAMBLE_SECONDS, fps);
    std::size_t parts = 0;
    {
        // This World is loaded just to learn the number of parts, and it is destroyed before the
        // trials begin.
        World w(options.baseSeed, size);
        if (!load(*w.space, solved, c)) return;
        parts = w.space->optics.size();
    }
    for (std::size_t i = 0; i < parts; ++i)
        for (const LoneLock& lk : LONE_LOCKS) {
            int solvedSeeds = 0, runs = 0;
            std::string label;
            for (int s = 0; s < LONE_SEEDS; ++s) {
                // Check 1 and the slips start at the base seed, check 4 at 1000 above it, the
                // handles at 2000 and this at 3000, so the groups stay apart as long as each uses
                // fewer than 1000 seeds.
                World w(options.baseSeed + 3000 + std::uint64_t(s), size);
                if (!load(*w.space, solved, c)) return;
                AbstractOpt& p = *w.space->optics[i];
                // Whether the part has this lock does not change with the seed, so the seed loop
                // ends at once. runs is then still 0 and nothing is reported. A rotation lock on a
                // part that is no segment is treated as absent.
                if (!(p.*lk.flag) || (lk.flag == &AbstractOpt::rotationLocked && !p.asSegment())) break;
                label = partLabel(p);
                bool kept[4];
                for (int k = 0; k < 4; ++k) {
                    kept[k] = p.*LONE_LOCKS[k].flag;
                    // Leaves on just the lock under trial while the part is scrambled. The
                    // right-hand side compares two member pointers, and its result becomes the
                    // flag.
                    p.*LONE_LOCKS[k].flag = LONE_LOCKS[k].flag == lk.flag;
                }
                try {
                    p.applyRandomValues(*w.space);
                } catch (const std::exception&) {
                    return;  // check 4 reports the failing scramble
                }
                // The flags go back to their loaded values before the run, so the level is played
                // with its usual locks and just the scrambled value differs.
                for (int k = 0; k < 4; ++k) p.*LONE_LOCKS[k].flag = kept[k];
                ++runs;
                if (runUntilSolved(*w.space, w.clock, fps, frames, holdFrames(fps), PHOTON_ABORT).solvedAtFrame >= 0)
                    ++solvedSeeds;
            }
            if (runs > 0 && solvedSeeds > LONE_SOLVED_MAX)
                c.add(7, int(i),
                      label + "'s " + lk.name + " lock scrambled alone still solves the level in " +
                          std::to_string(solvedSeeds) + " of " + std::to_string(runs) + " seeds",
                      "lone lock");
        }
    (void)level;
}

}  // namespace

// Runs the wanted checks at one space size. The solved arrangement is played first and its World
// also serves the geometry checks; then come more seeds, the finger slips, the design figures and
// the scrambles. A failed load ends the function early with what has been gathered.
SizeResult checkLevelAtSize(const LevelInput& level, const SpaceSize& size, const CheckOptions& options) {
    SizeResult res;
    Collector c{level, size.text(), res.failures};
    auto wants = [&](int k) { return std::find(options.checks.begin(), options.checks.end(), k) != options.checks.end(); };
    // solved feeds the checks on the right arrangement, and stored is what the scrambles start
    // from.
    nlohmann::json solved, stored;
    try {
        stored = nlohmann::json::parse(level.text);
        solved = solvedLevel(level);
    } catch (const std::exception& e) {
        c.add(5, -1, std::string("not valid JSON: ") + e.what());
        return res;
    }
    const double fps = frameRate(size);
    const int hold = holdFrames(fps);
    const int solveFrames = framesFor(SOLVE_SECONDS, fps);
    const int scrambleFrames = framesFor(SCRAMBLE_SECONDS, fps);
    const std::string within = " within " + fmt("%g", SOLVE_SECONDS) + " s";

    // Filled from the World below but used after it is gone, which works because an entry holds an
    // index and plain numbers, not a pointer to a part.
    std::vector<Perturbation> errors;
    {
        World w(options.baseSeed, size);
        if (!load(*w.space, solved, c)) return res;
        if (wants(5)) {
            // The geometry checks come before the run, so they see the parts as loaded.
            checkInside(*w.space, c);
            checkTopBarCorners(*w.space, size, c);
        }
        if (wants(3)) checkReachable(*w.space, size, c);
        if (wants(2)) errors = fingerErrors(*w.space);
        // Checks 1 and 5 share this run: one needs to know whether it solves, the other how many
        // photons are alive. If neither is wanted, solvedAtFrame and the photon figures keep their
        // defaults.
        if (wants(1) || wants(5)) {
            StrayCounter stray;
            stray.sp = w.space.get();
            w.space->setPhotonLayer(&stray);
            // Runs at least 10 s so light caught in loops shows in the count.
            const RunResult r = runUntilSolved(*w.space, w.clock, fps, solveFrames, hold, PHOTON_ABORT, scrambleFrames);
            // stray is declared after w and so is destroyed before it. Without this line the space
            // would be left with a pointer to a dead object.
            w.space->setPhotonLayer(nullptr);
            res.solvedAtFrame = r.solvedAtFrame;
            res.maxPhotons = r.maxPhotons;
            res.stateHash = r.stateHash;
            res.emitted = stray.made;
            res.leftFrame = stray.left;
            // A level played as stored starts dark: its first light is its feedback.
            if (level.disarranged)
                res.feedbackSeconds = r.allLitFrame > 0 ? (r.allLitFrame - 1) / fps : -1;
            else if (options.design && size.w * 3 == size.h * 4)
                res.feedbackSeconds = feedbackAfterSolve(stored, size, options.baseSeed + 1000, c);
            if (wants(1) && r.solvedAtFrame < 0)
                c.add(1, -1, "the solved arrangement does not hold \"all receivers ready\" for 3 s" + within);
            res.photonCap = w.space->livePhotonCap();
            // Reaching the budget already fails; the count must stay below it.
            if (wants(5) && r.maxPhotons >= PHOTON_BUDGET)
                c.add(5, -1,
                      "live photons reach " + std::to_string(r.maxPhotons) + ", over the budget of " +
                          std::to_string(PHOTON_BUDGET));
            // At the cap the core holds light back, and the level no longer
            // plays as designed.
            if (wants(5) && r.maxPhotons >= res.photonCap)
                c.add(5, -1,
                      "live photons reach the core's cap of " + std::to_string(res.photonCap) + " for this level",
                      "photons");
            // The frame is the whole space on a 4:3 screen.
            if (options.design && size.w * 3 == size.h * 4) {
                // A feedback time of -1, for receivers that did not all light, is not above the
                // limit and adds nothing here.
                if (res.feedbackSeconds > FEEDBACK_SECONDS)
                    c.add(7, -1,
                          "the last receiver lights " + fmt("%.1f", res.feedbackSeconds) +
                              " s after the right move, " + fmt("%g", FEEDBACK_SECONDS) + " s at most",
                          "feedback");
                // The first test keeps the percentage from dividing by zero. Of 1000 photons, 100
                // may leave the frame and 101 are too many.
                if (stray.made > 0 && stray.left > STRAY_SHARE * stray.made)
                    c.add(7, -1,
                          fmt("%.0f", 100.0 * stray.left / stray.made) +
                              " % of the photons leave the frame in the solved arrangement, " +
                              fmt("%g", 100 * STRAY_SHARE) + " % at most",
                          "stray light");
            }
        }
    }
    // The seed sets the emitters' random table: a level that needs a lucky
    // one is not solved for every player. Each run stops once it holds.
    if (wants(1) && res.solvedAtFrame >= 0) {
        std::vector<int> failed;
        // Starts at 1 because the run above has already used the base seed. The message can still
        // give the count out of all solveSeeds, since this loop is skipped when that first run
        // fails.
        for (int s = 1; s < options.solveSeeds; ++s) {
            World w(options.baseSeed + std::uint64_t(s), size);
            if (!load(*w.space, solved, c)) return res;
            if (runUntilSolved(*w.space, w.clock, fps, solveFrames, hold, PHOTON_ABORT).solvedAtFrame < 0) failed.push_back(s);
        }
        if (!failed.empty())
            c.add(1, -1, "the solved arrangement does not hold \"all receivers ready\" for 3 s" + within + " in " +
                             std::to_string(failed.size()) + " of " + std::to_string(options.solveSeeds) + " seeds");
    }
    if (wants(2)) {
        // Each slip gets a new World for each seed, so slips do not add up. One failing seed is
        // enough for a report.
        for (const auto& pert : errors) {
            int failedSeeds = 0;
            std::string label;
            for (int s = 0; s < options.slipSeeds; ++s) {
                World w(options.baseSeed + std::uint64_t(s), size);
                if (!load(*w.space, solved, c)) return res;
                AbstractOpt& p = *w.space->optics[pert.part];
                label = partLabel(p);
                // The slip is applied after loading and before the first frame, so the light flows
                // from the start through the shifted part.
                pert.apply(p);
                if (runUntilSolved(*w.space, w.clock, fps, solveFrames, hold, PHOTON_ABORT).solvedAtFrame < 0) ++failedSeeds;
            }
            if (failedSeeds > 0)
                c.add(2, pert.part,
                      label + " " + pert.what + ": not solved" + within +
                          (options.slipSeeds > 1 ? " in " + std::to_string(failedSeeds) + " of " +
                                                       std::to_string(options.slipSeeds) + " seeds"
                                                 : ""));
        }
    }
    if (options.design) {
        res.design = toJson(designFigures(level, size, options.baseSeed));
        // A disarranged level is played as stored and not scrambled, so there is no lone scramble
        // to try.
        if (!level.disarranged) checkLoneLocks(level, solved, size, options, c);
    }
    if (wants(4)) {
        // Without a scramble there is one start to judge, the stored one, so a single run decides.
        if (level.disarranged) {
            World w(options.baseSeed, size);
            if (!load(*w.space, stored, c)) return res;
            const RunResult r = runUntilSolved(*w.space, w.clock, fps, scrambleFrames, hold, PHOTON_ABORT);
            res.seedsRun = 1;
            res.scrambledSolved = r.solvedAtFrame >= 0 ? 1 : 0;
            if (r.solvedAtFrame >= 0) c.add(4, -1, "solved as stored, though it is played unscrambled");
        } else {
            for (int s = 0; s < options.seeds; ++s) {
                // The first of these seeds is also the one feedbackAfterSolve gets, so both start
                // from the same deal.
                World w(options.baseSeed + 1000 + std::uint64_t(s), size);
                if (!load(*w.space, stored, c)) return res;
                try {
                    w.space->applyRandomValues();
                } catch (const std::exception& e) {
                    c.add(5, -1, std::string("the scramble fails: ") + e.what());
                    return res;
                }
                const RunResult r = runUntilSolved(*w.space, w.clock, fps, scrambleFrames, hold, PHOTON_ABORT);
                ++res.seedsRun;
                if (r.solvedAtFrame >= 0) ++res.scrambledSolved;
                // A solved run counts here too, even if its receivers have dimmed by the last
                // frame. The limit below works in whole numbers: with 60 seeds, 3 give 3 * 20 =
                // 60, which passes, and 4 give 80, which fails.
                if (r.solvedAtFrame >= 0 || r.endLit > HALF_LIT) ++res.halfLit;
                // The first run sizes the list with zeros. Later runs load the same level, so the
                // size stays the same and the counts add up.
                res.halfLitBy.resize(r.lit.size());
                for (std::size_t k = 0; k < r.lit.size(); ++k) res.halfLitBy[k] += r.lit[k] > HALF_LIT ? 1 : 0;
            }
            // No player may be dealt a level that solves itself.
            if (res.scrambledSolved > 0)
                c.add(4, -1,
                      "scrambled, it solves itself within " + fmt("%g", SCRAMBLE_SECONDS) + " s in " +
                          std::to_string(res.scrambledSolved) + " of " + std::to_string(res.seedsRun) + " seeds",
                      "self-solve");
            // A head start now and then is fine; a habit of it is luck.
            if (res.seedsRun > 0 && res.halfLit * 20 > res.seedsRun)
                c.add(4, -1,
                      "scrambled, it leaves a receiver more than half lit in " + std::to_string(res.halfLit) +
                          " of " + std::to_string(res.seedsRun) + " seeds, 5 % at most",
                      "half-lit");
        }
    }
    return res;
}

namespace {

const char* handleName(reach::Handle k) {
    switch (k) {
        case reach::Handle::Dragger: return "move";
        case reach::Handle::Rotator: return "rotation";
        case reach::Handle::Scaler: return "scale";
        case reach::Handle::Changer: return "parameter";
    }
    return "?";
}

}  // namespace

// The handles of every part as the handle layer lays them out: a circular
// part's rim handles start on the side the game picks, then all settle.
std::vector<reach::HandleSpot> levelHandles(const Space& sp, const reach::Screen& screen) {
    std::vector<reach::HandleSpot> spots;
    for (std::size_t i = 0; i < sp.optics.size(); ++i) {
        const AbstractOpt& p = *sp.optics[i];
        // Half a handle's side is passed as the space the handle itself needs around its centre.
        const reach::Vec rim = reach::firstRimTouch(p, sp.w, sp.h, screen.handleSide() / 2);
        const auto mine = reach::partHandles(p, int(i), rim, screen);
        // Handles of different parts go into one list; the index passed to partHandles lets a
        // reader find the part each belongs to.
        spots.insert(spots.end(), mine.begin(), mine.end());
    }
    // Takes the whole list, so it has to run after every part has added its handles.
    reach::settle(spots, screen);
    return spots;
}

namespace {

// Handles clear of the top bar's buttons, of the receivers and of the
// screen's edge, where a finger would hit the wrong thing or the frame; and
// in the solved layout no receiver on a magnet's rim, where the field's edge
// cuts through the goal.
template <class Add>
void checkClearance(const Space& sp, const reach::Screen& screen, const std::vector<reach::HandleSpot>& spots,
                    const std::string& when, bool solvedLayout, Add& add) {
    // Screen sizes are turned into space units with f, because the handles and parts are compared
    // in those.
    const double button = screen.roundButtonHeight * screen.f;  // space units
    const reach::Vec bar[] = {{1.1 * button, 1.1 * button}, {sp.w - 1.1 * button, 1.1 * button}};
    const char* barName[] = {"menu button", "next-level button"};
    const char* measure = "handle clearance";
    for (const auto& a : spots) {
        const std::string name = partLabel(*sp.optics[a.part]) + "'s " + handleName(a.kind) + " handle at (" +
                                 fmt("%.0f", a.at.x) + ", " + fmt("%.0f", a.at.y) + ")";
        for (int k = 0; k < 2; ++k) {
            // Distances run from centre to centre. For a button of 80 units the centres sit 88
            // units from the top and the side, and a handle must stay at least 120 away.
            const double d = std::hypot(a.at.x - bar[k].x, a.at.y - bar[k].y);
            if (d < 1.5 * button)
                add(a.part,
                    when + ", " + name + " lies " + fmt("%.0f", d) + " units from the " + barName[k] +
                        ", closer than 1.5 buttons (" + fmt("%.0f", 1.5 * button) + ")",
                    measure);
        }
        // The smallest distance to the four edges. It turns negative for a handle off the screen,
        // which is therefore reported here as well.
        const double edge = std::min({a.at.x, a.at.y, sp.w - a.at.x, sp.h - a.at.y});
        if (edge < 0.5 * button)
            add(a.part,
                when + ", " + name + " lies " + fmt("%.0f", edge) + " units from the screen's edge, closer than half a button (" +
                    fmt("%.0f", 0.5 * button) + ")",
                measure);
        for (const Receiver* rc : sp.receivers)
            if (std::hypot(a.at.x - rc->x, a.at.y - rc->y) < rc->radius)
                add(a.part, when + ", " + name + " lies on the receiver at (" + fmt("%.0f", rc->x) + ", " +
                                fmt("%.0f", rc->y) + ")",
                    measure);
    }
    if (!solvedLayout) return;
    for (const AbstractOpt* m : sp.optics) {
        if (m->kind() != PartKind::Magnet) continue;
        for (const Receiver* rc : sp.receivers) {
            const double d = std::hypot(rc->x - m->x, rc->y - m->y);
            // The gap between the receiver's centre and the magnet's rim. With a magnet radius of
            // 100 and a receiver radius of 20, a distance of 110 fails because the gap is 10; 130
            // passes outside the field and 50 passes well inside it.
            if (std::fabs(d - m->radius) < rc->radius)
                add(-1,
                    "solved, the receiver at (" + fmt("%.0f", rc->x) + ", " + fmt("%.0f", rc->y) +
                        ") crosses the rim of the magnet at (" + fmt("%.0f", m->x) + ", " + fmt("%.0f", m->y) + ")",
                    measure);
        }
    }
}

}  // namespace

// Fills both forms of the level or returns false. On false, stored may already hold the parsed
// text, so neither output should be used.
bool storedAndSolved(const LevelInput& level, nlohmann::json& stored, nlohmann::json& solved) {
    try {
        stored = nlohmann::json::parse(level.text);
        solved = solvedLevel(level);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Lays out the handles for each screen, first in the solved level and then in its starting
// layouts, and tests them against each other, the top bar, the receivers and the edges. No frame
// is played.
std::vector<Failure> checkHandles(const LevelInput& level, const CheckOptions& options) {
    std::vector<Failure> out;
    nlohmann::json stored, solved;
    if (!storedAndSolved(level, stored, solved)) return out;  // the file check reports it
    // Shared by all screens and runs. The key joins the screen's text and the message, so a fault
    // that shows up the same way under several seeds is reported once for each screen.
    std::set<std::string> seen;
    for (const ScreenSize& ss : options.screens) {
        const reach::Screen screen = reach::screenFor(ss.w, ss.h, ss.dpi);
        // The space takes the size that screenFor works out for the screen, not the screen's own
        // width and height.
        const SpaceSize size{screen.spaceW, screen.spaceH};
        Collector c{level, ss.text(), out};
        auto add = [&](int part, const std::string& msg, const char* measure = "") {
            if (seen.insert(ss.text() + msg).second) c.add(6, part, msg, measure);
        };
        // Run -1 is the solved layout; the others are what the level start
        // deals (a level played as stored is dealt once, as stored).
        const int runs = level.disarranged ? 1 : options.handleSeeds;
        // With 5 handle seeds this makes 6 Worlds for each screen, the solved one first. A
        // disarranged level gets two: solved and as stored.
        for (int run = -1; run < runs; ++run) {
            // The + 1 makes the solved run use offset 2000 and the first start 2001, so no
            // negative number is cast to unsigned.
            World w(options.baseSeed + 2000 + std::uint64_t(run + 1), size);
            Space& sp = *w.space;
            const bool scramble = run >= 0 && !level.disarranged;
            if (!load(sp, run < 0 ? solved : stored, c)) return out;
            // Has to be set before the scramble, whose result is held against this same margin at
            // the end of the loop.
            sp.scrambleMargin = reach::dragMargin(screen.textButtonHeight);
            if (scramble) {
                try {
                    sp.applyRandomValues();
                } catch (const std::exception&) {
                    return out;  // check 4 reports the failing scramble
                }
            }
            const std::string when = run < 0 ? "solved" : scramble ? "scrambled" : "as stored";
            const auto spots = levelHandles(sp, screen);
            const double half = screen.handleSide() / 2;
            for (std::size_t i = 0; i < spots.size(); ++i) {
                const auto& a = spots[i];
                const std::string name = partLabel(*sp.optics[a.part]) + "'s " + handleName(a.kind) + " handle";
                if (a.at.x < 0 || a.at.y < 0 || a.at.x > sp.w || a.at.y > sp.h)
                    add(a.part, when + ", " + name + " at (" + fmt("%.0f", a.at.x) + ", " + fmt("%.0f", a.at.y) +
                                    ") is off the screen");
                // Looking back only at earlier handles tests each pair once. Two handles of the
                // same part are held to the same distance as those of different parts.
                for (std::size_t j = 0; j < i; ++j) {
                    const auto& b = spots[j];
                    const double d = std::hypot(a.at.x - b.at.x, a.at.y - b.at.y);
                    if (d < half)
                        add(a.part, when + ", " + name + " lies " + fmt("%.0f", d) + " units from part " +
                                        std::to_string(b.part) + "'s " + handleName(b.kind) +
                                        " handle, closer than half a handle (" + fmt("%.0f", half) + ")");
                }
            }
            // Tells it whether this is the solved layout, because the test of receivers against
            // magnet rims applies there alone.
            checkClearance(sp, screen, spots, when, run < 0, add);
            // Position-locked parts must come out of the scramble inside the margin set above.
            // Parts without that lock are not tested.
            if (scramble) {
                const double m = sp.scrambleMargin;
                for (std::size_t i = 0; i < sp.optics.size(); ++i) {
                    const AbstractOpt& p = *sp.optics[i];
                    if (p.positionLocked && (p.x < m || p.y < m || p.x > sp.w - m || p.y > sp.h - m))
                        add(int(i), "scrambled, " + partLabel(p) + " at (" + fmt("%.0f", p.x) + ", " +
                                        fmt("%.0f", p.y) + ") is in the edge band the move handle keeps free");
                }
            }
        }
    }
    return out;
}

}  // namespace lumora::levels
