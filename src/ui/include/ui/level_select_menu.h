#pragma once
// The level select screen of one pack. Stand-in until the real screen exists.
#include <string>

#include "display/container.h"

namespace lumora {

class LevelSelectMenu : public Sprite {
public:
    static inline LevelSelectMenu* INSTANCE = nullptr;
    LevelSelectMenu();
    ~LevelSelectMenu() override;
    void showLevelPack(int levelCount, int firstLevelAbs, const std::string& packNameID);
    int shownCount = -1, shownFirst = -1;
    std::string shownName;
};

}  // namespace lumora
