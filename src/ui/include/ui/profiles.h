#pragma once
// The profiles screen: three profiles with their progress. Stand-in until the real
// screen exists: it only remembers whether it is shown.
#include "display/container.h"

namespace lumora {

class Profiles : public Sprite {
public:
    static inline Profiles* INSTANCE = nullptr;
    Profiles();
    ~Profiles() override;
    void show();
    void hide();
    bool shown = false;
};

}  // namespace lumora
