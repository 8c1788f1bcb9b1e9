// The whole game on the platform, headless: closing the window keeps the
// progress, and the simulation's emitted photons reach the progress store.
#include "ui/game_shell.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/storage.h"
#include "display/stage.h"
#include "managers/cookies.h"
#include "platform/app.h"
#include "ui/ui.h"
#include "view/game_parts.h"
#include "view/game_space.h"
#include "view/render_root.h"

namespace lumora {
namespace {

class GameShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        AppOptions o;
        o.width = 800;
        o.height = 600;
        o.virtualTime = true;
        app = std::make_unique<App>(o);
        stage = std::make_unique<Stage>(app->stageWidth(), app->stageHeight(), &app->renderer());
        space = std::make_unique<Space>(app->timers(), rng);
        spaceBinding = std::make_unique<GameSpaceBinding>(*space);
        root = std::make_shared<RenderRoot>();
        stage->addChild(root);
        GameShellOptions so;
        so.dataDir = LUMORA_TEST_DATA_DIR;
        so.memoryStorage = true;
        so.sound = false;
        so.metrics = false;
        shell = std::make_unique<GameShell>(*app, *space, rng, so);
        root->onAdded(stage->stageWidth, stage->stageHeight, so.dataDir, *space, shell->ui);
    }
    void TearDown() override {
        shell.reset();
        root.reset();
        stage.reset();
        spaceBinding.reset();
        space.reset();
        app.reset();
    }
    bool step() {
        return app->step([this](double dt) { stage->frame(dt); });
    }
    MemoryStorage& storage() { return static_cast<MemoryStorage&>(*shell->storage); }

    Xoshiro256 rng{11};
    std::unique_ptr<App> app;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<Space> space;
    std::unique_ptr<GameSpaceBinding> spaceBinding;
    std::shared_ptr<RenderRoot> root;
    std::unique_ptr<GameShell> shell;
};

TEST_F(GameShellTest, EmittedPhotonsCountInTheStoreAndClosingTheWindowSaves) {
    ASSERT_TRUE(shell->startLevel(2, true));
    const auto before = Cookies::INSTANCE->photonsEmitted;
    for (int i = 0; i < 60; ++i) ASSERT_TRUE(step());
    EXPECT_GT(Cookies::INSTANCE->photonsEmitted, before);

    // What the app does when the window is closed.
    const int flushes = storage().flushes;
    ASSERT_TRUE(app->onQuit);
    app->onQuit();
    EXPECT_TRUE(app->quitting());
    EXPECT_GT(storage().flushes, flushes);
}

}  // namespace
}  // namespace lumora
