#pragma once
// Small helpers the drawings share.
#include <memory>
#include <string>

#include "display/display_image.h"
#include "display/tiled_image.h"
#include "view/render_root.h"

namespace lumora::bodyutil {

// An image of an atlas frame; a missing frame gives an empty image.
inline DisplayImagePtr image(const std::string& frame) {
    return std::make_shared<DisplayImage>(RenderRoot::getTexture(frame));
}

// Native size of an image's frame (0 without one).
inline double frameW(const DisplayImage& img) { return img.texture() ? img.texture()->frameW : 0; }
inline double frameH(const DisplayImage& img) { return img.texture() ? img.texture()->frameH : 0; }

inline void centrePivot(DisplayImage& img) {
    img.pivotX = frameW(img) / 2;
    img.pivotY = frameH(img) / 2;
}

// Shows the image w × h by scaling its frame (pivots stay in frame pixels).
inline void sizeTo(DisplayImage& img, double w, double h) {
    const double fw = frameW(img), fh = frameH(img);
    img.scaleX = fw > 0 ? w / fw : 0;
    img.scaleY = fh > 0 ? h / fh : 0;
}

// Drawn width and height of such an image.
inline double shownW(const DisplayImage& img) { return frameW(img) * std::abs(img.scaleX); }
inline double shownH(const DisplayImage& img) { return frameH(img) * std::abs(img.scaleY); }

}  // namespace lumora::bodyutil
