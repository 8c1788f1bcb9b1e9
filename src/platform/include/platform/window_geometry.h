#pragma once
// Window sizes on a desktop: the first window's size, and where the stage
// sits in a window whose proportions differ from it.
#include <algorithm>
#include <cmath>

namespace lumora {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest 4:3 size that fits an area of w × h (never larger than it).
inline PixelRect largestFourByThree(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    int fw = w, fh = w * 3 / 4;
    if (fh > h) {
        fh = h;
        fw = h * 4 / 3;
    }
    return {0, 0, std::max(fw, 1), std::max(fh, 1)};
}

// A restored window of w × h kept inside an area of areaW × areaH (the
// usable desktop less the window's frame): each side at most the area's,
// centred in it. A saved size can come from a larger screen or a hand.
inline PixelRect fitInside(int w, int h, int areaW, int areaH) {
    if (areaW <= 0 || areaH <= 0) return {0, 0, std::max(w, 1), std::max(h, 1)};
    const int fw = std::clamp(w, 1, areaW), fh = std::clamp(h, 1, areaH);
    return {(areaW - fw) / 2, (areaH - fh) / 2, fw, fh};
}

// The stage (logicalW × logicalH) scaled uniformly into an output of
// outW × outH and centred: bars left and right or above and below. The same
// rectangle maps drawing and input.
inline PixelRect letterbox(int logicalW, int logicalH, int outW, int outH) {
    if (logicalW <= 0 || logicalH <= 0 || outW <= 0 || outH <= 0) return {0, 0, outW, outH};
    if (logicalW == outW && logicalH == outH) return {0, 0, outW, outH};
    const double s = std::min(double(outW) / logicalW, double(outH) / logicalH);
    const int w = std::clamp(int(std::lround(logicalW * s)), 1, outW);
    const int h = std::clamp(int(std::lround(logicalH * s)), 1, outH);
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

// An output pixel position in stage coordinates, through the letterbox.
struct StagePoint {
    float x = 0, y = 0;
};
inline StagePoint outputToStage(const PixelRect& box, int logicalW, int logicalH, float ox, float oy) {
    if (box.w <= 0 || box.h <= 0) return {ox, oy};
    return {(ox - float(box.x)) * float(logicalW) / float(box.w), (oy - float(box.y)) * float(logicalH) / float(box.h)};
}

}  // namespace lumora
