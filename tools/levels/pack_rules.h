#pragma once
// What a pack must show as a whole, beyond each level: parameter taps at
// most half of its locks, no level of taps alone after the tutorial, and
// its last level the most coupled.
#include <vector>

#include "level_check.h"

namespace lumora::levels {

struct PackLevel {
    std::string name;
    int id = -1;  // absolute id of a shipped level
    LevelStats stats;
    int coupledLocks = 0;
};

// The failures (check 7) of the levels given, in id order; a pack-wide one
// is reported on the pack's last level. Levels without an id are skipped.
std::vector<Failure> packFailures(const std::vector<PackLevel>& levels);

}  // namespace lumora::levels
