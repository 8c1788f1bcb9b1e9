#include "ui/title_menu.h"

#include "ui/singleton.h"

namespace lumora {

TitleMenu::TitleMenu() { claimInstance(INSTANCE, this, "TitleMenu"); }
TitleMenu::~TitleMenu() { releaseInstance(INSTANCE, this); }
void TitleMenu::placeButtons() {
    logoVisible = true;
    playButtonText = "PLAY";
}
void TitleMenu::show() {
    shown = true;
    if (onShowWhileMissing) onShowWhileMissing();
}
void TitleMenu::hide() { shown = false; }

}  // namespace lumora
