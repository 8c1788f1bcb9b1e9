#include "main_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/random.h"
#include "base/trace.h"
#include "data_check.h"
#include "display/stage.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "platform/app.h"
#include "platform/data_dir.h"
#include "platform/data_folder_lock.h"
#include "platform/file_read.h"
#include "platform/file_storage.h"
#include "platform/device.h"
#include "platform/texture.h"
#include "platform/web_page.h"
#include "platform/window_settings.h"
#include "level_walk.h"
#include "replay.h"
#include "platform/platform_services.h"
#include "game/level_link.h"
#include "platform/clipboard.h"
#include "ui/background.h"
#include "ui/editor/level_editor.h"
#include "ui/game_shell.h"
#include "ui/level_man.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "ui/ui.h"
#include "view/game_parts.h"
#include "game/space.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {

void Main::_trace(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

Main::Main(LaunchOptions options) : options_(std::move(options)) {
    // A normal run prints nothing; the trace log is there when asked for.
    const char* env = std::getenv("LUMORA_TRACE");
    const bool traceAsked = options_.verbose || (env && std::string(env) == "1");
    if (!traceSink() && traceAsked) setTraceSink(&Main::_trace);
}

Main::~Main() {
    // The tree first (its images hold GL textures), then the shell with the
    // space, the window last.
    if (shell_) removeLanguageListener(shell_->session, languageListener_);
    if (root_) root_->removeFromParent(true);
    shell_.reset();
    services_.reset();
    root_.reset();
    stage_.reset();
    app_.reset();
}

void Main::startPlatform() {
    AppOptions o;
    o.appId = LUMORA_APP_ID;
    o.width = options_.width;
    o.height = options_.height;
    // A page's canvas follows the window only when resizable: a replay
    // keeps its own stage size.
    o.resizable = options_.screenshot.empty() && !(inBrowser() && !options_.replay.empty());
    // The screen root resumes the frames itself, 100 ms after activation.
    o.pauseWhenInactive = false;
    // Recordings run on the same virtual clocks as their replays.
    if (!options_.record.empty()) o.virtualTime = true;
    if (!options_.screenshot.empty() || !options_.replay.empty() || options_.walk) {
        // Headless unless the caller chose a driver; a page has its canvas.
        if (!inBrowser()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        o.virtualTime = true;
    }
    // A plain run on a desktop restores the machine's window: full screen or
    // its last size; the first one fits the desktop. Runs that name a size,
    // replays and recordings keep to their own.
    const bool machineWindow = options_.screenshot.empty() && options_.replay.empty() && options_.record.empty() &&
                               !options_.sizeGiven && !inBrowser();
    // A page's stage is its canvas, which fills the browser window.
    if (inBrowser() && !options_.sizeGiven && options_.screenshot.empty() && options_.replay.empty()) o.width = o.height = 0;
    const bool writer = !folderLock_ || folderLock_->held();
    if (machineWindow) {
        const WindowSettings saved = loadWindowSettings(writer);
        o.fullscreen = saved.fullscreen;
        if (saved.width > 0) {
            // Saved on another screen, or by a hand: it must fit this desktop.
            o.width = saved.width;
            o.height = saved.height;
            o.keepInsideDesktop = true;
        } else {
            o.fitDesktop = true;
        }
    }
    // -f / -w decide this run's window over the saved state; headless runs
    // and recordings keep their own stage.
    const bool ownStage = !options_.screenshot.empty() || !options_.replay.empty() || !options_.record.empty() ||
                          options_.walk;
    if (options_.fullscreen && !ownStage && !inBrowser()) o.fullscreen = *options_.fullscreen;
    if (options_.screenshot.empty() && options_.replay.empty()) o.iconPath = dataPath("images/icon.png");
    app_ = std::make_unique<App>(o);
    if (machineWindow && writer) {
        app_->onWindowChanged = [](bool full, int ww, int wh) {
            WindowSettings s;
            s.known = true;
            s.fullscreen = full;
            s.width = ww;
            s.height = wh;
            if (!saveWindowSettings(s)) trace("window settings not saved");
        };
        // -f / -w are kept for the next start, as F11 is.
        if (options_.fullscreen) {
            const auto [ww, wh] = app_->windowSize();
            app_->onWindowChanged(*options_.fullscreen, ww, wh);
        }
    }
    const int w = app_->stageWidth(), h = app_->stageHeight();
    app_->setFrameRate(screenFrameRate(w, h));
    // The screenshots of a size must look the same on every machine.
    const bool headless = !options_.screenshot.empty() || !options_.replay.empty() || options_.walk;
    const double dpi = headless ? 96 : queryDevice().dpi;
    UiSizes::compute(w, h, dpi);
    stage_ = std::make_unique<Stage>(w, h, &app_->renderer());
    app_->onResize = [this](int ow, int oh) { app_->renderer().setOutputSize(ow, oh); };
    app_->onStageResize = [this](int sw, int sh) {
        if (relayoutTimer_) app_->timers().clearTimer(relayoutTimer_);
        relayoutTimer_ = app_->timers().setTimeout(RELAYOUT_DELAY_MS, [this, sw, sh] {
            relayoutTimer_ = 0;
            relayout(sw, sh);
        });
    };
    // Frames stop on the way to the background: show the dimmed picture first.
    app_->onRedraw = [this] { stage_->renderFrame(); };
    if (!headless) app_->hidePointer(false);
}

void Main::showPreloader() {
    // Headless runs show nothing; their frames must stay as they were.
    if (!options_.screenshot.empty() || !options_.replay.empty() || options_.walk) return;
    preloader_ = Texture::load(dataPath("images/preloader.png"));
    if (!preloader_ || preloader_->width() <= 0) {
        preloader_.reset();
        return;
    }
    preloaderStart_ = std::chrono::steady_clock::now();
    drawPreloader();
    // The start-up benchmark times the run up to here and to the first frame.
    trace("FIRST FRAME: loading picture");
}

void Main::drawPreloader() {
    if (!preloader_) return;
    Renderer& r = app_->renderer();
    const float w = float(stage_->stageWidth), h = float(stage_->stageHeight);
    const float tw = float(preloader_->width()), th = float(preloader_->height());
    // A fifth of the stage wide, its own aspect, in the centre, turning a
    // twelfth (one dot of the ring) every PRELOADER_STEP_MS, head first.
    const float scale = 0.2f * w / tw;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                          preloaderStart_).count();
    const float turn = -float(ms / PRELOADER_STEP_MS % 12) * float(M_PI) / 6.0f;
    const float a = scale * std::cos(turn), b = scale * std::sin(turn);
    Affine m{a, b, -b, a, 0, 0};
    m.tx = w / 2 - (m.a * tw / 2 + m.c * th / 2);
    m.ty = h / 2 - (m.b * tw / 2 + m.d * th / 2);
    r.beginFrame();
    r.clear(Color{0, 0, 0, 1});
    r.drawRegion(TextureRegion::whole(preloader_), m);
    r.flush();
    r.endFrame();
    app_->present();
}

void Main::prepareRenderRoot() {
    root_ = std::make_shared<RenderRoot>();
    root_->filePending = [](const std::string& path) { return lateFilePending(path); };
    // A glyph page other than the first language's (the Chinese one is the
    // largest texture after the art) is on the GPU only while its language is.
    root_->fonts = Language::fonts();
    root_->lazyFonts.clear();
    for (const std::string& font : root_->fonts)
        if (font != Language::fontFor(Language::all().front())) root_->lazyFonts.push_back(font);
    // Headless runs keep every frame as it was.
    if (!options_.screenshot.empty() || !options_.replay.empty() || options_.walk) return;
    // A player waits for the title alone: its background, logo and text
    // pages come first, decoding while the window opens; the play-field art
    // fills in while the title animates in.
    root_->firstFrames = RenderRoot::listedFirstFrames(dataDir());
}

void Main::startRenderRoot() {
    seed_ = options_.seed ? *options_.seed : Xoshiro256::systemSeed();
    random_ = std::make_unique<Xoshiro256>(seed_);
    if (preloader_) root_->whileLoading = [this] { drawPreloader(); };
    stage_->addChild(root_);
    const bool headless = !options_.screenshot.empty() || !options_.replay.empty() || options_.walk;
    GameShellOptions so;
    so.dataDir = dataDir();
    so.dpi = headless ? 96 : queryDevice().dpi;
    if (!headless) so.languages = queryDevice().languages;
    so.runLanguage = options_.lang;
    so.colourSymbols = options_.symbols;
    so.fullscreenButton = !headless && inBrowser() && pageCanFullscreen();
    // Replays and screenshots leave the player's progress and speakers alone.
    PlatformServiceOptions po;
    po.storageName = Cookies::STORAGE_NAME;
    po.soundsDir = dataDir() + "/sounds";
    po.picturesDir = dataDir() + "/images";
    po.memoryStorage = headless || !options_.record.empty();
    po.storageWriter = !folderLock_ || folderLock_->held();
    po.sound = !headless;
    services_ = std::make_unique<PlatformServices>(po);
    so.storageWriter = po.memoryStorage || po.storageWriter;
    so.metrics = !headless && options_.record.empty();
    so.visualSeed = seed_ ^ 0x5eedC010u;
    so.levelDir = replayLevelDir_;
    shell_ = std::make_unique<GameShell>(*app_, *stage_, *random_, services_->services, so);
    shell_->session.saveOwnLevel = [this](const std::string& text) { return saveOwnLevel(text); };
    shell_->session.listOwnLevels = [this] { return listOwnLevels(); };
    // A level file dropped onto the window opens in the editor; one the
    // loader refuses leaves a notice and the game as it was.
    app_->onDropFile = [this](const std::string& path) {
        if (!openEditor(path)) {
            trace("dropped file not opened: " + levelError_);
            if (shell_) shell_->showNotice("NOTICE_LEVEL_FILE_REFUSED");
        }
    };
    shell_->session.copyLevelLink = [this](const std::string& text) {
        // The page the link opens: this one in a browser, the game's own elsewhere.
        const Language* language = shell_ ? shell_->session.language : nullptr;
        const std::string base = inBrowser() ? pageBase() : language ? language->webPage() : std::string();
        const std::string link = base + "#" + LevelLink::encode(text);
        return copyToClipboard(link) ? link : std::string();
    };
    space_ = shell_->space.get();
    app_->onTouch = [this](const TouchPoint& p) { stage_->enqueueTouch(p); };
    app_->onWheel = [this](const WheelInput& w) { stage_->enqueueWheel(w); };
    root_->onAdded(stage_->stageWidth, stage_->stageHeight, dataDir(), *space_, shell_->ui);
    languageListener_ = onLanguageChange(shell_->session, [this] {
        if (root_) root_->releaseLazyFontsExcept(textFont(shell_->session));
    });
}

void Main::relayout(int w, int h) {
    if (!shell_ || !root_) return;
    trace("stage laid out again at " + std::to_string(w) + "x" + std::to_string(h));
    shell_->relayout(*root_, w, h);
}

bool Main::loadLevel(int id, bool solved) {
    // Straight into play: the title screen steps aside as PLAY would.
    if (TitleMenu* title = shell_ ? shell_->session.titleMenu : nullptr) title->hide();
    if (shell_) return shell_->startLevel(id, solved, &levelError_);
    const std::string path = dataPath("levels/level" + std::to_string(id) + ".json");
    if (!std::ifstream(path)) {
        levelError_ = "CAN'T FIND LEVEL WITH ID " + std::to_string(id);
        trace(levelError_);
        return false;
    }
    return loadLevelFile(path, solved);
}

bool Main::loadLevelFile(const std::string& path, bool solved) {
    if (TitleMenu* title = shell_ ? shell_->session.titleMenu : nullptr) title->hide();
    const FileRead file = readBoundedFile(path, LevelLoader::MAX_TEXT_BYTES);
    if (!file.ok()) {
        levelError_ = "level file " + path + ": " + file.reason(LevelLoader::MAX_TEXT_BYTES);
        levelUnreadable_ = file.status != ReadStatus::Missing;
        trace(levelError_);
        return false;
    }
    // Through the game's own flow: top bar, countdown, next-level button,
    // its progress kept by the file's content.
    LoadedLevel level;
    level.text = file.text;
    level.name = path;
    level.scramble = !solved;
    std::string why;
    if (shell_ && shell_->startLevelText(std::move(level), &why)) return true;
    levelError_ = path + ": " + (shell_ ? why : std::string("no game to play it in"));
    trace("level " + levelError_);
    return false;
}

// The player's own levels: <data folder>/levels/mylevel-N.json, the first
// free N. Runs that keep no progress (replays, screenshots) save nothing.
bool Main::ownLevelsInMemory() const {
    return !options_.replay.empty() || !options_.screenshot.empty() || !options_.record.empty() || options_.walk;
}

std::string Main::saveOwnLevel(const std::string& text) {
    if (ownLevelsInMemory()) {
        memoryLevels_.push_back({"mylevel-" + std::to_string(memoryLevels_.size() + 1), text});
        if (!options_.levelsOut.empty()) {
            namespace fs = std::filesystem;
            std::error_code ec;
            fs::create_directories(options_.levelsOut, ec);
            std::ofstream(fs::path(options_.levelsOut) / (memoryLevels_.back().name + ".json"), std::ios::binary) << text;
        }
        return memoryLevels_.back().name;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::path(FileStorage::dataHome()) / "levels";
    fs::create_directories(dir, ec);
    for (int n = 1; n < 10000; ++n) {
        const fs::path file = dir / ("mylevel-" + std::to_string(n) + ".json");
        if (fs::exists(file, ec)) continue;
        std::ofstream out(file, std::ios::binary);
        out << text;
        out.close();
        if (!out) return {};
        // In a browser the folder lives in IndexedDB: copy it there now.
        persistSaves();
        trace("level saved: " + file.string());
        return file.stem().string();
    }
    return {};
}

std::vector<OwnLevel> Main::listOwnLevels() const {
    if (ownLevelsInMemory()) return memoryLevels_;
    namespace fs = std::filesystem;
    std::vector<OwnLevel> out;
    std::error_code ec;
    const fs::path dir = fs::path(FileStorage::dataHome()) / "levels";
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    // mylevel-2 before mylevel-10: by number where the names have one.
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        const std::string x = a.stem().string(), y = b.stem().string();
        return x.size() != y.size() ? x.size() < y.size() : x < y;
    });
    for (const fs::path& f : files) {
        // Each file is held to the loader's size cap before anything reads it.
        const FileRead file = readBoundedFile(f.string(), LevelLoader::MAX_TEXT_BYTES);
        if (file.ok()) out.push_back({f.stem().string(), file.text});
    }
    return out;
}

