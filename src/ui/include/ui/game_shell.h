#pragma once
// One run of the game: the simulation space, the string tables and
// language, the progress store, sound, usage events, the level catalogue and
// the screen root, wired to the window's keys and activation events. It owns
// them all and hands each the session (what it may reach). The services
// (storage, audio, store, sharing, device facts) and the window come from
// its maker: the entry object with the platform's, tests with fakes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/random.h"
#include "base/services.h"
#include "base/window.h"
#include "game/hooks.h"
#include "ui/game_session.h"
#include "ui/level_man.h"
#include "ui/ui.h"

namespace lumora {

class Cookies;
class LevelMan;
class Language;
class Metrics;
class SoundMan;
class Space;
class Stage;
class UI;
class DisplayObjectContainer;

struct GameShellOptions {
    std::string dataDir;
    // Looked in first for level files (replays bring their own); may be empty.
    std::string levelDir;
    double dpi = 96;
    std::vector<std::string> languages;  // the device's preferred ones
    // This run's language over the saved one (a page's ?lang=), not saved.
    std::string runLanguage;
    // The in-game menu gets FULL SCREEN (a phone's page has no F11).
    bool fullscreenButton = false;
    // Colour symbols whatever the profile says (--symbols).
    bool colourSymbols = false;
    // False when another copy of the game holds the data folder: this one
    // plays on without saving and says so.
    bool storageWriter = true;
    bool metrics = true;
    // Seeds the draws that only change looks, kept apart from the
    // simulation's so screens can change without moving a replay's scramble.
    std::uint64_t visualSeed = 1;
};

class GameShell {
public:
    // `random`: the simulation's uniform source, for the space; `stage`: the
    // one the screens are shown on. All kept by the caller.
    GameShell(Window& window, Stage& stage, Random& random, const Services& services,
              const GameShellOptions& options);
    ~GameShell();
    GameShell(const GameShell&) = delete;
    GameShell& operator=(const GameShell&) = delete;

    // Made first and gone last: everything below may point into it.
    std::unique_ptr<Space> space;
    // This run's language: its texts, and the change event the screens
    // listen on; gone after every screen.
    std::unique_ptr<Language> language;
    // What the objects below are handed: this run's space, managers and screens.
    GameSession session;
    std::shared_ptr<UI> ui;
    // The maker's, as the session reaches them.
    Services services;
    // The playlist shuffles on a source of its own, so whether a machine has
    // sound never changes the simulation's random draws (replays).
    std::unique_ptr<Xoshiro256> soundRandom;
    std::unique_ptr<Xoshiro256> visualRandom;
    std::unique_ptr<Cookies> cookies;
    // This run's usage events (reported only when the options ask for it).
    std::unique_ptr<Metrics> metrics;
    std::unique_ptr<SoundMan> sound;
    std::unique_ptr<LevelMan> levels;
    // The simulation's hooks into the sound manager and the progress store.
    std::unique_ptr<SoundRequests> soundBridge;
    std::unique_ptr<EmissionCounter> emissionBridge;
    // What the screen root is built with (again after a relayout).
    UiHost host;

    // Opens a level as the level select screen would (its pack selected
    // without showing that screen). solved keeps the stored arrangement.
    // False (traced, and the reason in *why) when it cannot be loaded.
    bool startLevel(int id, bool solved, std::string* why = nullptr);
    // Opens a level from outside the catalogue (a file) the same way, through
    // LevelMan::startLoadedLevel; false with the loader's reason in *why.
    bool startLevelText(LoadedLevel level, std::string* why = nullptr);

    // A notice slides in at the top for a while: the string of that id.
    static constexpr double NOTICE_DELAY_MS = 1000;
    static constexpr double NOTICE_STAY_MS = 6000;
    void showNotice(const std::string& stringId);
    // The notices shown so far, by string id (tests).
    std::vector<std::string> noticesShown;

    // The stage took a new size (the browser page was resized or turned):
    // the stage, the sizes derived from it, the space and every part follow it, photons in flight are dropped,
    // and the screens are built anew for it under `root` (the render root);
    // a level in play goes on where it was.
    void relayout(DisplayObjectContainer& root, int stageW, int stageH);

private:
    void reportSaveFailure();
    Window& window_;
    bool saveFailureTold_ = false;
    std::vector<TimerId> noticeTimers_;
};

}  // namespace lumora
