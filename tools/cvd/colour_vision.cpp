/*
 * Converts colours to what a viewer with a colour deficiency sees. Each channel is decoded from
 * sRGB to linear light, the three are mixed by the matrix for the deficiency, and the result is
 * encoded back to bytes. Both simulate overloads end in apply, so a single colour and a whole
 * picture give the same answer.
 */
#include "colour_vision.h"

#include <algorithm>
#include <cmath>

namespace lumora::cvd {

namespace {
using Matrix = std::array<std::array<double, 3>, 3>;

// Each row mixes one output channel and sums to 1 within rounding, so greys stay grey.
const Matrix& matrix(Deficiency d) {
    static const Matrix protan = {{{0.152286, 1.052583, -0.204868},
                                   {0.114503, 0.786281, 0.099216},
                                   {-0.003882, -0.048116, 1.051998}}};
    static const Matrix deutan = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
    static const Matrix tritan = {{{1.255528, -0.076749, -0.178779},
                                   {-0.078411, 0.930809, 0.147602},
                                   {0.004733, 0.691367, 0.303900}}};
    return d == Deficiency::Protan ? protan : d == Deficiency::Deutan ? deutan : tritan;
}

double toLinear(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

std::uint8_t toSrgb(double c) {
    // Mixes can leave 0..1: pure blue under protan gives red -0.204868. Without the clamp the byte
    // cast would wrap.
    c = std::clamp(c, 0.0, 1.0);
    const double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return std::uint8_t(std::lround(s * 255));
}

void apply(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b, const Matrix& m) {
    // All three inputs are read first, because r, g and b are overwritten below.
    const double in[3] = {toLinear(r), toLinear(g), toLinear(b)};
    double out[3];
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    r = toSrgb(out[0]);
    g = toSrgb(out[1]);
    b = toSrgb(out[2]);
}
}  // namespace

std::string name(Deficiency d) {
    return d == Deficiency::Protan ? "protan" : d == Deficiency::Deutan ? "deutan" : "tritan";
}

std::uint32_t simulate(std::uint32_t rgb, Deficiency d) {
    std::uint8_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    apply(r, g, b, matrix(d));
    return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}

void simulate(std::vector<std::uint8_t>& rgba, Deficiency d) {
    const Matrix& m = matrix(d);
    // Testing i + 3 skips an incomplete last pixel and copes with an empty buffer.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) apply(rgba[i], rgba[i + 1], rgba[i + 2], m);
}

double distance(std::uint32_t a, std::uint32_t b) {
    // Widened before subtracting, as an unsigned difference would wrap below zero.
    const double dr = double(a >> 16 & 0xFF) - double(b >> 16 & 0xFF);
    const double dg = double(a >> 8 & 0xFF) - double(b >> 8 & 0xFF);
    const double db = double(a & 0xFF) - double(b & 0xFF);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

}  // namespace lumora::cvd
