#pragma once
// Colour symbols: a shape on every coloured part for players who do not tell
// red, green and blue apart: red a triangle, green a square, blue a circle,
// white a star, each white-outlined. Each play-field layer has its own
// `colourSymbols` switch, which its screen root sets every frame from the
// profile (or the launch option); the part-drawing layer keeps one mark per
// part, the receivers' triangles take the shape, and the colour pickers show
// the current colour's shape.
#include <cstdint>
#include <memory>

#include "display/container.h"
#include "display/display_image.h"

namespace lumora {

class AbstractOpt;

struct ColourSymbols {
    // The shape's frame for a colour, or nullptr for a colour without one.
    static const char* frame(std::uint32_t colour);
    // Opacity of the mark of a part that gets no light (an unlit receiver,
    // an emitter switched off).
    static constexpr double DIM_ALPHA = 0.4;
};

// The mark of one part in the drawing layer, upright at its centre (behind
// an emitter, so its bar stays visible). Redrawn only when what it shows changes.
class ColourSymbolMark : public Sprite {
public:
    ColourSymbolMark();
    // Follows the part: position, colour, lit state, size; hidden for parts
    // without a colour and while symbols are off (`on` false).
    void update(const AbstractOpt& part, bool on);
    std::shared_ptr<DisplayImage> image;

private:
    const char* frame_ = nullptr;
    double size_ = -1;
};

}  // namespace lumora
