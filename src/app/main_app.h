#pragma once
// The entry object: brings up the window stage, the render root with its
// atlases and fonts, the simulation space sized from the screen and the screen
// root, then runs the frames. Nothing is torn down before the run ends.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "launch_options.h"
#include "ui/game_session.h"
#include "replay.h"

namespace lumora {

class App;
class DataFolderLock;
class DisplayObject;
class GameShell;
struct PlatformServices;
class RenderRoot;
class Space;
class Stage;
class Texture;
class Xoshiro256;

class Main {
public:
    // The trace log: the platform's debug output.
    static void _trace(const std::string& line);

    explicit Main(LaunchOptions options);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // Start-up, the level of the options, the frames until the window closes
    // (or, with a screenshot, until it is written). Returns the exit code.
    int run();

    // The steps of run(), for callers that arrange their own.
    // The window (headless for a screenshot), stage, frame rate, button sizes.
    void startPlatform();
    // The space, the render root on the stage, the screen root under it.
    void startRenderRoot();
    // Shows the loading animation's picture in the window at once, before
    // the atlases and fonts load (a window would otherwise stay black).
    void showPreloader();
    void drawPreloader();  // one frame of the turning loading picture
    // The render root before the window: the first atlases start decoding.
    void prepareRenderRoot();
    // Loads the level file of that id into the space, scrambled unless
    // `solved`, and focuses the play field. False (traced) when it fails.
    bool loadLevel(int id, bool solved);
    // --edit: the editor on a level file (checked by the loader's limits first) or a new level.
    bool openEditor(const std::string& path);
    // --link: the level a share link carries, played at once.
    bool openLink(const std::string& link);
    std::string saveOwnLevel(const std::string& text);
    std::vector<OwnLevel> listOwnLevels() const;
    // Runs that keep no progress keep the levels they save in memory.
    bool ownLevelsInMemory() const;
    std::vector<OwnLevel> memoryLevels_;
    bool loadLevelFile(const std::string& path, bool solved);
    // Frames until quit; with a screenshot, the options' frame count.
    int runFrames();

    const LaunchOptions& options() const { return options_; }
    App& app() { return *app_; }
    Stage& stage() { return *stage_; }
    Space& space() { return *space_; }
    RenderRoot& renderRoot() { return *root_; }
    // The managers and the screen root of this run.
    GameShell* shell() { return shell_.get(); }
    // The stage took a new size: lay everything out again for it.
    void relayout(int stageW, int stageH);
    // A burst of resizes (a window dragged, a phone turning) settles for
    // this long before the game is laid out again.
    static constexpr double RELAYOUT_DELAY_MS = 250;

private:
    LaunchOptions options_;
    // Destroyed bottom to top: the display tree (which holds textures) goes
    // before the window and its GL context.
    // Held for the whole run by the copy that may write the data folder.
    std::unique_ptr<DataFolderLock> folderLock_;
    std::unique_ptr<App> app_;
    std::unique_ptr<Xoshiro256> random_;
    Space* space_ = nullptr;  // the shell's
    std::unique_ptr<Stage> stage_;
    std::shared_ptr<RenderRoot> root_;
    // The loading picture, while the atlases load.
    std::shared_ptr<Texture> preloader_;
    std::chrono::steady_clock::time_point preloaderStart_;
    static constexpr long long PRELOADER_STEP_MS = 83;
    std::uint64_t languageListener_ = 0;  // gives back the glyph pages of other languages
    // The platform's storage, audio, store and sharing the shell is given.
    std::unique_ptr<PlatformServices> services_;
    std::unique_ptr<GameShell> shell_;
    std::uint64_t seed_ = 0;
    Replay replay_;
    std::string replayLevelDir_;  // the replay's own level folder, resolved
    std::string levelError_;  // why the level of the options did not load
    bool levelUnreadable_ = false;  // the file itself was refused (exit 2)
    std::uint64_t relayoutTimer_ = 0;
};

}  // namespace lumora
