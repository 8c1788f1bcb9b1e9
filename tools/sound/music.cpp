// Ten calm, spacey background tracks. Each track is a short composition
// generated from its own fixed seed: a chord progression in its key and mode,
// a soft pad, a bass line, a delayed arpeggio, a lead melody built from two
// motifs, and light percussion, arranged as intro, build, main parts with a
// breakdown, and an outro that rings out into the gap between tracks.
#include <stdexcept>

#include "synth.h"

namespace lumora::sound {

namespace {

const int kAeolian[7] = {0, 2, 3, 5, 7, 8, 10};
const int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
const int kIonian[7] = {0, 2, 4, 5, 7, 9, 11};
const int kLydian[7] = {0, 2, 4, 6, 7, 9, 11};
const int kMixolydian[7] = {0, 2, 4, 5, 7, 9, 10};

struct TrackPlan {
  double bpm;
  int root;            // MIDI note of the bass root
  const int* mode;
  int prog[4];         // scale degrees, two bars each
  int arpStyle;        // 0 up, 1 up-down, 2 broken
  int drumStyle;       // 0 kick + hats, 1 brushes, 2 pulse
  bool bells;          // bell arpeggio instead of a pluck
};

const TrackPlan kPlans[10] = {
    {72, 45, kAeolian, {0, 5, 3, 4}, 0, 0, false},
    {66, 43, kLydian, {0, 1, 0, 4}, 1, 1, true},
    {80, 48, kIonian, {0, 5, 3, 4}, 2, 2, false},
    {62, 41, kDorian, {0, 3, 0, 6}, 1, 1, true},
    {76, 46, kMixolydian, {0, 6, 3, 0}, 0, 0, false},
    {70, 44, kAeolian, {0, 3, 5, 4}, 2, 1, true},
    {84, 47, kDorian, {0, 4, 3, 4}, 0, 2, false},
    {64, 42, kIonian, {5, 3, 0, 4}, 1, 0, true},
    {74, 40, kLydian, {0, 4, 5, 1}, 2, 2, false},
    {68, 50, kAeolian, {5, 6, 0, 0}, 1, 1, true},
};

// Stereo mix bus with a reverb send and a ping-pong delay send.
struct Bus {
  std::vector<float> l, r, verb, delay;
  explicit Bus(size_t n) : l(n), r(n), verb(n), delay(n) {}
  void add(size_t i, double v, double pan, double verbSend, double delaySend) {
    if (i >= l.size()) return;
    const double gl = std::cos((pan + 1) * kPi / 4), gr = std::sin((pan + 1) * kPi / 4);
    l[i] += float(v * gl);
    r[i] += float(v * gr);
    verb[i] += float(v * verbSend);
    delay[i] += float(v * delaySend);
  }
};

int scaleNote(const TrackPlan& p, int degree, int octave) {
  const int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  const int d = degree - oct * 7;
  return p.root + 12 * (octave + oct) + p.mode[d];
}

void pad(Bus& bus, const TrackPlan& p, size_t start, double len, int degree, double vel) {
  const int notes[4] = {scaleNote(p, degree, 1), scaleNote(p, degree + 2, 1), scaleNote(p, degree + 4, 1),
                        scaleNote(p, degree + 6, 1)};
  const double rel = 2.2;
  const size_t n = size_t((len + rel) * kRate);
  for (int v = 0; v < 4; ++v) {
    const double hz = midiHz(notes[v]);
    const double detune[3] = {-0.0045, 0.0, 0.0051};
    double ph[3] = {0.13 * v, 0.47, 0.71 + 0.05 * v};
    OnePoleLP lp;
    const double pan = (v - 1.5) * 0.35;
    const double g = vel * (v == 3 ? 0.55 : 1.0) * 0.07;
    for (size_t i = 0; i < n; ++i) {
      const double t = double(i) / kRate;
      if ((i & 63) == 0) lp.setHz(900 + 500 * std::sin(2 * kPi * (0.07 * t + 0.2 * v)));
      double s = 0;
      for (int k = 0; k < 3; ++k) {
        ph[k] += hz * (1 + detune[k]) / kRate;
        ph[k] -= std::floor(ph[k]);
        s += softSawTable().at(ph[k]);
      }
      const double e = adsr(t, len, 1.6, 1.0, 0.8, rel);
      bus.add(start + i, lp.run(s) * e * g, pan, 0.5, 0.0);
    }
  }
}

void bass(Bus& bus, size_t start, double len, int note, double vel) {
  const double hz = midiHz(note);
  const size_t n = size_t((len + 0.25) * kRate);
  double ph = 0;
  OnePoleLP lp;
  lp.setHz(420);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    ph += hz / kRate;
    ph -= std::floor(ph);
    const double s = sineTable().at(ph) + 0.35 * softSawTable().at(ph);
    const double e = adsr(t, len, 0.012, 0.3, 0.65, 0.25);
    bus.add(start + i, lp.run(s) * e * vel * 0.22, 0.0, 0.05, 0.0);
  }
}

void pluck(Bus& bus, size_t start, int note, double vel, double pan, bool bell) {
  const double hz = midiHz(note);
  const double len = bell ? 1.6 : 0.7;
  const size_t n = size_t(len * kRate);
  double ph = 0, pm = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    double s;
    if (bell) {  // two-operator FM with a decaying index
      pm += hz * 3.5 / kRate;
      pm -= std::floor(pm);
      ph += hz / kRate;
      ph -= std::floor(ph);
      const double idx = 1.6 * std::exp(-t * 5);
      double q = ph + idx * sineTable().at(pm) / (2 * kPi);
      q -= std::floor(q);
      s = sineTable().at(q) * std::exp(-t * 3.2);
    } else {
      ph += hz / kRate;
      ph -= std::floor(ph);
      s = (hollowTable().at(ph) * std::exp(-t * 9) + 0.4 * sineTable().at(ph) * std::exp(-t * 4));
    }
    s *= std::min(1.0, t / 0.003) * (1.0 - t / len);
    bus.add(start + i, s * vel * 0.07, pan, 0.35, 0.35);
  }
}

