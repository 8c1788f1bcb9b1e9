/*
 * Decodes WAV and Ogg Vorbis files into interleaved float samples with their rate and channel
 * count. Both readers throw on a file they do not recognise; channel() then pulls a single channel
 * out of the result.
 */
#include "sound_files.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

std::vector<float> Pcm::channel(int c) const {
  std::vector<float> out(s.size() / size_t(channels));
  // An index past the last channel is clamped, so asking a mono file for channel 1 gives channel
  // 0.
  const int from = std::min(c, channels - 1);
  for (size_t i = 0; i < out.size(); ++i) out[i] = s[i * size_t(channels) + size_t(from)];
  return out;
}

namespace {

uint32_t le(const std::vector<char>& b, size_t at, int n) {
  uint32_t v = 0;
  // Starts at the highest byte because the file stores the lowest first: the bytes 44 AC (hex)
  // become 0xAC44, which is 44100.
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

}  // namespace

Pcm readWav(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
  Pcm pcm;
  if (b.size() < 44 || std::string(b.data(), 4) != "RIFF" || std::string(b.data() + 8, 4) != "WAVE")
    throw std::runtime_error("not a WAV file: " + p.string());
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id(b.data() + at, 4);
    const uint32_t len = le(b, at + 4, 4);
    if (id == "fmt ") {
      if (le(b, at + 8, 2) != 1 || le(b, at + 22, 2) != 16) throw std::runtime_error("not 16-bit PCM");
      pcm.channels = int(le(b, at + 10, 2));
      pcm.rate = int(le(b, at + 12, 4));
    } else if (id == "data") {
      for (size_t i = 0; i + 1 < len && at + 8 + i + 1 < b.size(); i += 2)
        pcm.s.push_back(int16_t(le(b, at + 8 + i, 2)) / 32768.0f);
    }
    // Chunks are padded to an even length: a 5-byte chunk moves on by 8 + 5 + 1 = 14 bytes.
    at += 8 + len + (len & 1);
  }
  return pcm;
}

Pcm readOgg(const fs::path& p) {
  OggVorbis_File vf;
  if (ov_fopen(p.c_str(), &vf) != 0) throw std::runtime_error("not an Ogg Vorbis file: " + p.string());
  Pcm pcm;
  const vorbis_info* vi = ov_info(&vf, -1);
  pcm.rate = int(vi->rate);
  pcm.channels = vi->channels;
  int section = 0;
  for (;;) {
    float** buf;
    const long n = ov_read_float(&vf, &buf, 4096, &section);
    if (n <= 0) break;
    // The decoder owns the buffers, one per channel, so the samples are copied and interleaved
    // before the next read.
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < pcm.channels; ++c) pcm.s.push_back(buf[c][i]);
  }
  ov_clear(&vf);
  return pcm;
}

