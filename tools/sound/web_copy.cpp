// lumora_sound_web: a smaller copy of a sound for the browser build, whose
// download should stay small on a phone's connection.
//
//   lumora_sound_web IN.ogg|IN.wav OUT.ogg QUALITY     (QUALITY -0.1 .. 1)
//
// A music track is decoded and encoded again at QUALITY, same rate, same
// serial; an effect (our own mono 16-bit WAV) is encoded as Ogg Vorbis, both
// channels the same (which Vorbis' channel coupling stores almost for free).
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "synth.h"

namespace {

std::uint32_t le(const std::vector<unsigned char>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + std::size_t(i)];
  return v;
}

// Walks the RIFF chunks for "fmt " and "data"; only mono or stereo PCM16.
bool readWav(const std::string& path, lumora::sound::Stereo& s, std::string& why) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    why = "not a WAV file";
    return false;
  }
  int channels = 0, bits = 0;
  std::uint32_t rate = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
    const std::uint32_t size = le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (size > b.size() - body) break;
    if (id == "fmt " && size >= 16) {
      channels = int(le(b, body + 2, 2));
      rate = le(b, body + 4, 4);
      bits = int(le(b, body + 14, 2));
      if (le(b, body, 2) != 1 || bits != 16 || channels < 1 || channels > 2 ||
          rate != std::uint32_t(lumora::sound::kRate)) {
        why = "not 16-bit PCM mono or stereo at " + std::to_string(lumora::sound::kRate) + " Hz";
        return false;
      }
    } else if (id == "data" && channels > 0) {
      const std::size_t frames = size / std::size_t(2 * channels);
      for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t p = body + i * std::size_t(2 * channels);
        const float l = float(std::int16_t(le(b, p, 2))) / 32768.0f;
        const float r = channels == 2 ? float(std::int16_t(le(b, p + 2, 2))) / 32768.0f : l;
        s.l.push_back(l);
        s.r.push_back(r);
      }
      return true;
    }
    at = body + size + (size & 1);
  }
  why = "no sound data";
  return false;
}

bool readOgg(const std::string& path, lumora::sound::Stereo& s, int& serial, std::string& why) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    why = "cannot read";
    return false;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels != 2 || info->rate != lumora::sound::kRate) {
    why = "not a stereo track at " + std::to_string(lumora::sound::kRate) + " Hz";
    ov_clear(&vf);
    return false;
  }
  serial = ov_serialnumber(&vf, -1);
  for (int section = 0;;) {
    float** pcm = nullptr;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == OV_HOLE) continue;
    if (n <= 0) break;
    s.l.insert(s.l.end(), pcm[0], pcm[0] + n);
    s.r.insert(s.r.end(), pcm[1], pcm[1] + n);
  }
  ov_clear(&vf);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: lumora_sound_web IN.ogg|IN.wav OUT.ogg QUALITY\n";
    return 2;
  }
  const std::string inPath = argv[1];
  const float quality = std::stof(argv[3]);
  lumora::sound::Stereo s;
  // A fixed serial for effects keeps the output the same from build to build.
  int serial = 0x4c554d;
  std::string why;
  const bool wav = inPath.size() > 4 && inPath.compare(inPath.size() - 4, 4, ".wav") == 0;
  if (!(wav ? readWav(inPath, s, why) : readOgg(inPath, s, serial, why))) {
    std::cerr << "lumora_sound_web: " << inPath << ": " << why << "\n";
    return 1;
  }
  try {
    lumora::sound::writeOgg(argv[2], s, serial, quality);
  } catch (const std::exception& ex) {
    std::cerr << "lumora_sound_web: " << ex.what() << "\n";
    return 1;
  }
  return 0;
}
