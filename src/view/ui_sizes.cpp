/*
 * Supplies the button sizes, the scramble margin and the frame rate for a screen. The formulas for
 * the first two live in reach, so handles and scramble work from the same numbers.
 */
#include "view/ui_sizes.h"


#include <algorithm>
#include <cmath>

#include "game/space.h"
#include "view/render_root.h"

namespace lumora {

void UiSizes::compute(int screenW, int screenH, double dpi) {
    const reach::Screen s = reach::screenFor(screenW, screenH, dpi);
    textButtonHeight = s.textButtonHeight;
    roundButtonHeight = s.roundButtonHeight;
}

// Without a space its width and height keep the defaults of reach::Screen.
reach::Screen currentScreen(const Space* space) {
    reach::Screen s;
    s.f = RenderRoot::stageScaleFactor;
    if (const Space* sp = space) {
        s.spaceW = sp->w;
        s.spaceH = sp->h;
    }
    s.textButtonHeight = UiSizes::textButtonHeight;
    s.roundButtonHeight = UiSizes::roundButtonHeight;
    return s;
}

void scrambleWithinReach(Space& space) {
    // Set before the values are drawn; compute() should have run by then, or the default button
    // height counts.
    space.scrambleMargin = reach::dragMargin(UiSizes::textButtonHeight);
    space.applyRandomValues();
}

void scrambleWithinReach(Space& space, Random& from) {
    space.scrambleMargin = reach::dragMargin(UiSizes::textButtonHeight);
    space.applyRandomValues(from);
}

double screenFrameRate(int screenW, int screenH) {
    // Multiplied as doubles, so large sizes can't overflow an int. A screen of 1600 × 1200 has a
    // diagonal of 2000 and gets 60 frames.
    const double d = std::sqrt(double(screenW) * screenW + double(screenH) * screenH);
    return 30 * (1 + d / 2000);
}

}  // namespace lumora
