/*
 * Turns SDL's controller events into the same KeyEvent presses and releases that a keyboard gives.
 * handle() sorts the events: buttons are mapped by buttonCode(), sticks and triggers become on/off
 * codes in axis(), and both end in press(). That method compares each report with the codes held
 * on that pad and sends only changes. The open pads and the held codes are both keyed by SDL's
 * joystick instance id, so a pad that is unplugged can have its keys released before it is
 * forgotten.
 */
#include "platform/gamepad.h"

#include <SDL.h>

#include <string>

#include "base/trace.h"

namespace lumora {

namespace {
// 0 means the button has no code here and handle() drops it, so no PAD_ constant returned here may
// be 0.
int buttonCode(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PAD_A;
        case SDL_CONTROLLER_BUTTON_B: return PAD_B;
        case SDL_CONTROLLER_BUTTON_X: return PAD_X;
        case SDL_CONTROLLER_BUTTON_Y: return PAD_Y;
        case SDL_CONTROLLER_BUTTON_START: return PAD_START;
        case SDL_CONTROLLER_BUTTON_BACK: return PAD_SELECT;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PAD_LB;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PAD_RB;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PAD_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PAD_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PAD_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PAD_RIGHT;
        default: return 0;
    }
}
}  // namespace

Gamepads::Gamepads() {
    // Without a controller subsystem the game simply has no pads.
    ok_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ok_) trace(std::string("no gamepads: ") + SDL_GetError());
}

Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    // Runs after the pads are closed, and only if the constructor's init succeeded, because SDL
    // counts inits and quits per subsystem.
    if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::press(int pad, int code, bool down, const std::function<void(const KeyEvent&)>& send) {
    auto& held = held_[pad];
    // A repeated press or an unmatched release stops here, so the receiver sees strictly
    // alternating down and up for a code.
    if (down == (held.count(code) > 0)) return;
    if (down) held.insert(code);
    else held.erase(code);
    KeyEvent k;
    k.down = down;
    k.keyCode = code;
    k.back = isBackKey(code);
    if (send) send(k);
}

void Gamepads::axis(int pad, int axisId, double v, const std::function<void(const KeyEvent&)>& send) {
    auto dir = [&](int negative, int positive) {
        // A held direction is tested against RELEASE and a free one against PRESS. With RELEASE
        // below PRESS, a value between them changes nothing, so a trembling stick does not repeat
        // the key.
        const bool negHeld = held_[pad].count(negative) > 0, posHeld = held_[pad].count(positive) > 0;
        press(pad, negative, negHeld ? v < -RELEASE : v < -PRESS, send);
        press(pad, positive, posHeld ? v > RELEASE : v > PRESS, send);
    };
    auto trigger = [&](int code) { press(pad, code, held_[pad].count(code) ? v > RELEASE : v > PRESS, send); };
    switch (axisId) {
        case SDL_CONTROLLER_AXIS_LEFTX: dir(PAD_LSTICK_LEFT, PAD_LSTICK_RIGHT); break;
        case SDL_CONTROLLER_AXIS_LEFTY: dir(PAD_LSTICK_UP, PAD_LSTICK_DOWN); break;
        case SDL_CONTROLLER_AXIS_RIGHTX: dir(PAD_RSTICK_LEFT, PAD_RSTICK_RIGHT); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: trigger(PAD_LT); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: trigger(PAD_RT); break;
        default: break;
    }
}

bool Gamepads::handle(const SDL_Event& e, const std::function<void(const KeyEvent&)>& send) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // Here `which` is a device index, while the other events carry the instance id, so the
            // id is read from the opened pad.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads_.count(id)) SDL_GameControllerClose(pad);  // already open
                else pads_[id] = pad;
                trace("gamepad connected: " + std::string(SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const int id = e.cdevice.which;
            // Loops over a copy, since press() erases from the set itself.
            for (int code : std::set<int>(held_[id])) press(id, code, false, send);
            held_.erase(id);
            if (auto it = pads_.find(id); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                trace("gamepad removed");
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const int code = buttonCode(e.cbutton.button))
                press(e.cbutton.which, code, e.type == SDL_CONTROLLERBUTTONDOWN, send);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            axis(e.caxis.which, e.caxis.axis, e.caxis.value / 32767.0, send);
            return true;
        default: return false;
    }
}

}  // namespace lumora
