#pragma once
// The back key as an event of the screen root. Screens that can be left
// listen for it on their session's screen root while they are shown.
#include "display/event.h"

namespace lumora {

class BackEvent : public Event {
public:
    static constexpr const char* BACK = "andr_back";
    BackEvent() : Event(BACK, false) {}
};

}  // namespace lumora
