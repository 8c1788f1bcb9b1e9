// lumora_sound: synthesises the game's sounds.
//
//   lumora_sound --out <dir> <name>...     e.g. click crash_0 music_3
//
// Effects are written as <name>.wav (16-bit mono), music tracks as
// <name>.ogg (Ogg Vorbis, stereo). The same names always give the same files.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "synth.h"

int main(int argc, char** argv) {
  std::string out;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else names.push_back(a);
  }
  if (out.empty() || names.empty()) {
    std::cerr << "usage: lumora_sound --out DIR NAME...\n";
    return 2;
  }
  try {
    std::filesystem::create_directories(out);
    for (const auto& name : names) {
      if (name.rfind("music_", 0) == 0) {
        const int n = std::stoi(name.substr(6));
        lumora::sound::writeOgg(out + "/" + name + ".ogg", lumora::sound::makeMusic(n), 0x4C4D0000 + n);
      } else {
        lumora::sound::writeWav(out + "/" + name + ".wav", lumora::sound::makeEffect(name));
      }
    }
  } catch (const std::exception& ex) {
    std::cerr << "lumora_sound: " << ex.what() << "\n";
    return 1;
  }
  return 0;
}
