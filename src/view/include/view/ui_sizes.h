#pragma once
// Sizes derived once from the screen: the largest height of a text button and
// the height of an icon button, in screen pixels. The screen root sets them at
// start-up; the part drawings and handles size themselves from them.
#include "game/reach.h"

namespace lumora {

class Random;

class Space;

struct UiSizes {
    // Defaults are those of a 1024 × 768 screen of ordinary density, so
    // drawings made before start-up (tools, tests) still have a size.
    static inline double textButtonHeight = 0.06 * 768;
    static inline double roundButtonHeight = 0.08 * 768;

    // 0.08 and 0.11 of the shorter side (truncated to whole pixels) above 200
    // dots per inch, 0.06 and 0.08 otherwise.
    static void compute(int screenW, int screenH, double dpi);
};

// The play field as the handles see it now: the space, the stage scale and
// the button sizes.
reach::Screen currentScreen(const Space* space);

// The level start's scramble, keeping parts out of the band along the edges
// that the move handle keeps free.
void scrambleWithinReach(Space& space);
// The same, drawing from `from` (a seeded try) instead of the run's source.
void scrambleWithinReach(Space& space, Random& from);

// Frames per second for a screen: 30 × (1 + diagonal / 2000), not rounded.
double screenFrameRate(int screenW, int screenH);

}  // namespace lumora