bool Main::openLink(const std::string& link) {
    std::string why;
    const std::optional<std::string> text = LevelLink::decode(link, &why);
    if (!text) {
        levelError_ = why;
        return false;
    }
    if (!shell_ || !shell_->levels) {
        levelError_ = "a link needs the game's screens";
        return false;
    }
    LoadedLevel level;
    level.text = *text;
    level.name = "link";
    if (TitleMenu* title = shell_->session.titleMenu) title->hide();
    try {
        shell_->levels->startLoadedLevel(std::move(level));
    } catch (const std::exception& e) {
        levelError_ = e.what();
        if (TitleMenu* title = shell_->session.titleMenu) title->show();
        return false;
    }
    if (shell_->session.background) shell_->session.background->hide();
    return true;
}

bool Main::openEditor(const std::string& path) {
    LevelEditor* editor = shell_ ? shell_->session.editor : nullptr;
    if (!editor) {
        levelError_ = "the editor needs the game's screens";
        return false;
    }
    if (path.empty()) {
        editor->open();
        return true;
    }
    const FileRead file = readBoundedFile(path, LevelLoader::MAX_TEXT_BYTES);
    if (!file.ok()) {
        levelError_ = "level file " + path + ": " + file.reason(LevelLoader::MAX_TEXT_BYTES);
        return false;
    }
    try {
        // The loader's own rules decide what may be edited.
        LevelLoader::loadFromString(*space_, file.text);
        space_->reset();
        editor->open(nlohmann::json::parse(file.text));
    } catch (const std::exception& e) {
        space_->reset();
        levelError_ = path + ": " + e.what();
        return false;
    }
    return true;
}

