#pragma once
// The one-time prompt to rate the game. Stand-in until the real prompt exists.
#include <functional>

#include "display/container.h"

namespace lumora {

class RateGame : public Sprite {
public:
    static inline RateGame* INSTANCE = nullptr;
    static constexpr int RATE_GAME_AFTER_LEVEL = 25;
    RateGame();
    ~RateGame() override;
    // The prompt hides the play field and the bar and calls
    // LevelMan::loadNextLevel itself once answered.
    void show();
    void hide();
    int showCount = 0;
    // Stand-in for the prompt's answer until the screen exists: called by
    // show() so the game moves on.
    std::function<void()> onShowWhileMissing;
};

}  // namespace lumora
