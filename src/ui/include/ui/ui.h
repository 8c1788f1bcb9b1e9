#pragma once
// The screen root: derives the button sizes from the screen, stacks every
// layer and screen, runs the game's per-frame update, turns the back key into
// a BackEvent, refocuses the play field after a level was loaded, and dims
// and stops the game while the application is in the background.
#include <functional>
#include <memory>

#include "base/clock.h"
#include "base/random.h"
#include "display/container.h"
#include "base/input.h"
#include "ui/game_session.h"

namespace lumora {

class Background;
class Space;
class SpaceRenderer;
class Optics;
class Controllers;
class Tutorial;
class TopMenuGameplay;
class TitleMenu;
class LevelSelectMenu;
class LevelPacksList;
class Credits;
class Options;
class Profiles;
class Social;
class RateGame;
class KeyControl;
class LevelEditor;
class MyLevels;

// What the application gives the screen root (the space it shows, if any, is
// the session's).
struct UiHost {
    double dpi = 96;
    Clock* timers = nullptr;   // millisecond timers (required)
    Random* random = nullptr;  // the run's uniform source (required)
    // Draws that only change looks (the backdrop's hue); unset: `random`.
    Random* visualRandom = nullptr;
    std::function<void(double fps)> setFrameRate;
    std::function<void()> stopFrames, startFrames, requestImmersive;
    // Set where the in-game menu offers FULL SCREEN (a browser page).
    std::function<void()> toggleFullscreen;
    // Frames on the wall clock may lower the trail resolution (see
    // SpaceRenderer::adaptiveTrails); off on virtual time.
    bool adaptiveQuality = false;
    // Colour symbols whatever the profile says (the launch option).
    bool colourSymbols = false;
};

class UI : public Sprite {
public:
    static constexpr int ANDR_BACK = 16777238;
    static constexpr double DEACTIVATED_ALPHA = 0.35;
    static constexpr double ACTIVATION_DELAY_MS = 100;

    // Throws std::logic_error "Call UI.INSTANCE instead of creating a new
    // instance!" while another lives in the session.
    UI(GameSession& session, UiHost host);
    ~UI() override;

    double textButtonHeight = 0;
    double roundButtonHeight = 0;
    double frameRate = 0;

    // The stack, bottom to top.
    std::shared_ptr<Background> background;
    std::shared_ptr<SpaceRenderer> spaceRenderer;
    std::shared_ptr<Optics> optics;
    std::shared_ptr<Controllers> controllers;
    std::shared_ptr<Tutorial> tutorial;
    std::shared_ptr<TopMenuGameplay> topMenu;
    std::shared_ptr<TitleMenu> titleMenu;
    std::shared_ptr<LevelSelectMenu> levelSelect;
    std::shared_ptr<LevelPacksList> levelPacksList;
    std::shared_ptr<Credits> credits;
    std::shared_ptr<Options> options;
    std::shared_ptr<Profiles> profiles;
    std::shared_ptr<Social> social;
    std::shared_ptr<RateGame> rateGame;
    std::shared_ptr<LevelEditor> editor;
    std::shared_ptr<MyLevels> myLevels;
    // Play and the menus from the keyboard and the gamepad.
    std::unique_ptr<KeyControl> keys;

    // Runs when the root is first added to the stage (sizes, layers, frame rate).
    void init();
    bool initialised() const { return initialised_; }
    // One frame of the game: handles, part drawings, simulation, photons.
    void update();
    // Whether this session's play field shows colour symbols: the launch
    // option or the profile's choice.
    bool colourSymbols() const;
    // After a level was built: part drawings, handles, then the top bar.
    void focus();
    // Key presses and releases from the stage and the application.
    void onKey(const KeyEvent& key);
    void deactivate();
    void activate();
    bool active() const { return active_; }
    // Back from the in-game menu to the level (the title screen's BACK and
    // back key): the top bar after 500 ms, the play field and the light
    // (the tutorial's help in pack 0) after 600 ms.
    void resumeLevel();

private:
    GameSession& session_;
    UiHost host_;
    bool initialised_ = false;
    bool active_ = true;
    TimerId activation_ = 0;
};

}  // namespace lumora
