/*
 * Turns one note into samples and adds them to the mix bus. renderNote() takes the voice's levels
 * and ring time from mixOf(), works out the sample range and pan gains, then runs that voice's
 * loop, which hands its samples to the bus through one lambda. Oscillators, filters and decays
 * live inside the call, so notes share only the bus and the random generator. Voices with noise
 * advance that generator, so the order of notes changes their noise.
 */
#include "instruments.h"

namespace lumora::sound {

namespace {

struct VoiceMix {
  double gain, verb, delay, ring;
};

VoiceMix mixOf(Voice v) {
  switch (v) {
    case Voice::Bell: return {0.16, 0.45, 0.25, 3.5};
    case Voice::Glass: return {0.13, 0.35, 0.35, 1.6};
    case Voice::Pluck: return {0.30, 0.30, 0.20, 1.8};
    case Voice::Mallet: return {0.22, 0.30, 0.10, 1.2};
    case Voice::Pad: return {0.045, 0.55, 0.0, 2.0};
    case Voice::Bass: return {0.24, 0.05, 0.0, 0.25};
    case Voice::MusicBox: return {0.15, 0.40, 0.25, 2.0};
    case Voice::Flute: return {0.12, 0.50, 0.15, 0.3};
    case Voice::Kalimba: return {0.20, 0.30, 0.30, 1.4};
    case Voice::Vibes: return {0.15, 0.40, 0.10, 2.5};
    case Voice::Shaker: return {0.05, 0.10, 0.0, 0.12};
    case Voice::Kick: return {0.26, 0.02, 0.0, 0.4};
    case Voice::Rim: return {0.08, 0.15, 0.0, 0.08};
    case Voice::Air: return {0.03, 0.6, 0.0, 1.5};
  }
  return {0, 0, 0, 0};
}

// Loop gain of a string that fades by 60 dB in `seconds`.
double t60Gain(double hz, double seconds) { return std::pow(0.001, 1.0 / (hz * seconds)); }

// floor() rather than a cast, so the negative phases that FM can produce also land in [0, 1).
inline double wrap(double p) { return p - std::floor(p); }
// Looked up once: a call through sineTable() per sample keeps it from inlining.
const Wavetable& kSineTable = sineTable();
inline double sine(double p) { return kSineTable.at(p); }

// exp(-rate * t) sample by sample, without calling exp each time.
struct Fall {
  // The first next() returns 1. Time passes only per call, so a release first called after the
  // note's end starts its fall there.
  double v = 1, k;
  explicit Fall(double rate) : k(std::exp(-rate / kRate)) {}
  double next() {
    const double r = v;
    v *= k;
    return r;
  }
};

// Up to four oscillator phases of one note; step() advances one and returns it.
struct Osc {
  double ph[4] = {0, 0, 0, 0};
  double step(int k, double hz) { return ph[k] = wrap(ph[k] + hz / kRate); }
};

}  // namespace

double ringSeconds(Voice v) { return mixOf(v).ring; }

void renderNote(Bus& bus, const Note& n, Rng& rng) {
  const VoiceMix mix = mixOf(n.voice);
  const double hz = midiHz(n.midi);
  const size_t start = size_t(std::max(0.0, n.start) * kRate);
  const size_t count = size_t((n.len + mix.ring) * kRate);
  // Equal-power pan: the centre gives 0.707 on both sides, hard left 1 and 0, and the squares add
  // up to 1.
  const double gl = std::cos((n.pan + 1) * kPi / 4), gr = std::sin((n.pan + 1) * kPi / 4);
  const double g = mix.gain * n.vel;
  // Bus::add() drops samples past the end of the bus, so a ring may outlast it. The sends get the
  // sample before panning.
  auto out = [&](size_t i, double s) { bus.add(start + i, s * g, gl, gr, mix.verb, mix.delay); };
  Osc o;
  switch (n.voice) {
    case Voice::Bell:
    case Voice::Glass: {
      const bool glass = n.voice == Voice::Glass;
      const double ratio = glass ? 5.0 : 3.5, decay = glass ? 2.6 : 1.1;
      Fall index(glass ? 4 : 3), shimmerFall(6), body(decay), release(3);
      for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double idx = glass ? 0.3 + 1.2 * index.next() : 0.2 + 1.4 * index.next();
        const double m = sine(o.step(1, hz * ratio + (glass ? 0 : 1.3)));
        // The index is in radians but phases are in turns, hence the division: the bell's opening
        // index of 1.6 shifts the reading point by up to a quarter turn. As the index falls, the
        // tone mellows.
        const double c = sine(wrap(o.step(0, hz) + idx * m / (2 * kPi)));
        const double shimmer = glass ? 0.25 * sine(o.step(2, hz * 4.01)) * shimmerFall.next() : 0.0;
        const double end = t > n.len ? release.next() : 1.0;
        // The linear factor takes whatever the decays leave down to nearly 0 at the last sample,
        // so the note does not stop with a click.
        out(i, (c + shimmer) * body.next() * std::min(1.0, t / 0.002) * end * (1 - double(i) / count));
      }
      break;
    }
    case Voice::Pluck: {
      // Karplus-Strong: a noise burst circulating through a damped delay line.
      const double period = kRate / hz;
      // Two spare slots keep the write position apart from the two being read: at 441 Hz the
      // period is 100, the line has 102 slots, and the first pass reads 0 and 1 and writes 100.
      std::vector<float> line(size_t(period) + 2);
      OnePoleLP soft;
      soft.setHz(1200 + 8 * hz);
      for (auto& v : line) v = float(soft.run(rng.bipolar()));
      const double frac = period - std::floor(period);
      const size_t len = size_t(period);
      size_t w = 0;
      float last = 0;
      const double damping = t60Gain(hz, 1.4);
      Fall release(5);
      for (size_t i = 0; i < count; ++i) {
        const size_t r0 = w, r1 = (w + 1) % line.size();
        const float cur = float(line[r0] * (1 - frac) + line[r1] * frac);
        // Averaging neighbours dulls the high partials on each trip, while damping lowers all of
        // them: at 100 Hz there are 140 trips in 1.4 s, each scaled by about 0.952.
        const float y = float(0.5 * (cur + last) * damping);
        last = cur;
        line[(w + len) % line.size()] = y;
        w = r1;
        const double t = double(i) / kRate;
        const double end = t > n.len ? release.next() : 1.0;
        out(i, cur * end * (1 - double(i) / count));
      }
      break;
    }
    case Voice::Mallet: {
      Svf knock;
      knock.set(hz * 3, 1.5);
      Fall f1(3.2), f2(11), f3(28);
      for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        // Noise strikes the filter for the first 10 ms only; after that it is fed zeros and rings
        // out by itself.
        knock.run(t < 0.01 ? rng.bipolar() : 0.0);
        const double s = sine(o.step(0, hz)) * f1.next() + 0.3 * sine(o.step(1, hz * 3.98)) * f2.next() +
                         0.08 * sine(o.step(2, hz * 9.9)) * f3.next() + 0.3 * knock.band;
        out(i, s * std::min(1.0, t / 0.0015) * (1 - double(i) / count));
      }
      break;
    }
    case Voice::Pad: {
      OnePoleLP lp;
      const double detune[3] = {-0.004, 0.0, 0.0047};
      for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        // The cutoff sweeps between 200 and 1200 Hz in about 11 s, slow enough to update every 64
        // samples. i = 0 must be included, as the filter passes nothing until its cutoff is set.
        // The note number shifts the phase, so chord notes sweep out of step.
        if ((i & 63) == 0) lp.setHz(700 + 500 * std::sin(2 * kPi * 0.09 * t + n.midi));
        double s = 0;
        for (int k = 0; k < 3; ++k) s += softSawTable().at(o.step(k, hz * (1 + detune[k])));
        // The release lasts mix.ring, the same time that count adds after n.len, so the envelope
        // reaches zero at the end without the linear factor.
        out(i, lp.run(s) * adsr(t, n.len, 1.2, 1.0, 0.85, mix.ring));
      }
      break;
    }
    case Voice::Bass: {
      OnePoleLP lp;
      lp.setHz(380 + 2 * hz);
      for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        // The vibrato grows in over 0.6 s, so short notes stay nearly steady.
        const double vib = 1 + 0.003 * std::min(1.0, t / 0.6) * std::sin(2 * kPi * 4.6 * t);
        const double ph = o.step(0, hz * vib);
        const double s = sine(ph) + 0.4 * softSawTable().at(ph);
        out(i, lp.run(s) * adsr(t, n.len, 0.015, 0.4, 0.7, mix.ring));
      }
      break;
    }
    case Voice::MusicBox:
    case Voice::Kalimba: {
      const bool box = n.voice == Voice::MusicBox;
      const double upper = box ? 5.4 : 5.9, decay = box ? 2.2 : 3.4;
      Fall f1(decay), f2(box ? 9 : 14), f3(4);
      for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double s = sine(o.step(0, hz)) * f1.next() + 0.3 * sine(o.step(1, hz * upper)) * f2.next() +
                         (box ? 0.35 * sine(o.step(2, hz * 2)) * f3.next() : 0.0);
        out(i, s * std::min(1.0, t / 0.001) * (1 - double(i) / count));
      }
      break;
    }
    case Voice::Flute: {
      Svf breath;
      breath.set(hz * 2, 4);
      for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double vib = 1 + 0.005 * std::min(1.0, t / 0.4) * std::sin(2 * kPi * 5.1 * t);
        breath.run(rng.bipolar());
        const double ph = o.step(0, hz * vib);
        const double s = sine(ph) + 0.22 * sine(o.step(1, hz * 2 * vib)) + 0.07 * sine(o.step(2, hz * 3 * vib)) +
                         0.12 * breath.band;
        out(i, s * adsr(t, n.len, 0.07, 0.2, 0.85, mix.ring));
      }
      break;
    }
    case Voice::Vibes: {
      Fall partial(8), body(0.9), release(4);
      for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        // Oscillator 2 is a 4.8 Hz tremolo here, not a partial: it moves the level between 0.75
        // and 1.
        const double trem = 1 - 0.25 * (0.5 + 0.5 * sine(o.step(2, 4.8)));
        const double s = sine(o.step(0, hz)) + 0.3 * sine(o.step(1, hz * 4)) * partial.next();
        const double end = t > n.len ? release.next() : 1.0;
        out(i, s * trem * body.next() * std::min(1.0, t / 0.002) * end * (1 - double(i) / count));
      }
      break;
    }
    case Voice::Shaker:
    case Voice::Rim: {
      const bool shaker = n.voice == Voice::Shaker;
      Svf f;
      // The shaker ignores the note's pitch, and Svf::set() caps its 7500 Hz at kRate / 6, which
      // is 7350 Hz.
      f.set(shaker ? 7500 : hz, shaker ? 0.9 : 6);
      for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        f.run(rng.bipolar());
        const double env = shaker ? std::min(1.0, t / 0.006) * std::exp(-t * 45) : std::exp(-t * 60);
        out(i, f.band * env * (1 - double(i) / count));
      }
      break;
    }
    case Voice::Kick: {
      for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        // The pitch drops from 98 Hz towards 48, passing about 73 Hz after 25 ms; the note's midi
        // value is not used.
        const double s = sine(o.step(0, 48 + 50 * std::exp(-t * 28))) * std::exp(-t * 10);
        out(i, s * std::min(1.0, t / 0.003) * (1 - double(i) / count));
      }
      break;
    }
    case Voice::Air: {
      Svf f;
      f.set(hz, 3);
      for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        f.run(rng.bipolar());
        // The attack takes 45 % of the length, so a 15 s note peaks after 6.75 s.
        out(i, f.band * adsr(t, n.len, n.len * 0.45, 0.1, 0.9, mix.ring));
      }
      break;
    }
  }
}

}  // namespace lumora::sound
