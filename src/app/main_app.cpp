#include "main_app.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/random.h"
#include "base/trace.h"
#include "display/stage.h"
#include "platform/app.h"
#include "platform/data_dir.h"
#include "platform/device.h"
#include "play_root.h"
#include "replay.h"
#include "ui/game_shell.h"
#include "ui/level_man.h"
#include "ui/title_menu.h"
#include "ui/ui.h"
#include "view/game_parts.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {

void Main::_trace(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

Main::Main(LaunchOptions options) : options_(std::move(options)) {
    INSTANCE = this;
    if (!traceSink()) setTraceSink(&Main::_trace);
}

Main::~Main() {
    // The tree first (its images hold GL textures), then the space, the
    // window last.
    if (root_) root_->removeFromParent(true);
    shell_.reset();
    playRoot_.reset();
    root_.reset();
    stage_.reset();
    space_.reset();
    app_.reset();
    if (INSTANCE == this) INSTANCE = nullptr;
}

void Main::startPlatform() {
    AppOptions o;
    o.width = options_.width;
    o.height = options_.height;
    o.resizable = options_.screenshot.empty();
    // The screen root resumes the frames itself, 100 ms after activation.
    o.pauseWhenInactive = false;
    // Recordings run on the same virtual clocks as their replays.
    if (!options_.record.empty()) o.virtualTime = true;
    if (!options_.screenshot.empty() || !options_.replay.empty()) {
        // Headless unless the caller chose a driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        o.virtualTime = true;
    }
    app_ = std::make_unique<App>(o);
    const int w = app_->stageWidth(), h = app_->stageHeight();
    app_->setFrameRate(screenFrameRate(w, h));
    // The screenshots of a size must look the same on every machine.
    const bool headless = !options_.screenshot.empty() || !options_.replay.empty();
    const double dpi = headless ? 96 : queryDevice().dpi;
    UiSizes::compute(w, h, dpi);
    stage_ = std::make_unique<Stage>(w, h, &app_->renderer());
    app_->onResize = [this](int ow, int oh) { app_->renderer().setOutputSize(ow, oh); };
    if (!headless) app_->hidePointer(false);
}

void Main::startRenderRoot() {
    seed_ = options_.seed ? *options_.seed : Xoshiro256::systemSeed();
    random_ = std::make_unique<Xoshiro256>(seed_);
    space_ = std::make_unique<Space>(app_->timers(), *random_);
    root_ = std::make_shared<RenderRoot>();
    stage_->addChild(root_);
    const bool headless = !options_.screenshot.empty() || !options_.replay.empty();
    GameShellOptions so;
    so.dataDir = dataDir();
    so.dpi = headless ? 96 : queryDevice().dpi;
    if (!headless) so.languages = queryDevice().languages;
    // Replays and screenshots leave the player's progress and speakers alone.
    so.memoryStorage = headless || !options_.record.empty();
    so.sound = !headless;
    so.metrics = !headless && options_.record.empty();
    so.visualSeed = seed_ ^ 0x5eedC010u;
    if (!options_.replay.empty() && !replay_.levelDir.empty()) {
        const auto slash = options_.replay.find_last_of('/');
        const std::string base = slash == std::string::npos ? "." : options_.replay.substr(0, slash);
        so.levelDir = replay_.levelDir[0] == '/' ? replay_.levelDir : base + "/" + replay_.levelDir;
    }
    shell_ = std::make_unique<GameShell>(*app_, *space_, *random_, so);
    app_->onTouch = [this](const TouchPoint& p) { stage_->enqueueTouch(p); };
    root_->onAdded(stage_->stageWidth, stage_->stageHeight, dataDir(), *space_, shell_->ui);
}

bool Main::loadLevel(int id, bool solved) {
    // Straight into play: the title screen steps aside as PLAY would.
    if (TitleMenu::INSTANCE) TitleMenu::INSTANCE->hide();
    if (shell_) return shell_->startLevel(id, solved);
    const std::string path = dataPath("levels/level" + std::to_string(id) + ".json");
    if (!std::ifstream(path)) {
        trace("CAN'T FIND LEVEL WITH ID " + std::to_string(id));
        return false;
    }
    return loadLevelFile(path, solved);
}

bool Main::loadLevelFile(const std::string& path, bool solved) {
    if (TitleMenu::INSTANCE) TitleMenu::INSTANCE->hide();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        trace("level file not found: " + path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        LevelLoader::loadFromString(text.str());
    } catch (const std::exception& e) {
        trace("level " + path + " not loaded: " + e.what());
        return false;
    }
    if (!solved) scrambleWithinReach(*space_);
    if (shell_ && shell_->ui) shell_->ui->focus();
    else if (playRoot_) playRoot_->focus();
    return true;
}

int Main::runFrames() {
    if (shell_ && (!options_.replay.empty() || !options_.record.empty())) {
        ReplayTarget t{*app_, *stage_, *space_, *shell_};
        if (!options_.replay.empty() && !options_.record.empty())
            return replayAndRecord(t, replay_, options_.verify, options_.screenshotsAt, options_.record);
        if (!options_.replay.empty()) return playReplay(t, replay_, options_.verify, options_.screenshotsAt);
        Replay header;
        header.seed = seed_;
        header.width = stage_->stageWidth;
        header.height = stage_->stageHeight;
        header.level = options_.levelGiven ? options_.level : Replay::TITLE;
        header.solved = options_.solved;
        return recordReplay(t, header, options_.record, options_.screenshotsAt);
    }
    auto frame = [this](double dtMs) { stage_->frame(dtMs); };
    if (options_.screenshot.empty()) {
        app_->run(frame);
        return 0;
    }
    const std::uint64_t k = std::uint64_t(options_.frames);
    while (app_->frames() < k) {
        if (app_->frames() + 1 == k) app_->requestScreenshot(options_.screenshot);
        if (!app_->step(frame)) break;
    }
    const bool written = app_->frames() >= k;
    std::printf("%s: %llu frames, %zu photons, receivers %s, %d draw calls in the last frame\n",
                options_.screenshot.c_str(), (unsigned long long)app_->frames(), space_->photons.size(),
                expectationHolds({"ready"}, nullptr) ? "all ready" : "not all ready", app_->renderer().lastFrameDrawCalls());
    for (std::size_t i = 0; i < space_->receivers.size(); ++i) {
        const Receiver& r = *space_->receivers[i];
        std::printf("  receiver %zu: value %.2f%s%s\n", i, r.value, r.ready ? " ready" : "", r.broken ? " broken" : "");
    }
    return written ? 0 : 1;
}

int Main::run() {
    if (!options_.replay.empty()) {
        // The replay names the run it repeats: seed, screen size, level.
        std::ifstream in(options_.replay, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto r = in ? parseReplay(text.str(), &error) : std::nullopt;
        if (!r) {
            std::fprintf(stderr, "lumora: replay %s: %s\n", options_.replay.c_str(), in ? error.c_str() : "cannot read");
            return 2;
        }
        replay_ = *r;
        options_.seed = replay_.seed;
        options_.width = replay_.width;
        options_.height = replay_.height;
        options_.levelGiven = replay_.level != Replay::TITLE;
        options_.level = options_.levelGiven ? replay_.level : 0;
        options_.solved = replay_.solved;
        options_.levelFile.clear();
    }
    try {
        startPlatform();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumora: %s\n", e.what());
        return 1;
    }
    startRenderRoot();
    // Without a level to play the game opens on the title screen.
    if (!options_.levelGiven) return runFrames();
    const bool loaded = options_.levelFile.empty() ? loadLevel(options_.level, options_.solved)
                                                   : loadLevelFile(options_.levelFile, options_.solved);
    if (!loaded && !options_.screenshot.empty()) return 1;
    return runFrames();
}

}  // namespace lumora
