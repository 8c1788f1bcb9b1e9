#include "view/play_field.h"

#include "game/space.h"
#include "view/controllers.h"
#include "view/optics.h"
#include "view/space_renderer.h"

namespace lumora {

void PlayField::step() const {
    // Handles and drawings first, so the step sees this frame's touches and
    // the photon layer draws the step just taken.
    if (controllers) controllers->update();
    if (optics) optics->update();
    if (space) space->update();
    if (photons) photons->update();
}

}  // namespace lumora
