#include "analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace lumora::sound {

namespace {

constexpr double kTau = 6.283185307179586;

// In-place radix-2 FFT; n is a power of two. Plain arithmetic: the library's
// complex product checks for infinities and is several times slower.
void fft(std::vector<std::complex<float>>& a) {
  const size_t n = a.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  static thread_local std::vector<float> cs, sn;
  if (cs.size() != n / 2) {
    cs.resize(n / 2);
    sn.resize(n / 2);
    for (size_t k = 0; k < n / 2; ++k) {
      cs[k] = float(std::cos(kTau * double(k) / double(n)));
      sn[k] = float(-std::sin(kTau * double(k) / double(n)));
    }
  }
  float* d = reinterpret_cast<float*>(a.data());
  for (size_t len = 2; len <= n; len <<= 1) {
    const size_t stride = n / len;
    for (size_t i = 0; i < n; i += len)
      for (size_t k = 0; k < len / 2; ++k) {
        const float wr = cs[k * stride], wi = sn[k * stride];
        float* x = d + 2 * (i + k);
        float* y = d + 2 * (i + k + len / 2);
        const float yr = y[0] * wr - y[1] * wi, yi = y[0] * wi + y[1] * wr;
        y[0] = x[0] - yr;
        y[1] = x[1] - yi;
        x[0] += yr;
        x[1] += yi;
      }
  }
}

std::vector<float> hann(size_t n) {
  std::vector<float> w(n);
  for (size_t i = 0; i < n; ++i) w[i] = float(0.5 - 0.5 * std::cos(kTau * double(i) / double(n)));
  return w;
}

// Magnitudes of bins 0 .. n/2 - 1 of the Hann-windowed frames starting at
// `a` and `b`, both from one complex transform (a real, b imaginary).
void spectra(const std::vector<float>& mono, size_t a, size_t b, size_t n, const std::vector<float>& window,
             std::vector<std::complex<float>>& work, std::vector<float>& magA, std::vector<float>& magB) {
  work.assign(n, {0, 0});
  for (size_t i = 0; i < n; ++i)
    work[i] = {a + i < mono.size() ? mono[a + i] * window[i] : 0.0f, b + i < mono.size() ? mono[b + i] * window[i] : 0.0f};
  fft(work);
  magA.resize(n / 2);
  magB.resize(n / 2);
  for (size_t k = 0; k < n / 2; ++k) {
    // Plain square roots: the library's hypot guards against overflow and
    // costs more than the transform.
    const std::complex<float> z = work[k], w = std::conj(work[(n - k) % n]), a = z + w, b = z - w;
    magA[k] = 0.5f * std::sqrt(a.real() * a.real() + a.imag() * a.imag());
    magB[k] = 0.5f * std::sqrt(b.real() * b.real() + b.imag() * b.imag());
  }
}

// Calls fn(magnitudes) for every frame of n samples, `hop` apart, in order.
template <class Fn>
void forEachSpectrum(const std::vector<float>& mono, size_t n, size_t hop, Fn fn) {
  const auto window = hann(n);
  std::vector<std::complex<float>> work;
  std::vector<float> ma, mb;
  for (size_t at = 0; at + n <= mono.size(); at += 2 * hop) {
    const bool second = at + hop + n <= mono.size();
    spectra(mono, at, second ? at + hop : mono.size(), n, window, work, ma, mb);
    fn(ma);
    if (second) fn(mb);
  }
}

struct Biquad {
  double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
  double run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The two stages of the broadcast loudness weighting, for any rate.
void kWeighting(int rate, Biquad& shelf, Biquad& highPass) {
  double K = std::tan(kTau / 2 * 1681.974450955533 / rate), Q = 0.7071752369554196;
  const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + K / Q + K * K;
  shelf = {(vh + vb * K / Q + K * K) / a0, 2 * (K * K - vh) / a0, (vh - vb * K / Q + K * K) / a0,
           2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
  K = std::tan(kTau / 2 * 38.13547087602444 / rate);
  Q = 0.5003270373238773;
  a0 = 1 + K / Q + K * K;
  highPass = {1, -2, 1, 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
}

double tempoOf(const std::vector<float>& mono, int rate) {
  // Onset strength: positive change of the log energy in 32 bands, frame by
  // frame (bands, not bins, keep the logarithms few).
  const size_t n = 1024, hop = 512, bands = 32;
  std::vector<double> prev(bands, 0.0), onset;
  forEachSpectrum(mono, n, hop, [&](const std::vector<float>& mag) {
    double flux = 0;
    for (size_t b = 0; b < bands; ++b) {
      // Bands widen with frequency: bin edges grow quadratically.
      const size_t k0 = 1 + b * b * (n / 2 - 1) / (bands * bands), k1 = 1 + (b + 1) * (b + 1) * (n / 2 - 1) / (bands * bands);
      double e = 0;
      for (size_t k = k0; k < std::max(k1, k0 + 1); ++k) e += double(mag[k]) * mag[k];
      const double v = std::log1p(1e4 * e);
      flux += std::max(0.0, v - prev[b]);
      prev[b] = v;
    }
    onset.push_back(flux);
  });
  if (onset.size() < 64) return 0;
  // Remove the slow trend so only the pulse is left.
  std::vector<double> e(onset.size());
  const size_t half = 16;
  double sum = 0;
  size_t lo = 0, hi = 0;
  for (size_t i = 0; i < onset.size(); ++i) {
    while (hi < onset.size() && hi <= i + half) sum += onset[hi++];
    while (lo + half < i) sum -= onset[lo++];
    e[i] = std::max(0.0, onset[i] - sum / double(hi - lo));
  }
  // Blur the onsets over a few frames: a beat whose period falls between two
  // lags then still shows at full height on both.
  std::vector<double> blurred(e.size(), 0.0);
  static const double kernel[5] = {0.06, 0.24, 0.4, 0.24, 0.06};
  for (size_t i = 2; i + 2 < e.size(); ++i)
    for (int k = 0; k < 5; ++k) blurred[i] += kernel[k] * e[i + size_t(k) - 2];
  e.swap(blurred);
  const double fps = double(rate) / hop;
  const int minLag = int(fps * 60.0 / 160.0), maxLag = int(fps * 60.0 / 50.0) + 1;
  std::vector<double> ac(size_t(maxLag) + 2, 0.0);
  for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
    double s = 0;
    for (size_t i = size_t(lag); i < e.size(); ++i) s += e[i] * e[i - size_t(lag)];
    ac[size_t(lag)] = s / double(e.size() - size_t(lag));
  }
  // A period between two lags splits its peak over both: score each lag
  // with half of its neighbours.
  int best = minLag;
  double bestScore = -1;
  for (int lag = minLag; lag <= maxLag; ++lag) {
    // Listeners lean towards a moderate pulse: between a beat and its half or
    // double, a mild preference for periods near 100 bpm decides.
    const double octaves = std::log2(60.0 * fps / lag / 100.0);
    const double score = (ac[size_t(lag)] + 0.5 * (ac[size_t(lag) - 1] + ac[size_t(lag) + 1])) *
                         std::exp(-0.5 * octaves * octaves);
    if (score > bestScore) {
      bestScore = score;
      best = lag;
    }
  }
  // Parabolic refinement of the peak.
  const double y0 = ac[size_t(best) - 1], y1 = ac[size_t(best)], y2 = ac[size_t(best) + 1];
  const double d = (y0 - 2 * y1 + y2) != 0 ? 0.5 * (y0 - y2) / (y0 - 2 * y1 + y2) : 0.0;
  return 60.0 * fps / (best + std::clamp(d, -0.5, 0.5));
}

}  // namespace

const char* pitchClassName(int pc) {
  static const char* names[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
  return names[((pc % 12) + 12) % 12];
}

double chromaSimilarity(const std::array<double, 12>& a, const std::array<double, 12>& b) {
  double ab = 0, aa = 0, bb = 0;
  for (int i = 0; i < 12; ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

double shapeSimilarity(const std::array<double, 64>& a, const std::array<double, 64>& b) {
  double ma = 0, mb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ma += a[i] / double(a.size());
    mb += b[i] / double(b.size());
  }
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

double loudnessOf(const std::vector<float>& l, const std::vector<float>& r, int rate) {
  Biquad sl, hl, sr, hr;
  kWeighting(rate, sl, hl);
  kWeighting(rate, sr, hr);
  const size_t n = std::min(l.size(), r.size()), block = size_t(rate) * 4 / 10, step = block / 4;
  std::vector<double> sq(n);
  for (size_t i = 0; i < n; ++i) {
    const double a = hl.run(sl.run(l[i])), b = hr.run(sr.run(r[i]));
    sq[i] = a * a + b * b;
  }
  std::vector<double> blocks;
  for (size_t at = 0; at + block <= n; at += step) {
    double s = 0;
    for (size_t i = at; i < at + block; ++i) s += sq[i];
    blocks.push_back(s / double(block));
  }
  auto lufs = [](double z) { return -0.691 + 10.0 * std::log10(std::max(z, 1e-20)); };
  auto gatedMean = [&](double gate) {
    double s = 0;
    size_t c = 0;
    for (double z : blocks)
      if (lufs(z) > gate) {
        s += z;
        ++c;
      }
    return c ? s / double(c) : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  return lufs(gatedMean(lufs(absolute) - 10.0));
}

double tailBelow(const std::vector<float>& l, const std::vector<float>& r, int rate, double db) {
  const float limit = float(std::pow(10.0, db / 20.0));
  size_t i = std::min(l.size(), r.size());
  while (i > 0 && std::abs(l[i - 1]) < limit && std::abs(r[i - 1]) < limit) --i;
  return double(std::min(l.size(), r.size()) - i) / rate;
}

TrackFigures analyseTrack(const std::vector<float>& l, const std::vector<float>& r, int rate) {
  TrackFigures f;
  const size_t n = std::min(l.size(), r.size());
  f.seconds = double(n) / rate;
  std::vector<float> mono(n);
  double peak = 0, sq = 0;
  for (size_t i = 0; i < n; ++i) {
    mono[i] = 0.5f * (l[i] + r[i]);
    peak = std::max(peak, double(std::max(std::abs(l[i]), std::abs(r[i]))));
    sq += 0.5 * (double(l[i]) * l[i] + double(r[i]) * r[i]);
  }
  auto toDb = [](double v) { return 20.0 * std::log10(std::max(v, 1e-12)); };
  f.peakDb = toDb(peak);
  f.rmsDb = toDb(std::sqrt(sq / double(std::max<size_t>(n, 1))));
  f.loudness = loudnessOf(l, r, rate);
  f.tailSeconds = tailBelow(l, r, rate, -60.0);
  // The inner 90 %: every track fades in and out, which says nothing of its form.
  const size_t skip = n / 20, inner = n - 2 * skip;
  for (size_t k = 0; k < f.shape.size(); ++k) {
    const size_t a = skip + inner * k / f.shape.size(), b = skip + inner * (k + 1) / f.shape.size();
    double s = 0;
    for (size_t i = a; i < b; ++i) s += 0.5 * (double(l[i]) * l[i] + double(r[i]) * r[i]);
    f.shape[k] = 10.0 * std::log10(std::max(s / double(std::max<size_t>(1, b - a)), 1e-10));
  }
  f.tempoBpm = tempoOf(mono, rate);

  // Chroma and brightness from back-to-back 8192-point frames.
  const size_t fn = 8192, hop = 8192;
  std::vector<int> pcOfBin(fn / 2, -1);
  const double binHz = double(rate) / fn;
  for (size_t k = 1; k < fn / 2; ++k) {
    const double hz = k * binHz;
    if (hz >= 100 && hz <= 5000) pcOfBin[k] = int(std::lround(12.0 * std::log2(hz / 440.0) + 69.0)) % 12;
  }
  double centroidSum = 0, weightSum = 0, high = 0, all = 0;
  forEachSpectrum(mono, fn, hop, [&](const std::vector<float>& mag) {
    std::array<double, 12> c{};
    double total = 0, moment = 0, power = 0;
    for (size_t k = 1; k < fn / 2; ++k) {
      const double m = mag[k], p = m * m;
      moment += p * k * binHz;
      power += p;
      if (k * binHz > 2500) high += p;
      if (pcOfBin[k] >= 0) {
        c[size_t(pcOfBin[k])] += m;
        total += m;
      }
    }
    all += power;
    const double level = std::sqrt(power);
    centroidSum += moment;
    weightSum += power;
    if (total > 1e-3)
      for (int i = 0; i < 12; ++i) f.chroma[size_t(i)] += c[size_t(i)] / total * level;
  });
  f.centroidHz = weightSum > 0 ? centroidSum / weightSum : 0;
  f.highShare = all > 0 ? high / all : 0;
  double cs = 0;
  for (double v : f.chroma) cs += v;
  if (cs > 0)
    for (double& v : f.chroma) v /= cs;
  f.keyPitchClass = int(std::max_element(f.chroma.begin(), f.chroma.end()) - f.chroma.begin());
  return f;
}

}  // namespace lumora::sound
