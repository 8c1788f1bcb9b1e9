#pragma once
// Sharing through the device's sharing service. Stand-in until the real
// screen exists: it only remembers whether it is shown.
#include "display/container.h"

namespace lumora {

class Social : public Sprite {
public:
    static inline Social* INSTANCE = nullptr;
    Social();
    ~Social() override;
    void show();
    void hide();
    bool shown = false;
};

}  // namespace lumora
