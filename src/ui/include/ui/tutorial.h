#pragma once
// The tutorial overlay of pack 0. Stand-in until the real overlay exists:
// it remembers which help was asked for.

#include "display/container.h"

namespace lumora {

class Tutorial : public Sprite {
public:
    static inline Tutorial* INSTANCE = nullptr;
    Tutorial();
    ~Tutorial() override;
    // Shows the help for the pack-0 level with this absolute id.
    void showHelp(int level);
    void hide();
    int shownLevel = -1;  // -1 while hidden
    int showCount = 0;
};

}  // namespace lumora
