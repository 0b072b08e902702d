#pragma once
// An OGG Vorbis file decoded as it plays, a piece at a time, from the files layer's
// bounded reader. More than two channels are averaged to mono, as read_ogg does.
// Damage found while decoding ends the stream there: read() gives 0 from then on and
// broken() is set; what came before stands.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class OggStream {
 public:
  // Nothing when the file is missing or its headers do not read (rate, channels and
  // length must be known and sane).
  static std::unique_ptr<OggStream> open(const std::string& path);
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  int rate() const { return rate_; }
  int channels() const { return channels_; }  // 1 or 2, as delivered
  std::uint64_t frames() const { return frames_; }  // the whole length, as the file states it

  // Appends up to `max` frames to `out`; 0 at the end of the file or once broken.
  std::size_t read(std::vector<std::int16_t>& out, std::size_t max);
  // Continues from frame `frame` (0 is the start); false when that cannot be done.
  bool seek(std::uint64_t frame);
  bool broken() const { return broken_; }

 private:
  OggStream() = default;
  struct Impl;
  std::unique_ptr<Impl> d_;
  int rate_ = 0, channels_ = 0, in_channels_ = 0;
  std::uint64_t frames_ = 0;
  bool broken_ = false;
  std::vector<std::int16_t> chunk_;
  std::size_t pending_ = 0;  // samples of a frame split across reads
};

}  // namespace plat
