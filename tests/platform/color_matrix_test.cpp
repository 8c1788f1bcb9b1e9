/*
 * Checks the ColorMatrix factories and product on the CPU alone, with no shader or GL context.
 * Each test sends sample colours through mapColour, which spells out how the 20 coefficients are
 * applied, and compares the channels with reference values. Results stay unclamped, so a channel
 * can leave the 0 to 1 range.
 */
#include "platform/color_matrix.h"

#include <gtest/gtest.h>

#include <array>

namespace lumora {
namespace {

std::array<float, 4> mapColour(const ColorMatrix& cm, std::array<float, 4> c) {
    std::array<float, 4> o{};
    // Row i holds four channel weights and then a constant, so m[12] scales blue into blue and
    // m[14] is added to blue.
    for (int i = 0; i < 4; ++i)
        o[i] = cm.m[i * 5] * c[0] + cm.m[i * 5 + 1] * c[1] + cm.m[i * 5 + 2] * c[2] + cm.m[i * 5 + 3] * c[3] +
               cm.m[i * 5 + 4];
    return o;
}

TEST(ColorMatrix, HueHalfTurnTurnsRedToCyanAndKeepsGrey) {
    auto red = mapColour(ColorMatrix::hue(1), {1, 0, 0, 1});
    EXPECT_LT(red[0], 0.0f);  // clamped to 0 by the shader
    EXPECT_NEAR(red[1], red[2], 1e-5);
    EXPECT_GT(red[1], 0.5f);
    auto grey = mapColour(ColorMatrix::hue(0.37f), {0.4f, 0.4f, 0.4f, 1});
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(grey[i], 0.4f, 1e-4);
    auto same = mapColour(ColorMatrix::hue(0), {0.2f, 0.5f, 0.9f, 1});
    EXPECT_NEAR(same[0], 0.2f, 1e-5);
    EXPECT_NEAR(same[1], 0.5f, 1e-5);
    EXPECT_NEAR(same[2], 0.9f, 1e-5);
}

TEST(ColorMatrix, ProductAppliesTheRightOperandFirst) {
    const ColorMatrix b = ColorMatrix::brightness(0.25f), s = ColorMatrix::saturation(-1);
    const std::array<float, 4> c{0.8f, 0.2f, 0.0f, 1};
    auto viaProduct = mapColour(s * b, c);
    auto stepwise = mapColour(s, mapColour(b, c));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(viaProduct[i], stepwise[i], 1e-5) << i;
    EXPECT_EQ(ColorMatrix{} * b, b);
    EXPECT_EQ(b * ColorMatrix{}, b);
}

TEST(ColorMatrix, SaturationMinusOneIsLuminanceGrey) {
    auto g = mapColour(ColorMatrix::saturation(-1), {1, 0, 0, 1});
    EXPECT_NEAR(g[0], 0.299f, 1e-5);
    EXPECT_NEAR(g[1], 0.299f, 1e-5);
    EXPECT_NEAR(g[2], 0.299f, 1e-5);
    // Slope 2 around mid grey: 0.75 gives (0.75 − 0.5) × 2 + 0.5 = 1, and 0.25 gives 0.
    auto c = mapColour(ColorMatrix::contrast(1), {0.75f, 0.5f, 0.25f, 1});
    EXPECT_NEAR(c[0], 1.0f, 1e-5);
    EXPECT_NEAR(c[1], 0.5f, 1e-5);
    EXPECT_NEAR(c[2], 0.0f, 1e-5);
}

}  // namespace
}  // namespace lumora
