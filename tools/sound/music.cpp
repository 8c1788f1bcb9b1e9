// Ten calm background tracks for a puzzle of light, each its own piece: its
// own key and mode, tempo, form and lead instrument, so a player can tell
// them apart. Every track is composed from a fixed seed, rendered through
// one delay and one reverb, levelled to the same loudness and trimmed so it
// ends the moment its last echo falls silent.
#include <functional>
#include <stdexcept>

#include "analysis.h"
#include "instruments.h"
#include "synth.h"

namespace lumora::sound {

namespace {

constexpr double kMusicLoudness = -16.5;  // LUFS-like, see loudnessOf

// A key: the pitch class of its tonic and the steps of its mode.
struct Scale {
  int root;
  std::vector<int> steps;
  int size() const { return int(steps.size()); }
  // MIDI note of a scale degree (any integer) in an octave (4: middle C's).
  int note(int degree, int octave) const {
    const int n = size(), oct = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    return 12 * (octave + 1 + oct) + root + steps[size_t(degree - oct * n)];
  }
};

const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kLydian = {0, 2, 4, 6, 7, 9, 11};
const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> kAeolian = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
const std::vector<int> kMajorPentatonic = {0, 2, 4, 7, 9};
const std::vector<int> kHirajoshi = {0, 2, 3, 7, 8};

// Notes placed in beats; the tempo turns them into seconds.
struct Score {
  double bpm;
  std::vector<Note> notes;
  void add(Voice v, double beat, double beats, double midi, double vel, double pan = 0) {
    notes.push_back({beat * 60.0 / bpm, beats * 60.0 / bpm, midi, vel, v, pan});
  }
};

struct Room {
  double size, damp, delayBeats, feedback, wet;
};

// Picks melody degrees for a list of onsets: chord tones on the strong
// onsets, mostly steps in between, kept inside [lo, hi].
struct Melody {
  Rng& rng;
  int size;  // notes in the scale
  int lo, hi;
  int prev;
  int nearestChordTone(int target, int chordRoot) const {
    int best = target, bestDist = 1000;
    for (int d = lo; d <= hi; ++d) {
      const int rel = ((d - chordRoot) % size + size) % size;
      const bool tone = rel == 0 || rel == 2 || (size > 5 && rel == 4) || (size == 5 && rel == 3);
      if (tone && std::abs(d - target) < bestDist) {
        best = d;
        bestDist = std::abs(d - target);
      }
    }
    return best;
  }
  int next(bool strong, int chordRoot) {
    static const int moves[8] = {-2, -1, -1, 0, 1, 1, 2, 3};
    int target = prev + moves[rng.below(8)];
    if (rng.uniform() < 0.1) target += rng.uniform() < 0.5 ? -3 : 4;
    target = std::clamp(target, lo, hi);
    prev = strong ? nearestChordTone(target, chordRoot) : target;
    return prev;
  }
};

// Durations (in beats) filling `beats`, drawn from rhythm cells.
std::vector<double> rhythm(Rng& rng, double beats, const std::vector<std::vector<double>>& cells) {
  std::vector<double> out;
  double t = 0;
  while (t < beats - 1e-9) {
    const auto& c = cells[size_t(rng.below(int(cells.size())))];
    for (double d : c) {
      if (t >= beats - 1e-9) break;
      const double dd = std::min(d, beats - t);
      out.push_back(dd);
      t += dd;
    }
  }
  return out;
}

// The triad on a degree (pentatonic scales stack their nearest tones).
void chord(Score& s, const Scale& k, Voice v, double beat, double beats, int degree, int octave, double vel) {
  static const int seven[3] = {0, 2, 4}, five[3] = {0, 2, 3};
  const int* o = k.size() == 5 ? five : seven;
  for (int i = 0; i < 3; ++i) s.add(v, beat, beats, k.note(degree + o[i], octave), vel, (i - 1) * 0.4);
}

// The closing chord over the tonic in the bass; returns the track's end.
double ending(Score& s, const Scale& k, Voice v, double at, double beats, int octave, double vel, double bassVel) {
  chord(s, k, v, at, beats, 0, octave, vel);
  s.add(Voice::Bass, at, beats, k.note(0, 2), bassVel);
  return at + beats;
}

// 1: layers join a glassy eighth-note figure one by one, then leave again.
double ostinatoBuild(Score& s, const Scale& k, Rng& rng) {
  const int figure[8] = {0, 4, 2, 7, 4, 2, 9, 4};
  const int prog[4] = {0, 5, 3, 4};
  const int bars = 64;
  Melody counter{rng, k.size(), 9, 16, 11};
  for (int bar = 0; bar < bars; ++bar) {
    const int layer = bar / 8, root = prog[(bar / 4) % 4];
    const double b0 = bar * 4.0, swell = std::min(1.0, (bar + 1) / 4.0) * std::min(1.0, (bars - bar) / 4.0);
    for (int e = 0; e < 8; ++e)
      s.add(Voice::Glass, b0 + e * 0.5, 0.45, k.note(root + figure[e], 5), (e % 2 ? 0.6 : 0.85) * (0.6 + 0.4 * swell),
            e % 2 ? 0.35 : -0.35);
    if (layer >= 1 && layer <= 6)
      for (int e = 0; e < 8; ++e) s.add(Voice::Shaker, b0 + e * 0.5, 0.1, 0, e % 2 ? 0.5 : 0.9, 0.3);
    if (layer >= 2 && layer <= 6) {
      s.add(Voice::Bass, b0, 1.6, k.note(root, 2), 0.45);
      s.add(Voice::Bass, b0 + 2, 1.6, k.note(root, 2), 0.35);
      if (bar % 4 == 0) chord(s, k, Voice::Pad, b0, 15.5, root, 4, 0.6);
    }
    if (layer >= 3 && layer <= 5)
      for (int h = 0; h < 2; ++h) s.add(Voice::Bell, b0 + h * 2, 2, k.note(counter.next(h == 0, root), 4), 0.55, 0.2);
    if (layer >= 4 && layer <= 5) {
      s.add(Voice::Kick, b0, 0.3, 0, 0.5);
      s.add(Voice::Rim, b0 + 1, 0.1, 84, 0.7, -0.2);
      s.add(Voice::Rim, b0 + 3, 0.1, 84, 0.7, -0.2);
    }
    if (bar % 8 == 0) s.add(Voice::Air, b0, 28, 110, 0.3, 0.1);
  }
  chord(s, k, Voice::Glass, bars * 4.0, 4, 0, 5, 0.7);
  return bars * 4.0 + 4;
}

// 2: a slow song on a soft pad, a brighter middle, and the song again (ABA).
double padSong(Score& s, const Scale& k, Rng& rng) {
  const int progA[8] = {0, 0, 5, 5, 3, 3, 4, 4};
  const int progB[8] = {2, 2, 6, 6, 5, 5, 4, 4};
  const std::vector<std::vector<double>> cells = {{2, 2}, {3, 1}, {4}, {1, 1, 2}, {2, 1, 1}};
  Rng themeRng = rng;  // the return of A replays the first A's rhythm
  double beat = 0;
  auto section = [&](const int* prog, int bars, bool second, bool middle, Rng& r) {
    Melody m{r, k.size(), middle ? 4 : 2, middle ? 11 : 9, middle ? 7 : 4};
    for (int bar = 0; bar < bars; ++bar) {
      const int root = prog[bar % 8];
      const double b0 = beat + bar * 4;
      if (bar % 2 == 0) chord(s, k, Voice::Pad, b0, 7.6, root, 3, 0.9);
      s.add(Voice::Bass, b0, 3.5, k.note(root, 2), 0.55);
      for (int q = 0; q < 4; ++q)
        s.add(Voice::Mallet, b0 + q + (middle ? 0.5 : 0), middle ? 0.4 : 0.8,
              k.note(root + (q % 2 ? 4 : 2) + (middle ? 7 : 0), 3), q == 0 ? 0.45 : 0.3, q % 2 ? 0.5 : -0.5);
      if (middle)
        for (int q = 0; q < 4; ++q) s.add(Voice::Mallet, b0 + q, 0.4, k.note(root, 4), 0.3, 0.2);
      if (bar >= 2 || second || middle) {
        double t = 0;
        for (double d : rhythm(r, 4, cells)) {
          s.add(Voice::Pad, b0 + t, d * 0.95, k.note(m.next(t == 0, root), 4), 1.6, 0.05);
          t += d;
        }
      }
    }
    beat += bars * 4;
  };
  section(progA, 16, false, false, rng);
  section(progB, 12, false, true, rng);
  section(progA, 16, true, false, themeRng);
  return ending(s, k, Voice::Pad, beat, 6, 3, 0.9, 0.55);
}

// 3: one melody over a four-bar ground, taken up by a second and third voice
// four bars apart (a round, so every voice fits every chord).
double canon(Score& s, const Scale& k, Rng& rng) {
  const int ground[4] = {0, 4, 5, 3};
  const std::vector<std::vector<double>> cells = {{1, 1}, {0.5, 0.5, 1}, {1.5, 0.5}, {2}, {0.5, 0.5, 0.5, 0.5}};
  struct Tone {
    double beat, len;
    int degree;
  };
  std::vector<Tone> tune;
  Melody m{rng, k.size(), 0, 9, 4};
  const int tuneBars = 16;
  for (int bar = 0; bar < tuneBars; ++bar) {
    double t = 0;
    for (double d : rhythm(rng, 4, cells)) {
      tune.push_back({bar * 4 + t, d, m.next(t == 0 || t == 2, ground[bar % 4])});
      t += d;
    }
  }
  const int entries[3] = {4, 8, 12};
  const Voice voices[3] = {Voice::Pluck, Voice::Pluck, Voice::Mallet};
  const int octaves[3] = {4, 5, 4};
  const double pans[3] = {-0.4, 0.4, 0.0};
  for (int v = 0; v < 3; ++v)
    for (int rep = 0; rep < 2; ++rep)
      for (const auto& n : tune) {
        const double b = (entries[v] + rep * tuneBars) * 4.0 + n.beat;
        s.add(voices[v], b, n.len * 0.9, k.note(n.degree, octaves[v]) - (v == 2 ? 12 : 0), v == 2 ? 0.7 : 0.8,
              pans[v]);
      }
  const int bars = entries[2] + 2 * tuneBars + 2;
  for (int bar = 0; bar < bars; ++bar) {
    const int root = ground[bar % 4];
    s.add(Voice::Bass, bar * 4.0, 1.8, k.note(root, 2), 0.6);
    s.add(Voice::Bass, bar * 4.0 + 2, 1.8, k.note(root + 4, 2), 0.45);
    for (int q = 0; q < 4 && bar >= 4; ++q) s.add(Voice::Shaker, bar * 4.0 + q, 0.1, 0, q % 2 ? 0.6 : 0.35, 0.4);
  }
  return ending(s, k, Voice::Pluck, bars * 4.0, 4, 4, 0.8, 0.6);
}

// 4: an eight-bar theme on a wooden mallet and five variations of it.
double variations(Score& s, const Scale& k, Rng& rng) {
  const int prog[8] = {0, 3, 4, 0, 5, 3, 4, 0};
  const std::vector<std::vector<double>> cells = {{1, 1}, {2}, {1.5, 0.5}, {1, 0.5, 0.5}};
  struct Tone {
    double beat, len;
    int degree;
  };
  std::vector<Tone> theme;
  Melody m{rng, k.size(), 2, 11, 7};
  for (int bar = 0; bar < 8; ++bar) {
    double t = 0;
    for (double d : rhythm(rng, 4, cells)) {
      theme.push_back({bar * 4 + t, d, bar == 7 && t >= 2 ? 7 : m.next(t == 0, prog[bar])});
      t += d;
    }
  }
  double at = 0;
  for (int var = 0; var < 6; ++var) {
    for (int bar = 0; bar < 8; ++bar) {
      const int root = prog[bar];
      const double b0 = at + bar * 4;
      // Accompaniment changes with each variation.
      if (var == 2) {
        for (int e = 0; e < 8; ++e)
          s.add(Voice::Mallet, b0 + e * 0.5, 0.4, k.note(root + (e % 4) * 2, 4), 0.45, e % 2 ? 0.5 : -0.5);
      } else if (var != 5) {
        s.add(Voice::Bass, b0, 1.8, k.note(root, 2), 0.5);
        s.add(Voice::Bass, b0 + 2, 1.8, k.note(root + 4, 2), 0.4);
        for (int q = 1; q < 4; q += 2) chord(s, k, Voice::Mallet, b0 + q, 0.5, root, 3, 0.25);
      } else {
        chord(s, k, Voice::Pad, b0, 3.8, root, 3, 0.6);
      }
      if (var == 1 || var == 4) s.add(Voice::Shaker, b0 + 1, 0.1, 0, 0.4), s.add(Voice::Shaker, b0 + 3, 0.1, 0, 0.4);
    }
    for (size_t i = 0; i < theme.size(); ++i) {
      const Tone& n = theme[i];
      const double b = at + n.beat;
      switch (var) {
        case 0: s.add(Voice::Mallet, b, n.len, k.note(n.degree, 4), 0.9); break;
        case 1:  // filled in with neighbour notes
          s.add(Voice::Mallet, b, n.len / 2, k.note(n.degree, 4), 0.9);
          s.add(Voice::Mallet, b + n.len / 2, n.len / 2, k.note(n.degree + (i % 2 ? 1 : -1), 4), 0.6);
          break;
        case 2: s.add(Voice::Bass, b, n.len * 0.9, k.note(n.degree, 2), 0.9); break;  // theme in the bass
        case 3: s.add(Voice::Mallet, b, n.len, k.note(n.degree, 5), 0.8, 0.3);
                s.add(Voice::Mallet, b + 0.5, n.len, k.note(n.degree + 2, 4), 0.4, -0.3); break;
        case 4:  // in triplets
          for (int r = 0; r < int(n.len * 3 + 0.5); ++r)
            s.add(Voice::Mallet, b + r / 3.0, 0.3, k.note(n.degree + (r % 3 == 1 ? 2 : r % 3 == 2 ? 4 : 0), 4),
                  r % 3 ? 0.5 : 0.85, (r % 3 - 1) * 0.4);
          break;
        default: s.add(Voice::Mallet, b, n.len, k.note(n.degree, 4), 0.8);
                 s.add(Voice::Bell, b, n.len, k.note(n.degree, 5), 0.25); break;
      }
    }
    at += 32;
  }
  return ending(s, k, Voice::Mallet, at, 4, 4, 0.7, 0.5);
}

// 5: a singing bass line as the tune, rondo form (A B A C A).
double bassRondo(Score& s, const Scale& k, Rng& rng) {
  const int progA[4] = {0, 3, 0, 4};
  const int progB[4] = {5, 3, 6, 4};
  const int progC[4] = {3, 3, 0, 0};
  const std::vector<std::vector<double>> cells = {{1.5, 0.5}, {1, 1}, {0.5, 0.5, 1}, {2}, {1, 0.5, 0.5}};
  auto makeLine = [&](const int* prog, int bars, int lo, int hi) {
    std::vector<std::pair<double, int>> line;  // (length, degree)
    Melody m{rng, k.size(), lo, hi, lo + 2};
    for (int bar = 0; bar < bars; ++bar) {
      double t = 0;
      for (double d : rhythm(rng, 4, cells)) {
        line.push_back({d, m.next(t == 0 || t == 2, prog[bar % 4])});
        t += d;
      }
    }
    return line;
  };
  const auto lineA = makeLine(progA, 8, -3, 5), lineB = makeLine(progB, 8, 0, 8), lineC = makeLine(progC, 8, -2, 4);
  double at = 0;
  auto section = [&](const std::vector<std::pair<double, int>>& line, const int* prog, bool calm) {
    double t = 0;
    for (const auto& [d, deg] : line) {
      s.add(Voice::Bass, at + t, d * 0.95, k.note(deg, 2), calm ? 0.75 : 0.95);
      t += d;
    }
    for (int bar = 0; bar < 8; ++bar) {
      const double b0 = at + bar * 4;
      const int root = prog[bar % 4];
      if (bar % 2 == 0) chord(s, k, Voice::Pad, b0, 7.6, root, 4, calm ? 0.9 : 0.6);
      for (int q = 0; q < 4 && !calm; ++q) s.add(Voice::Shaker, b0 + q, 0.1, 0, 0.7, -0.3);
      if (!calm) s.add(Voice::Rim, b0 + 1, 0.1, 70, 0.5, 0.2), s.add(Voice::Rim, b0 + 3, 0.1, 70, 0.5, 0.2);
      s.add(Voice::Bell, b0 + (bar % 2 ? 2.5 : 0.5), 2, k.note(root + 4 + (bar % 3) * 2, 5), calm ? 0.5 : 0.35, 0.4);
    }
    at += 32;
  };
  section(lineA, progA, false);
  section(lineB, progB, false);
  section(lineA, progA, false);
  section(lineC, progC, true);
  section(lineA, progA, false);
  return ending(s, k, Voice::Pad, at, 6, 4, 0.7, 0.8);
}

// 6: a music-box waltz in two halves, each played twice (A A B B A A).
double musicBoxWaltz(Score& s, const Scale& k, Rng& rng) {
  const int progA[8] = {0, 0, 3, 4, 0, 3, 4, 0};
  const int progB[8] = {3, 3, 0, 0, 1, 1, 4, 4};
  const std::vector<std::vector<double>> cells = {{1, 1, 1}, {2, 1}, {1.5, 0.5, 1}, {3}, {1, 0.5, 0.5, 1}};
  auto makeTune = [&](const int* prog) {
    std::vector<std::pair<double, int>> tune;
    Melody m{rng, k.size(), 3, 10, 5};
    for (int bar = 0; bar < 8; ++bar) {
      double t = 0;
      for (double d : rhythm(rng, 3, cells)) {
        tune.push_back({d, bar == 7 && t == 0 ? 5 : m.next(t == 0, prog[bar])});
        t += d;
      }
    }
    return tune;
  };
  const auto tuneA = makeTune(progA), tuneB = makeTune(progB);
  double at = 0;
  auto half = [&](const std::vector<std::pair<double, int>>& tune, const int* prog, bool echo) {
    double t = 0;
    for (const auto& [d, deg] : tune) {
      s.add(Voice::MusicBox, at + t, d, k.note(deg, 5), 0.9, 0.1);
      if (echo) s.add(Voice::MusicBox, at + t + 0.5, d, k.note(deg + 2, 5), 0.3, -0.5);
      t += d;
    }
    for (int bar = 0; bar < 8; ++bar) {
      const double b0 = at + bar * 3;
      // A music box has no bass: the waltz's "oom" sits in the middle.
      s.add(Voice::MusicBox, b0, 1, k.note(prog[bar], 4), 0.5, -0.3);
      chord(s, k, Voice::MusicBox, b0 + 1, 0.8, prog[bar], 5, 0.2);
      chord(s, k, Voice::MusicBox, b0 + 2, 0.8, prog[bar], 5, 0.16);
      s.add(Voice::Shaker, b0 + 1, 0.1, 0, 0.3, 0.5);
      s.add(Voice::Shaker, b0 + 2, 0.1, 0, 0.3, 0.5);
    }
    at += 24;
  };
  for (int round = 0; round < 2; ++round) {
    half(tuneA, progA, round == 1);
    half(tuneA, progA, true);
    half(tuneB, progB, round == 1);
    half(tuneB, progB, true);
  }
  half(tuneA, progA, false);
  s.add(Voice::MusicBox, at, 3, k.note(0, 5), 0.8);
  s.add(Voice::MusicBox, at, 3, k.note(0, 4), 0.5);
  return at + 3;
}

// 7: a bell chorale in an arch (A B C B A): four voices moving in quarters.
double bellChorale(Score& s, const Scale& k, Rng& rng) {
  auto phrase = [&](const int* prog, int bars) {
    std::vector<int> p(prog, prog + bars);
    return p;
  };
  const int a[8] = {0, 3, 4, 0, 5, 1, 4, 0};
  const int b[8] = {5, 2, 3, 0, 5, 3, 1, 4};
  const int c[8] = {3, 4, 5, 2, 3, 6, 4, 4};
  const std::vector<int> sections[5] = {phrase(a, 8), phrase(b, 8), phrase(c, 8), phrase(b, 8), phrase(a, 8)};
  const uint64_t seeds[3] = {rng.next(), rng.next(), rng.next()};
  const int seedOf[5] = {0, 1, 2, 1, 0};  // B and A come back note for note
  double at = 0;
  for (int sec = 0; sec < 5; ++sec) {
    const auto& prog = sections[sec];
    Rng local(seeds[seedOf[sec]]);
    Melody top{local, k.size(), 7, 13, 9};
    for (int bar = 0; bar < 8; ++bar) {
      const int root = prog[size_t(bar)];
      const double b0 = at + bar * 4;
      for (int q = 0; q < 4; ++q) {
        const bool cadence = bar == 7 && q >= 2;
        const int top1 = cadence ? top.nearestChordTone(top.prev, root) : top.next(q % 2 == 0, root);
        s.add(Voice::Bell, b0 + q, 1, k.note(top1, 4), q == 0 ? 0.8 : 0.6, 0.15);
        if (q % 2 == 0) {
          s.add(Voice::Bell, b0 + q, 2, k.note(root + 2, 4), 0.35, -0.35);
          s.add(Voice::Bell, b0 + q, 2, k.note(root + 4, 3), 0.35, 0.35);
        }
      }
      s.add(Voice::Bass, b0, 3.6, k.note(root, 2), 0.45);
      chord(s, k, Voice::Pad, b0, 3.8, root, 3, sec == 2 ? 0.8 : 0.55);
    }
    at += 32;
  }
  return ending(s, k, Voice::Bell, at, 4, 4, 0.6, 0.45);
}

// 8: a flute calls for two bars, the kalimba answers, over a kalimba groove.
double callAndResponse(Score& s, const Scale& k, Rng& rng) {
  const int prog[4] = {0, 0, 3, 4};
  const double groove[6] = {0, 1, 1.5, 2, 3, 3.5};
  const int grooveDeg[6] = {0, 2, 4, 1, 3, 2};
  const std::vector<std::vector<double>> callCells = {{1, 1}, {1.5, 0.5}, {2}, {0.5, 0.5, 1}};
  const std::vector<std::vector<double>> answerCells = {{0.5, 0.5}, {0.5, 0.5, 1}, {0.75, 0.75, 0.5}, {1}};
  Melody m{rng, k.size(), 5, 12, 7};
  const int bars = 60;
  for (int bar = 0; bar < bars; ++bar) {
    const int root = prog[bar % 4];
    const double b0 = bar * 4.0;
    const bool body = bar >= 4 && bar < bars - 4;
    for (int e = 0; e < 6; ++e)
      s.add(Voice::Kalimba, b0 + groove[e], 0.5, k.note(root + grooveDeg[e], 5), e == 0 ? 0.7 : 0.5, e % 2 ? 0.3 : -0.3);
    if (body) {
      for (int q = 0; q < 4; ++q) {
        s.add(Voice::Kick, b0 + q, 0.3, 0, q == 0 ? 0.3 : 0.2);
        s.add(Voice::Shaker, b0 + q + 0.5, 0.1, 0, 0.45, 0.4);
      }
      s.add(Voice::Bass, b0, 1.5, k.note(root, 2), 0.4);
      s.add(Voice::Bass, b0 + 2.5, 1, k.note(root, 2), 0.3);
    }
    if (body && bar % 4 < 2) {  // the call
      double t = 0;
      for (double d : rhythm(rng, 4, callCells)) {
        s.add(Voice::Flute, b0 + t, d * 0.9, k.note(m.next(t == 0, root), 4), 0.9, 0.2);
        t += d;
      }
    } else if (body) {  // the answer, a little higher and quicker
      double t = 0;
      for (double d : rhythm(rng, 4, answerCells)) {
        s.add(Voice::Kalimba, b0 + t, d, k.note(m.next(t == 0, root) + 2, 4), 0.85, -0.15);
        t += d;
      }
    }
    if (bar % 8 == 0) s.add(Voice::Air, b0, 30, 108, 0.2, -0.2);
  }
  s.add(Voice::Kalimba, bars * 4.0, 2, k.note(0, 5), 0.8);
  s.add(Voice::Kalimba, bars * 4.0, 2, k.note(0, 4), 0.6);
  return bars * 4.0 + 3;
}

// 9: a passacaglia: an eight-bar ground in the bass under a vibraphone whose
// lines grow busier with each pass and calm again at the end.
double passacaglia(Score& s, const Scale& k, Rng& rng) {
  const int ground[8] = {0, 6, 5, 4, 3, 1, 0, 4};
  const int passes = 7;
  Melody m{rng, k.size(), 5, 13, 9};
  const int perBar[passes] = {2, 4, 4, 8, 8, 4, 2};
  for (int p = 0; p < passes; ++p)
    for (int bar = 0; bar < 8; ++bar) {
      const double b0 = (p * 8 + bar) * 4.0;
      const int root = ground[bar];
      s.add(Voice::Bass, b0, 1.8, k.note(root, 2), 0.7);
      s.add(Voice::Bass, b0 + 2, 1.4, k.note(root, 2), 0.5);
      s.add(Voice::Bass, b0 + 3.5, 0.45, k.note(root + 4, 2), 0.4);
      const double step = 4.0 / perBar[p];
      for (double t = 0; t < 3.99; t += step)
        s.add(Voice::Vibes, b0 + t, step * 0.9, k.note(m.next(std::fmod(t, 2.0) < 1e-9, root), 4),
              t == 0 ? 0.8 : 0.6, std::sin(t) * 0.4);
      if (p >= 2 && p <= 5) {
        s.add(Voice::Pluck, b0 + 1, 0.5, k.note(root + 4, 4), 0.45, -0.5);
        s.add(Voice::Pluck, b0 + 3, 0.5, k.note(root + 2, 4), 0.45, 0.5);
      }
      if (p >= 1 && p <= 5)
        for (int q = 0; q < 4; ++q) s.add(Voice::Shaker, b0 + q, 0.1, 0, q % 2 ? 0.5 : 0.3, -0.4);
      if (p == 4) chord(s, k, Voice::Pad, b0, 3.8, root, 4, 0.5);
    }
  const double end = passes * 32.0;
  return ending(s, k, Voice::Vibes, end, 4, 4, 0.6, 0.6);
}

// 10: two instruments play the same twelve-note figure; every four bars one
// of them slips an eighth ahead every six cycles, so new patterns appear.
double phasing(Score& s, const Scale& k, Rng& rng) {
  int figure[12];
  for (int i = 0; i < 12; ++i) figure[i] = (i % 3 == 0 ? 0 : 2 + rng.below(6)) + (i == 6 ? 4 : 0);
  const int drones[6] = {0, 5, 3, 0, 4, 0};
  const int cycles = 56;  // one cycle: twelve eighths, six beats
  for (int c = 0; c < cycles; ++c) {
    const double b0 = c * 6.0;
    const int shift = c / 6, root = drones[(c / 12) % 6];
    const double swell = std::min(1.0, (c + 1) / 3.0) * std::min(1.0, (cycles - c) / 3.0);
    for (int e = 0; e < 12; ++e) {
      s.add(Voice::Glass, b0 + e * 0.5, 0.45, k.note(figure[e], 5), (e % 3 ? 0.6 : 0.85) * swell, -0.55);
      if (c >= 6 && c < cycles - 6)
        s.add(Voice::MusicBox, b0 + e * 0.5, 0.45, k.note(figure[(e + shift) % 12], 6), 0.55 * swell, 0.55);
    }
    if (c % 2 == 0) {
      s.add(Voice::Bass, b0, 11.5, k.note(root, 2), 0.25);
      if (c >= 12 && c < cycles - 12) chord(s, k, Voice::Pad, b0, 11.5, root, 5, 0.3);
    }
    if (c >= 12 && c < cycles - 6)
      for (int q = 0; q < 6; ++q) s.add(Voice::Shaker, b0 + q, 0.1, 0, 0.55, 0.2);
  }
  chord(s, k, Voice::Glass, cycles * 6.0, 4, 0, 5, 0.6);
  return cycles * 6.0 + 4;
}

struct Track {
  double bpm;
  Scale key;
  Room room;
  std::function<double(Score&, const Scale&, Rng&)> compose;
};

const Track& track(int n) {
  static const Track tracks[10] = {
      {112, {10, kLydian}, {0.82, 0.25, 0.75, 0.35, 0.8}, ostinatoBuild},
      {64, {8, kHarmonicMinor}, {0.88, 0.4, 1.5, 0.3, 1.0}, padSong},
      {84, {2, kDorian}, {0.78, 0.35, 0.75, 0.25, 0.7}, canon},
      {72, {1, kAeolian}, {0.8, 0.4, 1.0, 0.2, 0.7}, variations},
      {78, {6, kMixolydian}, {0.8, 0.45, 1.5, 0.3, 0.8}, bassRondo},
      {96, {7, kMajorPentatonic}, {0.8, 0.2, 1.0, 0.3, 0.8}, musicBoxWaltz},
      {60, {5, kAeolian}, {0.9, 0.3, 1.0, 0.2, 1.0}, bellChorale},
      {104, {11, kHirajoshi}, {0.8, 0.3, 0.75, 0.35, 0.8}, callAndResponse},
      {90, {4, kHarmonicMinor}, {0.84, 0.35, 1.5, 0.3, 0.9}, passacaglia},
      {120, {9, kLydian}, {0.8, 0.25, 0.75, 0.3, 0.7}, phasing},
  };
  return tracks[n - 1];
}

// Cuts the track `keep` seconds after its last sample above -60 dBFS, with a
// short ramp to silence, so the gap between tracks is the gap, not a tail.
void trimTail(Stereo& out, double keep) {
  const float limit = 0.001f;
  size_t last = out.l.size();
  while (last > 0 && std::abs(out.l[last - 1]) < limit && std::abs(out.r[last - 1]) < limit) --last;
  const size_t n = std::min(out.l.size(), last + size_t(keep * kRate));
  out.l.resize(n);
  out.r.resize(n);
  const size_t ramp = std::min(n, size_t(0.05 * kRate));
  for (size_t i = 0; i < ramp; ++i) {
    const float g = float(double(i) / ramp);
    out.l[n - 1 - i] *= g;
    out.r[n - 1 - i] *= g;
  }
}

}  // namespace

Stereo makeMusic(int n) {
  if (n < 1 || n > 10) throw std::runtime_error("there are ten music tracks");
  const Track& t = track(n);
  Score score{t.bpm, {}};
  Rng rng(7919u * n);
  const double beats = t.compose(score, t.key, rng);
  const double beat = 60.0 / t.bpm;
  const size_t N = size_t((beats * beat + 4.0) * kRate);
  Bus bus(N);
  Rng noise(104729u * n);
  for (const Note& note : score.notes) renderNote(bus, note, noise);

  // Effects returns: a ping-pong delay, then one reverb for everything.
  const size_t dly = size_t(t.room.delayBeats * beat * kRate);
  const float fb = float(t.room.feedback);
  std::vector<float> dl(N, 0.0f), dr(N, 0.0f);
  for (size_t i = 0; i < N; ++i) {
    dl[i] = bus.delay[i] + (i >= dly ? dr[i - dly] * fb : 0.0f);
    dr[i] = i >= dly ? dl[i - dly] * fb : 0.0f;
  }
  Reverb rvL(t.room.size, t.room.damp, 0), rvR(t.room.size, t.room.damp, 23);
  Stereo out;
  out.l.resize(N);
  out.r.resize(N);
  DcBlock dcl, dcr;
  for (size_t i = 0; i < N; ++i) {
    const double send = bus.verb[i] + 0.4 * (dl[i] + dr[i]);
    const double wl = rvL.run(send) * t.room.wet, wr = rvR.run(send) * t.room.wet;
    out.l[i] = float(dcl.run(bus.l[i] + 0.55 * dl[i] + 0.2 * dr[i] + wl));
    out.r[i] = float(dcr.run(bus.r[i] + 0.2 * dl[i] + 0.55 * dr[i] + wr));
  }
  // Fade in over half a second; fade the last four seconds (the final chord
  // and its echoes) out smoothly.
  const size_t fi = size_t(0.5 * kRate), fo = size_t(4.0 * kRate);
  for (size_t i = 0; i < fi; ++i) {
    const float g = float(double(i) / fi);
    out.l[i] *= g;
    out.r[i] *= g;
  }
  for (size_t i = 0; i < fo; ++i) {
    const float g = float(std::pow(double(i) / fo, 2.0));
    out.l[N - 1 - i] *= g;
    out.r[N - 1 - i] *= g;
  }
  // Level by weighted loudness (bright tracks would sound louder at the same
  // RMS); the ceiling leaves room for the encoder's overshoot under -4 dBFS.
  double sq = 0;
  for (size_t i = 0; i < N; ++i) sq += 0.5 * (double(out.l[i]) * out.l[i] + double(out.r[i]) * out.r[i]);
  const double rms = std::sqrt(sq / double(N));
  levelAndLimit(out.l, out.r, rms * std::pow(10.0, (kMusicLoudness - loudnessOf(out.l, out.r, kRate)) / 20.0),
                std::pow(10.0, -5.6 / 20.0));
  trimTail(out, 0.2);
  return out;
}

}  // namespace lumora::sound
