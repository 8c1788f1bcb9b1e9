#pragma once
// Plays a hint: moves one locked property of a part to its solved value
// over HINT_SECONDS on the frame clock, as a hand on its handle would, then
// leaves it exactly solved. The parameter button steps once, at the end.
#include <functional>

#include "game/hints.h"

namespace lumora {

class AbstractOpt;
class Controllers;
class Optics;

constexpr double HINT_SECONDS = 0.5;
// The hinted part's flash, and its handle's pulse (out and back once).
constexpr double HINT_FLASH_SECONDS = 0.9;
constexpr double HINT_FLASH_STRENGTH = 8;
constexpr double HINT_PULSE_SECONDS = 0.25;
constexpr double HINT_PULSE_SCALE = 1.4;

// Whether a hint is still moving (a new one waits for it).
bool hintMoving();
// Starts the motion of fix on part; done runs when it has arrived. The
// part's handles in `layer` (may be null) follow; the layer must outlive the
// motion (stopHint before it goes).
void playHint(AbstractOpt& part, const hints::Fix& fix, Controllers* layer, std::function<void()> done = {});
// Marks what a hint changed: the part's drawing in `optics` flashes white
// and fades, and the handle of the property (in `layer`) pulses once.
void flashHint(const AbstractOpt& part, hints::Property property, Optics* optics, Controllers* layer);
// Stops a running motion where it is (the level is being left).
void stopHint();

}  // namespace lumora
