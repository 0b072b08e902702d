/*
 * Turns whole WAV and OGG Vorbis files into Pcm samples in memory. The two functions that take a
 * path load the bytes and hand them to read_wav or read_ogg, which work on a span and give nullopt
 * for input they cannot use. read_wav walks the chunks itself and mixes stereo down to mono.
 * read_ogg lets vorbisfile pull the bytes through the mem_ callbacks, with MemoryFile holding the
 * read position, and keeps one or two channels.
 */
#include "platform/audio/pcm.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files/files.h"

namespace plat {

namespace {

std::uint32_t u32(const std::uint8_t* p) {
  // Each byte is widened before its shift, because p[3] << 24 on a plain int could run into the
  // sign bit.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::int16_t s16(const std::uint8_t* p) { return static_cast<std::int16_t>(u16(p)); }

bool tag(const std::uint8_t* p, const char* t) { return std::memcmp(p, t, 4) == 0; }

// Far above any real rate; keeps the value an int.
constexpr std::uint32_t kMaxRate = 768000;
// Ten minutes of stereo at 48 kHz: far above any sound of the game.
constexpr std::size_t kMaxSamples = 48000u * 2 * 600;

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The extensible layout names its format by a GUID whose first two bytes are the
// plain format tag; these are the other fourteen.
constexpr std::uint8_t kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

// The format chunk has to come before the samples, and the walk ends at the first data chunk. A
// data chunk without one whole frame gives a Pcm with no samples, not nullopt.
std::optional<Pcm> read_wav(std::span<const std::uint8_t> f) {
  if (f.size() < 12 || !tag(f.data(), "RIFF") || !tag(f.data() + 8, "WAVE")) return std::nullopt;
  int channels = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t data_len = 0;
  std::size_t at = 12;
  // A chunk's id and size must be present before they are read. This also keeps held from wrapping
  // below zero, and ends the walk when padding steps past the end.
  while (at + 8 <= f.size()) {
    const std::uint8_t* c = f.data() + at;
    const std::size_t len = u32(c + 4);
    const std::size_t body = at + 8;
    const std::size_t held = f.size() - body;
    if (tag(c, "data")) {
      // Zero channels means no format chunk has been accepted yet, since one that states 0 is
      // refused below.
      if (channels == 0) return std::nullopt;
      // A file cut short, or one whose size field lies, plays the samples it holds.
      data = c + 8;
      data_len = len < held ? len : held;
      break;
    }
    if (len > held) return std::nullopt;  // the rest of the file cannot be found
    if (tag(c, "fmt ")) {
      // 16 bytes reach just past the bit depth at c + 22. The extensible form needs 40, which end
      // with the GUID at c + 32 to c + 47.
      if (len < 16) return std::nullopt;
      std::uint16_t format = u16(c + 8);
      channels = u16(c + 10);
      rate = u32(c + 12);
      const std::uint16_t bits = u16(c + 22);
      if (format == kFormatExtensible) {
        if (len < 40 || std::memcmp(c + 32 + 2, kPcmGuidTail, sizeof kPcmGuidTail) != 0) return std::nullopt;
        format = u16(c + 32);
      }
      if (format != kFormatPcm || bits != 16 || channels < 1 || channels > 2 || rate == 0 || rate > kMaxRate) {
        return std::nullopt;
      }
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next starts at body + 6.
    at = body + len + (len & 1);  // chunks are padded to an even size
  }
  if (!data) return std::nullopt;

  Pcm pcm;
  pcm.rate = static_cast<int>(rate);
  pcm.channels = 1;
  const std::size_t frame_bytes = 2 * static_cast<std::size_t>(channels);
  // A trailing part of a frame is dropped: 10 bytes of stereo at 4 bytes a frame give 2 frames.
  const std::size_t frames = data_len / frame_bytes;
  pcm.samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const std::uint8_t* p = data + i * frame_bytes;
    // The two samples are added as int, so 32767 + 32767 does not overflow before it is halved.
    pcm.samples[i] = channels == 1 ? s16(p) : static_cast<std::int16_t>((s16(p) + s16(p + 2)) / 2);
  }
  return pcm;
}

std::optional<Pcm> read_wav_file(const std::string& path) {
  auto bytes = file_read(path);
  if (!bytes) return std::nullopt;
  return read_wav({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
}

namespace {

// The decoder reads from the file's bytes in memory.
struct MemoryFile {
  std::span<const std::uint8_t> bytes;
  // Stays between 0 and bytes.size(): mem_read relies on this for its subtraction, and mem_seek
  // refuses any target outside it.
  std::size_t at = 0;
};

std::size_t mem_read(void* to, std::size_t size, std::size_t count, void* src) {
  auto* m = static_cast<MemoryFile*>(src);
  if (size == 0) return 0;
  // Only whole items are copied and counted, so near the end fewer than count may come back, and 0
  // at the end itself.
  const std::size_t n = std::min(count, (m->bytes.size() - m->at) / size);
  std::memcpy(to, m->bytes.data() + m->at, n * size);
  m->at += n * size;
  return n;
}

int mem_seek(void* src, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemoryFile*>(src);
  const auto size = static_cast<ogg_int64_t>(m->bytes.size());
  ogg_int64_t to = offset;
  if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(m->at);
  if (whence == SEEK_END) to += size;
  // The end itself is a valid target, and a refused seek leaves the position where it was.
  if (to < 0 || to > size) return -1;
  m->at = static_cast<std::size_t>(to);
  return 0;
}

long mem_tell(void* src) { return static_cast<long>(static_cast<MemoryFile*>(src)->at); }

}  // namespace

std::optional<Pcm> read_ogg_file(const std::string& path) {
  auto bytes = file_read(path);
  if (!bytes) return std::nullopt;
  return read_ogg({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
}

std::optional<Pcm> read_ogg(std::span<const std::uint8_t> file) {
  MemoryFile mem{file};
  // There is no close callback: mem is a local and the bytes stay the caller's, so ov_clear has
  // nothing to release but the decoder's own state.
  const ov_callbacks calls{mem_read, mem_seek, nullptr, mem_tell};
  OggVorbis_File vf;
  if (ov_open_callbacks(&mem, &vf, nullptr, 0, calls) != 0) return std::nullopt;
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->rate <= 0 || info->rate > static_cast<long>(kMaxRate)) {
    ov_clear(&vf);
    return std::nullopt;
  }
  const int in_ch = info->channels;
  Pcm pcm;
  pcm.rate = static_cast<int>(info->rate);
  pcm.channels = in_ch <= 2 ? in_ch : 1;
  const ogg_int64_t total = ov_pcm_total(&vf, -1);
  // The total is only what the file claims, so memory is set aside up front just within the limit;
  // otherwise the vector grows with what really decodes.
  if (total > 0 && static_cast<std::uint64_t>(total) * pcm.channels <= kMaxSamples) {
    pcm.samples.reserve(static_cast<std::size_t>(total) * pcm.channels);
  }

  std::vector<std::int16_t> chunk(4096 * in_ch);
  std::size_t pending = 0;  // samples of a frame split across reads
  int section = 0;
  for (;;) {
    const long got = ov_read(&vf, reinterpret_cast<char*>(chunk.data()) + pending * 2,
                             static_cast<int>((chunk.size() - pending) * 2), 0, 2, 1, &section);
    if (got == OV_HOLE) continue;
    if (got <= 0) break;  // end, or damage past which nothing is trusted
    // Tested before the chunk is added, so the result can pass the limit by at most one chunk.
    if (pcm.samples.size() > kMaxSamples) break;  // a lying stream; what came so far stands
    const std::size_t n = pending + static_cast<std::size_t>(got) / 2;
    // Only whole frames are passed on. With 6 channels and n = 20, 18 samples make 3 mono frames
    // and 2 wait at the front of chunk for the next read.
    const std::size_t whole = n - n % in_ch;
    if (in_ch <= 2) {
      pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(whole));
    } else {
      for (std::size_t i = 0; i < whole; i += in_ch) {
        int sum = 0;
        for (int c = 0; c < in_ch; ++c) sum += chunk[i + c];
        pcm.samples.push_back(static_cast<std::int16_t>(sum / in_ch));
      }
    }
    pending = n - whole;
    for (std::size_t i = 0; i < pending; ++i) chunk[i] = chunk[whole + i];
  }
  ov_clear(&vf);
  // Reached with nothing when the headers read well but the first decode already ended or failed.
  if (pcm.samples.empty()) return std::nullopt;
  return pcm;
}

}  // namespace plat
