// lumora_sound_report: prints the figures of the built music tracks, one row
// per track and tables of how alike each pair is in notes and in form.
//
//   lumora_sound_report <sounds dir>      reads music_1.ogg .. music_10.ogg
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <string>
#include <vector>

#include "analysis.h"

namespace {

// Appends the whole decoded file to l and r, so both should arrive empty. It returns false only
// when the file cannot be opened.
bool readOgg(const std::string& path, std::vector<float>& l, std::vector<float>& r, int& rate) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* vi = ov_info(&vf, -1);
  rate = int(vi->rate);
  const int ch = vi->channels;
  int section = 0;
  for (;;) {
    float** buf;
    const long n = ov_read_float(&vf, &buf, 4096, &section);
    if (n <= 0) break;
    // n counts samples per channel, at most 4096 here. The buffers belong to the decoder and are
    // reused, so the samples are copied out before the next read.
    l.insert(l.end(), buf[0], buf[0] + n);
    // A mono file has no buf[1], so channel 0 fills both sides and l and r stay equally long.
    r.insert(r.end(), buf[ch > 1 ? 1 : 0], buf[ch > 1 ? 1 : 0] + n);
  }
  // Also closes the file that ov_fopen opened.
  ov_clear(&vf);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lumora_sound_report SOUNDS_DIR\n");
    return 2;
  }
  using namespace lumora::sound;
  std::vector<TrackFigures> figs;
  std::printf("track     len s  peak dBFS  RMS dB  loud LUFS  centroid Hz  >2.5k %%  tempo bpm  tail s  top pc\n");
  for (int t = 1; t <= 10; ++t) {
    std::vector<float> l, r;
    int rate = 0;
    const std::string path = std::string(argv[1]) + "/music_" + std::to_string(t) + ".ogg";
    // One unreadable track ends the run with code 1. Rows already printed remain, but none of the
    // pair tables follow.
    if (!readOgg(path, l, r, rate)) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 1;
    }
    const TrackFigures f = analyseTrack(l, r, rate);
    // highShare is a fraction, so 0.125 prints as 12.5 under the percent heading.
    std::printf("music_%-2d %6.1f  %9.2f  %6.2f  %9.2f  %11.0f  %7.1f  %9.1f  %6.2f  %s\n", t, f.seconds, f.peakDb,
                f.rmsDb, f.loudness, f.centroidHz, 100 * f.highShare, f.tempoBpm, f.tailSeconds,
                pitchClassName(f.keyPitchClass));
    // Stored in track order without gaps, which lets the tables below label entry i as music_(i +
    // 1).
    figs.push_back(f);
  }
  std::printf("\nchroma profiles (%% per pitch class)\n        ");
  for (int pc = 0; pc < 12; ++pc) std::printf("%5s", pitchClassName(pc));
  std::printf("\n");
  for (size_t i = 0; i < figs.size(); ++i) {
    std::printf("music_%-2zu", i + 1);
    for (double v : figs[i].chroma) std::printf("%5.1f", 100 * v);
    std::printf("\n");
  }
  std::printf("\nchroma similarity per pair\n        ");
  for (size_t j = 0; j < figs.size(); ++j) std::printf("%6zu", j + 1);
  std::printf("\n");
  // Holds the highest similarity found, printed at the end as the most alike pair.
  double worst = 0;
  for (size_t i = 0; i < figs.size(); ++i) {
    std::printf("music_%-2zu", i + 1);
    for (size_t j = 0; j < figs.size(); ++j) {
      const double s = chromaSimilarity(figs[i].chroma, figs[j].chroma);
      if (j == i) std::printf("     -");
      else std::printf("%6.2f", s);
      // Only cells right of the diagonal count, so a track is not matched with itself and ten
      // tracks give 45 pairs.
      if (j > i) worst = std::max(worst, s);
    }
    std::printf("\n");
  }
  std::printf("\nlevel-over-time correlation per pair (alike forms swell alike)\n        ");
  for (size_t j = 0; j < figs.size(); ++j) std::printf("%6zu", j + 1);
  std::printf("\n");
  for (size_t i = 0; i < figs.size(); ++i) {
    std::printf("music_%-2zu", i + 1);
    for (size_t j = 0; j < figs.size(); ++j) {
      if (j == i) std::printf("     -");
      else std::printf("%6.2f", shapeSimilarity(figs[i].shape, figs[j].shape));
    }
    std::printf("\n");
  }
  // lo starts huge and hi at zero so that the first tempo replaces both. Tempos of 80, 95 and 120
  // give a spread of 40.
  double lo = 1e9, hi = 0;
  int bright = 0;
  for (const auto& f : figs) {
    lo = std::min(lo, f.tempoBpm);
    hi = std::max(hi, f.tempoBpm);
    if (f.centroidHz > 1500) ++bright;
  }
  std::printf("\nmost alike pair %.2f, tempo spread %.1f bpm, %d tracks brighter than 1.5 kHz\n", worst, hi - lo,
              bright);
  return 0;
}
