#pragma once
// Design figures of a level, measured on its solved layout in the core:
// how many independent sub-puzzles it holds (each emitter's light traced
// alone; emitters whose light changes a common part form one), how many
// locks must be solved together, which parts no light changes, how often a
// scramble leaves a part turned to within 10 degrees of solved, which part
// variants it uses and which other level it most resembles. Check 7
// ("design") turns them into failures.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level_check.h"

namespace lumora::levels {

struct DesignFigures {
    bool measured = false;
    int emitters = 0;
    int subPuzzles = 0;
    int coupledLocks = 0;          // locks of the sub-puzzle with the most
    std::vector<int> idleParts;    // no light changes them (absorbers excepted)
    std::vector<int> sharedParts;  // changed by the light of two emitters or more
    int turns = 0;                 // scrambled rotations sampled
    int turnsNearSolved = 0;       // of them within 10 degrees of solved
    // Of them on parts that look the same after a half turn, those a quarter
    // turn or more from solved: the look-alike orientation is nearer, and
    // the turn limit stops the player on the way to it.
    int turnsPastQuarter = 0;
    std::vector<int> untouchedWalls;  // absorbers no solved beam reaches
    int centrepiece = -1;             // pack 10's disc, when the level has one
    bool centrepieceActs = false;     // a solved beam touches it or is shaded by it
    std::vector<std::string> variants;
    std::vector<Failure> failures;  // check 7, without the similarity
};

nlohmann::json toJson(const DesignFigures& d);
DesignFigures designFromJson(const nlohmann::json& j);

// Traces the solved layout at `size`; the failures name `level`. Creates its
// own Space; no Space may exist when it is called.
DesignFigures designFigures(const LevelInput& level, const SpaceSize& size, std::uint64_t seed);

// The variants (part kinds in a particular form) a level uses: "black-backed
// mirror", "negative lens", ...
std::vector<std::string> variantsOf(const nlohmann::json& level);

// How alike two layouts are, 0 to 1: the share of parts with a part of the
// same kind at nearly the same place in the other, the best of the other
// as it is and its mirror images.
double similarity(const nlohmann::json& a, const nlohmann::json& b);
// Levels at least this alike are the same layout.
constexpr double SAME_LAYOUT = 0.8;

}  // namespace lumora::levels
