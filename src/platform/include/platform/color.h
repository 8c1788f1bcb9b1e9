#pragma once
// Colours as the renderer takes them: floats, premultiplied by alpha.
#include <cstdint>

namespace lumora {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;  // premultiplied: r, g, b <= a
};

// 0xRRGGBB at the given opacity, premultiplied.
inline Color premultiplied(std::uint32_t rgb, float alpha = 1.0f) {
    return Color{float((rgb >> 16) & 0xFF) / 255.0f * alpha, float((rgb >> 8) & 0xFF) / 255.0f * alpha,
                 float(rgb & 0xFF) / 255.0f * alpha, alpha};
}

// Scales a premultiplied colour by an opacity.
inline Color faded(Color c, float alpha) { return Color{c.r * alpha, c.g * alpha, c.b * alpha, c.a * alpha}; }

}  // namespace lumora
