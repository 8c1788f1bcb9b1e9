// Steady play allocates nothing: the real game (platform, display tree,
// play field, screens) on a heavy level, every frame drawn, with every heap
// allocation of the process counted once the light has settled.
#include <gtest/gtest.h>

#include <cstdlib>

#include "counting_new.h"
#include "shell_window.h"
#include "display/stage.h"
#include "game/space.h"
#include "platform/app.h"
#include "ui/game_shell.h"
#include "ui/ui.h"
#include "view/render_root.h"

namespace lumora {
namespace {

using bench::allocations;
using bench::counting;

TEST(SteadyAllocations, HeavyLevelFramesAllocateNothing) {
    PlatformServiceOptions po = ShellWindow::inMemory();
    po.sound = true;
    ShellWindow w(1280, 720, po);
    Xoshiro256 rng{5};
    GameShellOptions so;
    so.dataDir = LUMORA_TEST_DATA_DIR;
    so.metrics = true;
    GameShell shell(w.app, w.stage, rng, w.services, so);
    w.root->onAdded(w.stage.stageWidth, w.stage.stageHeight, so.dataDir, *shell.space, shell.ui);
    // The busiest level, scrambled: light everywhere, receivers going on and
    // off with their sounds, no level end.
    ASSERT_TRUE(shell.startLevel(54, false));
    auto frame = [&] { return w.step(); };
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(frame());
    ASSERT_GT(shell.space->photons.size(), 1000u);

    const long long before = allocations.load();
    constexpr int FRAMES = 600;
    for (int i = 0; i < FRAMES; ++i) ASSERT_TRUE(frame());
    const long long made = allocations.load() - before;
    EXPECT_EQ(made, 0) << double(made) / FRAMES << " allocations per frame";
}

}  // namespace
}  // namespace lumora
