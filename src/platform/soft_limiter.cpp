#include "platform/soft_limiter.h"

#include <algorithm>
#include <cmath>

namespace lumora {

SoftLimiter::SoftLimiter(int rate, double releaseSeconds)
    : release(float(std::exp(-1.0 / (std::max(1e-3, releaseSeconds) * std::max(1, rate))))) {}

float SoftLimiter::curve(float level) const {
    if (level <= threshold) return level;
    const float room = ceiling - threshold;
    return threshold + room * std::tanh((level - threshold) / room);
}

void SoftLimiter::process(float* samples, std::size_t frames, int channels) {
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * std::size_t(channels);
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(frame[c]));
        // Instant attack: the envelope is never below the frame's own peak,
        // so curve(envelope) / envelope keeps every sample under the ceiling.
        envelope = std::max(peak, envelope * release);
        if (envelope <= threshold) continue;
        const float gain = curve(envelope) / envelope;
        // The clamp only catches float rounding right at the ceiling.
        for (int c = 0; c < channels; ++c) frame[c] = std::clamp(frame[c] * gain, -ceiling, ceiling);
    }
}

}  // namespace lumora
