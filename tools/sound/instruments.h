// The instruments of the music: each renders one note into a stereo bus
// with sends to a shared delay and reverb.
#pragma once

#include <vector>

#include "dsp.h"

namespace lumora::sound {

enum class Voice {
  Bell,      // two-operator FM, inharmonic, long ring
  Glass,     // bright FM with high sidebands, short ring
  Pluck,     // plucked string (Karplus-Strong)
  Mallet,    // marimba-like wooden bar
  Pad,       // soft detuned saws under a slow filter, one voice
  Bass,      // warm round bass, also a singing lead low down
  MusicBox,  // high tine with a quick metallic partial
  Flute,     // breathy sine with vibrato
  Kalimba,   // thumb piano tine
  Vibes,     // vibraphone with motor tremolo
  Shaker,    // short high noise
  Kick,      // soft low thump
  Rim,       // short wooden tick
  Air,       // slow swell of high filtered noise
};

struct Note {
  double start, len;  // seconds
  double midi;
  double vel;
  Voice voice;
  double pan = 0;     // -1 left .. 1 right
};

// Stereo mix bus with a reverb send and a delay send.
struct Bus {
  std::vector<float> l, r, verb, delay;
  explicit Bus(size_t n) : l(n), r(n), verb(n), delay(n) {}
  void add(size_t i, double v, double gl, double gr, double verbSend, double delaySend) {
    if (i >= l.size()) return;
    l[i] += float(v * gl);
    r[i] += float(v * gr);
    verb[i] += float(v * verbSend);
    delay[i] += float(v * delaySend);
  }
};

// How long a note of this voice keeps sounding after its nominal end.
double ringSeconds(Voice v);

void renderNote(Bus& bus, const Note& n, Rng& rng);

}  // namespace lumora::sound
