// The soft limiter on the mixed output: quiet mixes pass untouched, loud
// ones stay under full scale without a hard edge, and the result does not
// depend on how the mixer cuts the stream into buffers.
#include "platform/soft_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumora {
namespace {

constexpr int kRate = 44100;

// Two seconds of stereo: a tone at `level`, with a burst at `burst` from 0.5 s to 1 s.
std::vector<float> signal(float level, float burst) {
    std::vector<float> s(size_t(2 * kRate) * 2);
    for (size_t i = 0; i < s.size() / 2; ++i) {
        const double t = double(i) / kRate;
        const float a = (t >= 0.5 && t < 1.0) ? burst : level;
        s[2 * i] = a * float(std::sin(2 * M_PI * 440 * t));
        s[2 * i + 1] = a * float(std::sin(2 * M_PI * 660 * t + 0.3));
    }
    return s;
}

float peakOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

TEST(SoftLimiter, QuietMixPassesUntouched) {
    const auto in = signal(0.5f, 0.69f);
    auto out = in;
    SoftLimiter lim(kRate);
    lim.process(out.data(), out.size() / 2, 2);
    EXPECT_EQ(out, in);
}

TEST(SoftLimiter, LoudMixStaysUnderTheCeilingForEveryOverload) {
    // From just over the threshold to music and an effect both at full scale.
    for (float burst : {0.75f, 1.0f, 1.34f, 2.0f, 4.0f}) {
        SCOPED_TRACE(burst);
        auto s = signal(0.3f, burst);
        SoftLimiter lim(kRate);
        lim.process(s.data(), s.size() / 2, 2);
        EXPECT_LE(peakOf(s), lim.ceiling);
        EXPECT_GT(peakOf(s), lim.threshold) << "limited far more than needed";
    }
}

TEST(SoftLimiter, CurveIsSmoothAndRising) {
    SoftLimiter lim(kRate);
    float prev = 0;
    for (float x = 0.01f; x < 3.0f; x += 0.01f) {
        const float y = lim.curve(x);
        if (x < 1.5f) {
            EXPECT_GT(y, prev) << x;  // still rising where real mixes land
        }
        EXPECT_GE(y, prev);
        EXPECT_LE(y, lim.ceiling);
        EXPECT_LE(y, x);
        prev = y;
    }
    // No kink at the threshold: the slope just above it is still about 1.
    EXPECT_NEAR((lim.curve(lim.threshold + 1e-3f) - lim.threshold) / 1e-3f, 1.0f, 0.01f);
}

TEST(SoftLimiter, GainRecoversAfterTheBurstAndKeepsTheImage) {
    auto s = signal(0.5f, 2.0f);
    const auto in = s;
    SoftLimiter lim(kRate);
    lim.process(s.data(), s.size() / 2, 2);
    // Both channels take the same gain while limited.
    const size_t f = size_t(0.75 * kRate);
    EXPECT_NEAR(s[2 * f] / in[2 * f], s[2 * f + 1] / in[2 * f + 1], 1e-5);
    // 0.5 s after the burst the tone is back at its own level.
    const size_t from = size_t(1.5 * kRate) * 2;
    EXPECT_NEAR(peakOf(s, from), peakOf(in, from), 1e-6);
}

TEST(SoftLimiter, BufferSizeDoesNotChangeTheResult) {
    auto whole = signal(0.4f, 1.5f);
    auto pieces = whole;
    SoftLimiter a(kRate), b(kRate);
    a.process(whole.data(), whole.size() / 2, 2);
    const size_t frames = pieces.size() / 2;
    for (size_t at = 0, n = 1; at < frames; at += n, n = n * 3 % 1031 + 1)
        b.process(pieces.data() + 2 * at, std::min(n, frames - at), 2);
    EXPECT_EQ(whole, pieces);
}

}  // namespace
}  // namespace lumora
