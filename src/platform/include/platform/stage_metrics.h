#pragma once
// Numbers the game derives from the stage size once at start-up.
#include <algorithm>
#include <cmath>

namespace lumora {

// The widest simulation space, in units.
constexpr int STAGE_WIDTH_CONST = 1024;

// 30 × (1 + d / 2000) frames per second, d the stage diagonal in pixels; not
// rounded (1920 × 1080 gives 63.04, 1024 × 768 gives 49.2).
inline double frameRateForStage(int width, int height) {
    const double d = std::sqrt(double(width) * width + double(height) * height);
    return 30.0 * (1.0 + d / 2000.0);
}

// Simulation units per screen pixel: min(1, 1024 / stage width).
inline double stageScaleFactorFor(int stageWidth) {
    if (stageWidth <= 0) return 1.0;
    return std::min(1.0, double(STAGE_WIDTH_CONST) / double(stageWidth));
}

}  // namespace lumora
