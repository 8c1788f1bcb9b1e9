#pragma once
// A view without GL: every frame the drawings ask for, in an atlas without a
// texture (the sizes are those of the shipped art), a stage without a
// renderer whose juggler runs the animations, a space and the three layers.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "base/clock.h"
#include "base/random.h"
#include "display/stage.h"
#include "view/controllers.h"
#include "view/game_parts.h"
#include "game/space.h"
#include "view/optics.h"
#include "view/render_root.h"
#include "view/space_renderer.h"
#include "view/ui_sizes.h"

namespace lumora::testing {

// The atlas description of every frame the view uses, with the art's sizes.
std::string viewAtlasJson(const std::string& only = {});

class ViewFixture : public ::testing::Test {
protected:
    static constexpr double T = 40;      // textButtonHeight
    static constexpr double ROUND = 60;  // roundButtonHeight

    void SetUp() override;
    void TearDown() override;

    // Advances the frame clock (animations) by seconds.
    void advance(double seconds) { stage->advanceTime(seconds); }

    ManualClock clock;
    Xoshiro256 random{7};
    std::unique_ptr<Space> space;
    std::unique_ptr<Stage> stage;
    std::shared_ptr<RenderRoot> root;
    double savedT = 0, savedRound = 0, savedFactor = 1;
};

}  // namespace lumora::testing
