#pragma once
// The colour tints of the drawings. A hue adjustment h turns every hue by
// h × 180°, a brightness adjustment b adds b × full scale to red, green and
// blue, saturation -1 removes all colour. Each resets the filter first.
#include <cstdint>

#include "display/filter.h"

namespace lumora::tints {

// Luminophore and colour filter: the red frames as drawn for RED (and WHITE
// and unknown colours), hue +0.5 for GREEN, -0.7 for BLUE.
void part(ColorMatrixFilter& f, std::uint32_t color);
// Emitter (drawn additively): RED brightness +0.5; GREEN and BLUE their hue
// turn then brightness +0.5; WHITE grey, then brightness +1; others none.
void emitter(ColorMatrixFilter& f, std::uint32_t color);
// Receiver glow for the glow value v: RED brightness +0.2 v; GREEN hue +0.5
// and BLUE hue -0.66, then the same brightness; WHITE grey with brightness
// 0.2 + 0.2 v; others none.
void receiver(ColorMatrixFilter& f, std::uint32_t color, double v);
// The receiver's triangle frame for its colour ("speedButton0000" for WHITE
// and anything that is not RED, GREEN or BLUE).
const char* receiverTriangleFrame(std::uint32_t color);

}  // namespace lumora::tints
