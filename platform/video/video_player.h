#pragma once
// The video player, desktop form (FFmpeg). Reached as eng().global<plat::VideoPlayer>();
// frame-thread calls only.
//
// open(name) reads the file found through read_path (data folder, packs, shipped assets)
// with the files layer's bounded reader and decodes its video stream on a worker thread
// into a small queue of RGBA pictures. An audio track is not played.
//
// Answers are asynchronous events of kind kAsyncKind whose map has "video_player":
// "ready" (the first picture is decoded), "end" (the last picture's time has passed;
// once) or "error" (decoding cannot go on), and "id" = the handle. Nothing of a video
// comes after its close, not even an answer already on its way.
//
// Once started, pictures are shown at their own times against the frame count (60 a
// second), so headless runs are exact: in frame-clock runs the frame waits for the
// worker when the picture due is not decoded yet.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace plat {

class VideoPlayer {
 public:
  static constexpr const char* kAsyncKind = "video";
  static constexpr const char* kKey = "video_player";
  static constexpr int kMaxSide = 4096;  // pixels, either side of the picture
  static constexpr int kQueue = 3;       // pictures decoded ahead

  VideoPlayer();
  ~VideoPlayer();  // closes every video
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  // A handle other than 0 when the file opened and holds a video stream with a decoder
  // and a picture of at most kMaxSide x kMaxSide; 0 otherwise, with the debug line
  // "video: " + the reason.
  int open(const std::string& name);
  // The same for a file's full path (`name` only names it in the debug line).
  int open_file(const std::string& path, const std::string& name);
  bool is_open(int handle) const;
  // Play time starts running with the next frame.
  void start(int handle);
  // The newest picture that is due, scaled to fit (x, y, w, h) with its aspect kept and
  // centred; nothing before the first picture or once closed.
  void draw(int handle, double x, double y, double w, double h);
  // Stops decoding, joins the worker and frees every buffer; answers of this video not
  // yet delivered are dropped.
  void close(int handle);

  // The picture's size in pixels; 0 when not open.
  int width(int handle) const;
  int height(int handle) const;
  // Seconds of play (frames since start / 60); 0 before start.
  double play_time(int handle) const;

  // Measures for the benchmark: the main thread's upload time and the worker's decoding
  // time (with the conversion to RGBA), in milliseconds, and how many of each.
  struct Stats {
    double upload_ms = 0;
    int uploads = 0;
    double decode_ms = 0;
    int decoded = 0;
  };
  Stats stats(int handle) const;

  struct Video;

 private:
  // Frame start: advances the play clocks, uploads the pictures due, posts answers.
  void frame_start();

  std::map<int, std::unique_ptr<Video>> videos_;
  int next_ = 1;
  bool hooked_ = false;
};

}  // namespace plat
