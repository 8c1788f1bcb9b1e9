#include "view/ui_sizes.h"

#include <algorithm>
#include <cmath>

namespace lumora {

void UiSizes::compute(int screenW, int screenH, double dpi) {
    const int m = std::min(screenW, screenH);
    if (dpi > 200) {
        textButtonHeight = 0.08 * m;
        roundButtonHeight = 0.11 * m;
    } else {
        textButtonHeight = 0.06 * m;
        roundButtonHeight = 0.08 * m;
    }
}

double screenFrameRate(int screenW, int screenH) {
    const double d = std::sqrt(double(screenW) * screenW + double(screenH) * screenH);
    return 30 * (1 + d / 2000);
}

}  // namespace lumora
