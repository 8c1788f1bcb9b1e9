#pragma once
// The title screen, which also serves as the in-game menu. Stand-in until
// the real screen exists.
#include <functional>
#include <string>

#include "display/container.h"

namespace lumora {

class TitleMenu : public Sprite {
public:
    static inline TitleMenu* INSTANCE = nullptr;
    TitleMenu();
    ~TitleMenu() override;
    // Lays the screen out in its title form.
    void placeButtons();
    void show();
    void hide();
    bool logoVisible = true;
    std::string playButtonText;
    bool shown = false;
    // Stand-in for the in-game menu's back control until the screen exists:
    // called by show() so play resumes at once.
    std::function<void()> onShowWhileMissing;
};

}  // namespace lumora
