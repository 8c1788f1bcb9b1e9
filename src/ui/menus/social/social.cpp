#include "ui/social.h"

#include "ui/singleton.h"

namespace lumora {

Social::Social() { claimInstance(INSTANCE, this, "Social"); }
Social::~Social() { releaseInstance(INSTANCE, this); }
void Social::show() { shown = true; }
void Social::hide() { shown = false; }

}  // namespace lumora
