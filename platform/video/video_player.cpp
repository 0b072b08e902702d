/*
 * Plays the video stream of a media file held wholly in memory: a worker thread per open video
 * decodes pictures to RGBA into a short queue, and a hook at each frame's start moves the due ones
 * into a stream image that draw() puts on screen. Time is counted in game frames since start(),
 * not read from a clock, so pictures follow the game's pace. The two threads share the queue and a
 * few flags under one mutex and one condition variable. The first picture, the end and a failure
 * are reported as async events carrying the handle. A handle of 0 means that opening failed.
 */
#include "platform/video/video_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/files/files.h"
#include "platform/runtime/engine.h"

namespace plat {

namespace {

// Game frames per second of play time: the 90th frame after the start stands for 1.5 s, however
// long those frames really took.
constexpr double kPlayFps = 60;
// A picture counts as due this close to its time (frame-clock rounding).
constexpr double kDueSlack = 1e-6;
// Packets of this much file time without a picture decoded: the file is broken.
constexpr double kMaxGap = 1.0;

// A converted picture on its way from the worker to the frame thread. Its rows are packed without
// padding, width * 4 bytes each.
struct Picture {
  double t = 0, dur = 0;  // seconds from the stream's start
  std::vector<std::uint8_t> rgba;
};

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// One open video. FFmpeg keeps its address as the I/O callbacks' argument and the worker runs on
// it, so it must stay at one place in memory until its destructor has joined the worker. After
// open() the FFmpeg objects belong to the worker alone.
struct VideoPlayer::Video {
  // The whole file, read through the files layer; FFmpeg reads it from memory.
  std::string bytes;
  std::int64_t pos = 0;

  AVIOContext* io = nullptr;
  AVFormatContext* fmt = nullptr;
  AVCodecContext* dec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* pkt = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  int w = 0, h = 0;
  double tb = 0;             // seconds per time-base unit
  std::int64_t start_pts = 0;
  double frame_dur = 1.0 / 30;

  // Shared with the worker.
  std::mutex m;
  // Serves both directions: the worker waits on it for room, the frame thread for a picture or an
  // outcome. Hence notify_all after each change.
  std::condition_variable cv;
  std::deque<Picture> queue;
  bool stop = false, finished = false, failed = false;
  std::string why;
  double decode_ms = 0;
  int decoded = 0;
  std::thread worker;

  // Frame thread only.
  int image = -1;
  bool has_picture = false;
  bool started = false;
  // Frames counted since the start; play time is derived from this and nothing else.
  long frames = 0;
  double shown_end = 0;  // end of the newest picture shown
  bool ready_sent = false, end_sent = false, error_sent = false;
  double upload_ms = 0;
  int uploads = 0;

  ~Video() {
    {
      // The flag is set under the lock so that a worker between testing its condition and falling
      // asleep in push() cannot miss the wake-up.
      std::lock_guard<std::mutex> l(m);
      stop = true;
    }
    cv.notify_all();
    // The worker uses everything freed below, so it has to be gone first. After a failed open()
    // there is no thread, and the pointers still null are accepted by the free calls.
    if (worker.joinable()) worker.join();
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    // A custom I/O context is not released by avformat_close_input. The buffer is taken from the
    // context because FFmpeg may have replaced the one allocated in open().
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }

  static int read(void* opaque, std::uint8_t* buf, int size) {
    auto* v = static_cast<Video*>(opaque);
    const std::int64_t left = static_cast<std::int64_t>(v->bytes.size()) - v->pos;
    // FFmpeg expects the end as this code; a return of 0 does not count as end of file.
    if (left <= 0) return AVERROR_EOF;
    const int n = static_cast<int>(std::min<std::int64_t>(left, size));
    std::memcpy(buf, v->bytes.data() + v->pos, static_cast<size_t>(n));
    v->pos += n;
    return n;
  }

  static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
    auto* v = static_cast<Video*>(opaque);
    const auto size = static_cast<std::int64_t>(v->bytes.size());
    // A query for the size, which must leave the position alone.
    if (whence & AVSEEK_SIZE) return size;
    std::int64_t to = offset;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: break;
      case SEEK_CUR: to = v->pos + offset; break;
      case SEEK_END: to = size + offset; break;
      default: return -1;
    }
    if (to < 0 || to > size) return -1;
    v->pos = to;
    return to;
  }

