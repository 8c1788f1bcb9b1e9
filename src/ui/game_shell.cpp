/*
 * Builds one run of the game around a window and a stage, and takes it apart again. The
 * constructor creates the managers, enters them in the session, builds the UI from the session and
 * the host hooks, and connects window events to it. A new stage size goes through relayout(),
 * which rescales the running space and replaces the whole UI while the managers live on. Levels
 * can also be started directly by id or from loaded text, with exceptions turned into a false
 * result. The destructor disconnects callbacks before it destroys what they reach.
 */
#include "ui/game_shell.h"

#include <cstdio>

#include <exception>

#include "base/trace.h"
#include "display/stage.h"
#include "managers/cookies.h"
#include "managers/language.h"
#include "managers/metrics.h"
#include "managers/sound_man.h"
#include "managers/sound_volumes.h"
#include "game/level_loader.h"
#include "game/space.h"
#include "ui/background.h"
#include "ui/level_man.h"
#include "ui/rate_game.h"
#include "ui/social.h"
#include "ui/strings.h"
#include "ui/title_menu.h"
#include "ui/top_menu_gameplay.h"
#include "ui/tutorial.h"
#include "ui/ui.h"
#include "view/controllers/hint_motion.h"
#include "view/game_parts.h"
#include "view/render_root.h"
#include "view/ui_sizes.h"

