/*
 * Decodes Vorbis through vorbisfile, which pulls the file's bytes from a FileReader by way of
 * three callbacks. open() checks the headers and sizes chunk_, read() carries decoded samples
 * through chunk_ to the caller, and seek() moves the decoder. They share pending_, the samples
 * waiting at the front of chunk_ between decodes, and broken_, which nothing here clears once it
 * is set, so seek() refuses from then on as well.
 */
#include "platform/audio/ogg_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "platform/files/file_reader.h"

namespace plat {

namespace {

constexpr long kMaxRate = 768000;
constexpr std::uint64_t kMaxFrames = 48000ull * 60 * 60;  // an hour at 48 kHz

std::size_t f_read(void* to, std::size_t size, std::size_t count, void* src) {
  // The result is a count of whole items, as with fread, so a zero size would divide by zero.
  if (size == 0) return 0;
  return static_cast<FileReader*>(src)->read(to, size * count) / size;
}

int f_seek(void* src, ogg_int64_t offset, int whence) {
  return static_cast<FileReader*>(src)->seek(offset, whence) ? 0 : -1;
}

long f_tell(void* src) { return static_cast<long>(static_cast<FileReader*>(src)->tell()); }

}  // namespace

struct OggStream::Impl {
  std::unique_ptr<FileReader> file;
  OggVorbis_File vf{};
  bool open = false;
  // This body runs before file is destroyed, so vf is cleared while its reader still exists. After
  // a failed ov_open_callbacks there is nothing left to clear, hence the flag.
  ~Impl() {
    if (open) ov_clear(&vf);
  }
};

std::unique_ptr<OggStream> OggStream::open(const std::string& path) {
  auto file = FileReader::open(path);
  if (!file) return nullptr;
  std::unique_ptr<OggStream> s(new OggStream());
  s->d_ = std::make_unique<Impl>();
  s->d_->file = std::move(file);
  const ov_callbacks calls{f_read, f_seek, nullptr, f_tell};
  if (ov_open_callbacks(s->d_->file.get(), &s->d_->vf, nullptr, 0, calls) != 0) return nullptr;
  s->d_->open = true;
  const vorbis_info* info = ov_info(&s->d_->vf, -1);
  // Negative when the source cannot be sought, which the check below refuses along with an empty
  // stream.
  const ogg_int64_t total = ov_pcm_total(&s->d_->vf, -1);
  if (!info || info->channels < 1 || info->rate <= 0 || info->rate > kMaxRate || total <= 0 ||
      static_cast<std::uint64_t>(total) > kMaxFrames)
    return nullptr;
  s->rate_ = static_cast<int>(info->rate);
  s->in_channels_ = info->channels;
  s->channels_ = info->channels <= 2 ? info->channels : 1;
  s->frames_ = static_cast<std::uint64_t>(total);
  s->chunk_.resize(4096 * static_cast<std::size_t>(info->channels));
  return s;
}

OggStream::~OggStream() = default;

std::size_t OggStream::read(std::vector<std::int16_t>& out, std::size_t max) {
  std::size_t added = 0;
  int section = 0;
  while (!broken_ && added < max) {
    // Counted in samples. pending_ is less than one frame, so the whole frames that result cannot
    // exceed max - added.
    const std::size_t room = std::min(chunk_.size() - pending_, (max - added) * in_channels_);
    const long got = ov_read(&d_->vf, reinterpret_cast<char*>(chunk_.data() + pending_),
                             static_cast<int>(room * 2), 0, 2, 1, &section);
    if (got == OV_HOLE) continue;
    if (got == 0) break;
    if (got < 0) {
      broken_ = true;  // nothing past damage is trusted
      break;
    }
    const std::size_t n = pending_ + static_cast<std::size_t>(got) / 2;
    // With 6 channels and n = 14, 12 samples become 2 mono frames and the last 2 move to the front
    // of chunk_ for the next decode.
    const std::size_t whole = n - n % static_cast<std::size_t>(in_channels_);
    if (in_channels_ <= 2) {
      out.insert(out.end(), chunk_.begin(), chunk_.begin() + static_cast<std::ptrdiff_t>(whole));
    } else {
      for (std::size_t i = 0; i < whole; i += static_cast<std::size_t>(in_channels_)) {
        int sum = 0;
        for (int c = 0; c < in_channels_; ++c) sum += chunk_[i + static_cast<std::size_t>(c)];
        out.push_back(static_cast<std::int16_t>(sum / in_channels_));
      }
    }
    added += whole / static_cast<std::size_t>(in_channels_);
    pending_ = n - whole;
    for (std::size_t i = 0; i < pending_; ++i) chunk_[i] = chunk_[whole + i];
  }
  return added;
}

bool OggStream::seek(std::uint64_t frame) {
  if (broken_) return false;
  // Samples left from the old position would otherwise be joined to the new one and shift the
  // channels.
  pending_ = 0;
  if (ov_pcm_seek(&d_->vf, static_cast<ogg_int64_t>(std::min(frame, frames_))) != 0) {
    broken_ = true;
    return false;
  }
  return true;
}

}  // namespace plat
