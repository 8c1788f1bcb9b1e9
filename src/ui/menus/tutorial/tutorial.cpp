#include "ui/tutorial.h"

#include "ui/singleton.h"

namespace lumora {

Tutorial::Tutorial() { claimInstance(INSTANCE, this, "Tutorial"); }
Tutorial::~Tutorial() { releaseInstance(INSTANCE, this); }
void Tutorial::showHelp(int level) {
    shownLevel = level;
    ++showCount;
}
void Tutorial::hide() { shownLevel = -1; }

}  // namespace lumora
