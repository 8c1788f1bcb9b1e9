// Small, fast building blocks for the sound synthesiser. Everything is
// deterministic: no clocks, no global random state, no threads.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lumora::sound {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// xorshift64*: a fixed sequence per seed, the same on every machine.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return s * 2685821657736338717ull;
  }
  double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  double bipolar() { return uniform() * 2.0 - 1.0; }
  int below(int n) { return int(uniform() * n); }
};

// Single-cycle tables read with a phase in [0, 1).
struct Wavetable {
  static constexpr int N = 4096;
  std::array<float, N + 1> t{};
  float at(double phase) const {
    const double p = phase * N;
    const int i = int(p);
    const float f = float(p - i);
    return t[i] + (t[i + 1] - t[i]) * f;
  }
  // Sum of harmonics with amplitudes amp[k] for harmonic k + 1.
  static Wavetable additive(const std::vector<double>& amp) {
    Wavetable w;
    double peak = 0;
    std::vector<double> v(N + 1);
    for (int i = 0; i <= N; ++i) {
      double s = 0;
      for (size_t k = 0; k < amp.size(); ++k) s += amp[k] * std::sin(2 * kPi * double(k + 1) * i / N);
      v[i] = s;
      peak = std::max(peak, std::abs(s));
    }
    for (int i = 0; i <= N; ++i) w.t[i] = float(v[i] / peak);
    return w;
  }
};

inline const Wavetable& sineTable() {
  static const Wavetable w = Wavetable::additive({1.0});
  return w;
}
// A soft, band-limited saw for pads: falls off faster than 1/n.
inline const Wavetable& softSawTable() {
  static const Wavetable w = Wavetable::additive({1, 0.45, 0.25, 0.14, 0.08, 0.045, 0.025, 0.012});
  return w;
}

struct OnePoleLP {
  double a = 0, y = 0;
  void setHz(double hz) { a = 1.0 - std::exp(-2.0 * kPi * hz / kRate); }
  double run(double x) { return y += a * (x - y); }
};

// State-variable filter (Chamberlin), band-pass and low-pass outputs.
struct Svf {
  double f = 0.1, q = 0.5, low = 0, band = 0;
  void set(double hz, double res) {
    f = 2.0 * std::sin(kPi * std::min(hz, kRate / 6.0) / kRate);
    q = 1.0 / res;
  }
  void run(double x) {
    low += f * band;
    const double high = x - low - q * band;
    band += f * high;
  }
};

// Removes DC and sub-sonic drift.
struct DcBlock {
  double x1 = 0, y1 = 0, r = 0.9995;
  double run(double x) {
    const double y = x - x1 + r * y1;
    x1 = x;
    y1 = y;
    return y;
  }
};

// Freeverb-style room: parallel combs into series all-passes, one per channel.
class Reverb {
 public:
  explicit Reverb(double size = 0.84, double damp = 0.3, int spread = 0) {
    static const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int alls[4] = {556, 441, 341, 225};
    for (int i = 0; i < 8; ++i) comb_[i].buf.assign(combs[i] + spread, 0.0f);
    for (int i = 0; i < 4; ++i) all_[i].buf.assign(alls[i] + spread, 0.0f);
    feedback_ = size;
    damp_ = damp;
  }
  double run(double x) {
    double out = 0;
    for (auto& c : comb_) {
      const float y = c.buf[c.i];
      c.store = y * (1 - damp_) + c.store * damp_;
      c.buf[c.i] = float(x + c.store * feedback_);
      if (++c.i == c.buf.size()) c.i = 0;
      out += y;
    }
    for (auto& a : all_) {
      const float b = a.buf[a.i];
      a.buf[a.i] = float(out + b * 0.5);
      if (++a.i == a.buf.size()) a.i = 0;
      out = b - out;
    }
    return out * 0.125;
  }

 private:
  struct Comb {
    std::vector<float> buf;
    size_t i = 0;
    double store = 0;
  };
  struct All {
    std::vector<float> buf;
    size_t i = 0;
  };
  Comb comb_[8];
  All all_[4];
  double feedback_, damp_;
};

// Attack/decay envelope value at time t (seconds) for a note of length len.
inline double adsr(double t, double len, double a, double d, double s, double r) {
  if (t < 0) return 0;
  double v;
  if (t < a) v = t / a;
  else if (t < a + d) v = 1.0 - (1.0 - s) * (t - a) / d;
  else v = s;
  if (t > len) {
    const double k = (t - len) / r;
    if (k >= 1) return 0;
    v *= 1.0 - k;
  }
  return v;
}

// Scales to a loudness target, then keeps every sample under `ceiling` with a
// smooth gain curve (look-ahead minimum, then a moving average), so peaks are
// tamed without audible clipping.
inline void levelAndLimit(std::vector<float>& l, std::vector<float>& r, double targetRms, double ceiling) {
  const size_t n = l.size();
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += 0.5 * (double(l[i]) * l[i] + double(r[i]) * r[i]);
  const double rms = std::sqrt(sum / std::max<size_t>(1, n));
  const double g0 = rms > 0 ? targetRms / rms : 1.0;
  std::vector<float> need(n);
  for (size_t i = 0; i < n; ++i) {
    const double a = std::max(std::abs(l[i]), std::abs(r[i])) * g0;
    need[i] = float(a > ceiling ? ceiling / a : 1.0);
  }
  const int L = 256;
  // Sliding minimum over [i - L, i + L] (monotonic deque as an index ring).
  std::vector<float> mn(n);
  std::vector<size_t> dq(n + 1);
  size_t head = 0, tail = 0;
  for (size_t j = 0; j < n + L; ++j) {
    if (j < n) {
      while (tail > head && need[dq[tail - 1]] >= need[j]) --tail;
      dq[tail++] = j;
    }
    if (j >= size_t(L)) {
      const size_t i = j - L;
      while (dq[head] + 2 * L < j && head < tail) ++head;
      mn[i] = need[dq[head]];
    }
  }
  // Moving average over [i - h, i + h]: every term is a minimum over a window
  // that contains i, so the average never exceeds need[i].
  const int h = L / 2;
  std::vector<double> pre(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) pre[i + 1] = pre[i] + mn[i];
  for (size_t i = 0; i < n; ++i) {
    const size_t a = i >= size_t(h) ? i - h : 0, b = std::min(n, i + h + 1);
    const double g = g0 * (pre[b] - pre[a]) / double(b - a);
    l[i] = float(l[i] * g);
    r[i] = float(r[i] * g);
  }
}

}  // namespace lumora::sound