void lead(Bus& bus, size_t start, double len, int note, double vel) {
  const double hz = midiHz(note);
  const double rel = 0.35;
  const size_t n = size_t((len + rel) * kRate);
  double ph = 0, ph2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    const double vib = 1.0 + 0.004 * std::min(1.0, t / 0.5) * std::sin(2 * kPi * 5.2 * t);
    ph += hz * vib / kRate;
    ph -= std::floor(ph);
    ph2 += hz * 2.003 * vib / kRate;
    ph2 -= std::floor(ph2);
    const double s = hollowTable().at(ph) * 0.8 + sineTable().at(ph2) * 0.15;
    const double e = adsr(t, len, 0.06, 0.25, 0.75, rel);
    bus.add(start + i, s * e * vel * 0.085, 0.12, 0.6, 0.18);
  }
}

void kick(Bus& bus, size_t start, double vel) {
  double ph = 0;
  const size_t n = size_t(0.35 * kRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    ph += (45 + 65 * std::exp(-t * 30)) / kRate;
    ph -= std::floor(ph);
    bus.add(start + i, sineTable().at(ph) * std::exp(-t * 9) * std::min(1.0, t / 0.002) * vel * 0.32, 0, 0.02, 0);
  }
}

void noiseHit(Bus& bus, Rng& rng, size_t start, double hz, double decay, double vel, double pan, double tone) {
  Svf f;
  f.set(hz, 1.4);
  double ph = 0;
  const size_t n = size_t(std::min(0.5, 6.0 / decay) * kRate);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    f.run(rng.bipolar());
    ph += 190.0 / kRate;
    ph -= std::floor(ph);
    const double s = f.band + tone * sineTable().at(ph) * std::exp(-t * 30);
    bus.add(start + i, s * std::exp(-t * decay) * std::min(1.0, t / 0.001) * vel, pan, 0.15, 0);
  }
}

}  // namespace

