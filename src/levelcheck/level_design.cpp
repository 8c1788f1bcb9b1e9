/*
 * Measures how a level is built by simulating its solved layout. designFigures takes the solved
 * JSON, loads it into short-lived Worlds, one at a time, and gives each emitter a run of its own
 * through tracedFrame, which marks the parts that its light affects. Those marks are joined into
 * groups of emitters, lock counts and lists of idle parts; then random scrambles are sampled and
 * the figures become failures of check 7. Part numbers are positions in the optics list
 * throughout, so each load of the same JSON must give the same order. variantsOf and similarity
 * work on the JSON alone.
 */
#include "level_design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <set>

#include "game/game.h"
#include "level_set.h"
#include "world.h"

namespace lumora::levels {

namespace {

// Simulated time for each emitter's run, rounded up to whole frames: at 60 frames a second it is
// 720 frames.
constexpr double TRACE_SECONDS = 12;
constexpr int TURN_SAMPLES = 2000;
// Ten degrees in radians, about 0.1745.
constexpr double NEAR_SOLVED = 10 * 3.14159265358979323846 / 180;
// With 2000 turns sampled, 100 near the solved angle still pass and 101 fail.
constexpr double MAX_NEAR_SHARE = 0.05;
constexpr int MAX_SUB_PUZZLES = 2;
// Parts of the same kind this close (fractions of the frame's height) are at
// the same place.
constexpr double SAME_PLACE = 0.08;

// A rotation lock counts only when asSegment() is not null, the same condition under which
// designFigures samples a part's turns.
int lockCount(const AbstractOpt& p) {
    return int(p.positionLocked) + int(p.rotationLocked && p.asSegment()) + int(p.diameterLocked) +
           int(p.parameterLocked);
}

bool isAbsorber(const AbstractOpt& p) {
    return p.kind() == PartKind::RoundBlackBody || p.kind() == PartKind::SegmentBlackBody;
}

// Parts that look the same after a half turn: turned by pi they are solved.
bool looksSameHalfTurned(const AbstractOpt& p) {
    // The answer sets the period for comparing angles in designFigures: pi for these kinds, a full
    // circle for the rest. A mirror qualifies only when its back is a mirror too, and a segment
    // absorber only when it is not one-way, because otherwise its two sides differ.
    switch (p.kind()) {
        case PartKind::Mirror: return static_cast<const Mirror&>(p).backState == Mirror::BACK_MIRROR;
        case PartKind::SegmentBlackBody: return !static_cast<const SegmentBlackBody&>(p).oneway;
        case PartKind::Lens:
        case PartKind::Luminophore:
        case PartKind::ColorFilter:  // a luminophore too
        case PartKind::Moderator:
        case PartKind::Stabilisator: return true;
        default: return false;
    }
}

// A photon's state just before a part's turn. The pointer is read again after part.update(), so
// the photon object has to outlive that call.
struct Snap {
    const Photon* p;
    double x, y, a, s;
    std::uint32_t c;
};

// One frame of Space::update with each part's effect watched: a part
// changes light when, during its turn, a photon of its clusters moves,
// turns, changes speed or colour, or photons are made or destroyed. A
// receiver counts the light inside it, so light inside one changes it too.
void tracedFrame(Space& sp, std::vector<bool>& changed, std::vector<Snap>& snaps) {
    sp.clearRemovePhotonsList();
    for (std::size_t i = 0; i < sp.optics.size(); ++i) {
        AbstractOpt& part = *sp.optics[i];
        // Emitters are never marked as changed, and designFigures relies on this when it assigns
        // an emitter's own locks. A part already marked needs no more watching and skips the cost
        // of the snapshot.
        if (changed[i] || part.kind() == PartKind::Emitter) {
            part.update(sp);
            continue;
        }
        snaps.clear();
        const bool receiver = part.kind() == PartKind::Receiver;
        for (Cluster* cl : part.clusters)
            for (const Photon* ph : cl->photons) {
                // Null entries are passed over, so snaps holds only pointers that can be read back
                // below.
                if (!ph) continue;
                if (receiver && (ph->x - part.x) * (ph->x - part.x) + (ph->y - part.y) * (ph->y - part.y) <
                                    part.radius2)
                    changed[i] = true;
                snaps.push_back({ph, ph->x, ph->y, ph->a, ph->s, ph->c});
            }
        // Both counts are taken before the update: a photon made shows in the first and one marked
        // for removal in the second, even when no watched photon has altered.
        const std::size_t live = sp.photons.size(), dying = sp.photonsToDestroy.size();
        part.update(sp);
        if (sp.photons.size() != live || sp.photonsToDestroy.size() != dying) changed[i] = true;
        // Exact comparison is enough here, because a photon the part left alone reads back the
        // very same values.
        for (const Snap& s : snaps)
            if (s.p->x != s.x || s.p->y != s.y || s.p->a != s.a || s.p->s != s.s || s.p->c != s.c) {
                changed[i] = true;
                break;
            }
    }
    sp.clearRemovePhotonsList();
    sp.movePhotons();
    sp.clearRemovePhotonsList();
}

// The pack whose levels are built round one dark disc.
constexpr int CENTREPIECE_PACK = 10;

// The round absorber nearest the middle of the space.
int centrepieceOf(const Space& sp) {
    // The strict comparison below keeps the earlier of two equally near discs; -1 means that the
    // space has no round absorber.
    int best = -1;
    double bestD = 1e300;
    for (std::size_t i = 0; i < sp.optics.size(); ++i) {
        const AbstractOpt& p = *sp.optics[i];
        if (p.kind() != PartKind::RoundBlackBody) continue;
        const double d = std::hypot(p.x - sp.w / 2.0, p.y - sp.h / 2.0);
        if (d < bestD) {
            bestD = d;
            best = int(i);
        }
    }
    return best;
}

// A beam reckons with the disc when it passes this close to its centre, in
// disc radii: it was bent round it or just missed it.
constexpr double CENTREPIECE_REACH = 1.25;

// Union-find lookup: a root is its own parent, and each step points a node at its grandparent,
// which shortens later walks. With up = {0, 0, 1}, looking up 2 sets up[2] to 0 and returns 0.
int findRoot(std::vector<int>& up, int i) {
    while (up[i] != i) i = up[i] = up[up[i]];
    return i;
}

struct Placed {
    std::string kind;
    double x, y;
};

// An entry without a class name is left out, and a level without an optics list gives an empty
// result. Missing coordinates count as 0.
std::vector<Placed> placedParts(const nlohmann::json& level) {
    std::vector<Placed> out;
    if (!level.is_object() || !level.contains("optics") || !level["optics"].is_array()) return out;
    for (const auto& e : level["optics"]) {
        if (!e.is_object() || !e.contains("partClassName") || !e["partClassName"].is_string()) continue;
        // An x of 0.75 is stored as 1.0, so that a distance means the same along both axes.
        const double x = e.value("x", 0.0), y = e.value("y", 0.0);
        // Frame units of its height: the frame is 4:3.
        out.push_back({e["partClassName"].get<std::string>(), x * 4 / 3, y});
    }
    return out;
}

// Each part of `a`, in order, takes the nearest unused part of its kind in `b`, so two parts
// cannot both match one. The share counts both sides: 3 matches between 5 and 3 parts give 6 / 8 =
// 0.75. Two empty lists are alike by definition, which also avoids dividing by zero.
double matchShare(const std::vector<Placed>& a, std::vector<Placed> b) {
    if (a.empty() && b.empty()) return 1;
    int matched = 0;
    std::vector<bool> used(b.size(), false);
    for (const Placed& p : a) {
        int best = -1;
        // Starting from the limit means that a part 0.08 or farther away is not taken.
        double bestD = SAME_PLACE;
        for (std::size_t j = 0; j < b.size(); ++j) {
            if (used[j] || b[j].kind != p.kind) continue;
            const double d = std::hypot(p.x - b[j].x, p.y - b[j].y);
            if (d < bestD) {
                bestD = d;
                best = int(j);
            }
        }
        if (best >= 0) {
            used[std::size_t(best)] = true;
            ++matched;
        }
    }
    return 2.0 * matched / double(a.size() + b.size());
}

}  // namespace

// A failure keeps only its part, message and measure here; designFromJson puts back check 7 and
// leaves the level name empty.
nlohmann::json toJson(const DesignFigures& d) {
    nlohmann::json f = nlohmann::json::array();
    for (const auto& x : d.failures)
        f.push_back({{"part", x.part}, {"message", x.message}, {"measure", x.measure}});
    return {{"measured", d.measured},          {"emitters", d.emitters},       {"subPuzzles", d.subPuzzles},
            {"coupledLocks", d.coupledLocks},  {"idleParts", d.idleParts},     {"sharedParts", d.sharedParts},
            {"turns", d.turns},                {"turnsNearSolved", d.turnsNearSolved},
            {"turnsPastQuarter", d.turnsPastQuarter}, {"untouchedWalls", d.untouchedWalls},
            {"centrepiece", d.centrepiece},    {"centrepieceActs", d.centrepieceActs},
            {"variants", d.variants},          {"failures", f}};
}

// Absent keys take the defaults of a fresh DesignFigures, so a partial object is accepted and a
// non-object gives measured = false.
DesignFigures designFromJson(const nlohmann::json& j) {
    DesignFigures d;
    if (!j.is_object()) return d;
    d.measured = j.value("measured", false);
    d.emitters = j.value("emitters", 0);
    d.subPuzzles = j.value("subPuzzles", 0);
    d.coupledLocks = j.value("coupledLocks", 0);
    d.idleParts = j.value("idleParts", std::vector<int>{});
    d.sharedParts = j.value("sharedParts", std::vector<int>{});
    d.turns = j.value("turns", 0);
    d.turnsNearSolved = j.value("turnsNearSolved", 0);
    d.turnsPastQuarter = j.value("turnsPastQuarter", 0);
    d.untouchedWalls = j.value("untouchedWalls", std::vector<int>{});
    d.centrepiece = j.value("centrepiece", -1);
    d.centrepieceActs = j.value("centrepieceActs", false);
    d.variants = j.value("variants", std::vector<std::string>{});
    // Each stored failure needs both part and message; only measure may be left out.
    if (j.contains("failures"))
        for (const auto& x : j["failures"])
            d.failures.push_back({"", "", 7, x["part"], x["message"], x.value("measure", "")});
    return d;
}

// Collecting in a set drops repeats and sorts the names, so the result does not depend on the
// order of the parts.
std::vector<std::string> variantsOf(const nlohmann::json& level) {
    std::set<std::string> v;
    if (!level.is_object() || !level.contains("optics") || !level["optics"].is_array()) return {};
    for (const auto& e : level["optics"]) {
        if (!e.is_object()) continue;
        const std::string kind = e.value("partClassName", "");
        // A missing value, or one that is not a number, takes the default: a prism without a
        // separation is read as 65535 and adds no variant.
        auto num = [&](const char* k, double dflt) { return e.contains(k) && e[k].is_number() ? e[k].get<double>() : dflt; };
        auto flag = [&](const char* k) { return e.contains(k) && e[k].is_boolean() && e[k].get<bool>(); };
        if (kind == "Mirror" || kind == "LensMirror") {
            const std::string name = kind == "Mirror" ? "mirror" : "mirror-lens";
            const int back = int(num("backState", 1));
            if (back == 2) v.insert("black-backed " + name);
            if (back == 3) v.insert("see-through " + name);
            if (e.contains("lockedParameterType") && e["lockedParameterType"] == "UI_OnewayBlackBack")
                v.insert(name + " with a back switch");
            if (kind == "LensMirror" && num("ior", 1) < 0) v.insert("negative mirror-lens");
        } else if (kind == "SegmentBlackBody") {
            if (flag("oneway")) v.insert("one-way absorber");
        } else if (kind == "Lens") {
            if (num("ior", 1) < 0) v.insert("negative lens");
        } else if (kind == "Prism") {
            if (num("separation", 65535) < 65535) v.insert("soft prism");
        } else if (kind == "Director") {
            v.insert(flag("isConcentrator") ? "concentrating director" : "plain director");
        } else if (kind == "ColorFilter" || kind == "Luminophore") {
            if (num("diffuse", 0) > 0) v.insert(std::string("diffusing ") + (kind == "ColorFilter" ? "filter" : "luminophore"));
        } else if (kind == "Magnet") {
            if (num("force", 1) < 0) v.insert("repelling magnet");
        } else if (kind == "Moderator") {
            v.insert(num("speed", 1) > 1 ? "accelerator" : "moderator");
        } else if (kind == "Receiver") {
            if (flag("transparent")) v.insert("transparent receiver");
            if (flag("breakable")) v.insert("breakable receiver");
            if (flag("speedSensitive")) v.insert("speed-sensitive receiver");
            if (std::uint32_t(num("color", 0)) == Space::WHITE) v.insert("white receiver");
        } else if (kind == "Emitter") {
            if (num("spread", 0) > 0) v.insert("spreading emitter");
            if (std::uint32_t(num("color", 0)) == Space::WHITE) v.insert("white emitter");
        }
    }
    return {v.begin(), v.end()};
}

// Tries the second layout as it stands, mirrored in x, mirrored in y and mirrored in both, and
// keeps the best share. Only kinds and positions are compared, not angles.
double similarity(const nlohmann::json& a, const nlohmann::json& b) {
    const auto pa = placedParts(a), pb = placedParts(b);
    double best = 0;
    for (int flip = 0; flip < 4; ++flip) {
        std::vector<Placed> m = pb;
        for (Placed& p : m) {
            // Bit 0 mirrors x within the frame's width of 4/3, so 1.0 becomes about 0.333; bit 1
            // mirrors y within its height of 1.
            if (flip & 1) p.x = 4.0 / 3 - p.x;
            if (flip & 2) p.y = 1 - p.y;
        }
        best = std::max(best, matchShare(pa, m));
    }
    return best;
}

// Returns early with measured = false when the solved layout cannot be made or loaded; in the
// second case variants is already filled.
DesignFigures designFigures(const LevelInput& level, const SpaceSize& size, std::uint64_t seed) {
    DesignFigures d;
    nlohmann::json solved;
    try {
        solved = solvedLevel(level);
    } catch (const std::exception&) {
        return d;
    }
    d.variants = variantsOf(solved);
    const double fps = frameRate(size);
    const int frames = int(std::ceil(TRACE_SECONDS * fps));
    std::vector<int> emitters;
    std::vector<std::vector<bool>> changedBy;  // per emitter, per part
    std::vector<int> locks;
    std::vector<std::string> names;
    std::vector<bool> absorber, isEmitter;
    {
        // This World reads the parts and proves that the layout loads, so the later loads of the
        // same JSON have no handler of their own. The enclosing block destroys it before the next
        // World is made.
        World w(seed, size);
        try {
            LevelLoader::loadFromObject(*w.space, solved);
        } catch (const std::exception&) {
            return d;
        }
        Space& sp = *w.space;
        for (std::size_t i = 0; i < sp.optics.size(); ++i) {
            const AbstractOpt& p = *sp.optics[i];
            if (p.kind() == PartKind::Emitter) emitters.push_back(int(i));
            locks.push_back(lockCount(p));
            names.push_back(p.toString());
            absorber.push_back(isAbsorber(p));
            isEmitter.push_back(p.kind() == PartKind::Emitter);
        }
        if (packOf(level.id) == CENTREPIECE_PACK) d.centrepiece = centrepieceOf(sp);
    }
    const std::size_t n = locks.size();
    std::vector<Snap> snaps;
    for (int e : emitters) {
        // A fresh World with the same seed for each emitter, so that the runs differ only in which
        // emitter is enabled.
        World w(seed, size);
        LevelLoader::loadFromObject(*w.space, solved);
        Space& sp = *w.space;
        for (int k : emitters) static_cast<Emitter*>(sp.optics[std::size_t(k)])->enabled = k == e;
        std::vector<bool> changed(n, false);
        // Looked up again by index in each run, since a pointer from the former World would
        // dangle.
        const AbstractOpt* disc = d.centrepiece >= 0 ? sp.optics[std::size_t(d.centrepiece)] : nullptr;
        sp.setStepRate(fps);
        for (int f = 0; f < frames; ++f) {
            tracedFrame(sp, changed, snaps);
            // Positions are looked at between frames until the first photon near the disc is
            // found. For a disc of radius 40, near means less than 50 from its centre.
            if (disc && !d.centrepieceActs)
                for (const Photon* ph : sp.photons)
                    if (std::hypot(ph->x - disc->x, ph->y - disc->y) < CENTREPIECE_REACH * disc->radius) {
                        d.centrepieceActs = true;
                        break;
                    }
        }
        changedBy.push_back(changed);
    }
    d.measured = true;
    d.emitters = int(emitters.size());

    // Emitters whose light changes a common part form one sub-puzzle.
    std::vector<int> up(emitters.size());
    // Each emitter begins as the root of its own group.
    std::iota(up.begin(), up.end(), 0);
    for (std::size_t i = 0; i < n; ++i) {
        int first = -1;
        for (std::size_t k = 0; k < emitters.size(); ++k)
            if (changedBy[k][i]) {
                if (first < 0)
                    first = int(k);
                else
                    up[std::size_t(findRoot(up, int(k)))] = findRoot(up, first);
            }
    }
    std::vector<int> groupLocks(emitters.size(), 0);
    // Each remaining root is one sub-puzzle. An emitter whose light changes no part stays alone
    // and counts as one too.
    for (std::size_t k = 0; k < emitters.size(); ++k)
        if (findRoot(up, int(k)) == int(k)) ++d.subPuzzles;
    for (std::size_t i = 0; i < n; ++i) {
        std::set<int> groups;
        int by = 0;
        for (std::size_t k = 0; k < emitters.size(); ++k) {
            const bool own = emitters[k] == int(i);
            // After the joins, the emitters that change a part share one root, so its locks are
            // counted once. An emitter is not marked by tracedFrame, so its own locks reach its
            // group through `own`. A part that no light changes adds its locks nowhere.
            if (changedBy[k][i] || own) groups.insert(findRoot(up, int(k)));
            if (changedBy[k][i]) ++by;
        }
        for (int g : groups) groupLocks[std::size_t(g)] += locks[i];
        if (by >= 2) d.sharedParts.push_back(int(i));
        // Parts that no light changes are split: absorbers go to untouchedWalls, which raises no
        // failure, and the others to idleParts, which does.
        if (by == 0 && !isEmitter[i] && !absorber[i]) d.idleParts.push_back(int(i));
        if (by == 0 && absorber[i]) d.untouchedWalls.push_back(int(i));
        if (by > 0 && int(i) == d.centrepiece) d.centrepieceActs = true;
    }
    // max_element gives end() for an empty vector, which must not be read, hence the test for a
    // level without emitters.
    d.coupledLocks = groupLocks.empty() ? 0 : *std::max_element(groupLocks.begin(), groupLocks.end());

    // The scramble's turns, sampled part by part from the solved angle.
    if (!level.disarranged) {
        // A level stored disarranged skips this and keeps turns at 0, so the share further down is
        // worked out only when turns is above 0.
        World w(seed, size);
        LevelLoader::loadFromObject(*w.space, solved);
        for (AbstractOpt* p : w.space->optics) {
            AbstractSegmOpt* s = p->asSegment();
            if (!s || !p->rotationLocked) continue;
            const double solvedAngle = s->angle;
            const bool halfTurn = looksSameHalfTurned(*p);
            const double period = (halfTurn ? 1 : 2) * AbstractSegmOpt::PI;
            for (int k = 0; k < TURN_SAMPLES; ++k) {
                // Back to the solved angle each time, so that a sample does not start where the
                // last one ended.
                s->setAngle(solvedAngle);
                try {
                    p->applyRandomValues(*w.space);
                } catch (const std::exception&) {
                    break;  // check 4 reports the failing scramble
                }
                // Distance to the nearest angle that counts as solved. With a period of pi, a turn
                // of 3.1 gives min(3.1, 0.04) = 0.04, which is near solved.
                double off = std::fmod(std::fabs(s->angle - solvedAngle), period);
                off = std::min(off, period - off);
                ++d.turns;
                if (off < NEAR_SOLVED) ++d.turnsNearSolved;
                // The turn itself, whichever way the angle was wrapped.
                double turn = std::fmod(std::fabs(s->angle - solvedAngle), 2 * AbstractSegmOpt::PI);
                // A half turn is not treated as solved here: the same 3.1 stays 3.1, over pi / 2,
                // so that turn counts both as near solved and as past a quarter.
                turn = std::min(turn, 2 * AbstractSegmOpt::PI - turn);
                if (halfTurn && turn >= AbstractSegmOpt::PI / 2) ++d.turnsPastQuarter;
            }
        }
    }

    auto add = [&](int part, std::string msg, std::string measure = "") {
        d.failures.push_back({level.name, "", 7, part, std::move(msg), std::move(measure)});
    };
    // Pack 0 is exempt. An id outside the shipped set has pack -1 and is checked.
    if (packOf(level.id) != 0 && d.subPuzzles > MAX_SUB_PUZZLES)
        add(-1, std::to_string(d.subPuzzles) + " independent sub-puzzles, more than " +
                    std::to_string(MAX_SUB_PUZZLES));
    for (int i : d.idleParts) add(i, names[std::size_t(i)] + ": no light changes it in the solved layout");
    if (d.turns > 0 && d.turnsNearSolved > MAX_NEAR_SHARE * d.turns) {
        char share[32];
        // One decimal: 130 near turns of 2000 print as 6.5.
        std::snprintf(share, sizeof share, "%.1f", 100.0 * d.turnsNearSolved / d.turns);
        add(-1, std::string(share) + " % of scrambled turns land within 10 degrees of solved, 5 % at most");
    }
    // Unlike the share above, a single such turn is enough for a failure.
    if (d.turnsPastQuarter > 0)
        add(-1,
            std::to_string(d.turnsPastQuarter) + " of " + std::to_string(d.turns) +
                " scrambled turns leave a part that looks the same half turned a quarter turn or more from solved",
            "half turn");
    if (packOf(level.id) == CENTREPIECE_PACK && !d.centrepieceActs)
        add(d.centrepiece, d.centrepiece < 0 ? std::string("no centrepiece disc")
                                             : names[std::size_t(d.centrepiece)] + ": no solved beam touches the centrepiece",
            "centrepiece");
    // A moderator at factor 1 does nothing, even where light reaches it.
    for (std::size_t i = 0; i < solved["optics"].size(); ++i) {
        // The JSON index serves as the part number. A Moderator without a numeric speed is passed
        // over.
        const auto& e = solved["optics"][i];
        if (e.is_object() && e.value("partClassName", "") == "Moderator" && e.contains("speed") &&
            e["speed"].is_number() && e["speed"].get<double>() == 1)
            add(int(i), "Moderator: its solved factor 1 does nothing");
    }
    return d;
}

}  // namespace lumora::levels
