#pragma once
// A plain screen root for playing one level straight away: the three
// play-field layers stacked bottom to top (photons, part drawings, handles)
// and the game's per-frame update. The full screen root with menus replaces
// it; until then `lumora --level N` runs on this.
#include <memory>

#include "display/container.h"
#include "view/controllers.h"
#include "view/optics.h"
#include "view/space_renderer.h"

namespace lumora {

class Space;

class PlayRoot : public Sprite {
public:
    // Creates the layers and hooks them into the space (photon images,
    // handle rebuilds after solve()).
    explicit PlayRoot(Space& space);
    ~PlayRoot() override;

    std::shared_ptr<SpaceRenderer> spaceRenderer;
    std::shared_ptr<Optics> optics;
    std::shared_ptr<Controllers> controllers;

    // One frame, in the game's order: handles, part drawings, the simulation
    // step (which paints the photons once), the photons painted again.
    void update();
    // Part drawings then handles rebuilt for the space's parts.
    void focus();

    // Whether the last step reported every receiver ready, and for how many
    // steps in a row.
    bool allReady = false;
    int readyFrames = 0;

private:
    Space& space_;
    std::uint64_t readyListener_ = 0, notReadyListener_ = 0;
};

}  // namespace lumora
