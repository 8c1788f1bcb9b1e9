#pragma once
// An image of a texture region (an atlas frame or a render target), the size
// of its untrimmed frame. Without a texture it is an empty 0 × 0 image that
// draws nothing, so a missing frame never stops a screen.
#include <cstdint>

#include "display/display_object.h"
#include "platform/texture.h"

namespace lumora {

class DisplayImage : public DisplayObject {
public:
    // Takes the frame's default pivot when it has one.
    explicit DisplayImage(const TextureRegion* texture = nullptr);
    explicit DisplayImage(const TextureRegion& texture) : DisplayImage(&texture) {}

    // Swapping the texture keeps the image's size (like swapping frames of one
    // animation); readjustSize() takes the new frame's size.
    void setTexture(const TextureRegion* texture);
    void setTexture(const TextureRegion& texture) { setTexture(&texture); }
    const TextureRegion* texture() const { return hasTexture_ ? &texture_ : nullptr; }
    void readjustSize();
    // Sets the unscaled size (the frame is stretched onto it).
    void setSize(double w, double h) { w_ = w; h_ = h; }

    // Multiplies the texels (0xFFFFFF leaves them as they are).
    std::uint32_t color = 0xFFFFFF;

    Rectangle localBounds() const override { return {0, 0, w_, h_}; }
    void render(Painter& painter) const override;

protected:
    TextureRegion texture_;
    bool hasTexture_ = false;
    double w_ = 0, h_ = 0;
};

// A filled rectangle of one colour, w × h with its top-left at the origin.
class DisplayQuad : public DisplayObject {
public:
    DisplayQuad(double width, double height, std::uint32_t color = 0xFFFFFF)
        : color(color), w_(width), h_(height) {}

    std::uint32_t color;

    // Sets the unscaled size.
    void setSize(double w, double h) { w_ = w; h_ = h; }
    Rectangle localBounds() const override { return {0, 0, w_, h_}; }
    void render(Painter& painter) const override;

private:
    double w_, h_;
};

using DisplayImagePtr = std::shared_ptr<DisplayImage>;
using DisplayQuadPtr = std::shared_ptr<DisplayQuad>;

}  // namespace lumora
