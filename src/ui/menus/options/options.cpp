#include "ui/options.h"

#include "ui/singleton.h"

namespace lumora {

Options::Options() { claimInstance(INSTANCE, this, "Options"); }
Options::~Options() { releaseInstance(INSTANCE, this); }
void Options::show() { shown = true; }
void Options::hide() { shown = false; }

}  // namespace lumora
