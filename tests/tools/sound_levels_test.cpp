// Measurements that stand in for listening: length, peak, loudness, DC
// offset, silence at both ends, variants that differ, and a synthesiser that
// gives the same bytes every time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "analysis.h"
#include "sound_files.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(LUMORA_TEST_DATA_DIR) / "sounds";
const double kMinusOneDb = std::pow(10.0, -1.0 / 20.0);
// Music leaves 4 dB for the effects on top (and the output limiter after).
const double kMinusFourDb = std::pow(10.0, -4.0 / 20.0);

struct Stats {
  double peak = 0, rms = 0, dc = 0, headPeak = 0, tailPeak = 0;
};

// headPeak / tailPeak: the loudest sample in the first and last quarter of a
// millisecond; a sound that starts or stops abruptly is already loud there.
Stats measure(const Pcm& p) {
  Stats st;
  double sum = 0, sq = 0;
  for (float v : p.s) {
    st.peak = std::max(st.peak, double(std::abs(v)));
    sum += v;
    sq += double(v) * v;
  }
  st.dc = sum / double(p.s.size());
  st.rms = std::sqrt(sq / double(p.s.size()));
  const size_t edge = size_t(p.rate / 4000) * p.channels;
  for (size_t i = 0; i < edge && i < p.s.size(); ++i) {
    st.headPeak = std::max(st.headPeak, double(std::abs(p.s[i])));
    st.tailPeak = std::max(st.tailPeak, double(std::abs(p.s[p.s.size() - 1 - i])));
  }
  return st;
}

double db(double v) { return 20.0 * std::log10(std::max(v, 1e-12)); }

const std::vector<std::string> kEffects = {"click",      "crash_0",    "crash_1",      "crash_2",
                                           "crash_3",    "crash_4",    "power_up_0",   "power_up_1",
                                           "power_up_2", "power_down_0", "power_down_1", "power_down_2"};

TEST(SoundLevels, EffectsAreShortCleanAndBelowMinusOneDb) {
  for (const auto& name : kEffects) {
    SCOPED_TRACE(name);
    const Pcm p = readWav(kSounds / (name + ".wav"));
    ASSERT_EQ(p.rate, 44100);
    const Stats st = measure(p);
    EXPECT_LT(p.seconds(), 1.0);
    EXPECT_GT(p.seconds(), 0.03);
    EXPECT_LE(st.peak, kMinusOneDb);
    EXPECT_GT(db(st.rms), -30.0) << "too quiet to hear";
    EXPECT_LT(std::abs(st.dc), 0.003);
    EXPECT_LT(st.headPeak, 0.06) << "starts with a click";
    EXPECT_EQ(p.s.front(), 0.0f);
    EXPECT_EQ(p.s.back(), 0.0f);
    EXPECT_LT(st.tailPeak, 0.02) << "ends with a click";
  }
}

// Variants of one effect must not be copies or near-copies of each other.
TEST(SoundLevels, EffectVariantsDiffer) {
  const std::vector<std::vector<std::string>> families = {
      {"crash_0", "crash_1", "crash_2", "crash_3", "crash_4"},
      {"power_up_0", "power_up_1", "power_up_2"},
      {"power_down_0", "power_down_1", "power_down_2"}};
  for (const auto& fam : families)
    for (size_t i = 0; i < fam.size(); ++i)
      for (size_t j = i + 1; j < fam.size(); ++j) {
        SCOPED_TRACE(fam[i] + " vs " + fam[j]);
        const Pcm a = readWav(kSounds / (fam[i] + ".wav")), b = readWav(kSounds / (fam[j] + ".wav"));
        const size_t n = std::min(a.s.size(), b.s.size());
        double ab = 0, aa = 0, bb = 0;
        for (size_t k = 0; k < n; ++k) {
          ab += double(a.s[k]) * b.s[k];
          aa += double(a.s[k]) * a.s[k];
          bb += double(b.s[k]) * b.s[k];
        }
        EXPECT_LT(std::abs(ab) / std::sqrt(aa * bb), 0.8);
        EXPECT_NE(a.s.size(), b.s.size()) << "variants should also differ in length";
      }
}

TEST(SoundLevels, MusicTracksAreLongLevelledAndClean) {
  std::vector<double> rms, loudness;
  std::vector<double> lengths;
  for (int n = 1; n <= 10; ++n) {
    const std::string name = "music_" + std::to_string(n);
    SCOPED_TRACE(name);
    const Pcm p = readOgg(kSounds / (name + ".ogg"));
    ASSERT_EQ(p.channels, 2);
    const Stats st = measure(p);
    EXPECT_GE(p.seconds(), 90.0);
    EXPECT_LE(p.seconds(), 180.0);
    EXPECT_LE(st.peak, kMinusFourDb);
    EXPECT_LT(std::abs(st.dc), 0.002);
    EXPECT_LT(st.headPeak, 0.01);
    EXPECT_LT(st.tailPeak, 0.01);
    rms.push_back(db(st.rms));
    loudness.push_back(lumora::sound::loudnessOf(p.channel(0), p.channel(1), p.rate));
    lengths.push_back(p.seconds());
  }
  // Loudness is matched on the weighted measure (a bright track sounds louder
  // than a dark one at the same RMS); RMS stays in a sane range.
  for (size_t i = 0; i < loudness.size(); ++i) {
    EXPECT_GT(rms[i], -24.0) << "music_" << i + 1;
    EXPECT_LT(rms[i], -15.0) << "music_" << i + 1;
    EXPECT_LT(std::abs(loudness[i] - loudness[0]), 1.0) << "music_" << i + 1 << " is louder or softer than music_1";
  }
  // Ten distinct compositions, not one track ten times.
  for (size_t i = 0; i < lengths.size(); ++i)
    for (size_t j = i + 1; j < lengths.size(); ++j)
      EXPECT_FALSE(lengths[i] == lengths[j] && rms[i] == rms[j]) << i + 1 << " and " << j + 1;
}

std::vector<char> bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), {});
}

// Re-synthesises the effects into a scratch folder and compares bytes.
TEST(SoundLevels, SynthesisIsDeterministic) {
  const fs::path dir = fs::temp_directory_path() / ("lumora_sound_test_" + std::to_string(::getpid()));
  std::string cmd = std::string("\"") + LUMORA_TEST_SOUND_TOOL + "\" --out \"" + dir.string() + "\"";
  for (const auto& e : kEffects) cmd += " " + e;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const auto& e : kEffects) EXPECT_EQ(bytes(dir / (e + ".wav")), bytes(kSounds / (e + ".wav"))) << e;
  fs::remove_all(dir);
}

}  // namespace
