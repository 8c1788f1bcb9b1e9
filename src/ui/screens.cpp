/*
 * Keeps plain records of what was asked of several screens: the calls set fields or raise
 * counters, and nothing is drawn. Each class allows one object at a time, held in its INSTANCE
 * slot from construction to destruction.
 */
#include "ui/screens.h"

#include <stdexcept>

#include "base/trace.h"

namespace lumora {

namespace {
template <class T>
void claim(T*& slot, T* self, const char* name) {
    // The throw comes before the slot is written, so the first object stays registered.
    if (slot) throw std::logic_error(std::string("Call ") + name + ".INSTANCE instead of creating a new instance!");
    slot = self;
}
template <class T>
void release(T*& slot, T* self) {
    // The comparison keeps an object from clearing a slot that another one holds.
    if (slot == self) slot = nullptr;
}
}  // namespace

Tutorial::Tutorial() { claim(INSTANCE, this, "Tutorial"); }
Tutorial::~Tutorial() { release(INSTANCE, this); }
void Tutorial::showHelp(int level) {
    shownLevel = level;
    ++showCount;
}
void Tutorial::hide() { shownLevel = -1; }

TitleMenu::TitleMenu() { claim(INSTANCE, this, "TitleMenu"); }
TitleMenu::~TitleMenu() { release(INSTANCE, this); }
void TitleMenu::placeButtons() {
    logoVisible = true;
    playButtonText = "PLAY";
}
void TitleMenu::show() {
    shown = true;
    // The callback runs after the flag is set, so a hide() called from it has the last word.
    if (onShowWhileMissing) onShowWhileMissing();
}
void TitleMenu::hide() { shown = false; }

LevelSelectMenu::LevelSelectMenu() { claim(INSTANCE, this, "LevelSelectMenu"); }
LevelSelectMenu::~LevelSelectMenu() { release(INSTANCE, this); }
void LevelSelectMenu::showLevelPack(int levelCount, int firstLevelAbs, const std::string& packNameID) {
    shownCount = levelCount;
    shownFirst = firstLevelAbs;
    shownName = packNameID;
}

Credits::Credits() { claim(INSTANCE, this, "Credits"); }
Credits::~Credits() { release(INSTANCE, this); }
void Credits::show() {
    ++showCount;
    trace("CREDITS");
}

RateGame::RateGame() { claim(INSTANCE, this, "RateGame"); }
RateGame::~RateGame() { release(INSTANCE, this); }
void RateGame::show() {
    ++showCount;
    if (onShowWhileMissing) onShowWhileMissing();
}
void RateGame::hide() {}

}  // namespace lumora
