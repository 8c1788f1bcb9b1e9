#pragma once
// An area filled with copies of a texture at a texture scale instead of one
// stretched copy: tiles run from the top-left (or from tileOriginX), and the
// rows and columns are cut off where the area ends. Works on atlas sub-rectangles (each tile
// is its own quad), and all tiles batch into the draw call of their texture.
#include <cstdint>

#include "display/display_object.h"
#include "platform/texture.h"

namespace lumora {

class TiledImage : public DisplayObject {
public:
    // The area starts as one tile (the frame's size at textureScale).
    explicit TiledImage(const TextureRegion* texture, double textureScale = 1);
    explicit TiledImage(const TextureRegion& texture, double textureScale = 1) : TiledImage(&texture, textureScale) {}

    void setTexture(const TextureRegion* texture);
    const TextureRegion* texture() const { return hasTexture_ ? &texture_ : nullptr; }

    // The size of the tiled area (unscaled; the object's scale applies on top).
    void setSize(double w, double h) { w_ = std::max(0.0, w); h_ = std::max(0.0, h); }
    double areaWidth() const { return w_; }
    double areaHeight() const { return h_; }
    // Setting width or height resizes the area rather than scaling the tiles.
    void setWidth(double w) override;
    void setHeight(double h) override;

    // Size of one tile relative to the frame.
    double textureScale = 1;
    // Where along x (area units) a tile begins; tiles repeat from there both
    // ways, so a strip can centre its pattern and end alike at both ends.
    double tileOriginX = 0;
    std::uint32_t color = 0xFFFFFF;

    Rectangle localBounds() const override { return {0, 0, w_, h_}; }
    void render(Painter& painter) const override;

private:
    TextureRegion texture_;
    bool hasTexture_ = false;
    double w_ = 0, h_ = 0;
};

using TiledImagePtr = std::shared_ptr<TiledImage>;

}  // namespace lumora
