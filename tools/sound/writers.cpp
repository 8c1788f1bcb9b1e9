/*
 * Writes float samples to disk either as 16-bit mono WAV or as stereo Ogg Vorbis. The WAV side
 * emits a fixed header and then the samples through small byte-order helpers. The Ogg side passes
 * chunks through the encoder, which yields blocks, then packets, then pages that go to the file.
 * Both throw std::runtime_error when the output cannot be opened.
 */
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "synth.h"

namespace lumora::sound {

namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 is written as 34 12.
void put16(std::ofstream& o, uint16_t v) {
  const char b[2] = {char(v & 0xFF), char(v >> 8)};
  o.write(b, 2);
}
void put32(std::ofstream& o, uint32_t v) {
  const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
  o.write(b, 4);
}

}  // namespace

void writeWav(const std::string& path, const std::vector<float>& mono) {
  std::ofstream o(path, std::ios::binary);
  if (!o) throw std::runtime_error("cannot write " + path);
  const uint32_t bytes = uint32_t(mono.size() * 2);
  o.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte preamble: 4 for WAVE, 24 for the format chunk and 8
  // for the data header make 36.
  put32(o, 36 + bytes);
  o.write("WAVEfmt ", 8);
  put32(o, 16);
  put16(o, 1);  // PCM
  put16(o, 1);  // mono
  put32(o, kRate);
  put32(o, kRate * 2);
  put16(o, 2);
  put16(o, 16);
  o.write("data", 4);
  put32(o, bytes);
  // Clamping before scaling keeps the result within 16 bits: 1.0 gives 32767, -1.0 gives -32767,
  // and 2.0 is held at 32767.
  for (float v : mono) put16(o, uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
}

// The length comes from s.l, so s.r must hold at least as many samples.
void writeOgg(const std::string& path, const Stereo& s, int serial, float quality) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) throw std::runtime_error("cannot write " + path);
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, kRate, quality)) throw std::runtime_error("Vorbis encoder setup failed");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ARTIST", "Lumora");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);  // fixed serial: identical files on every build
  ogg_packet hdr, hdrComm, hdrCode;
  vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
  // Decoders need the three headers first and in this order. The flush below ends their page, so
  // audio starts on a fresh one.
  ogg_stream_packetin(&os, &hdr);
  ogg_stream_packetin(&os, &hdrComm);
  ogg_stream_packetin(&os, &hdrCode);
  ogg_page og;
  auto writePage = [&](const ogg_page& p) {
    std::fwrite(p.header, 1, size_t(p.header_len), f.get());
    std::fwrite(p.body, 1, size_t(p.body_len), f.get());
  };
  while (ogg_stream_flush(&os, &og)) writePage(og);

  const size_t n = s.l.size(), chunk = 4096;
  bool eos = false;
  for (size_t pos = 0; !eos;) {
    // 10000 samples go in as 4096, 4096 and 1808, then m is 0.
    const size_t m = std::min(chunk, n - pos);
    if (m == 0) {
      // Zero samples tells the encoder that the input has ended, so it releases its last blocks
      // and marks the final packet.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, int(m));
      std::memcpy(buf[0], s.l.data() + pos, m * sizeof(float));
      std::memcpy(buf[1], s.r.data() + pos, m * sizeof(float));
      vorbis_analysis_wrote(&vd, int(m));
      pos += m;
    }
    // One chunk may yield several blocks or none, as the encoder buffers input until a block is
    // complete.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (m == 0 && !eos) {
      // The encoder has drained; flush whatever page is left.
      while (ogg_stream_flush(&os, &og)) writePage(og);
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  // The block and the analysis state refer to vi, so vi is cleared last.
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
}

}  // namespace lumora::sound