  // Opens the container and the decoder; the reason in `why` when it cannot.
  bool open(std::string& reason) {
    constexpr int kIoBuffer = 32 * 1024;
    auto* buf = static_cast<std::uint8_t*>(av_malloc(kIoBuffer));
    if (!buf) return reason = "out of memory", false;
    io = avio_alloc_context(buf, kIoBuffer, 0, this, &Video::read, nullptr, &Video::seek);
    if (!io) {
      av_free(buf);
      return reason = "out of memory", false;
    }
    fmt = avformat_alloc_context();
    if (!fmt) return reason = "out of memory", false;
    // With its own I/O context in place the format layer needs no file name, hence the null path
    // below.
    fmt->pb = io;
    fmt->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure this call frees the format context and nulls `fmt`, so the destructor does not
    // free it twice.
    if (avformat_open_input(&fmt, nullptr, nullptr, nullptr) < 0) return reason = "not a media file", false;
    if (avformat_find_stream_info(fmt, nullptr) < 0) return reason = "no stream information", false;
    const AVCodec* codec = nullptr;
    stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream == AVERROR_DECODER_NOT_FOUND) return reason = "no decoder for its video stream", false;
    if (stream < 0 || !codec) return reason = "no video stream", false;
    const AVStream* st = fmt->streams[stream];
    w = st->codecpar->width;
    h = st->codecpar->height;
    if (w < 1 || h < 1) return reason = "no picture size", false;
    if (w > kMaxSide || h > kMaxSide) {
      return reason = "picture " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
                      std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide),
             false;
    }
    dec = avcodec_alloc_context3(codec);
    if (!dec || avcodec_parameters_to_context(dec, st->codecpar) < 0) return reason = "decoder does not open", false;
    dec->thread_count = 2;
    if (avcodec_open2(dec, codec, nullptr) < 0) return reason = "decoder does not open", false;
    pkt = av_packet_alloc();
    frame = av_frame_alloc();
    if (!pkt || !frame) return reason = "out of memory", false;
    tb = av_q2d(st->time_base);
    // Times are counted from the stream's own start. With a time base of 1/90000 and a start of
    // 90000, a timestamp of 93000 becomes 3000 / 90000 = 0.033 s.
    start_pts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    // The inverse of the rate is the length of a picture: 25/1 gives 0.04 s. Without a known rate
    // the default of 1/30 s stays.
    if (st->avg_frame_rate.num > 0 && st->avg_frame_rate.den > 0) frame_dur = av_q2d(av_inv_q(st->avg_frame_rate));
    return true;
  }

  void fail(const std::string& reason) {
    std::lock_guard<std::mutex> l(m);
    failed = true;
    why = reason;
    cv.notify_all();
  }

  // Waits for room in the queue; false when told to stop.
  bool push(Picture p) {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return stop || queue.size() < static_cast<size_t>(kQueue); });
    if (stop) return false;
    queue.push_back(std::move(p));
    cv.notify_all();
    return true;
  }

  // Every picture the decoder has ready, converted; false when told to stop.
  bool drain(double& last_t, bool& any) {
    for (;;) {
      const auto t0 = std::chrono::steady_clock::now();
      const int r = avcodec_receive_frame(dec, frame);
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return true;  // a damaged picture: skipped
      // The stream image and the RGBA buffers are fixed to the size found in open(), so a picture
      // of another size is dropped.
      if (frame->width != w || frame->height != h) {
        av_frame_unref(frame);
        continue;
      }
      // The converter is reused from picture to picture and rebuilt only when the pixel format
      // changes.
      sws = sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!sws) {
        av_frame_unref(frame);
        continue;
      }
      Picture p;
      const std::int64_t pts = frame->best_effort_timestamp;
      // A picture without a timestamp follows the previous one by one picture length; the very
      // first gets 0.
      p.t = pts != AV_NOPTS_VALUE ? (pts - start_pts) * tb : (any ? last_t + frame_dur : 0);
      p.dur = frame_dur;
      p.rgba.resize(static_cast<size_t>(w) * h * 4);
      std::uint8_t* dst[4] = {p.rgba.data(), nullptr, nullptr, nullptr};
      int stride[4] = {w * 4, 0, 0, 0};
      sws_scale(sws, frame->data, frame->linesize, 0, h, dst, stride);
      av_frame_unref(frame);
      last_t = p.t;
      any = true;
      {
        std::lock_guard<std::mutex> l(m);
        decode_ms += ms_since(t0);
        ++decoded;
      }
      // Counted before this call, so time spent waiting for room in the queue does not go into
      // decode_ms.
      if (!push(std::move(p))) return false;
    }
  }

  // The worker's body: reads packets, decodes them and fills the queue until the file ends,
  // something fails or `stop` is set. It leaves either `finished` or `failed` set, except when
  // told to stop.
  void run() {
    double last_t = 0;
    bool any = false;
    for (;;) {
      {
        std::lock_guard<std::mutex> l(m);
        if (stop) return;
      }
      const int r = av_read_frame(fmt, pkt);
      if (r == AVERROR_EOF) break;
      if (r < 0) return fail("read error");
      if (pkt->stream_index != stream) {
        av_packet_unref(pkt);
        continue;
      }
      const std::int64_t ppts = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
      const double pt = ppts != AV_NOPTS_VALUE ? (ppts - start_pts) * tb : last_t;
      const auto t0 = std::chrono::steady_clock::now();
      const int s = avcodec_send_packet(dec, pkt);  // a damaged packet is skipped
      av_packet_unref(pkt);
      {
        std::lock_guard<std::mutex> l(m);
        decode_ms += ms_since(t0);
      }
      (void)s;
      if (!drain(last_t, any)) return;
      // Compares the packet's time with the last picture decoded: a packet at 1.2 s while the last
      // picture was at 0.1 s is a gap of 1.1 s and gives up. Before any picture the gap counts
      // from 0.
      if (pt - (any ? last_t : 0) > kMaxGap) return fail("no picture for a second");
    }
    // A null packet makes the decoder hand out the pictures it still holds back for reordering.
    avcodec_send_packet(dec, nullptr);
    if (!drain(last_t, any)) return;
    if (!any) return fail("no picture");
    std::lock_guard<std::mutex> l(m);
    // Set only after the last push, so `finished` with an empty queue means that nothing more will
    // come.
    finished = true;
    cv.notify_all();
  }
};

