#pragma once
// The checker's quick set, as the level editor runs it: one size, a few
// seeds, one screen for the handles; lumora-levels runs the full set.
#include <string>
#include <vector>

#include "level_check.h"

namespace lumora::levels {

struct CheckFigure {
    int check = 0;  // 1..6, as checkName() names them
    bool pass = true;
    std::string message;  // the first failure's text, when it fails
};

CheckOptions quickOptions(const SpaceSize& size, const ScreenSize& screen);

// Checks 1 to 6 on the level at that size and screen, one figure each.
// Design measures (report-only failures) do not fail a figure.
std::vector<CheckFigure> quickCheck(const LevelInput& level, const SpaceSize& size, const ScreenSize& screen);

}  // namespace lumora::levels
