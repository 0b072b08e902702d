#pragma once
// Decoded sound data and the readers that make it from WAV and OGG Vorbis files.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat {

// Signed 16-bit samples, interleaved when stereo.
struct Pcm {
  int rate = 0;      // frames per second
  int channels = 0;  // 1 or 2
  std::vector<std::int16_t> samples;

  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  // Length in seconds.
  double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// A whole RIFF WAVE file in memory, as mono (stereo is averaged). Accepts 16-bit
// integer PCM, plain (format 1) or in the extensible layout (format 0xFFFE with the
// PCM sub-format), with one or two channels at any rate up to 768 kHz. A data chunk
// that claims more bytes than the file holds gives the whole samples that are there.
// Nothing for any other format, when a chunk before "data" runs past the end of the
// file, or when there is no "fmt " chunk before "data". A file whose data chunk is
// empty gives a Pcm without samples.
std::optional<Pcm> read_wav(std::span<const std::uint8_t> file);
std::optional<Pcm> read_wav_file(const std::string& path);

// A whole OGG Vorbis file, decoded; nothing when it fails to open or holds no
// samples. More than two channels are averaged to mono.
std::optional<Pcm> read_ogg(std::span<const std::uint8_t> file);
std::optional<Pcm> read_ogg_file(const std::string& path);

}  // namespace plat
