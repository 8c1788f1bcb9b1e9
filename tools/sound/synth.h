// The sound synthesiser's recipes and file writers.
#pragma once

#include <string>
#include <vector>

#include "dsp.h"

namespace lumora::sound {

struct Stereo {
  std::vector<float> l, r;
};

// Mono effect for one of the effect names (click, crash_N, power_up_N,
// power_down_N); throws for a name without a recipe.
std::vector<float> makeEffect(const std::string& name);

// Music track 1 to 10, stereo, levelled and limited.
Stereo makeMusic(int track);

void writeWav(const std::string& path, const std::vector<float>& mono);
// Vorbis quality from -0.1 (smallest) to 1; the game ships 0.3.
void writeOgg(const std::string& path, const Stereo& s, int serial, float quality = 0.3f);

}  // namespace lumora::sound
