/*
 * Maps a part's colour to filter adjustments and to a triangle frame name. Each filter function
 * resets the filter first, so repeated calls do not add up and an unlisted colour leaves it just
 * reset.
 */
#include "view/bodies/tints.h"

#include "view/game_parts.h"

namespace lumora::tints {

// Red gets no adjustment, so it shows the artwork's own hue.
void part(ColorMatrixFilter& f, std::uint32_t color) {
    f.reset();
    if (color == Space::GREEN) f.adjustHue(0.5);
    else if (color == Space::BLUE) f.adjustHue(-0.7);
}

void emitter(ColorMatrixFilter& f, std::uint32_t color) {
    f.reset();
    switch (color) {
    case Space::RED: f.adjustBrightness(0.5); break;
    case Space::GREEN: f.adjustHue(0.5).adjustBrightness(0.5); break;
    case Space::BLUE: f.adjustHue(-0.7).adjustBrightness(0.5); break;
    case Space::WHITE: f.adjustSaturation(-1).adjustBrightness(1); break;
    default: break;
    }
}

// Brightness grows with v: at v = 1 the three hues get 0.2. White has a base of 0.2, so it reaches
// 0.4.
void receiver(ColorMatrixFilter& f, std::uint32_t color, double v) {
    f.reset();
    switch (color) {
    case Space::RED: f.adjustBrightness(0.2 * v); break;
    case Space::GREEN: f.adjustHue(0.5).adjustBrightness(0.2 * v); break;
    case Space::BLUE: f.adjustHue(-0.66).adjustBrightness(0.2 * v); break;
    case Space::WHITE: f.adjustSaturation(-1).adjustBrightness(0.2 + 0.2 * v); break;
    default: break;
    }
}

const char* receiverTriangleFrame(std::uint32_t color) {
    switch (color) {
    case Space::RED: return "redTriangle0000";
    case Space::GREEN: return "greenTriangle0000";
    case Space::BLUE: return "blueTriangle0000";
    default: return "speedButton0000";
    }
}

}  // namespace lumora::tints
