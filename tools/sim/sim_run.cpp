/*
 * Fills Options from the command line, plays a level for a number of updates and returns a JSON
 * report, which summary() can turn into text. run() prepares the space in order: generator, size,
 * emission counter, photon layer, listeners, level, optional scramble, step rate, then the
 * updates. The listeners write into local variables that the update loop and the report read.
 * summary() sees the report alone, so it depends on the keys run() writes.
 */
#include "sim_run.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/random.h"
#include "game/game.h"

namespace lumora::sim {

namespace {

struct Counter final : EmissionCounter {
    long long emitted = 0;
    void photonEmitted() override { ++emitted; }
};

// Takes the whole string or nothing: "12x" leaves characters over, and a value too large for T
// sets ec. The sign test turns away "-5" for signed types too, so callers get a number >= 0.
template <class T>
bool parseInt(const std::string& s, T& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// strtod also reads "inf" and "nan" and returns infinity for "1e999"; isfinite() refuses all
// three. The end test refuses trailing text such as "60x".
bool parseReal(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

const char* colourName(std::uint32_t c) {
    switch (c) {
        case Space::RED: return "RED";
        case Space::GREEN: return "GREEN";
        case Space::BLUE: return "BLUE";
        case Space::WHITE: return "WHITE";
        default: return "other";
    }
}

}  // namespace

// Widening to double before the product keeps large sizes from wrapping in unsigned arithmetic.
// 1024 x 768 has diagonal 1280, so the rate is 30 * 1.64 = 49.2.
double defaultFps(unsigned width, unsigned height) {
    const double d = std::sqrt(double(width) * width + double(height) * height);
    return 30 * (1 + d / 2000);
}

std::string usage() {
    return "usage: lumora-sim [--width W] [--height H] [--frames N] [--seed S] [--fps F] [--scramble] [--json] "
           "LEVEL.json\n"
           "  --width, --height  space size in units (1..8192; default 1024 x 768)\n"
           "  --frames           updates to run (default 300)\n"
           "  --seed             64-bit seed of the random generator (default: from the system)\n"
           "  --fps              frames per second a step stands for (default 30 * (1 + diagonal / 2000))\n"
           "  --scramble         scramble the locked properties before the run\n"
           "  --json             print one JSON object instead of a summary\n";
}

// Stops at the first error, with the options before it already stored in out. A repeated option
// overwrites the earlier value, but a second level path is an error.
std::string parseArgs(const std::vector<std::string>& args, Options& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value so the loop does not read it as an argument of its own. It takes
        // whatever follows: in "--seed --json" the value is "--json", which parseInt refuses.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--scramble") {
            out.scramble = true;
        } else if (a == "--json") {
            out.json = true;
        } else if (a == "--width" || a == "--height") {
            unsigned n = 0;
            if (!value(v) || !parseInt(v, n) || n < 1 || n > 8192) return a + " needs a whole number from 1 to 8192";
            (a == "--width" ? out.width : out.height) = n;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v) || !parseInt(v, n)) return "--frames needs a whole number >= 0";
            out.frames = n;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!value(v) || !parseInt(v, n)) return "--seed needs a whole number from 0 to 2^64-1";
            out.seed = n;
        } else if (a == "--fps") {
            double f = 0;
            if (!value(v) || !parseReal(v, f) || !(f > 0) || f > 1e6) return "--fps needs a number above 0";
            out.fps = f;
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else if (out.level.empty()) {
            // A lone "-" is too short to count as an option and is taken as the level path.
            out.level = a;
        } else {
            return "only one level file, please";
        }
    }
    if (out.level.empty()) return "no level file given";
    return "";
}

