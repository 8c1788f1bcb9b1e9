#include "ui/rate_game.h"

#include "ui/singleton.h"

namespace lumora {

RateGame::RateGame() { claimInstance(INSTANCE, this, "RateGame"); }
RateGame::~RateGame() { releaseInstance(INSTANCE, this); }
void RateGame::show() {
    ++showCount;
    if (onShowWhileMissing) onShowWhileMissing();
}
void RateGame::hide() {}

}  // namespace lumora
