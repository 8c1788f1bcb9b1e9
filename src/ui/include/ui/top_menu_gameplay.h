#pragma once
// The strip at the top of the screen while a level is played: the menu
// button at the top left, and at the top right the waiting clock while a
// solution is being confirmed or the next-level button once it is. It runs
// the readiness countdown on the space's receiver events.
#include <memory>

#include "base/clock.h"
#include "display/container.h"
#include "display/tween.h"
#include "view/controllers/ui_button.h"
#include "ui/game_session.h"
#include "ui/menu_text_button.h"

namespace lumora {

class Space;

// The waiting clock: an hourglass icon whose sand runs and which keeps turning.
class ClockButton : public UIButton {
public:
    static constexpr double SAND_ANCHOR_Y = 35;
    explicit ClockButton(GameSession& session);
    ~ClockButton() override;
    std::shared_ptr<Sprite> sandContainer;
    std::shared_ptr<DisplayImage> upperSand, lowerSand;
    // Which of the two anchor states the sand is in (0 before the first turn).
    int sandState = 0;

private:
    GameSession& session_;
    void startAnimations();
    void swapSand();
    std::vector<TweenPtr> tweens_;
};

class TopMenuGameplay : public Sprite {
public:
    static constexpr int READY_TIMEOUT = 3000;
    static constexpr double SLIDE_SECONDS = 0.3;

    // timers: the millisecond timers of the countdown. Throws
    // std::logic_error while another bar lives.
    // The session's space is the level it counts down on (none: none).
    TopMenuGameplay(GameSession& session, Clock& timers);
    ~TopMenuGameplay() override;

    std::shared_ptr<UIButton> nextLevelBtn;
    std::shared_ptr<ClockButton> waitBtn;
    std::shared_ptr<UIButton> menuBtn;
    // Beside the menu button: puts one scrambled property back (also the H key).
    std::shared_ptr<UIButton> hintBtn;
    // Beside the hint: take back the last move (Z, Ctrl+Z, the pad's Y) and
    // put the level back to this attempt's scrambled start (R, the pad's X).
    // Each is dimmed while it has nothing to do.
    std::shared_ptr<UIButton> undoBtn, resetBtn;
    static constexpr double DIMMED_ALPHA = 0.35;
    // Under a hovering pointer each names itself and its key.
    std::shared_ptr<MenuTextButton> undoCaption, resetCaption;
    static constexpr double CAPTION_HEIGHT = 0.45;  // of the text-button height
    double shownY = 0;
    double hiddenY = 0;

    void show();
    void hide();
    void hideImmidiately();
    void toggleCounting(bool on = true);
    bool counting() const { return readyListener_ != 0; }
    bool timerRunning() const { return readyTimer_ != 0; }

    // The taps, also reachable directly (tests, tutorial).
    void onNextLevel();
    void onMenu();
    // Starts a hint when a level is being played and one is left; counts it
    // for the profile and the level. False when nothing was done.
    bool onHint();
    // Undo and reset while a level is played. False when nothing was done.
    bool onUndo();
    bool onReset();
    // A level is on screen with the bar shown (keys and the pad act on it).
    bool inPlay() const;

private:
    GameSession& session_;
    void build();
    void onReady();
    void onNotReady();
    void onTimerTick();
    void dimIdleButtons();
    void hideCaptions();
    std::shared_ptr<MenuTextButton> makeCaption(UIButton& button, const char* id, int key);
    void stopTimer();
    void slideTo(double y, const char* transition, bool removeAtEnd);
    Clock& timers_;
    Space* space_;
    bool built_ = false;
    DisplayObjectContainer* layer_ = nullptr;  // the screen root
    TimerId readyTimer_ = 0;
    std::uint64_t readyListener_ = 0, notReadyListener_ = 0;
    TweenPtr slide_;
};

}  // namespace lumora
