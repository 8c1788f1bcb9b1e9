#pragma once
// The scrolling list of level packs. Stand-in until the real
// screen exists: it only remembers whether it is shown.
#include "display/container.h"

namespace lumora {

class LevelPacksList : public Sprite {
public:
    static inline LevelPacksList* INSTANCE = nullptr;
    LevelPacksList();
    ~LevelPacksList() override;
    void show();
    void hide();
    bool shown = false;
};

}  // namespace lumora
