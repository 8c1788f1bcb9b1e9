// The game's short effects: a soft tap, three rising and three falling
// "light" tones, and five overload crashes. Each variant has its own pitch,
// shape and texture so repeats do not sound like a loop.
#include "synth.h"

#include <stdexcept>

namespace lumora::sound {

namespace {

std::vector<float> buffer(double seconds) { return std::vector<float>(size_t(seconds * kRate), 0.0f); }

// Fade the first and last few milliseconds to silence, remove DC, and scale
// the peak to `peak`.
void finish(std::vector<float>& x, double peak = 0.84, double fadeIn = 0.002, double fadeOut = 0.012) {
  // Needs at least one sample, since the mean is divided by the size. The mean goes first because
  // DcBlock starts from zero and would turn a constant offset into a slowly fading step.
  DcBlock dc;
  double mean = 0;
  for (float v : x) mean += v;
  mean /= double(x.size());
  for (auto& v : x) v = float(dc.run(v - mean));
  const size_t n = x.size(), fi = size_t(fadeIn * kRate), fo = size_t(fadeOut * kRate);
  // The fades follow the DC filter, which would move the ends off zero again. With the default
  // 0.002 s, fi is 88 samples, so the gain is 0 at i = 0 and 0.5 at i = 44.
  for (size_t i = 0; i < fi && i < n; ++i) x[i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / fi));
  for (size_t i = 0; i < fo && i < n; ++i) x[n - 1 - i] *= float(0.5 - 0.5 * std::cos(kPi * double(i) / fo));
  double m = 0;
  for (float v : x) m = std::max(m, double(std::abs(v)));
  if (m > 0)
    for (auto& v : x) v = float(v * peak / m);
  x.front() = 0.0f;
  x.back() = 0.0f;
}

// Two sines ring at exp(-70 t) while the filtered noise falls at exp(-300 t), to about 5 % after
// 10 ms, so the noise only colours the attack.
std::vector<float> click() {
  auto x = buffer(0.09);
  Rng rng(11);
  Svf bp;
  bp.set(3200, 2.0);
  double p1 = 0, p2 = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = double(i) / kRate;
    p1 += 1850.0 / kRate;
    p2 += 2920.0 / kRate;
    // Wavetable::at() indexes straight from the phase, so it has to stay in [0, 1).
    p1 -= std::floor(p1);
    p2 -= std::floor(p2);
    bp.run(rng.bipolar());
    const double tone = sineTable().at(p1) * 0.7 + sineTable().at(p2) * 0.3;
    x[i] = float(tone * std::exp(-t * 70) + bp.band * 0.6 * std::exp(-t * 300));
  }
  finish(x, 0.79, 0.0015, 0.01);
  return x;
}

// Rising (up) or falling tones; `v` picks the variant.
std::vector<float> power(bool up, int v) {
  const double len = up ? 0.62 + 0.08 * v : 0.55 + 0.1 * v;
  auto x = buffer(len);
  Reverb room(0.7, 0.4);
  double ph = 0, ph2 = 0, vib = 0;
  // Arpeggio steps (semitones) for the stepped variants.
  static const int upSteps[2][4] = {{0, 4, 7, 12}, {0, 5, 9, 14}};
  static const int downSteps[2][4] = {{12, 8, 5, 0}, {12, 10, 7, 3}};
  const double base = up ? (v == 0 ? 64 : v == 1 ? 67 : 62) : (v == 0 ? 76 : v == 1 ? 74 : 71);
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = double(i) / kRate, k = t / len;
    double note;
    if (v == 1) {
      // k * 4.5 reaches 4 near the end, so the cap keeps the index inside the four steps. The
      // first three last 2/9 of the tone each, the last one the remaining third.
      const int step = std::min(3, int(k * 4.5));
      note = base + (up ? upSteps[0][step] : downSteps[0][step]);
    } else if (v == 2) {
      const int step = std::min(3, int(k * 4.5));
      note = base + (up ? upSteps[1][step] : downSteps[1][step]) + 0.3 * std::sin(2 * kPi * 6 * t);
    } else {
      // Exponents below 1 move the pitch fastest at the start: halfway through, the rising tone
      // has already climbed 8.6 of its 14 semitones.
      note = base + (up ? 14.0 * std::pow(k, 0.7) : -14.0 * std::pow(k, 0.8));
    }
    vib += 5.5 / kRate;
    const double hz = midiHz(note + 0.08 * std::sin(2 * kPi * vib));
    // Adding up the current frequency keeps the wave continuous when the note jumps a step.
    ph += hz / kRate;
    ph -= std::floor(ph);
    ph2 += hz * 2.0 / kRate;
    ph2 -= std::floor(ph2);
    const double env = std::min(1.0, t / 0.012) * std::pow(1.0 - k, up ? 1.4 : 2.0);
    const double s = (sineTable().at(ph) + 0.35 * sineTable().at(ph2) * (v == 2 ? 1.0 : 0.5)) * env;
    x[i] = float(s * 0.8 + room.run(s) * 0.5);
  }
  finish(x);
  return x;
}

// v indexes the five-entry tables, so it must be 0 to 4; it also sets the length, noise seed, grit
// pitch and reverb spread.
std::vector<float> crash(int v) {
  const double len = 0.55 + 0.08 * v;
  auto x = buffer(len);
  Rng rng(100 + v);
  Svf body, grit;
  const double bodyHz[5] = {420, 610, 300, 820, 520};
  const double thumpHz[5] = {90, 120, 70, 150, 100};
  grit.set(2400 + 600 * v, 1.2);
  Reverb room(0.75, 0.35, 23 * v);
  double ph = 0, crackle = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double t = double(i) / kRate, k = t / len;
    body.set(bodyHz[v] * (1.0 - 0.5 * k), 6.0);
    const double n = rng.bipolar();
    body.run(n);
    grit.run(n);
    // Occasional sparks, denser for the odd variants.
    if (rng.uniform() < (v % 2 ? 0.004 : 0.0015) * (1.0 - k)) crackle = rng.bipolar();
    crackle *= 0.96;
    ph += thumpHz[v] * (1.4 - 0.6 * k) / kRate;
    ph -= std::floor(ph);
    const double thump = sineTable().at(ph) * std::exp(-t * 11);
    const double s = body.band * 0.9 * std::exp(-t * (5 + v)) + grit.band * 0.35 * std::exp(-t * 14) +
                     thump * 0.9 + crackle * 0.5;
    // Only the dry part needs the ramp: the room's combs start empty and return nothing for over
    // 1100 samples.
    x[i] = float(s * std::min(1.0, t / 0.003) + room.run(s) * 0.45);
  }
  finish(x, 0.84, 0.0015, 0.03);
  return x;
}

}  // namespace

// The number after the prefix wraps round the variants, so crash_7 gives the same samples as
// crash_2. std::stoi throws if no number follows, and an unknown name throws as well.
std::vector<float> makeEffect(const std::string& name) {
  if (name == "click") return click();
  auto variant = [&](const std::string& prefix) { return std::stoi(name.substr(prefix.size())); };
  if (name.rfind("crash_", 0) == 0) return crash(variant("crash_") % 5);
  if (name.rfind("power_up_", 0) == 0) return power(true, variant("power_up_") % 3);
  if (name.rfind("power_down_", 0) == 0) return power(false, variant("power_down_") % 3);
  throw std::runtime_error("no recipe for the sound '" + name + "'");
}

}  // namespace lumora::sound
