#pragma once
// The millisecond timers the screens schedule their fixed delays on (the
// platform's timers in the game, a hand-advanced clock in tests).
#include "base/clock.h"

namespace lumora {

inline Clock*& uiTimersSlot() {
    static Clock* clock = nullptr;
    return clock;
}
inline void setUiTimers(Clock* clock) { uiTimersSlot() = clock; }
// Throws std::logic_error when nobody set the timers.
Clock& uiTimers();

}  // namespace lumora
