#pragma once
// The level checker: proves with the real simulation that a level is solvable,
// fair to a finger, reachable with the handles, not solved by its scramble,
// and sane. One Space exists per process, so a level is checked at one size
// at a time; the tool spreads levels and sizes over worker processes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "game/reach.h"

namespace lumora {
class Space;
}

namespace lumora::levels {

using lumora::ManualClock;

// The live photons a level's frame time is planned for; far below the
// core's own cap (Space::livePhotonCap), which a level must never reach.
constexpr std::size_t PHOTON_BUDGET = 6000;

struct SpaceSize {
    std::uint32_t w = 1024, h = 768;
    std::string text() const { return std::to_string(w) + "x" + std::to_string(h); }
    // Narrower than 4:3: the design frame is fitted to the width.
    bool narrow() const { return std::uint64_t(w) * 3 < std::uint64_t(h) * 4; }
};

// One level as the checker sees it: the file's text and, for the tutorial
// levels that are stored disarranged, the values that solve it.
struct LevelInput {
    std::string name;  // "level17", or the file name
    int id = -1;       // absolute id when it is a shipped level, else -1
    std::string text;  // the level file
    // Entries {"part": index, "set": {key: value}}, applied to the file's
    // entries to get the solved arrangement. Empty for scrambled levels.
    nlohmann::json solution = nlohmann::json::array();
    // Played as stored (not scrambled) when true.
    bool disarranged = false;
};

// A screen in pixels, as a device has it; the handles are checked on these.
struct ScreenSize {
    int w = 1024, h = 768;
    double dpi = 96;
    std::string text() const;  // "800x600", "1920x1080 dense"
};

struct CheckOptions {
    // Landscape spaces, then the upright phones 720x1280 and 1080x2340 (the
    // latter scaled to 1024 units wide).
    std::vector<SpaceSize> sizes{{1024, 768}, {1024, 640}, {1024, 576}, {1024, 472}, {720, 1280}, {1024, 2218}};
    int seeds = 20;                   // check 4
    int solveSeeds = 8;               // check 1: every seed must hold the solved layout
    int slipSeeds = 2;                // check 2: seeds for each finger slip
    std::vector<int> checks{1, 2, 3, 4, 5};  // of checkLevelAtSize
    std::uint64_t baseSeed = 1;
    // Check 6: the screens, and the scrambles on each besides the solved layout.
    std::vector<ScreenSize> screens{{800, 600, 96},  {1024, 768, 96},  {1920, 1080, 96},
                                    {800, 600, 320}, {1024, 768, 320}, {1920, 1080, 320},
                                    {720, 1280, 96}, {720, 1280, 320}, {1080, 2340, 96}, {1080, 2340, 480}};
    int handleSeeds = 2;
    // Measures the design figures (level_design.h) in this job.
    bool design = false;
};

struct Failure {
    std::string level;
    std::string size;  // "1024x768"
    int check = 0;     // 1..7
    int part = -1;     // index in "optics", -1 when the whole level
    std::string message;
    // The design measure the failure belongs to ("self-solve", "stray
    // light", ...), empty for the checks that are never report-only.
    std::string measure;
    std::string line() const;
};

struct SizeResult {
    std::vector<Failure> failures;
    int solvedAtFrame = -1;       // check 1: the frame the 3 s hold completed
    std::size_t maxPhotons = 0;   // live photons, largest during check 1
    std::size_t photonCap = 0;    // the core's cap of live photons for the level
    int scrambledSolved = 0;      // check 4: seeds that solved themselves
    int seedsRun = 0;
    std::uint64_t stateHash = 0;  // Space::stateHash at the end of check 1's run
    int halfLit = 0;              // check 4: scrambles that leave a receiver more than half lit
    std::vector<int> halfLitBy;   // of them, per receiver (in the order of the parts)
    // Check 1's first run: seconds from the first frame to every receiver
    // more than half lit (negative when never), and the photons made and those that
    // left the space.
    double feedbackSeconds = -1;
    long emitted = 0, leftFrame = 0;
    nlohmann::json design;  // DesignFigures, when the options asked for them
};

// The side, in units, of the square at each top corner that the gameplay top
// bar's round buttons cover on a high-density screen, with a small gap; no
// part may reach into it.
double topBarCornerSide(const SpaceSize& size);

// The names the report uses for checks 1..7.
const char* checkName(int check);

// Frames per second the game runs at on a screen of that size.
double frameRate(const SpaceSize& size);

// Checks one level at one size. Creates and destroys its own Space; no Space
// may exist when it is called.
SizeResult checkLevelAtSize(const LevelInput& level, const SpaceSize& size, const CheckOptions& options);

// Check 6: on every screen of the options, scrambled as the game does (and
// solved), the handles laid out by the game's own rules: every centre on
// the screen, and no two closer than half a handle. Creates its own Space
// for each layout; no Space may exist when it is called.
std::vector<Failure> checkHandles(const LevelInput& level, const CheckOptions& options);

// The handles of every part as the handle layer lays them out: a circular
// part's rim handles start on the side the game picks, then all settle.
std::vector<reach::HandleSpot> levelHandles(const Space& sp, const reach::Screen& screen);
// The level as stored and as solved; false when either cannot be read.
bool storedAndSolved(const LevelInput& level, nlohmann::json& stored, nlohmann::json& solved);

// The checks that do not depend on the size (the file's keys and values).
std::vector<Failure> checkFile(const LevelInput& level);

// The solved arrangement's JSON: the file with the solution applied.
nlohmann::json solvedLevel(const LevelInput& level);

// Per-level figures for the pack table.
struct LevelStats {
    int parts = 0;
    int locks = 0;  // locked properties over all parts
    int taps = 0;   // of them parameter locks: a few values the player can try through
    std::vector<std::string> kinds;
};
LevelStats levelStats(const nlohmann::json& level);

// Outcome of simulating a loaded space.
struct RunResult {
    int solvedAtFrame = -1;  // frame at which "all receivers ready" had held for holdFrames
    std::size_t maxPhotons = 0;
    bool photonBudgetBlown = false;
    int firstReadyFrame = -1;  // first frame of the hold that solved it
    int allLitFrame = -1;      // first frame every receiver was more than half lit
    double endLit = 0;         // the most lit receiver's value where the run stopped
    std::vector<double> lit;   // each receiver's value there, in the order of the parts
    std::uint64_t stateHash = 0;  // Space::stateHash where the run stopped
};

// Runs sp for up to maxFrames, advancing `clock` by one frame between
// updates; stops once "all receivers ready" held holdFrames updates in a row
// (a broken receiver makes the space not ready, which breaks the hold).
RunResult runUntilSolved(Space& sp, ManualClock& clock, double fps, int maxFrames, int holdFrames,
                         std::size_t photonLimit, int minFrames = 0);

}  // namespace lumora::levels
