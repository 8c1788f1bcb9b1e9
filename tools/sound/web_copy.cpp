// lumora_sound_web: a smaller copy of a music track for the browser build,
// whose whole download should stay small on a phone's connection.
//
//   lumora_sound_web IN.ogg OUT.ogg QUALITY     (QUALITY -0.1 .. 1)
//
// The track is decoded and encoded again at QUALITY, same rate, same serial.
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "synth.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: lumora_sound_web IN.ogg OUT.ogg QUALITY\n";
    return 2;
  }
  const float quality = std::stof(argv[3]);
  OggVorbis_File vf;
  if (ov_fopen(argv[1], &vf) != 0) {
    std::cerr << "lumora_sound_web: cannot read " << argv[1] << "\n";
    return 1;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels != 2 || info->rate != lumora::sound::kRate) {
    std::cerr << "lumora_sound_web: " << argv[1] << " is not a stereo track at " << lumora::sound::kRate << " Hz\n";
    ov_clear(&vf);
    return 1;
  }
  const int serial = ov_serialnumber(&vf, -1);
  lumora::sound::Stereo s;
  for (int section = 0;;) {
    float** pcm = nullptr;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == OV_HOLE) continue;
    if (n <= 0) break;
    s.l.insert(s.l.end(), pcm[0], pcm[0] + n);
    s.r.insert(s.r.end(), pcm[1], pcm[1] + n);
  }
  ov_clear(&vf);
  try {
    lumora::sound::writeOgg(argv[2], s, serial, quality);
  } catch (const std::exception& ex) {
    std::cerr << "lumora_sound_web: " << ex.what() << "\n";
    return 1;
  }
  return 0;
}
