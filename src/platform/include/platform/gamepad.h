#pragma once
// Gamepads through SDL's game-controller API, plugged in and out at any
// time. Their buttons, sticks and triggers reach the game as key events with
// the PAD_ codes (input.h); a pad pulled out releases what it held.
#include <functional>
#include <map>
#include <set>

#include "base/input.h"

union SDL_Event;
struct _SDL_GameController;

namespace lumora {

class Gamepads {
public:
    // Stick and trigger thresholds, as a share of full travel.
    static constexpr double PRESS = 0.5;
    static constexpr double RELEASE = 0.33;

    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Handles a controller event (true) or leaves it (false).
    bool handle(const SDL_Event& e, const std::function<void(const KeyEvent&)>& send);
    int count() const { return int(pads_.size()); }

private:
    void axis(int pad, int axisId, double value, const std::function<void(const KeyEvent&)>& send);
    void press(int pad, int code, bool down, const std::function<void(const KeyEvent&)>& send);
    bool ok_ = false;
    std::map<int, _SDL_GameController*> pads_;  // by joystick instance id
    std::map<int, std::set<int>> held_;         // codes each pad holds down
};

}  // namespace lumora
