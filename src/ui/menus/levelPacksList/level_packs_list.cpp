#include "ui/level_packs_list.h"

#include "ui/singleton.h"

namespace lumora {

LevelPacksList::LevelPacksList() { claimInstance(INSTANCE, this, "LevelPacksList"); }
LevelPacksList::~LevelPacksList() { releaseInstance(INSTANCE, this); }
void LevelPacksList::show() { shown = true; }
void LevelPacksList::hide() { shown = false; }

}  // namespace lumora
