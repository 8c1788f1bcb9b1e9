// Readers for the built sounds: effects as 16-bit WAV, music as Ogg Vorbis.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct Pcm {
  int rate = 0, channels = 0;
  std::vector<float> s;  // interleaved
  double seconds() const { return double(s.size()) / channels / rate; }
  std::vector<float> channel(int c) const;  // one channel (the only one for mono)
};

Pcm readWav(const std::filesystem::path& p);
Pcm readOgg(const std::filesystem::path& p);
