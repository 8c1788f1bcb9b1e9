/*
 * Hands out the shared UI clock, throwing while none is set.
 */
#include "ui/ui_timers.h"

#include <stdexcept>

namespace lumora {

Clock& uiTimers() {
    Clock* c = uiTimersSlot();
    if (!c) throw std::logic_error("UI timers are not set");
    return *c;
}

}  // namespace lumora
