/*
 * Draws a texture stretched to a size, a plain coloured rectangle, and a texture repeated over an
 * area. Sizes are kept in local units before the object's own scale, and nothing is drawn when the
 * texture or size is missing.
 */
#include "display/display_image.h"

#include <cmath>

#include "display/painter.h"
#include "display/tiled_image.h"

namespace lumora {

DisplayImage::DisplayImage(const TextureRegion* texture) {
    if (texture) {
        texture_ = *texture;
        hasTexture_ = true;
        w_ = texture->frameW;
        h_ = texture->frameH;
        if (texture->hasPivot) {
            pivotX = texture->pivotX;
            pivotY = texture->pivotY;
        }
    }
}

// A replacement is drawn at the current size; the frame size is taken over only if there was no
// texture before. The pivot stays as it was.
void DisplayImage::setTexture(const TextureRegion* texture) {
    const bool hadOne = hasTexture_;
    hasTexture_ = texture != nullptr;
    if (texture) texture_ = *texture;
    if (!hadOne) readjustSize();
}

void DisplayImage::readjustSize() {
    w_ = hasTexture_ ? texture_.frameW : 0;
    h_ = hasTexture_ ? texture_.frameH : 0;
}

void DisplayImage::render(Painter& painter) const {
    if (!hasTexture_ || texture_.frameW <= 0 || texture_.frameH <= 0) return;
    // Stretches the frame to the wanted size: a frame 50 wide with w_ 100 gets a factor of 2.
    const Matrix local{w_ / texture_.frameW, 0, 0, h_ / texture_.frameH, 0, 0};
    painter.drawRegion(texture_, local, color);
}

void DisplayQuad::render(Painter& painter) const {
    if (w_ <= 0 || h_ <= 0) return;
    painter.fillRect(w_, h_, color);
}

TiledImage::TiledImage(const TextureRegion* texture, double scale) : textureScale(scale) {
    if (texture) {
        texture_ = *texture;
        hasTexture_ = true;
        w_ = texture->frameW * scale;
        h_ = texture->frameH * scale;
    }
}

void TiledImage::setTexture(const TextureRegion* texture) {
    hasTexture_ = texture != nullptr;
    if (texture) texture_ = *texture;
}

void TiledImage::setWidth(double w) {
    // The requested width includes scaleX, so 300 at scale 2 stores 150. The absolute value
    // handles mirrored objects, and a scale near zero counts as 1 to avoid dividing by it.
    const double s = std::abs(scaleX) > 1e-12 ? std::abs(scaleX) : 1;
    w_ = std::max(0.0, w / s);
}

void TiledImage::setHeight(double h) {
    const double s = std::abs(scaleY) > 1e-12 ? std::abs(scaleY) : 1;
    h_ = std::max(0.0, h / s);
}

void TiledImage::render(Painter& painter) const {
    if (!hasTexture_ || textureScale <= 0 || w_ <= 0 || h_ <= 0) return;
    const double tw = texture_.frameW * textureScale, th = texture_.frameH * textureScale;
    if (tw <= 0 || th <= 0) return;
    // Far too many tiles means a nonsensical scale; draw nothing rather than stall.
    if ((w_ / tw) * (h_ / th) > 200000) return;
    // With an origin of 30 and tiles 100 wide, the first tile starts at -70, so the left edge is
    // covered.
    const double startX = tileOriginX - std::ceil(tileOriginX / tw) * tw;  // in (-tw, 0]
    for (double dy = 0; dy < h_; dy += th) {
        const double dh = std::min(th, h_ - dy);
        for (double tx = startX; tx < w_; tx += tw) {
            // Cuts the tile to the area: the one at -70 shows only 0 to 30, read from 70 /
            // textureScale in the texture.
            const double x0 = std::max(tx, 0.0), x1 = std::min(tx + tw, w_);
            if (x1 <= x0) continue;
            painter.drawRegionPart(texture_, float((x0 - tx) / textureScale), 0, float((x1 - x0) / textureScale),
                                   float(dh / textureScale), float(x0), float(dy), float(x1 - x0), float(dh), color);
        }
    }
}

}  // namespace lumora
