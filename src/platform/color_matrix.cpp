/*
 * Builds and combines colour transforms held as four rows of five: four channel factors and an
 * offset. Each factory takes 0 as no change, and operator* chains the results into one matrix.
 */
#include "platform/color_matrix.h"

#include <cmath>

namespace lumora {

namespace {
// Luminance weights the hue and saturation matrices keep constant.
constexpr float LUMA_R = 0.299f, LUMA_G = 0.587f, LUMA_B = 0.114f;
}  // namespace

// The result applies o first, then this matrix. The fifth column is an offset: a factor of 2 here
// after an offset of 0.1 in o gives 0.2, plus this matrix's own offset.
ColorMatrix ColorMatrix::operator*(const ColorMatrix& o) const {
    ColorMatrix r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            float sum = j == 4 ? m[i * 5 + 4] : 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[i * 5 + k] * o.m[k * 5 + j];
            r.m[i * 5 + j] = sum;
        }
    }
    return r;
}

// value is in half turns, so 1 rotates by 180 degrees. At 0 the cosine is 1 and the sine 0, and
// the luminance terms cancel to the identity.
ColorMatrix ColorMatrix::hue(float value) {
    const float angle = value * float(M_PI);
    const float c = std::cos(angle), s = std::sin(angle);
    ColorMatrix r;
    r.m = {LUMA_R + c * (1 - LUMA_R) + s * -LUMA_R, LUMA_G + c * -LUMA_G + s * -LUMA_G,
           LUMA_B + c * -LUMA_B + s * (1 - LUMA_B), 0, 0,
           LUMA_R + c * -LUMA_R + s * 0.143f, LUMA_G + c * (1 - LUMA_G) + s * 0.140f,
           LUMA_B + c * -LUMA_B + s * -0.283f, 0, 0,
           LUMA_R + c * -LUMA_R + s * -(1 - LUMA_R), LUMA_G + c * -LUMA_G + s * LUMA_G,
           LUMA_B + c * (1 - LUMA_B) + s * LUMA_B, 0, 0,
           0, 0, 0, 1, 0};
    return r;
}

ColorMatrix ColorMatrix::brightness(float value) {
    ColorMatrix r;
    r.m[4] = r.m[9] = r.m[14] = value;
    return r;
}

// At -1 sat is 0 and each colour row holds just the weights, which gives grey. Rows sum to 1 for
// any value, so greys stay put.
ColorMatrix ColorMatrix::saturation(float value) {
    const float sat = value + 1, inv = 1 - sat;
    const float ir = inv * LUMA_R, ig = inv * LUMA_G, ib = inv * LUMA_B;
    ColorMatrix r;
    r.m = {ir + sat, ig, ib, 0, 0,  ir, ig + sat, ib, 0, 0,  ir, ig, ib + sat, 0, 0,  0, 0, 0, 1, 0};
    return r;
}

// Scales around 0.5: value 1 gives s = 2 and o = -0.5, so 0.5 stays 0.5 and 0.75 becomes 1.
ColorMatrix ColorMatrix::contrast(float value) {
    const float s = value + 1, o = 0.5f * (1 - s);
    ColorMatrix r;
    r.m = {s, 0, 0, 0, o,  0, s, 0, 0, o,  0, 0, s, 0, o,  0, 0, 0, 1, 0};
    return r;
}

}  // namespace lumora
