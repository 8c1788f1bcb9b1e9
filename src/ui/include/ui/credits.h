#pragma once
// The credits page. Stand-in until the real page exists.

#include "display/container.h"

namespace lumora {

class Credits : public Sprite {
public:
    static inline Credits* INSTANCE = nullptr;
    Credits();
    ~Credits() override;
    void show();
    int showCount = 0;
};

}  // namespace lumora
