/*
 * Runs the level checker with few seeds, one size and one screen, and boils its failures down to
 * one verdict per check. File, size and handle failures are pooled first, so a check's verdict may
 * come from any of the three.
 */
#include "quick_check.h"

namespace lumora::levels {

CheckOptions quickOptions(const SpaceSize& size, const ScreenSize& screen) {
    CheckOptions o;
    o.sizes = {size};
    o.seeds = 4;
    o.solveSeeds = 2;
    o.slipSeeds = 1;
    o.handleSeeds = 1;
    o.screens = {screen};
    return o;
}

std::vector<CheckFigure> quickCheck(const LevelInput& level, const SpaceSize& size, const ScreenSize& screen) {
    const CheckOptions o = quickOptions(size, screen);
    std::vector<Failure> failures = checkFile(level);
    const SizeResult r = checkLevelAtSize(level, size, o);
    failures.insert(failures.end(), r.failures.begin(), r.failures.end());
    const std::vector<Failure> handles = checkHandles(level, o);
    failures.insert(failures.end(), handles.begin(), handles.end());
    std::vector<CheckFigure> out;
    for (int k = 1; k <= 6; ++k) {
        CheckFigure f;
        f.check = k;
        // Only the first failure of a check without a measure counts; pass stays true when there
        // is none.
        for (const Failure& fail : failures)
            if (fail.check == k && fail.measure.empty()) {
                f.pass = false;
                f.message = fail.message;
                break;
            }
        out.push_back(f);
    }
    return out;
}

}  // namespace lumora::levels
