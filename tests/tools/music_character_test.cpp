// The ten tracks must sound like ten pieces, not one: measured on the built
// files, no two share their notes, their tempos spread, some are bright, all
// are equally loud and end without a long silent tail. And music at full
// volume with any effect on top stays under full scale through the output
// limiter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis.h"
#include "platform/soft_limiter.h"
#include "sound_files.h"

namespace fs = std::filesystem;
using lumora::sound::TrackFigures;

namespace {

const fs::path kSounds = fs::path(LUMORA_TEST_DATA_DIR) / "sounds";

Pcm track(int n) { return readOgg(kSounds / ("music_" + std::to_string(n) + ".ogg")); }

TEST(MusicCharacter, TracksDifferInKeyTempoAndBrightnessAndMatchInLoudness) {
  std::vector<TrackFigures> figs;
  for (int n = 1; n <= 10; ++n) {
    const Pcm p = track(n);
    ASSERT_EQ(p.channels, 2);
    figs.push_back(lumora::sound::analyseTrack(p.channel(0), p.channel(1), p.rate));
  }
  double slowest = 1e9, fastest = 0, quietest = 1e9, loudest = -1e9;
  int bright = 0;
  for (size_t i = 0; i < figs.size(); ++i) {
    const TrackFigures& f = figs[i];
    SCOPED_TRACE("music_" + std::to_string(i + 1));
    EXPECT_LE(f.peakDb, -4.0);
    EXPECT_LT(f.tailSeconds, 0.5) << "silence at the end lengthens the gap between tracks";
    EXPECT_GE(f.tempoBpm, 58.0);
    EXPECT_LE(f.tempoBpm, 122.0);
    slowest = std::min(slowest, f.tempoBpm);
    fastest = std::max(fastest, f.tempoBpm);
    quietest = std::min(quietest, f.loudness);
    loudest = std::max(loudest, f.loudness);
    if (f.centroidHz > 1500) ++bright;
    for (size_t j = i + 1; j < figs.size(); ++j)
      EXPECT_LE(lumora::sound::chromaSimilarity(f.chroma, figs[j].chroma), 0.8)
          << "music_" << i + 1 << " and music_" << j + 1 << " use the same notes";
  }
  EXPECT_GE(fastest - slowest, 40.0);
  EXPECT_GE(bright, 3);
  EXPECT_LE(loudest - quietest, 1.0);
}

// The loudest second of a track, by RMS, as [begin, end) frame indices.
std::pair<size_t, size_t> loudestSecond(const std::vector<float>& l, const std::vector<float>& r, int rate) {
  const size_t n = l.size(), w = size_t(rate), step = size_t(rate / 10);
  std::vector<double> pre(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) pre[i + 1] = pre[i] + double(l[i]) * l[i] + double(r[i]) * r[i];
  size_t best = 0;
  for (size_t at = 0; at + w <= n; at += step)
    if (pre[at + w] - pre[at] > pre[best + w] - pre[best]) best = at;
  return {best, best + w};
}

// Each effect at the volume the sound manager gives it (0.8 of the effects
// volume, here full) lands with its peak on the music's peak, in phase.
TEST(MusicCharacter, EffectsOnTheLoudestSecondStayUnderFullScaleThroughTheLimiter) {
  const std::vector<std::string> effects = {"click",      "crash_0",    "crash_1",      "crash_2",
                                            "crash_3",    "crash_4",    "power_up_0",   "power_up_1",
                                            "power_up_2", "power_down_0", "power_down_1", "power_down_2"};
  std::vector<std::vector<float>> fx;
  for (const auto& e : effects) fx.push_back(readWav(kSounds / (e + ".wav")).channel(0));
  const float effectGain = 103.0f / 128.0f;  // 0.8 on the mixer's 0..128 scale
  double rawWorst = 0, limitedWorst = 0;
  for (int n = 1; n <= 10; ++n) {
    const Pcm p = track(n);
    const auto l = p.channel(0), r = p.channel(1);
    const auto [from, to] = loudestSecond(l, r, p.rate);
    size_t peakAt = from;
    for (size_t i = from; i < to; ++i)
      if (std::max(std::abs(l[i]), std::abs(r[i])) > std::max(std::abs(l[peakAt]), std::abs(r[peakAt]))) peakAt = i;
    const float musicSign = (std::abs(l[peakAt]) >= std::abs(r[peakAt]) ? l[peakAt] : r[peakAt]) < 0 ? -1.0f : 1.0f;
    for (size_t e = 0; e < fx.size(); ++e) {
      SCOPED_TRACE("music_" + std::to_string(n) + " + " + effects[e]);
      const auto& x = fx[e];
      const size_t xPeak = size_t(std::max_element(x.begin(), x.end(), [](float a, float b) {
                                    return std::abs(a) < std::abs(b);
                                  }) - x.begin());
      const float sign = (x[xPeak] < 0 ? -1.0f : 1.0f) * musicSign;
      std::vector<float> mix(2 * (to - from));
      double raw = 0;
      for (size_t i = from; i < to; ++i) {
        const long k = long(i) - long(peakAt) + long(xPeak);
        const float v = k >= 0 && size_t(k) < x.size() ? sign * effectGain * x[size_t(k)] : 0.0f;
        mix[2 * (i - from)] = l[i] + v;
        mix[2 * (i - from) + 1] = r[i] + v;
        raw = std::max(raw, double(std::max(std::abs(l[i] + v), std::abs(r[i] + v))));
      }
      lumora::SoftLimiter limiter(p.rate);
      limiter.process(mix.data(), to - from, 2);
      float limited = 0;
      for (float v : mix) limited = std::max(limited, std::abs(v));
      EXPECT_LT(limited, 1.0f);
      rawWorst = std::max(rawWorst, raw);
      limitedWorst = std::max(limitedWorst, double(limited));
    }
  }
  // The case is real: without the limiter some of these sums pass full scale.
  EXPECT_GT(rawWorst, 1.0);
  EXPECT_LT(limitedWorst, 0.99);
}

}  // namespace
