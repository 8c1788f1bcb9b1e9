/*
 * Two helpers that treat a missing session member differently: absent timers throw, since callers
 * get a reference, while absent metrics silently drop the event.
 */
#include "ui/game_session.h"

#include <stdexcept>

#include "base/clock.h"
#include "managers/metrics.h"

namespace lumora {

Clock& uiTimers(const GameSession& session) {
    if (!session.timers) throw std::logic_error("UI timers are not set");
    return *session.timers;
}

void logEvent(const GameSession& session, const std::string& name, std::optional<std::int64_t> value) {
    if (session.metrics) session.metrics->logEvent(name, value);
}

}  // namespace lumora
