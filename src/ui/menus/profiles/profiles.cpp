#include "ui/profiles.h"

#include "ui/singleton.h"

namespace lumora {

Profiles::Profiles() { claimInstance(INSTANCE, this, "Profiles"); }
Profiles::~Profiles() { releaseInstance(INSTANCE, this); }
void Profiles::show() { shown = true; }
void Profiles::hide() { shown = false; }

}  // namespace lumora
