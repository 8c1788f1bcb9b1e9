#pragma once
// One arrow of a magnet: a "triangle" image that slides along the arrow's own
// x axis from +w to -w (w the frame's width) every 0.8 s while it flashes
// (opacity 0 to 1 and back over 0.8 s). Scaled evenly to 0.35 text-button
// heights wide.
#include "display/container.h"
#include "display/display_image.h"
#include "display/tween.h"

namespace lumora {

class MagnetArrow : public Sprite {
public:
    static constexpr double SLIDE_SECONDS = 0.8;
    static constexpr double FLASH_SECONDS = 0.4;  // each way

    // halfCycle: both animations start half a cycle in.
    explicit MagnetArrow(bool halfCycle = false);

    DisplayImagePtr image;
    TweenPtr slide, flash;

    void destroy();
};

}  // namespace lumora
