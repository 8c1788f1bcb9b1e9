#pragma once
// What one run of the game is made of, handed to every manager, layer and
// screen of that run instead of class-wide instances: its timers and stage,
// the space it plays, the managers, the level catalogue, the screen root and
// each screen. The owner (GameShell in the game, a fixture in tests) fills
// the managers; the screen root and each screen enter themselves while they
// live, so a screen finds another through the session it was given. Two
// sessions never share one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

class Background;
class Clock;
class Controllers;
class Cookies;
class Language;
class Credits;
class DraggingArea;
class LevelEditor;
class MyLevels;
class LevelMan;
class LevelPacksList;
class LevelSelectMenu;
class Metrics;
class Optics;
class Options;
struct Services;
class Profiles;
class Random;
class RateGame;
class Social;
class SoundMan;
class Space;
class SpaceRenderer;
class Stage;
class TitleMenu;
class TopMenuGameplay;
class Tutorial;
class UI;

// One of the player's own levels: the name it was saved under and its text.
struct OwnLevel {
    std::string name;
    std::string text;
};

struct GameSession {
    // Any of these may be missing where a test builds only part of a run.
    // The millisecond timers the screens schedule their fixed delays on.
    Clock* timers = nullptr;
    // The stage the screens are shown on: its size and its frame juggler.
    Stage* stage = nullptr;
    Space* space = nullptr;
    Cookies* cookies = nullptr;
    SoundMan* sound = nullptr;
    LevelMan* levels = nullptr;
    // The language this run shows its texts in, and its change event.
    Language* language = nullptr;
    // Where this run reports its usage events (none: not reported).
    Metrics* metrics = nullptr;
    // What the device gives the run: its app store, sharing service, facts.
    const Services* services = nullptr;
    // Draws the share picture and attachment number; null: a source of the
    // sharing screen's own (never the simulation's draws).
    Random* shareRandom = nullptr;

    UI* ui = nullptr;
    // The play-field layers, entered by the screen root that made them.
    SpaceRenderer* spaceRenderer = nullptr;
    Optics* optics = nullptr;
    Controllers* controllers = nullptr;
    DraggingArea* draggingArea = nullptr;
    // The screens, each entered by its own constructor.
    Background* background = nullptr;
    Tutorial* tutorial = nullptr;
    TopMenuGameplay* topMenu = nullptr;
    TitleMenu* titleMenu = nullptr;
    LevelSelectMenu* levelSelect = nullptr;
    LevelPacksList* levelPacksList = nullptr;
    Credits* credits = nullptr;
    Options* options = nullptr;
    Profiles* profiles = nullptr;
    Social* social = nullptr;
    RateGame* rateGame = nullptr;
    LevelEditor* editor = nullptr;
    MyLevels* myLevels = nullptr;
    // Saves and ends the run; set only where the game may end itself (the
    // desktop), so its QUIT button and Ctrl+Q exist only there.
    std::function<void()> quit;
    // Keeps a level the player made among their own and gives the name it
    // was saved under (empty when it could not be saved); set by the
    // application, where it knows the data folder.
    std::function<std::string(const std::string& text)> saveOwnLevel;
    // The player's saved levels, oldest first; set by the application too.
    std::function<std::vector<OwnLevel>()> listOwnLevels;
    // Puts a link that carries the level on the clipboard and gives it
    // (empty when nothing could be copied); set by the application.
    std::function<std::string(const std::string& text)> copyLevelLink;
};

// The session's millisecond timers; throws std::logic_error when it has none.
Clock& uiTimers(const GameSession& session);

// Reports a usage event through the session's metrics, if it has any.
void logEvent(const GameSession& session, const std::string& name, std::optional<std::int64_t> value = std::nullopt);

}  // namespace lumora
