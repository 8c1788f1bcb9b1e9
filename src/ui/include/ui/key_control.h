#pragma once
// Playing and moving through the menus without a pointer. During play, Tab
// and Shift+Tab focus the parts that have handles (in level order) and the
// other keys change the focused part through its handles' rules; in the
// menus the arrow keys move a visible focus between the buttons on screen
// and Enter taps the focused one. The gamepad's buttons arrive as the same
// commands.
#include <memory>
#include <map>
#include <set>

#include "display/container.h"
#include "display/display_image.h"
#include "ui/game_session.h"

namespace lumora {

class OpticController;

// What a key or a pad button asks for.
enum class KeyCommand {
    None, NextPart, PreviousPart, Left, Right, Up, Down, TurnPlus, TurnMinus, Grow, Shrink, Tap, Confirm, Hint, Menu,
    SkipTutorial, Quit, Undo, Reset, AnotherSeed
};

class KeyControl {
public:
    static constexpr double MOVE_SHARE = 0.01;     // of the space's shorter side per press
    static constexpr double TURN_DEGREES = 1;      // per press
    static constexpr double SCALE_SHARE = 0.01;    // of the radius per press
    static constexpr double FINE = 0.25;           // with Shift held
    // A held stick or trigger steps every frame by this share of a press.
    static constexpr double PAD_MOVE = 0.25;
    static constexpr double PAD_TURN = 0.5;
    static constexpr double PAD_SCALE = 0.25;
    // A move, turn or size key held this long repeats, each repeat this
    // many presses large, every REPEAT_MS after that.
    static constexpr double REPEAT_AFTER_MS = 500;
    static constexpr double REPEAT_MS = 100;
    static constexpr double REPEAT_STEP = 10;
    // A focused volume slider moves by this share per Left / Right.
    static constexpr double SLIDER_STEP = 0.1;
    // The key shown on SKIP TUTORIAL that taps it.
    static constexpr int SKIP_KEY = 'S';
    // Undo (also Ctrl+Z) and reset during play, shown beside their buttons.
    static constexpr int UNDO_KEY = 'Z';
    static constexpr int RESET_KEY = 'R';
    // A new scramble while trying a level from the editor (also the pad's Select).
    static constexpr int ANOTHER_SEED_KEY = 'N';

    KeyControl(GameSession& session, DisplayObjectContainer& root) : session_(session), root_(root) {}

    // A key went down (or repeats); Shift (KEY_SHIFT) is tracked here.
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    // Runs a command with its step scaled by k (1 a press, FINE with Shift).
    // True when it did something.
    // Steps of one `gesture` (a held key or stick) fold into one undo.
    bool run(KeyCommand c, double k = 1, std::uint64_t gesture = 0);
    // The focused part's index in the space's parts (-1: none).
    int focusedPart() const { return part_; }
    // The menu button with the focus (null: none).
    std::shared_ptr<DisplayObject> focusedButton() const { return button_.lock(); }
    // Puts the menu focus on a button, as an arrow would have (null: none).
    void focusButton(const std::shared_ptr<DisplayObject>& button) {
        button_ = button;
        softFocus_ = false;
    }
    // Drops the part focus (a new level) and moves the menu ring after its button.
    void levelFocused();
    // Once a frame: the held sticks and triggers step the focused part, and
    // the menu focus ring follows its button.
    void update();
    // The ring around the focused menu button (null before the first).
    const DisplayObject* focusRing() const { return ring_.get(); }
    static KeyCommand commandOf(int keyCode, bool shift, bool ctrl = false);
    // During play: whether the command changes parts (a move, turn or size
    // step, which a held key repeats; a tap, a hint, undo, reset).
    static bool repeats(KeyCommand c);
    static bool makesMoves(KeyCommand c);
    // The window lost the focus: keys released elsewhere never come back up.
    void releaseAll();
    // Escape released during play: opens the in-game menu. True when it did.
    bool escapeInPlay();

private:
    GameSession& session_;
    bool playing() const;
    OpticController* controller(int index) const;
    void focusPart(int index);
    bool cyclePart(int dir);
    bool menuMove(double dx, double dy);
    bool menuTap();
    bool stepSlider(double dir);
    void placeDefaultFocus();
    void repeatHeld();
    bool ctrl_ = false;
    // Keys held for their own repeat: key code -> when it went down (ms).
    std::map<int, double> heldKeys_;
    std::map<int, int> repeatsDone_;
    // The focus was put on a button by the screen, not by an arrow: the
    // first arrow enters the screen from its edge as if none had it.
    bool softFocus_ = false;
    DisplayObjectContainer& root_;
    bool shift_ = false;
    std::set<int> heldPad_;  // sticks and triggers held past their threshold
    // The gesture of each held key, stick or trigger: one undo for a hold.
    std::map<int, std::uint64_t> gestures_;
    std::uint64_t gestureFor(int code);
    int part_ = -1;
    std::weak_ptr<DisplayObject> button_;
    std::shared_ptr<Sprite> ring_;
};

}  // namespace lumora
