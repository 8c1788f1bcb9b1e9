#pragma once
// The options screen: language, volumes, reset of progress. Stand-in until the real
// screen exists: it only remembers whether it is shown.
#include "display/container.h"

namespace lumora {

class Options : public Sprite {
public:
    static inline Options* INSTANCE = nullptr;
    Options();
    ~Options() override;
    void show();
    void hide();
    bool shown = false;
};

}  // namespace lumora
