#include "fixture.h"


namespace lumora::test {

HeadlessGame::HeadlessGame() {
    loadEnglish();
    setUiTimers(&timers);
    stage = std::make_unique<Stage>(800, 600);
    space = std::make_unique<Space>(timers, rng);
    space->init(800, 600);
    cookies = std::make_unique<Cookies>(storage, timers);
    levels = std::make_unique<LevelMan>(timers, LevelMan::fileSource(LUMORA_TEST_LEVELS_DIR));
}

HeadlessGame::~HeadlessGame() {
    levels.reset();
    stage.reset();
    cookies.reset();
    space.reset();
    setUiTimers(nullptr);
}

void HeadlessGame::frame(int n) {
    for (int i = 0; i < n; ++i) {
        stage->advanceTime(1 / 60.0);
        space->update();
        timers.advance(1000 / 60.0);
    }
}

void HeadlessGame::advanceMs(double ms) { timers.advance(ms); }

}  // namespace lumora::test