nlohmann::ordered_json run(const Options& opt, const std::string& levelText) {
    // The seed is fixed here and reported below, so a run seeded from the system can be repeated
    // with --seed. As an optional, seed 0 counts as given.
    const std::uint64_t seed = opt.seed ? *opt.seed : Xoshiro256::systemSeed();
    Xoshiro256 rng(seed);
    Space space(rng);  // draws the 512 table values first
    space.init(opt.width, opt.height);
    Counter counter;
    space.setEmissionCounter(&counter);
    PhotonLayer drawsNothing;
    space.setPhotonLayer(&drawsNothing);

    std::string lastEvent;
    bool readyThisFrame = false;
    space.addEventListener(SpaceEvent::ALL_RECEIVERS_READY, [&](const SpaceEvent& e) {
        lastEvent = std::string(e.type);
        readyThisFrame = true;
    });
    space.addEventListener(SpaceEvent::RECEIVERS_NOT_READY,
                           [&](const SpaceEvent& e) { lastEvent = std::string(e.type); });

    LevelLoader::loadFromString(space, levelText);
    if (opt.scramble) space.applyRandomValues();

    const double fps = opt.fps > 0 ? opt.fps : defaultFps(opt.width, opt.height);
    space.setStepRate(fps);  // the receivers' recovery counts steps of this length
    // Frames count from 1 and -1 means never: events in frames 120, 121 and 125 give readyFrames 3
    // and firstReadyFrame 120.
    long long readyFrames = 0, firstReady = -1;
    for (long long n = 1; n <= opt.frames; ++n) {
        // Cleared before each update so the flag tells whether this update raised the event;
        // several in one update count as one frame.
        readyThisFrame = false;
        space.update();
        if (readyThisFrame) {
            ++readyFrames;
            if (firstReady < 0) firstReady = n;
        }
    }

    nlohmann::ordered_json out;
    out["width"] = opt.width;
    out["height"] = opt.height;
    out["frames"] = opt.frames;
    out["seed"] = seed;
    out["photons"] = space.photons.size();
    out["emitted"] = counter.emitted;
    out["readyFrames"] = readyFrames;
    out["firstReadyFrame"] = firstReady;
    out["lastEvent"] = lastEvent.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(lastEvent);  // null: no update ran
    // NaN and infinity become null, which summary() recognises with is_number().
    auto num = [](double v) { return std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json(); };
    nlohmann::ordered_json receivers = nlohmann::ordered_json::array();
    for (const Receiver* r : space.receivers)
        receivers.push_back({{"color", r->color}, {"value", num(r->value)}, {"ready", r->ready}, {"broken", r->broken}});
    out["receivers"] = receivers;
    nlohmann::ordered_json optics = nlohmann::ordered_json::array();
    for (AbstractOpt* p : space.optics) {
        nlohmann::ordered_json o = {
            {"kind", p->toString()}, {"x", num(p->x)}, {"y", num(p->y)}, {"radius", num(p->radius)}};
        if (const AbstractSegmOpt* s = p->asSegment()) o["angle"] = num(s->angle);
        optics.push_back(o);
    }
    out["optics"] = optics;
    return out;
}

std::string summary(const nlohmann::ordered_json& r, const std::string& levelName) {
    std::ostringstream s;
    s << levelName << ": " << r["width"] << " x " << r["height"] << " units, " << r["frames"] << " frames, seed "
      << r["seed"] << "\n";
    s << "  parts " << r["optics"].size() << ", photons live " << r["photons"] << ", emitted " << r["emitted"] << "\n";
    s << "  all receivers ready in " << r["readyFrames"] << " frames";
    if (r["firstReadyFrame"].get<long long>() > 0) s << " (first at frame " << r["firstReadyFrame"] << ")";
    // get<std::string>() drops the quotes that streaming a JSON string would print; null becomes
    // "none".
    s << "; last event: " << (r["lastEvent"].is_string() ? r["lastEvent"].get<std::string>() : "none") << "\n";
    int i = 0;
    for (const auto& rc : r["receivers"]) {
        char buf[160];
        // Converting null with get<double>() would throw, so such a value is printed as NaN
        // instead.
        const double v = rc["value"].is_number() ? rc["value"].get<double>() : NAN;
        std::snprintf(buf, sizeof buf, "  receiver %d: %s value %.3f%s%s\n", i++,
                      colourName(rc["color"].get<std::uint32_t>()), v, rc["ready"].get<bool>() ? " ready" : "",
                      rc["broken"].get<bool>() ? " BROKEN" : "");
        s << buf;
    }
    return s.str();
}

}  // namespace lumora::sim