// The log level is global to FFmpeg, so this silences it for the whole process.
VideoPlayer::VideoPlayer() { av_log_set_level(AV_LOG_QUIET); }

VideoPlayer::~VideoPlayer() = default;

int VideoPlayer::open(const std::string& name) {
  const std::string path = read_path(name);
  if (path.empty()) {
    eng().log().line("video: " + name + " not found");
    return 0;
  }
  return open_file(path, name);
}

int VideoPlayer::open_file(const std::string& path, const std::string& name) {
  Engine& e = eng();
  auto say = [&](const std::string& reason) {
    e.log().line("video: " + reason);
    return 0;
  };
  std::string why;
  std::optional<std::string> bytes = file_read(path, &why);
  if (!bytes) return say(name + (why.empty() ? std::string(" not found") : " cannot be read: " + why));
  auto v = std::make_unique<Video>();
  v->bytes = std::move(*bytes);
  std::string reason;
  if (!v->open(reason)) return say(name + ": " + reason);
  v->image = e.gfx().create_stream_image(v->w, v->h);
  // One hook serves all videos of this player, so it is added with the first one only.
  if (!hooked_) {
    hooked_ = true;
    e.add_hook(Hook::FrameStart, [this] { frame_start(); });
  }
  Video* raw = v.get();
  // Started last, once open() has filled the fields that the worker reads without a lock.
  raw->worker = std::thread([raw] { raw->run(); });
  const int handle = next_++;
  videos_.emplace(handle, std::move(v));
  return handle;
}

bool VideoPlayer::is_open(int handle) const { return videos_.count(handle) > 0; }

void VideoPlayer::start(int handle) {
  auto it = videos_.find(handle);
  if (it != videos_.end()) it->second->started = true;
}

void VideoPlayer::close(int handle) {
  auto it = videos_.find(handle);
  if (it == videos_.end()) return;
  // Copied out first, because erasing the entry destroys the video that holds it.
  const int image = it->second->image;
  videos_.erase(it);  // joins the worker
  if (image >= 0) eng().gfx().delete_image(image);
}

int VideoPlayer::width(int handle) const {
  auto it = videos_.find(handle);
  return it == videos_.end() ? 0 : it->second->w;
}

int VideoPlayer::height(int handle) const {
  auto it = videos_.find(handle);
  return it == videos_.end() ? 0 : it->second->h;
}

