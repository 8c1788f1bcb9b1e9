#pragma once
// Input as the display tree sees it: one stream of touch points (mouse and
// fingers alike) and key events.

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
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_SPACE = 32;
constexpr int KEY_LEFT = 37;
constexpr int KEY_UP = 38;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DOWN = 40;
constexpr int KEY_MINUS = '-';   // also the keypad's minus
constexpr int KEY_EQUALS = '=';  // also the keypad's plus
constexpr int KEY_BACK = 0x1000016;  // the hardware back key (Android)

// The keys that mean "back": the hardware back key, Backspace and Escape.
constexpr bool isBackKey(int keyCode) {
    return keyCode == KEY_BACK || keyCode == KEY_BACKSPACE || keyCode == KEY_ESCAPE;
}

struct KeyEvent {
    bool down = true;   // false: released
    int keyCode = 0;    // one of the KEY_ codes, ASCII, or 0 when unmapped
    bool back = false;  // isBackKey(keyCode), or another control meaning back
    bool repeat = false;
};

}  // namespace lumora
