#pragma once
// Small sound files made by the tests themselves.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_audio {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint16_t v) {
  b.push_back(v & 0xff);
  b.push_back(v >> 8);
}

inline void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}

struct Chunk {
  Chunk(std::string i, Bytes b, std::optional<std::uint32_t> s = std::nullopt)
      : id(std::move(i)), body(std::move(b)), size(s) {}
  std::string id;
  Bytes body;
  std::optional<std::uint32_t> size;  // the size written, when it lies
};

inline Bytes fmt_body(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  Bytes b;
  put16(b, format);
  put16(b, channels);
  put32(b, rate);
  put32(b, rate * channels * bits / 8);
  put16(b, static_cast<std::uint16_t>(channels * bits / 8));
  put16(b, bits);
  return b;
}

// The extensible layout: format 0xFFFE, the sub-format's tag first in its GUID.
inline Bytes fmt_extensible_body(std::uint16_t sub_format, std::uint16_t channels, std::uint32_t rate,
                                 std::uint16_t bits) {
  Bytes b = fmt_body(0xFFFE, channels, rate, bits);
  put16(b, 22);                          // size of the extension
  put16(b, bits);                        // valid bits per sample
  put32(b, channels == 2 ? 0x3u : 0x4u);  // speaker mask
  put16(b, sub_format);
  b.insert(b.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  return b;
}

inline Bytes samples_body(const std::vector<std::int16_t>& s) {
  Bytes b;
  for (std::int16_t v : s) put16(b, static_cast<std::uint16_t>(v));
  return b;
}

inline Bytes riff(const std::vector<Chunk>& chunks) {
  Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const Chunk& c : chunks) {
    b.insert(b.end(), c.id.begin(), c.id.end());
    put32(b, c.size.value_or(static_cast<std::uint32_t>(c.body.size())));
    b.insert(b.end(), c.body.begin(), c.body.end());
    if (c.body.size() % 2) b.push_back(0);
  }
  const std::uint32_t riff_size = static_cast<std::uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = (riff_size >> (8 * i)) & 0xff;
  return b;
}

// A plain 16-bit mono WAV file.
inline Bytes mono_wav(std::uint32_t rate, const std::vector<std::int16_t>& s) {
  return riff({{"fmt ", fmt_body(1, 1, rate, 16)}, {"data", samples_body(s)}});
}

// n samples of a quiet square wave.
inline std::vector<std::int16_t> tone(std::size_t n, std::int16_t level = 8000) {
  std::vector<std::int16_t> s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = (i / 50) % 2 ? level : static_cast<std::int16_t>(-level);
  return s;
}

inline void write_bytes(const std::string& path, const Bytes& b) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A folder removed with the object.
class TempDir {
 public:
  TempDir() {
    std::string t = (std::filesystem::temp_directory_path() / "colours-audio-XXXXXX").string();
    path_ = mkdtemp(t.data()) ? t : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Encodes a WAV file to OGG with oggenc; false when the tool is not there.
inline bool encode_ogg(const std::string& wav, const std::string& ogg) {
  if (std::system("command -v oggenc >/dev/null 2>&1") != 0) return false;
  const std::string cmd = "oggenc -Q -o '" + ogg + "' '" + wav + "'";
  return std::system(cmd.c_str()) == 0 && std::filesystem::exists(ogg);
}

}  // namespace test_audio
