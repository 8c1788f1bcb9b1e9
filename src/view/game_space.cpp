/*
 * Keeps one current Space pointer that nested bindings set and restore in reverse order.
 */
#include "view/game_space.h"

namespace lumora {

namespace {
Space* bound = nullptr;
}  // namespace

Space* gameSpace() { return bound; }

GameSpaceBinding::GameSpaceBinding(Space& space) : previous_(bound) { bound = &space; }

GameSpaceBinding::~GameSpaceBinding() { bound = previous_; }

}  // namespace lumora