double VideoPlayer::play_time(int handle) const {
  auto it = videos_.find(handle);
  return it == videos_.end() ? 0 : it->second->frames / kPlayFps;
}

VideoPlayer::Stats VideoPlayer::stats(int handle) const {
  Stats s;
  auto it = videos_.find(handle);
  if (it == videos_.end()) return s;
  Video& v = *it->second;
  s.upload_ms = v.upload_ms;
  s.uploads = v.uploads;
  // Only the decode figures are written by the worker; the upload figures above belong to the
  // frame thread and need no lock.
  std::lock_guard<std::mutex> l(v.m);
  s.decode_ms = v.decode_ms;
  s.decoded = v.decoded;
  return s;
}

void VideoPlayer::draw(int handle, double x, double y, double w, double h) {
  auto it = videos_.find(handle);
  if (it == videos_.end() || !it->second->has_picture || w <= 0 || h <= 0) return;
  const Video& v = *it->second;
  // The smaller ratio fits the whole picture into the box, centred. A 1920 x 1080 video in a 1280
  // x 1024 box gets k = 0.667, is drawn 1280 x 720 and starts 152 pixels down.
  const double k = std::min(w / v.w, h / v.h);
  const double dw = v.w * k, dh = v.h * k;
  eng().gfx().draw_image_stretched(v.image, 0, x + (w - dw) / 2, y + (h - dh) / 2, dw, dh);
}

// Advances each video by one frame. A video reports "ready" once its first picture is queued and
// shows it in that same frame, then ends with either "end" or "error", after which it is passed
// over. Events are posted with the video's lock released.
void VideoPlayer::frame_start() {
  Engine& e = eng();
  const bool exact = e.config().frame_clock;
  for (auto& [handle, vp] : videos_) {
    Video& v = *vp;
    auto answer = [&](const char* what) {
      AsyncEvent ev;
      ev.kind = kAsyncKind;
      ev.has_map = true;
      ev.map[kKey] = Value(std::string(what));
      ev.map["id"] = Value(static_cast<double>(handle));
      e.post_async(std::move(ev));
    };
    if (v.error_sent || v.end_sent) continue;
    std::unique_lock<std::mutex> l(v.m);
    // In frame-clock runs the worker's pace must not change what a frame shows.
    auto settled = [&] { return !v.queue.empty() || v.finished || v.failed; };
    if (!v.ready_sent) {
      if (exact) v.cv.wait(l, settled);
      if (v.failed) {
        v.error_sent = true;
        l.unlock();
        answer("error");
        continue;
      }
      // Nothing decoded yet: asked again next frame.
      if (v.queue.empty()) continue;
      v.ready_sent = true;
      l.unlock();
      answer("ready");
      l.lock();
    }
    if (v.failed) {
      v.error_sent = true;
      l.unlock();
      answer("error");
      continue;
    }
    const bool first = !v.has_picture;
    if (v.started) ++v.frames;
    const double t = v.frames / kPlayFps;
    // Before the start the first picture stands.
    std::optional<Picture> due;
    for (;;) {
      // Repeated for each picture, since an emptied queue does not yet tell whether the next
      // picture is due as well.
      if (exact) v.cv.wait(l, settled);
      if (v.queue.empty() || v.failed) break;
      // The first picture is taken whatever its time; later ones wait for theirs. At 30 pictures a
      // second the one at 0.0333 s is due on frame 2, where t is 2 / 60.
      if (!(first && !due) && v.queue.front().t > t + kDueSlack) break;
      // Replaces a picture taken earlier in this loop, so when several are due only the newest is
      // uploaded.
      due = std::move(v.queue.front());
      v.queue.pop_front();
      v.cv.notify_all();
      if (!v.started) break;
    }
    const bool over = v.finished && v.queue.empty();
    // Released before the upload so that the worker can go on decoding meanwhile.
    l.unlock();
    if (due) {
      const auto t0 = std::chrono::steady_clock::now();
      e.gfx().update_stream_image(v.image, due->rgba.data());
      v.upload_ms += ms_since(t0);
      ++v.uploads;
      v.has_picture = true;
      v.shown_end = due->t + due->dur;
    }
    // The last picture stands for its full length: one at 0.967 s lasting 0.033 s ends the video
    // on frame 60, not when it appears.
    if (v.started && over && t + kDueSlack >= v.shown_end) {
      v.end_sent = true;
      answer("end");
    }
  }
}

}  // namespace plat