int Main::runFrames() {
    if (shell_ && options_.walk) return walkLevels({*app_, *stage_, *space_, *shell_}, options_.walkMinutes);
    if (shell_ && (!options_.replay.empty() || !options_.record.empty())) {
        ReplayTarget t{*app_, *stage_, *space_, *shell_};
        t.headless = options_.verify && !options_.drawEveryFrame;
        t.moves = options_.recordMoves;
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
        app_->run([frame, first = true](double dtMs) mutable {
            frame(dtMs);
            if (first) {
                trace("FIRST FRAME: game");
                pageStarted();
            }
            first = false;
        });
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
                expectationHolds(shell_->session, {"ready"}, nullptr) ? "all ready" : "not all ready", app_->renderer().lastFrameDrawCalls());
    for (std::size_t i = 0; i < space_->receivers.size(); ++i) {
        const Receiver& r = *space_->receivers[i];
        std::printf("  receiver %zu: value %.2f%s%s\n", i, r.value, r.ready ? " ready" : "", r.broken ? " broken" : "");
    }
    return written ? 0 : 1;
}

int Main::run() {
    // A data folder without the atlases, fonts and levels would give a black
    // window (and replays that pass on nothing).
    if (const auto missing = missingGameData(dataDir()); !missing.empty()) {
        const std::string text = missingDataMessage(dataDir(), missing);
        std::fprintf(stderr, "lumora: %s\n", text.c_str());
        if (options_.screenshot.empty() && options_.replay.empty()) showErrorBox("Lumora", text);
        return 1;
    }
    if (!options_.replay.empty()) {
        // The replay names the run it repeats: seed, screen size, level.
        std::string error;
        auto r = readReplayFile(options_.replay, &error);
        if (!r) {
            std::fprintf(stderr, "lumora: replay %s: %s\n", options_.replay.c_str(), error.c_str());
            return 2;
        }
        replay_ = std::move(*r);
        // Checking a run means playing all of it: an hour of play at most.
        const double frameCap = screenFrameRate(replay_.width, replay_.height) * Replay::MAX_VERIFY_SECONDS;
        if (options_.verify && !replay_.events.empty() && double(replay_.events.back().frame) > frameCap) {
            std::fprintf(stderr, "lumora: replay %s: its last frame %llu is past an hour of play (%.0f frames)\n",
                         options_.replay.c_str(), (unsigned long long)replay_.events.back().frame, frameCap);
            return 2;
        }
        if (!replay_.levelDir.empty()) {
            // Beside the replay, and still inside its folder once links are
            // followed.
            namespace fs = std::filesystem;
            std::error_code ec;
            const fs::path base = fs::weakly_canonical(fs::absolute(options_.replay, ec).parent_path(), ec);
            const fs::path dir = fs::weakly_canonical(base / replay_.levelDir, ec);
            const auto [b, d] = std::mismatch(base.begin(), base.end(), dir.begin(), dir.end());
            if (ec || b != base.end()) {
                std::fprintf(stderr, "lumora: replay %s: levels %s leads outside the replay's folder\n",
                             options_.replay.c_str(), replay_.levelDir.c_str());
                return 2;
            }
            replayLevelDir_ = dir.string();
        }
        options_.seed = replay_.seed;
        options_.width = replay_.width;
        options_.height = replay_.height;
        options_.levelGiven = replay_.level != Replay::TITLE;
        options_.level = options_.levelGiven ? replay_.level : 0;
        options_.solved = replay_.solved;
        options_.levelFile.clear();
    }
    // One writer per data folder: a second copy plays on without saving.
    // Replays, recordings, screenshots and walks keep to memory anyway.
    if (options_.screenshot.empty() && options_.replay.empty() && options_.record.empty() && !options_.walk)
        folderLock_ = std::make_unique<DataFolderLock>(FileStorage::dataHome());
    prepareRenderRoot();
    try {
        startPlatform();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumora: %s\n", e.what());
        return 1;
    }
    root_->prefetchFirstAtlases(dataDir());
    showPreloader();
    startRenderRoot();
    // Loaded: the loading picture's texture goes.
    root_->whileLoading = nullptr;
    preloader_.reset();
    if (!options_.link.empty() && !openLink(options_.link)) {
        std::fprintf(stderr, "lumora: the level link could not be opened: %s\n", levelError_.c_str());
        // The page shows its message and the title; a command line stops.
        if (!inBrowser()) return 2;
        // Once the title's buttons are there: on the frame clock, so a slow
        // first start does not let the notice come and go unseen.
        if (shell_) app_->frameClock().setTimeout(2.5 * GameShell::NOTICE_DELAY_MS, [this] {
            if (shell_) shell_->showNotice("NOTICE_LINK_DAMAGED");
        });
        return runFrames();
    }
    if (!options_.link.empty()) return runFrames();
    if (options_.edit) {
        if (!openEditor(options_.editFile)) {
            std::fprintf(stderr, "lumora: the level could not be opened in the editor: %s\n", levelError_.c_str());
            return 2;
        }
        return runFrames();
    }
    // Without a level to play the game opens on the title screen.
    if (!options_.levelGiven) return runFrames();
    const bool loaded = options_.levelFile.empty() ? loadLevel(options_.level, options_.solved)
                                                   : loadLevelFile(options_.levelFile, options_.solved);
    if (!loaded) {
        // A dead screen helps nobody: say why and stop.
        std::fprintf(stderr, "lumora: the level could not be loaded: %s\n", levelError_.c_str());
        return levelUnreadable_ ? 2 : 1;
    }
    return runFrames();
}

}  // namespace lumora
