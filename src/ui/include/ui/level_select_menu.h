#pragma once
// The level select screen of one pack: the pack's levels as a loose row of
// round buttons scattered at random across the middle of the screen, left to
// right, each with its number, a lock while it is closed and a tick once it is
// passed. Tapping an open level clears the play field and loads the level
// 300 ms later; BACK returns to the level pack list.
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/random.h"
#include "display/container.h"
#include "display/display_image.h"
#include "display/event.h"
#include "display/filter.h"
#include "display/text_field.h"
#include "display/tween.h"
#include "ui/menu_text_button.h"
#include "ui/game_session.h"

namespace lumora {

class LevelButtonEvent : public Event {
public:
    static constexpr const char* LAUNCH_LEVEL = "launchlevel";
    explicit LevelButtonEvent(std::string type) : Event(std::move(type), false) {}
    std::string toString() const { return "LevelSelectButtonEvent: " + type(); }
};

// One level of the pack: glow, body, lock, tick and number, all centred on
// the button's origin and drawn additively.
class LevelButton : public Sprite {
public:
    static constexpr double SIZE = 1.6;  // × roundButtonHeight, once on the display
    static constexpr double HOVER_SCALE = 1.1;
    static constexpr double HOVER_SECONDS = 0.1;
    static constexpr double ARRIVAL_SECONDS = 3;

    // number: the number shown (in-pack id + 1); levelID: the absolute id.
    LevelButton(GameSession& session, int number, int levelID);
    ~LevelButton() override;

    int levelID;
    int id;
    std::shared_ptr<DisplayImage> glow, body, lock, tick;
    std::shared_ptr<TextField> label;
    double scaleFactor = 1;  // hover
    double pulseFactor = 1;  // the lone open level's pulse

    bool locked() const { return locked_; }
    // Also writes passed = false, so write passed after it.
    void setLocked(bool on);
    bool passed() const { return passed_; }
    void setPassed(bool on);
    // A pass that used a hint shows its own tick (write after passed).
    void setHinted(bool on);
    bool hinted() const { return hinted_; }
    // The glow's green boost of an open level not yet passed.
    bool glowTinted() const { return glow && glow->filter != nullptr; }
    // The button's own scale before hover and pulse.
    double displayScale() const { return displayScale_; }
    void updateScale();
    // Where it settles, set before it is added.
    double homeX = 0, homeY = 0;

    // Only the body takes touches, but never with less than one icon-button
    // height across on screen, so small screens keep the levels easy to hit.
    DisplayObject* hitTest(Point local) override;

    void startPulse();
    void stopAnimations();

private:
    GameSession& session_;
    void onAdded();
    void onTouch(Event& e);
    double displayScale_ = 1;
    bool locked_ = false, passed_ = false, hinted_ = false, addedOnce_ = false;
    TweenPtr hover_, pulse_;
};

class LevelSelectMenu : public Sprite {
public:
    static constexpr double LOAD_DELAY_MS = 300;
    static constexpr double PACK_LIST_DELAY_MS = 500;
    static constexpr double REMOVE_DELAY_MS = 500;
    static constexpr double MIN_DISTANCE = 0.075;  // of the screen, between two levels

    // random: the draws of the scattering (a source of its own when null).
    // Throws std::logic_error "Call LevelSelectMenu.INSTANCE instead of
    // creating a new instance!" while another lives in the session.
    LevelSelectMenu(GameSession& session, Random* random = nullptr);
    ~LevelSelectMenu() override;

    std::shared_ptr<MenuTextButton> titleTF;
    std::shared_ptr<Sprite> buttonsContainer;
    std::vector<std::shared_ptr<LevelButton>> buttons;
    std::shared_ptr<MenuTextButton> backButton;

    // The last pack asked for (also while the screen is not built yet).
    int shownCount = -1, shownFirst = -1;
    std::string shownName;

    // title: the string ID of the pack's name.
    void showLevelPack(int levelCount, int firstLevelAbs, const std::string& title);
    void show();
    void hide();
    void hideImmidiately();

    struct Coord {
        double x, y;
    };
    // n points in screen units (0..1), then scaled to a w × h screen.
    static std::vector<Coord> generateCoords(int n, Random& random, double w, double h);

    bool built() const { return built_; }
    bool shown() const { return shown_; }
    bool listensForBack() const { return backListener_ != 0; }
    // The level button of an absolute id among those shown, or null.
    LevelButton* buttonFor(int levelID) const;

private:
    GameSession& session_;
    void build();
    void placeButtons(int n, int firstID);
    void disposeButtons();
    void onLevelLaunchRequest(LevelButton& b);
    void goBack();
    void listenForBack(bool on);
    TimerId later(double ms, std::function<void()> fn);

    Random* random_;
    std::unique_ptr<Xoshiro256> ownRandom_;
    bool built_ = false;
    bool shown_ = false;
    DisplayObjectContainer* layer_ = nullptr;
    ListenerId backListener_ = 0;
    TimerId removal_ = 0;
    std::vector<TimerId> timers_;
};

}  // namespace lumora
