/*
 * Encodes a synthetic sine tone in memory and returns the bytes of a complete Ogg Vorbis stream.
 * The three header packets are flushed first, so the sound starts on a fresh page. The samples
 * then pass in chunks of up to 1024 through the analysis, the bitrate manager and the Ogg stream,
 * which gives out pages as they fill.
 */
#pragma once
// A stand-in voice line of a known length: a quiet tone encoded as Ogg Vorbis, so the
// voice-file player plays it as it would a shipped line.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace shorts_test {

// `frames` game frames (1/60 s) of sound at 48000 Hz, mono.
inline std::string ogg_voice(int frames) {
  constexpr int kRate = 48000;
  // Multiplying before dividing keeps the length exact: 45 frames give 36000 samples, 800 a frame.
  const int samples = frames * kRate / 60;
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, 1, kRate, 0.1f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  std::string out;
  auto put = [&](const ogg_page& pg) {
    out.append(reinterpret_cast<const char*>(pg.header), static_cast<std::size_t>(pg.header_len));
    out.append(reinterpret_cast<const char*>(pg.body), static_cast<std::size_t>(pg.body_len));
  };
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page pg;
  while (ogg_stream_flush(&os, &pg) != 0) put(pg);
  // Once the samples run out, one more pass writes 0 samples, which tells the encoder that the
  // stream ends, and pushes done past samples to leave the loop.
  for (int done = 0; done <= samples;) {
    const int n = std::min(1024, samples - done);
    if (n <= 0) {
      vorbis_analysis_wrote(&vd, 0);
      done = samples + 1;
    } else {
      float** buf = vorbis_analysis_buffer(&vd, n);
      for (int i = 0; i < n; ++i) buf[0][i] = 0.2f * std::sin(static_cast<float>(done + i) * 0.05f);
      vorbis_analysis_wrote(&vd, n);
      done += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &pg) != 0) put(pg);
      }
    }
  }
  while (ogg_stream_flush(&os, &pg) != 0) put(pg);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // The info goes last, because the encoder state refers to it.
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace shorts_test
