#pragma once
// The space that the play field shows and the screens drive. The core lets
// any number of spaces live side by side; the game plays one, and whoever
// builds it binds it here for as long as it lives.
#include "game/space.h"

namespace lumora {

// The bound space, or nullptr.
Space* gameSpace();

// Binds a space for its own lifetime; the binding it replaced comes back
// when it ends.
class GameSpaceBinding {
public:
    explicit GameSpaceBinding(Space& space);
    ~GameSpaceBinding();
    GameSpaceBinding(const GameSpaceBinding&) = delete;
    GameSpaceBinding& operator=(const GameSpaceBinding&) = delete;

private:
    Space* previous_;
};

}  // namespace lumora
