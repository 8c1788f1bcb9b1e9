// Levels played to the end through their handles, as a player would, on
// the screens handles once crowded or left off: level 52's two emitters
// share a centre, level 71's magnet and level 110's mirror-lens sit low.
// Each handle is touched where it is shown; the part it moves must be its
// own, and the level must then hold "all ready" for 3 s.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>

#include "base/random.h"
#include "display/stage.h"
#include "game/game.h"
#include "view/controllers.h"
#include "view/controllers/optic_controller.h"
#include "view/game_parts.h"
#include "game/space.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {
namespace {

constexpr double PI = std::numbers::pi;

std::string levelText(int id) {
    std::ifstream in(std::string(LUMORA_LEVELS_DIR) + "/level" + std::to_string(id) + ".json");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Play {
    Play(int w, int h, std::uint64_t seed) : stage(w, h), rng(seed), space(rng) {
        RenderRoot::stageScaleFactor = RenderRoot::scaleFactorFor(w);
        UiSizes::compute(w, h, 96);
        const auto [sw, sh] = RenderRoot::spaceSizeFor(w, h);
        space.init(sw, sh);
        OpticController::installFactories();
        controllers = std::make_shared<Controllers>(&space);
        controllers->setScale(1 / RenderRoot::stageScaleFactor);
        stage.addChild(controllers);
        fps = screenFrameRate(w, h);
        space.setStepRate(fps);
    }
    ~Play() {
        space.reset();
        Controllers::handleFactory = nullptr;
        Controllers::draggingAreaFactory = nullptr;
        RenderRoot::stageScaleFactor = 1;
    }
    void touch(TouchPhase phase, double x, double y) {
        stage.processTouch(TouchPoint{1, phase, float(x), float(y), false});
    }
    // Presses the handle where it is shown, moves the finger to (x, y)
    // stage pixels and lifts it; then a frame's layout.
    void drag(const UIButton& handle, double x, double y) {
        const Point at = handle.localToGlobal({0, 0});
        touch(TouchPhase::Began, at.x, at.y);
        touch(TouchPhase::Moved, x, y);
        touch(TouchPhase::Ended, x, y);
        controllers->update();
    }
    void tap(const UIButton& handle) {
        const Point at = handle.localToGlobal({0, 0});
        drag(handle, at.x, at.y);
    }
    // Space units to stage pixels.
    double px(double units) const { return units / RenderRoot::stageScaleFactor; }

    // Every lock back to its solved value, handle by handle.
    void solve() {
        for (std::size_t i = 0; i < controllers->controllers.size(); ++i) {
            auto* c = dynamic_cast<OpticController*>(controllers->controllers[i].get());
            ASSERT_NE(c, nullptr);
            AbstractOpt& p = *space.optics[i];
            SCOPED_TRACE("part " + std::to_string(i) + " " + p.toString());
            if (c->dragger) {
                drag(*c->dragger, px(p.originalPosition.x), px(p.originalPosition.y));
                EXPECT_NEAR(p.x, p.originalPosition.x, 1.01);
                EXPECT_NEAR(p.y, p.originalPosition.y, 1.01);
            }
            if (c->rotator) {
                AbstractSegmOpt& s = *p.asSegment();
                const double dir = s.originalRotation + (reach::heldInFront(p) ? PI / 2 : 0);
                drag(*c->rotator, px(p.x + std::cos(dir) * 80), px(p.y + std::sin(dir) * 80));
                const double off = std::remainder(s.angle - s.originalRotation, 2 * PI);
                EXPECT_NEAR(off, 0, 0.002);
            }
            if (c->scaler) {
                const Point at = c->scaler->localToGlobal({0, 0});
                const double ux = at.x - px(p.x), uy = at.y - px(p.y);
                const double len = std::hypot(ux, uy);
                const double want = p.originalDiameter + 0.5;  // whole units, rounded down
                drag(*c->scaler, px(p.x) + ux / len * px(want), px(p.y) + uy / len * px(want));
                EXPECT_NEAR(p.radius, p.originalDiameter, 1.01);
            }
            if (c->changer && p.hasOriginalParameter) {
                for (int n = 0; n < 4 && std::fabs(p.parameterValue() - p.originalParameter) > 1e-9; ++n)
                    tap(*c->changer);
                EXPECT_NEAR(p.parameterValue(), p.originalParameter, 1e-9);
            }
        }
    }
    // Frames until "all ready" has held 3 s, or -1 within 20 s.
    int runUntilWon() {
        bool ready = false;
        int held = 0;
        space.addEventListener(SpaceEvent::ALL_RECEIVERS_READY, [&](const SpaceEvent&) { ready = true; });
        space.addEventListener(SpaceEvent::RECEIVERS_NOT_READY, [&](const SpaceEvent&) { ready = false; });
        const int hold = int(std::ceil(3 * fps));
        for (int f = 1; f <= int(20 * fps); ++f) {
            controllers->update();
            space.update();
            held = ready ? held + 1 : 0;
            if (held >= hold) return f;
        }
        return -1;
    }

    Stage stage;
    Xoshiro256 rng;
    Space space;
    std::shared_ptr<Controllers> controllers;
    double fps = 30;
};

TEST(SolveByHandles, CrowdedAndLowLevelsPlayToTheEndOnThreeScreens) {
    const struct {
        int w, h;
    } screens[] = {{800, 600}, {1024, 768}, {1920, 1080}};
    for (int level : {52, 71, 110})
        for (const auto& s : screens)
            for (std::uint64_t seed : {1, 2}) {
                SCOPED_TRACE("level " + std::to_string(level) + " at " + std::to_string(s.w) + "x" +
                             std::to_string(s.h) + " seed " + std::to_string(seed));
                Play play(s.w, s.h, seed);
                LevelLoader::loadFromString(play.space, levelText(level));
                scrambleWithinReach(play.space);
                play.controllers->focus();
                play.controllers->update();
                play.solve();
                EXPECT_GT(play.runUntilWon(), 0);
            }
}

}  // namespace
}  // namespace lumora
