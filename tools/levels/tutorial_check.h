#pragma once
// The tutorial levels' own rule: no part, handle or receiver of levels 0 to
// 17 lies under the speaker's figure or the speech panel, on any screen the
// tutorial is checked on, solved or as the level start deals it.
#include <vector>

#include "level_check.h"

namespace lumora::levels {

// Check 8. Screens: those the tutorial is laid out for.
constexpr int TUTORIAL_CHECK = 8;
std::vector<Failure> checkTutorialCover(const LevelInput& level, const CheckOptions& options);

}  // namespace lumora::levels
