// Measurements that stand in for listening to the music: what key it sits
// in, how fast it pulses, how bright and loud it is, how it ends. Used by the
// report tool and by the tests of the built tracks.
#pragma once

#include <array>
#include <vector>

namespace lumora::sound {

struct TrackFigures {
  double seconds = 0;
  double peakDb = 0;      // loudest sample, dBFS
  double rmsDb = 0;       // whole-track RMS, dBFS
  double loudness = 0;    // K-weighted, gated (LUFS-like)
  double centroidHz = 0;  // centroid of the power spectrum
  double highShare = 0;   // share of the energy above 2.5 kHz
  double tempoBpm = 0;    // strongest pulse between 50 and 160 bpm
  double tailSeconds = 0; // time at the end spent below -60 dBFS
  std::array<double, 12> chroma{};  // mean pitch-class profile, C first, sums to 1
  int keyPitchClass = 0;  // strongest pitch class
  std::array<double, 64> shape{};   // level in dB over the inner 90 % of the track, in 64 steps
};

// Stereo input at `rate`; the channels may be equal for mono sounds.
TrackFigures analyseTrack(const std::vector<float>& l, const std::vector<float>& r, int rate);

// Cosine of two chroma profiles: 1 for the same notes in the same weights.
double chromaSimilarity(const std::array<double, 12>& a, const std::array<double, 12>& b);

// Correlation of two tracks' level over their length: near 1 when they
// swell and thin out at the same places, as pieces of one form do.
double shapeSimilarity(const std::array<double, 64>& a, const std::array<double, 64>& b);

// K-weighted gated loudness of a stereo signal, in LUFS-like units.
double loudnessOf(const std::vector<float>& l, const std::vector<float>& r, int rate);

// Time at the end of a stereo signal where every sample is below `db` dBFS.
double tailBelow(const std::vector<float>& l, const std::vector<float>& r, int rate, double db);

const char* pitchClassName(int pc);

}  // namespace lumora::sound