namespace lumora {

namespace {
// The simulation's sound requests go to the sound manager.
class SoundBridge final : public SoundRequests {
public:
    explicit SoundBridge(SoundMan& sound) : sound_(sound) {}
    // The view need not be null-terminated or outlive the call, so the manager gets a string of
    // its own.
    void playSound(std::string_view name) override { sound_.playSound(std::string(name)); }

private:
    SoundMan& sound_;
};

// Photons made by emitters add to the progress store's lifetime count.
class EmissionBridge final : public EmissionCounter {
public:
    explicit EmissionBridge(Cookies& cookies) : cookies_(cookies) {}
    void photonEmitted() override { ++cookies_.photonsEmitted; }

private:
    Cookies& cookies_;
};
}  // namespace

GameShell::GameShell(Window& window, Stage& stage, Random& random, const Services& services,
                     const GameShellOptions& o)
    : space(std::make_unique<Space>(random)), language(std::make_unique<Language>()), services(services),
      window_(window) {
    session.stage = &stage;
    session.space = space.get();
    // The parameter hides the member of the same name here. The session must point at the member,
    // which lives as long as the shell.
    session.services = &this->services;
    language->loadTables(o.dataDir + "/strings");
    // The weakest of three choices: a saved language, applied while Cookies is built, replaces it,
    // and o.runLanguage replaces both.
    language->detect(o.languages);
    session.language = language.get();
    Storage& storage = *services.storage;
    metrics = std::make_unique<Metrics>();
    session.metrics = metrics.get();
    // The Metrics object exists either way, so code can log events without checking the option;
    // only its storage depends on it.
    if (o.metrics) metrics->init(&storage);
    const DeviceInfo& device = services.device;
    cookies = std::make_unique<Cookies>(storage, window.timers(), *language, ScreenSize{device.screenWidth, device.screenHeight});
    session.cookies = cookies.get();
    // After the store has applied the saved language; its own stays saved.
    if (!o.runLanguage.empty() && Language::isKnown(o.runLanguage) && language->current() != o.runLanguage)
        language->setLang(o.runLanguage);
    soundRandom = std::make_unique<Xoshiro256>(Xoshiro256::systemSeed());
    sound = std::make_unique<SoundMan>(*services.audio, window.timers(), window.frameClock(), *soundRandom);
    session.sound = sound.get();
    connectVolumes(*sound, *cookies);
    sound->init();
    window.timers().setTimeout(1000, [this] { sound->playMusic(); });
    metrics->logEvent(Metrics::EVENT_LAUNCH);
    LevelMan::LevelSource source = LevelMan::fileSource(o.dataDir, services.readFile);
    if (!o.levelDir.empty()) {
        auto own = LevelMan::folderSource(o.levelDir, services.readFile);
        auto shipped = source;
        // A name found in levelDir wins over the same name in dataDir, and one it lacks falls back
        // to the shipped level. Both sources are captured by value, so the combined one stays
        // usable after this block.
        source = [own, shipped](const std::string& name) {
            auto text = own(name);
            return text ? text : shipped(name);
        };
    }
    levels = std::make_unique<LevelMan>(session, window.timers(), source);

    // The host is a member because relayout() builds later UIs from it. Its hooks hold the window
    // by reference, so the window must outlive them.
    host.dpi = o.dpi;
    host.timers = &window.timers();
    host.random = &random;
    // Separately seeded, so draws on it never shift the sequence of `random`, which the space
    // uses.
    visualRandom = std::make_unique<Xoshiro256>(o.visualSeed);
    host.visualRandom = visualRandom.get();
    host.setFrameRate = [&window](double fps) { window.setFrameRate(fps); };
    host.stopFrames = [&window] { window.stopFrames(); };
    host.startFrames = [&window] { window.startFrames(); };
    host.requestImmersive = [&window] { window.requestImmersive(); };
    if (o.fullscreenButton) host.toggleFullscreen = [&window] { window.toggleFullscreen(); };
    host.adaptiveQuality = !window.virtualTime();
    host.colourSymbols = o.colourSymbols;
    ui = std::make_shared<UI>(session, host);

    // Progress that is not kept must not pass unnoticed.
    if (!o.storageWriter) {
        std::fprintf(stderr, "lumora: another copy of the game is using %s; this one plays without saving\n",
                     services.savesFolder.c_str());
        // The callback uses this shell, so the timer's id is kept for the destructor to clear.
        noticeTimers_.push_back(window.timers().setTimeout(NOTICE_DELAY_MS, [this] { showNotice("NOTICE_SECOND_COPY"); }));
    } else if (cookies->failedSaves() > 0) {
        // A save failed during the construction above, before a callback was there to hear it, so
        // it is reported now.
        reportSaveFailure();
    } else {
        cookies->onFirstSaveFailure = [this] { reportSaveFailure(); };
    }

    soundBridge = std::make_unique<SoundBridge>(*sound);
    emissionBridge = std::make_unique<EmissionBridge>(*cookies);
    space->setSoundRequests(soundBridge.get());
    space->setEmissionCounter(emissionBridge.get());

    // The ui member is read at each key press, so the handler follows the UI that relayout() puts
    // in place of this one.
    window.onKey = [this](const KeyEvent& k) { ui->onKey(k); };
    // Typed text goes to the text box that asked for it, through the stage.
    window.onText = [this](const TextInput& t) {
        if (session.stage) session.stage->processText(t);
    };
    stage.wantsText = [this](bool on) { window_.setTextInput(on); };
    window.onDeactivate = [this] {
        // A drag in progress ends where it is.
        if (session.stage) session.stage->cancelTouches();
        ui->deactivate();
    };
    window.onActivate = [this] { ui->activate(); };
    // A hidden or closing browser tab keeps what was played since the last save.
    window.onPageLeaving = [this] {
        if (cookies) cookies->saveCookies();
    };
    // Closing the window keeps whatever was played since the last save.
    auto saveAndQuit = [this] {
        if (cookies) cookies->saveCookies();
        window_.quit();
    };
    window.onQuit = saveAndQuit;
#ifndef __EMSCRIPTEN__
    // A browser tab is closed by the browser; a desktop game ends itself.
    session.quit = saveAndQuit;
#endif
}

// Timers and callbacks that capture this shell go first, then the UI, and last the managers its
// screens reach through the session.
GameShell::~GameShell() {
    for (TimerId t : noticeTimers_) window_.timers().clearTimer(t);
    if (cookies) cookies->onFirstSaveFailure = nullptr;
    window_.onKey = nullptr;
    window_.onText = nullptr;
    if (session.stage) session.stage->wantsText = nullptr;
    window_.onDeactivate = nullptr;
    window_.onActivate = nullptr;
    window_.onPageLeaving = nullptr;
    window_.onQuit = nullptr;
    session.quit = nullptr;
    space->setSoundRequests(nullptr);
    space->setEmissionCounter(nullptr);
    // Taken out of the display tree first, because the tree can hold its own share and keep the UI
    // alive after the reset.
    if (ui) ui->removeFromParent(true);
    ui.reset();
    levels.reset();
    // The cookies outlive the sound manager by a few lines, so their volume callback is dropped
    // before the sound goes.
    if (cookies) cookies->onMusicVolume = nullptr;
    session.sound = nullptr;
    sound.reset();
    session.cookies = nullptr;
    cookies.reset();
    session.metrics = nullptr;
    metrics.reset();
}

void GameShell::reportSaveFailure() {
    // Told once per run, however many saves fail and whether the constructor or the callback
    // reports it.
    if (saveFailureTold_) return;
    saveFailureTold_ = true;
    const std::string where = services.storage ? services.storage->location() : std::string();
    // With the location "/saves" the text reads "could not be saved to /saves;", and with an empty
    // one "could not be saved;".
    std::fprintf(stderr, "lumora: progress could not be saved%s%s; the game plays on and tries again at each save\n",
                 where.empty() ? "" : " to ", where.c_str());
    noticeTimers_.push_back(window_.timers().setTimeout(NOTICE_DELAY_MS, [this] { showNotice("NOTICE_SAVE_FAILED"); }));
}

void GameShell::showNotice(const std::string& stringId) {
    // Recorded even when there is no UI to show it on.
    noticesShown.push_back(stringId);
    if (!ui) return;
    ui->addChild(std::make_shared<UnlockedLevelPackTitle>(session, stringByID(session, stringId), NOTICE_STAY_MS));
}

void GameShell::relayout(DisplayObjectContainer& root, int stageW, int stageH) {
    // Read before anything is torn down: the top menu belongs to the old UI, and its replacement
    // would not know that a level was being played.
    const bool playing = session.topMenu && session.topMenu->inPlay();
    stopHint();
    if (session.stage) {
        session.stage->stageWidth = stageW;
        session.stage->stageHeight = stageH;
    }
    UiSizes::compute(stageW, stageH, host.dpi);
    // A tutorial level's stored fix is in units of the old space.
    std::optional<hints::Fix> fix = levels ? levels->storedFix : std::nullopt;
    // Each conversion uses the space as it is at that moment, so this one must run before
    // LevelLoader::relayout() and its inverse after it.
    if (fix) {
        fix->x = LevelLoader::toDesign(*space, "x", fix->x);
        fix->y = LevelLoader::toDesign(*space, "y", fix->y);
        // Only a radius value is converted; the value of another property is carried over
        // unchanged. The conversion back must test the same condition.
        if (fix->property == hints::Property::Radius) fix->value = LevelLoader::toDesign(*space, "radius", fix->value);
    }
    RenderRoot::stageScaleFactor = RenderRoot::scaleFactorFor(stageW);
    const auto [w, h] = RenderRoot::spaceSizeFor(stageW, stageH);
    // Photons leave through the old layer, which still holds their drawings.
    LevelLoader::relayout(*space, w, h);
    if (fix) {
        fix->x = LevelLoader::toSpace(*space, "x", fix->x);
        fix->y = LevelLoader::toSpace(*space, "y", fix->y);
        if (fix->property == hints::Property::Radius) fix->value = LevelLoader::toSpace(*space, "radius", fix->value);
        levels->storedFix = fix;
    }
    // The screens are laid out when built: build them again at the new size.
    if (ui) ui->removeFromParent(true);
    // The space points into the old UI's layers, so both pointers are cleared before the UI is
    // released.
    space->setPhotonLayer(nullptr);
    space->setControllersFocus(nullptr);
    // Released before the next one is built, since screens such as Background and Credits throw
    // when a second is made while the first lives.
    ui.reset();
    ui = std::make_shared<UI>(session, host);
    root.addChild(ui);
    RenderRoot::scalePlayFieldLayers(*ui);
    // Outside play the new UI stays as built. In play, the lines below bring back the level's view
    // over the menus.
    if (!playing) return;
    if (session.titleMenu) session.titleMenu->hide();
    if (session.background) session.background->hide();
    ui->focus();
    const int level = levels ? levels->currentLevelIDAbs : -1;
    // Help returns only for a level of pack 0 that did not come from loaded text, and only if the
    // tutorial is not skipped. Without a level manager the test stops at once, so the -1 never
    // reaches showHelp().
    if (levels && !levels->loadedLevel() && levels->currentLevelPackID == 0 && !(cookies && cookies->skipTutorial) &&
        session.tutorial)
        session.tutorial->showHelp(level);
}

bool GameShell::startLevelText(LoadedLevel level, std::string* why) {
    try {
        levels->startLoadedLevel(std::move(level));
        // Reached only if loading did not throw, so after a failure the backdrop stays as it was.
        if (session.background) session.background->hide();
        return true;
    } catch (const std::exception& e) {
        if (why) *why = e.what();
        return false;
    }
}

bool GameShell::startLevel(int id, bool solved, std::string* why) {
    try {
        // Inside the try as well, so an exception from the pack lookup also ends as false with its
        // text in `why`.
        levels->currentLevelPackID = LevelMan::packOfLevel(id);
        levels->loadLevel(id);
        // As the level select screen does when play begins.
        if (session.background) session.background->hide();
        if (solved) {
            // Solving works on the parts in the space, so it has to follow loadLevel().
            space->solve();
            if (ui) ui->focus();
        }
        return true;
    } catch (const std::exception& e) {
        trace(std::string("level not loaded: ") + e.what());
        if (why) *why = e.what();
        return false;
    }
}

}  // namespace lumora
