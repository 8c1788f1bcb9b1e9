#include "ui/credits.h"

#include "base/trace.h"
#include "ui/singleton.h"

namespace lumora {

Credits::Credits() { claimInstance(INSTANCE, this, "Credits"); }
Credits::~Credits() { releaseInstance(INSTANCE, this); }
void Credits::show() {
    ++showCount;
    trace("CREDITS");
}

}  // namespace lumora
