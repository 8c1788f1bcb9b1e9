#pragma once
// The soft limiter on the mixed output: music at full volume and an effect
// whose peaks coincide can add up past full scale. Below `threshold` the
// signal passes untouched; above it the level bends smoothly towards
// `ceiling` and never passes it. The gain follows the loudest channel at
// once and recovers over `releaseSeconds`, the same for every channel so the
// stereo image stays put. Plain DSP, testable without an audio device.
#include <cstddef>

namespace lumora {

struct SoftLimiter {
    float threshold = 0.7f;  // -3.1 dBFS
    float ceiling = 0.97f;   // -0.26 dBFS
    float release = 0;       // per-frame decay of the envelope, from the rate
    float envelope = 0;      // peak level the gain is computed from

    explicit SoftLimiter(int rate, double releaseSeconds = 0.15);
    // Limits `frames` interleaved frames of `channels` samples in place.
    void process(float* samples, std::size_t frames, int channels);
    // The output level for an envelope level (the limiter's curve).
    float curve(float level) const;
};

}  // namespace lumora
