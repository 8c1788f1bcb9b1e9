#pragma once
#include <string>
#include <string_view>

namespace lumora {

// Sent by Space at the end of every update. Not bubbling, not cancellable.
struct SpaceEvent {
    static constexpr std::string_view ALL_RECEIVERS_READY = "all receivers ready";
    static constexpr std::string_view RECEIVERS_NOT_READY = "receivers Not Ready";
    static constexpr int AT_TARGET = 2;

    std::string_view type;
    bool bubbles = false;
    bool cancelable = false;
    int eventPhase = AT_TARGET;

    std::string toString() const {
        return "[SpaceEvent type=\"" + std::string(type) + "\" bubbles=false cancelable=false eventPhase=" +
               std::to_string(eventPhase) + "]";
    }
};

}  // namespace lumora
