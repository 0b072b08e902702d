/*
 * Encodes runs of solid-colour pictures into an MP4 through FFmpeg. The order is fixed: muxer,
 * stream and encoder are set up and the header written, then pictures go through encode(), then
 * the encoder is drained and the trailer written. One frame and one packet are reused throughout.
 * Writer owns the FFmpeg objects, so every early return releases them.
 */
#include "tools/asset_gen/video_maker.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <memory>

namespace asset_gen {

namespace {

// Members start as null, which the FFmpeg free functions accept, so destruction works after a
// failure at any step.
struct Writer {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* enc = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* pkt = nullptr;
  bool opened_io = false;
  ~Writer() {
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&enc);
    // The file must be closed while fmt still exists, since fmt holds its handle.
    if (fmt && opened_io) avio_closep(&fmt->pb);
    avformat_free_context(fmt);
  }
};

// Sends a picture (nullptr: the end) and writes every packet the encoder gives back.
bool encode(Writer& w, AVStream* st, AVFrame* f) {
  if (avcodec_send_frame(w.enc, f) < 0) return false;
  for (;;) {
    const int r = avcodec_receive_packet(w.enc, w.pkt);
    // Both are normal ends: the encoder wants another picture, or it has been drained.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
    if (r < 0) return false;
    // Writing the header may change the stream's time base, so timestamps counted in pictures are
    // converted here.
    av_packet_rescale_ts(w.pkt, w.enc->time_base, st->time_base);
    w.pkt->stream_index = st->index;
    if (av_interleaved_write_frame(w.fmt, w.pkt) < 0) return false;
  }
}

}  // namespace

bool write_colour_video(const std::filesystem::path& path, int width, int height, int fps,
                        const std::vector<Rgba>& colours, double seconds, std::string& error) {
  av_log_set_level(AV_LOG_ERROR);
  Writer w;
  const std::string file = path.string();
  if (avformat_alloc_output_context2(&w.fmt, nullptr, "mp4", file.c_str()) < 0 || !w.fmt)
    return error = "no MP4 muxer", false;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  // The comma expression sets the message and then returns false.
  if (!codec) return error = "no MPEG-4 encoder", false;
  AVStream* st = avformat_new_stream(w.fmt, nullptr);
  w.enc = avcodec_alloc_context3(codec);
  if (!st || !w.enc) return error = "out of memory", false;
  w.enc->width = width;
  w.enc->height = height;
  // One tick is one picture, so a timestamp is simply the picture's number.
  w.enc->time_base = AVRational{1, fps};
  w.enc->framerate = AVRational{fps, 1};
  w.enc->pix_fmt = AV_PIX_FMT_YUV420P;
  w.enc->gop_size = fps;
  w.enc->bit_rate = 400000;
  // MP4 keeps the codec's setup data in the file header. The flag must be set before the encoder
  // opens.
  if (w.fmt->oformat->flags & AVFMT_GLOBALHEADER) w.enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(w.enc, codec, nullptr) < 0) return error = "the MPEG-4 encoder does not open", false;
  if (avcodec_parameters_from_context(st->codecpar, w.enc) < 0) return error = "bad stream parameters", false;
  st->time_base = w.enc->time_base;
  st->avg_frame_rate = w.enc->framerate;
  if (avio_open(&w.fmt->pb, file.c_str(), AVIO_FLAG_WRITE) < 0) return error = "cannot write " + file, false;
  w.opened_io = true;
  if (avformat_write_header(w.fmt, nullptr) < 0) return error = "cannot write the MP4 header", false;

  w.frame = av_frame_alloc();
  w.pkt = av_packet_alloc();
  if (!w.frame || !w.pkt) return error = "out of memory", false;
  w.frame->format = w.enc->pix_fmt;
  w.frame->width = width;
  w.frame->height = height;
  // Needs the format and size set above to know how much to allocate.
  if (av_frame_get_buffer(w.frame, 0) < 0) return error = "out of memory", false;

  // At least one picture for each colour: 0.5 seconds at 25 gives 13, and 0.01 seconds still gives
  // 1.
  const int each = std::max(1, static_cast<int>(std::lround(seconds * fps)));
  std::int64_t n = 0;
  for (const Rgba& c : colours) {
    // BT.601 limited range, as the decoder's conversion reads it back.
    const double yv = 16 + (65.481 * c.r + 128.553 * c.g + 24.966 * c.b) / 255;
    const double u = 128 + (-37.797 * c.r - 74.203 * c.g + 112.0 * c.b) / 255;
    const double v = 128 + (112.0 * c.r - 93.786 * c.g - 18.214 * c.b) / 255;
    for (int i = 0; i < each; ++i, ++n) {
      // The encoder may still refer to this buffer. This call then makes a fresh copy, so filling
      // it does not alter a picture already sent.
      if (av_frame_make_writable(w.frame) < 0) return error = "out of memory", false;
      // Filled row by row, because linesize may be longer than the width.
      for (int y = 0; y < height; ++y) std::fill_n(w.frame->data[0] + y * w.frame->linesize[0], width, std::lround(yv));
      // The colour planes have half the width and height, so even sizes fit.
      for (int y = 0; y < height / 2; ++y) {
        std::fill_n(w.frame->data[1] + y * w.frame->linesize[1], width / 2, std::lround(u));
        std::fill_n(w.frame->data[2] + y * w.frame->linesize[2], width / 2, std::lround(v));
      }
      w.frame->pts = n;
      if (!encode(w, st, w.frame)) return error = "encoding failed", false;
    }
  }
  // Pictures the encoder still holds must come out before the trailer.
  if (!encode(w, st, nullptr)) return error = "encoding failed", false;
  // The trailer writes the index that players need to read the file.
  if (av_write_trailer(w.fmt) < 0) return error = "cannot finish " + file, false;
  return true;
}

}  // namespace asset_gen
