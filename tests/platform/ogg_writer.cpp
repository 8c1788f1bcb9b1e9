/*
 * Encodes a stereo sine tone straight to an Ogg Vorbis file. The three header packets go out
 * first; then samples pass through the analysis buffer into blocks, the blocks become packets, and
 * the packets are gathered into pages for the file. The loop ends at the page marked end of
 * stream, not when the samples run out.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>

namespace lumora::test {

bool writeOggTone(const std::string& path, double seconds, int rate) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, rate, 0.1f) != 0) {
        std::fclose(out);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet header, comm, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comm);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    // Flushing forces the headers onto pages of their own, as Vorbis needs the audio to start on a
    // fresh page.
    while (ogg_stream_flush(&os, &og)) {
        std::fwrite(og.header, 1, std::size_t(og.header_len), out);
        std::fwrite(og.body, 1, std::size_t(og.body_len), out);
    }
    const long total = long(seconds * rate);
    long done = 0;
    bool eos = false;
    while (!eos) {
        // A total of 2500 goes in as 1024, 1024 and 452; the next pass gets n = 0, and that empty
        // write tells the encoder to finish.
        const long n = std::min(1024L, total - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            // The phase steps 0.05 radians a sample, about 351 Hz at 44100, so the pitch follows
            // the rate.
            for (long i = 0; i < n; ++i) buf[0][i] = buf[1][i] = 0.2f * std::sin(float(done + i) * 0.05f);
            vorbis_analysis_wrote(&vd, int(n));
            done += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) {
                    std::fwrite(og.header, 1, std::size_t(og.header_len), out);
                    std::fwrite(og.body, 1, std::size_t(og.body_len), out);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
    }
    // The DSP state points at vi, so the info is cleared after it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::fclose(out);
    return true;
}

}  // namespace lumora::test
