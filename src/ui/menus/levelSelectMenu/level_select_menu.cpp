#include "ui/level_select_menu.h"

#include "ui/singleton.h"

namespace lumora {

LevelSelectMenu::LevelSelectMenu() { claimInstance(INSTANCE, this, "LevelSelectMenu"); }
LevelSelectMenu::~LevelSelectMenu() { releaseInstance(INSTANCE, this); }
void LevelSelectMenu::showLevelPack(int levelCount, int firstLevelAbs, const std::string& packNameID) {
    shownCount = levelCount;
    shownFirst = firstLevelAbs;
    shownName = packNameID;
}

}  // namespace lumora
