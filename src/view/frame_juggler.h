#pragma once
// The frame clock's juggler the view's animations run on: the stage's, or,
// for trees without a stage (tools, logic tests), one that nobody advances
// unless the caller does.
#include "display/juggler.h"
#include "display/stage.h"

namespace lumora {

inline Juggler& frameJuggler() {
    if (Stage::INSTANCE) return Stage::INSTANCE->juggler;
    static Juggler idle;
    return idle;
}

}  // namespace lumora
