#include "platform/stage_metrics.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

TEST(StageMetrics, FrameRateGrowsWithTheDiagonal) {
    struct Case { int w, h; double fps; };
    // The figures the game's own notes give, to their two decimals.
    for (Case c : {Case{1920, 1080, 63.04}, Case{1024, 768, 49.2}, Case{800, 480, 43.99}, Case{480, 800, 43.99}})
        EXPECT_NEAR(frameRateForStage(c.w, c.h), c.fps, 0.005) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(frameRateForStage(1024, 768), 49.2);
}

TEST(StageMetrics, ScaleFactorShrinksOnlyWideStages) {
    EXPECT_DOUBLE_EQ(stageScaleFactorFor(1024), 1);
    EXPECT_DOUBLE_EQ(stageScaleFactorFor(800), 1);
    EXPECT_DOUBLE_EQ(stageScaleFactorFor(1920), 1024.0 / 1920.0);
    // A 1366 × 768 screen: the space is int(1366 × f) × int(768 × f) = 1024 × 575.
    const double f = stageScaleFactorFor(1366);
    EXPECT_EQ(int(1366 * f), 1024);
    EXPECT_EQ(int(768 * f), 575);
    EXPECT_DOUBLE_EQ(stageScaleFactorFor(0), 1);
}

}  // namespace
}  // namespace lumora
