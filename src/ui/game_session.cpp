/*
 * Hands out the session's UI clock and throws if none is set.
 */
#include "ui/game_session.h"

#include <stdexcept>

#include "base/clock.h"

namespace lumora {

Clock& uiTimers(const GameSession& session) {
    if (!session.timers) throw std::logic_error("UI timers are not set");
    return *session.timers;
}

}  // namespace lumora
