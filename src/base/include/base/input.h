#pragma once
// Input as the display tree and the screens see it: one stream of touch
// points (mouse and fingers alike) and key events. The platform turns its
// own events into these.

#include <string>

namespace lumora {

enum class TouchPhase { Began, Moved, Ended, Hover };

struct TouchPoint {
    int id = 0;          // 0 the mouse, 1.. fingers while they are down
    TouchPhase phase = TouchPhase::Hover;
    float x = 0, y = 0;  // stage pixels
    bool mouse = false;
};

// A turn of the mouse wheel (or a two-finger swipe on a touchpad) with the
// pointer at (x, y): notches > 0 turn away from the player, to see what lies
// above, as the platform's own lists scroll.
struct WheelInput {
    float x = 0, y = 0;  // stage pixels
    float notches = 0;   // fractions from touchpads
};

// Key codes in the game's own numbering (letters and digits as their
// upper-case ASCII, the rest below).
constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_SHIFT = 16;  // either Shift key: pressed and released like any other
constexpr int KEY_CTRL = 17;   // either Ctrl key, likewise
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_LEFT = 37;
constexpr int KEY_UP = 38;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DOWN = 40;
constexpr int KEY_MINUS = '-';   // also the keypad's minus
constexpr int KEY_EQUALS = '=';  // also the keypad's plus
constexpr int KEY_END = 35;
constexpr int KEY_HOME = 36;
constexpr int KEY_DELETE = 46;
constexpr int KEY_BACK = 0x1000016;  // the hardware back key (Android)

// Gamepad buttons, and the sticks and triggers as buttons that go down past
// half way and up again below a third (one stream with the keys, so replays
// record them alike).
constexpr int PAD_BASE = 0x2000000;
constexpr int PAD_A = PAD_BASE + 1;
constexpr int PAD_B = PAD_BASE + 2;
constexpr int PAD_START = PAD_BASE + 3;
constexpr int PAD_LB = PAD_BASE + 4;
constexpr int PAD_RB = PAD_BASE + 5;
constexpr int PAD_UP = PAD_BASE + 6;
constexpr int PAD_DOWN = PAD_BASE + 7;
constexpr int PAD_LEFT = PAD_BASE + 8;
constexpr int PAD_RIGHT = PAD_BASE + 9;
constexpr int PAD_LSTICK_LEFT = PAD_BASE + 10;
constexpr int PAD_LSTICK_RIGHT = PAD_BASE + 11;
constexpr int PAD_LSTICK_UP = PAD_BASE + 12;
constexpr int PAD_LSTICK_DOWN = PAD_BASE + 13;
constexpr int PAD_RSTICK_LEFT = PAD_BASE + 14;
constexpr int PAD_RSTICK_RIGHT = PAD_BASE + 15;
constexpr int PAD_LT = PAD_BASE + 16;
constexpr int PAD_RT = PAD_BASE + 17;
constexpr int PAD_X = PAD_BASE + 18;
constexpr int PAD_Y = PAD_BASE + 19;
constexpr int PAD_SELECT = PAD_BASE + 20;  // Back / View / Share: the small one left of the middle

// The keys that mean "back": the hardware back key, Backspace, Escape and
// the gamepad's B.
constexpr bool isBackKey(int keyCode) {
    return keyCode == KEY_BACK || keyCode == KEY_BACKSPACE || keyCode == KEY_ESCAPE || keyCode == PAD_B;
}

struct KeyEvent {
    bool down = true;   // false: released
    int keyCode = 0;    // one of the KEY_ codes, ASCII, or 0 when unmapped
    bool back = false;  // isBackKey(keyCode), or another control meaning back
    bool repeat = false;
};

// Text the player typed (a key, a dead key's accent, an input method's
// word), UTF-8, while a text box asked for typing. Keys still arrive as
// KeyEvents beside it: the box takes Backspace, Enter and the arrows there.
struct TextInput {
    std::string text;
};

}  // namespace lumora
