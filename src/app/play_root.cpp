/*
 * Stacks the play field's three layers and runs one frame of them on ENTER_FRAME, while two
 * listeners on the space keep the count of ready steps in a row.
 */
#include "play_root.h"

#include "display/stage.h"
#include "view/game_parts.h"

namespace lumora {

PlayRoot::PlayRoot(Space& space) : space_(space) {
    spaceRenderer = std::make_shared<SpaceRenderer>();
    optics = std::make_shared<Optics>();
    controllers = std::make_shared<Controllers>();
    addChild(spaceRenderer);
    addChild(optics);
    addChild(controllers);
    space.setPhotonLayer(spaceRenderer.get());
    space.setControllersFocus(controllers.get());
    readyListener_ = space.addEventListener(SpaceEvent::ALL_RECEIVERS_READY, [this](const SpaceEvent&) {
        allReady = true;
        ++readyFrames;
    });
    notReadyListener_ = space.addEventListener(SpaceEvent::RECEIVERS_NOT_READY, [this](const SpaceEvent&) {
        allReady = false;
        readyFrames = 0;
    });
    addEventListener(Event::ENTER_FRAME, [this](Event&) { update(); });
}

PlayRoot::~PlayRoot() {
    // The space is only referenced here and may live on, so it must let go of the layer pointers
    // and of the listeners, which capture this, before the members are destroyed.
    space_.setPhotonLayer(nullptr);
    space_.setControllersFocus(nullptr);
    space_.removeEventListener(readyListener_);
    space_.removeEventListener(notReadyListener_);
}

void PlayRoot::update() {
    controllers->update();
    optics->update();
    space_.update();
    spaceRenderer->update();
}

void PlayRoot::focus() {
    optics->focus();
    controllers->focus();
}

}  // namespace lumora