Stereo makeMusic(int track) {
  if (track < 1 || track > 10) throw std::runtime_error("there are ten music tracks");
  const TrackPlan& p = kPlans[track - 1];
  Rng rng(7919u * track);
  const double beat = 60.0 / p.bpm, bar = 4 * beat, cycle = 8 * bar;
  const int cycles = std::clamp(int(std::lround(140.0 / cycle)), 4, 7);
  const double tail = 5.0;
  const double total = cycles * cycle + tail;
  const size_t N = size_t(total * kRate);
  Bus bus(N);
  auto at = [&](double seconds) { return size_t(seconds * kRate); };

  // Two melodic motifs (two bars each, on an eighth-note grid) reused through
  // the track so it has themes, not just notes.
  struct MNote {
    int slot, len, step;
  };
  auto makeMotif = [&](int seedShift) {
    Rng mr(1000u * track + seedShift);
    std::vector<MNote> m;
    int slot = 0, deg = mr.below(3) * 2;
    while (slot < 16) {
      const int len = 1 + mr.below(3) + (mr.uniform() < 0.3 ? 2 : 0);
      if (mr.uniform() < 0.8 || slot == 0) m.push_back({slot, std::min(len, 16 - slot), deg});
      slot += len;
      deg += mr.below(5) - 2;
      deg = std::clamp(deg, -2, 7);
    }
    return m;
  };
  const std::vector<MNote> motifA = makeMotif(1), motifB = makeMotif(2);

  const int breakdown = cycles >= 6 ? cycles - 3 : -1;
  for (int c = 0; c < cycles; ++c) {
    const bool intro = c == 0, build = c == 1, outro = c == cycles - 1, brk = c == breakdown;
    const double c0 = c * cycle;
    for (int ch = 0; ch < 4; ++ch) {
      const int deg = p.prog[ch];
      const double t0 = c0 + ch * 2 * bar;
      pad(bus, p, at(t0), 2 * bar, deg, intro ? 0.8 : outro ? 0.9 : 1.0);
      // Bass: root on beats 1 and 3, a fifth or octave push before the next chord.
      if (!intro && !brk) {
        for (int b = 0; b < 2; ++b) {
          const double tb = t0 + b * bar;
          bass(bus, at(tb), beat * 1.8, scaleNote(p, deg, 0), 0.9);
          bass(bus, at(tb + 2 * beat), beat * 1.3, scaleNote(p, deg, 0), 0.75);
          if (b == 1) bass(bus, at(tb + 3.5 * beat), beat * 0.4, scaleNote(p, deg + 4, 0), 0.6);
        }
      }
      // Arpeggio in eighths through the chord, with a dotted-eighth echo.
      if (!brk) {
        static const int up[8] = {0, 2, 4, 7, 9, 7, 4, 2};
        static const int updown[8] = {0, 4, 7, 4, 2, 4, 9, 4};
        static const int broken[8] = {0, 7, 4, 9, 2, 7, 4, 11};
        const int* pat = p.arpStyle == 0 ? up : p.arpStyle == 1 ? updown : broken;
        const int every = p.bells ? 2 : 1;
        for (int s = 0; s < 16; s += every) {
          const double ts = t0 + s * beat / 2;
          const double vel = (intro ? 0.55 : 0.85) * (s % 4 == 0 ? 1.0 : 0.75) * (0.9 + 0.2 * rng.uniform());
          pluck(bus, at(ts), scaleNote(p, deg + pat[s % 8], 2), vel, s % 2 ? 0.45 : -0.45, p.bells);
        }
      }
      // Percussion.
      if (!intro && !brk && !outro) {
        for (int b = 0; b < 2; ++b) {
          const double tb = t0 + b * bar;
          if (!build || p.drumStyle == 2) {
            kick(bus, at(tb), 0.9);
            if (p.drumStyle != 1) kick(bus, at(tb + 2 * beat), 0.7);
            if (p.drumStyle == 2) kick(bus, at(tb + 2.75 * beat), 0.45);
          }
          for (int e = 0; e < 8; ++e) {
            const double te = tb + e * beat / 2;
            if (p.drumStyle == 1) {
              noiseHit(bus, rng, at(te), 5200, 18, 0.025 + (e % 2 ? 0.0 : 0.012), 0.3, 0);
            } else if (e % 2) {
              noiseHit(bus, rng, at(te), 7000, 50, 0.03, 0.25, 0);
            }
          }
          if (!build && p.drumStyle != 2) {
            noiseHit(bus, rng, at(tb + beat), 1700, 22, 0.06, -0.15, 0.25);
            noiseHit(bus, rng, at(tb + 3 * beat), 1700, 22, 0.06, -0.15, 0.25);
          }
        }
      }
    }
    // Melody: A A' B A over the eight bars, from the second main cycle on.
    if (c >= 2 && !outro) {
      for (int phrase = 0; phrase < 4; ++phrase) {
        const auto& motif = phrase == 2 ? motifB : motifA;
        const int chordDeg = p.prog[phrase];
        const int shift = phrase == 1 ? 1 : phrase == 3 ? (c % 2 ? -1 : 2) : 0;
        for (const auto& mn : motif) {
          int step = mn.step + shift;
          // Land on a chord tone at the start of each bar.
          if (mn.slot % 8 == 0) step = (step - chordDeg) / 2 * 2 + chordDeg;
          const double tn = c0 + phrase * 2 * bar + mn.slot * beat / 2;
          lead(bus, at(tn), mn.len * beat / 2 * 0.92, scaleNote(p, step, 3), brk ? 0.8 : 1.0);
        }
      }
    }
  }

  // Effects returns: ping-pong delay, then one reverb for everything.
  const size_t dly = size_t(0.75 * beat * kRate);
  std::vector<float> dl(N, 0.0f), dr(N, 0.0f);
  for (size_t i = 0; i < N; ++i) {
    const float inL = bus.delay[i] + (i >= dly ? dr[i - dly] * 0.42f : 0.0f);
    const float inR = i >= dly ? dl[i - dly] * 0.42f : 0.0f;
    dl[i] = inL;
    dr[i] = inR;
  }
  Reverb rvL(0.86, 0.35, 0), rvR(0.86, 0.35, 23);
  Stereo out;
  out.l.resize(N);
  out.r.resize(N);
  DcBlock dcl, dcr;
  for (size_t i = 0; i < N; ++i) {
    const double send = bus.verb[i] + 0.4 * (dl[i] + dr[i]);
    const double wl = rvL.run(send), wr = rvR.run(send);
    double L = bus.l[i] + 0.55 * dl[i] + 0.2 * dr[i] + 0.9 * wl;
    double R = bus.r[i] + 0.2 * dl[i] + 0.55 * dr[i] + 0.9 * wr;
    out.l[i] = float(dcl.run(L));
    out.r[i] = float(dcr.run(R));
  }
  // Gentle fade at both ends so the loop through the silence between tracks is smooth.
  const size_t fi = size_t(0.5 * kRate), fo = size_t(3.5 * kRate);
  for (size_t i = 0; i < fi; ++i) {
    const float g = float(double(i) / fi);
    out.l[i] *= g;
    out.r[i] *= g;
  }
  for (size_t i = 0; i < fo; ++i) {
    const float g = float(std::pow(double(i) / fo, 1.5));
    out.l[N - 1 - i] *= g;
    out.r[N - 1 - i] *= g;
  }
  levelAndLimit(out.l, out.r, 0.11, 0.79);
  return out;
}

}  // namespace lumora::sound
