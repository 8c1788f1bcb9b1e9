#pragma once
// A 4 × 5 colour matrix on straight (not premultiplied) RGBA in 0..1:
// out.r = m[0]·r + m[1]·g + m[2]·b + m[3]·a + m[4], and so on for g, b, a.
// The offsets m[4], m[9], m[14], m[19] are in 0..1 units (not 0..255).
#include <array>

namespace lumora {

struct ColorMatrix {
    std::array<float, 20> m{1, 0, 0, 0, 0,  0, 1, 0, 0, 0,  0, 0, 1, 0, 0,  0, 0, 0, 1, 0};

    bool isIdentity() const { return *this == ColorMatrix{}; }
    bool operator==(const ColorMatrix&) const = default;

    // (this * o) applies o first, then this.
    ColorMatrix operator*(const ColorMatrix& o) const;

    // Hue rotation by value × half a turn (1 maps red to cyan), keeping luminance.
    static ColorMatrix hue(float value);
    // Adds value (-1..1) to each colour channel.
    static ColorMatrix brightness(float value);
    // value -1 grey, 0 unchanged, 1 doubly saturated.
    static ColorMatrix saturation(float value);
    // Contrast around mid-grey; value -1..1.
    static ColorMatrix contrast(float value);
};

}  // namespace lumora
