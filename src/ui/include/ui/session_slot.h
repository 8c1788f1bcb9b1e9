#pragma once
// A screen exists once per session: its constructor takes the session's slot
// for its kind, and a second one in the same session fails with the game's
// fixed error text.
#include <stdexcept>
#include <string>

namespace lumora {

template <class T>
void claimSlot(T*& slot, T* self, const char* name) {
    if (slot) throw std::logic_error(std::string("Call ") + name + ".INSTANCE instead of creating a new instance!");
    slot = self;
}

template <class T>
void releaseSlot(T*& slot, T* self) {
    if (slot == self) slot = nullptr;
}

}  // namespace lumora
