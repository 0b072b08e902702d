#pragma once
// Files of the game: paths, whole-file reads, atomic and durable writes, text files,
// binary buffers. Paths are full paths; data_path() and read_path() build them from
// names relative to the run's folders.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// folder + "/" + name when name stays inside folder: relative, no empty, "." or ".."
// component, no NUL. Nothing otherwise. Use it for every name that comes from outside.
std::optional<std::string> join_inside(const std::string& folder, std::string_view name);

// The path of a name in the data folder (where everything is written); "" for a name
// that would leave the folder.
std::string data_path(std::string_view name);
// Where a name is read from: the data folder, then the downloaded packs, then the
// shipped assets; "" when none holds it as a regular file.
std::string read_path(std::string_view name);

// The largest file any reader takes whole; beyond it a file reads as damaged.
constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;

bool file_exists(const std::string& path);
// True when the file is gone afterwards (also when it was never there).
bool file_delete(const std::string& path);
// Whole file; nothing when it cannot be read. Only regular files are read, opened
// without blocking, so a folder, FIFO, socket or device in place of a file reads as
// missing and never stalls the game. A file that is there but cannot be read gives
// its reason in `why` (left empty for a file that is simply missing); without `why`
// the reason goes to the debug log, one line.
std::optional<std::string> file_read(const std::string& path, std::string* why = nullptr,
                                     std::size_t max_bytes = kMaxFileBytes);
// The first bytes (up to n) of a regular file, on the same terms as file_read.
std::optional<std::string> file_read_head(const std::string& path, std::size_t n, std::string* why = nullptr);

// An atomic, durable replacement of one file, in two steps: stage() writes and syncs a
// temporary file beside the target; commit() renames it over the target and syncs the
// folder. Until commit() the old file stays as it was, whatever happens to the process.
class AtomicWrite {
 public:
  explicit AtomicWrite(std::string path);
  ~AtomicWrite();  // an uncommitted stage is removed
  AtomicWrite(const AtomicWrite&) = delete;
  AtomicWrite& operator=(const AtomicWrite&) = delete;

  bool stage(std::string_view bytes);
  bool commit();
  const std::string& temp_path() const { return temp_; }

 private:
  std::string path_;
  std::string temp_;
  bool staged_ = false;
};

// stage() and commit() in one; creates missing parent folders. False when any step fails.
bool file_write(const std::string& path, std::string_view bytes);
// file_write of a name inside folder, whose folders on the way are real folders of
// folder's own: a symbolic link on the way, or a name that leaves it, fails.
bool file_write_inside(const std::string& folder, std::string_view name, std::string_view bytes);

// One running copy per folder: an advisory lock on a lock file in it, held until the
// object goes. acquire() is false when another process holds it (or it cannot be made).
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool acquire(const std::string& folder, std::string* why = nullptr);

 private:
  int fd_ = -1;
};

// Text files. The first line is read without its line break.
bool text_write(const std::string& path, const std::string& text);
std::optional<std::string> text_read(const std::string& path);
std::optional<std::string> text_read_first_line(const std::string& path);
bool text_write_lines(const std::string& path, const std::vector<std::string>& lines);
std::optional<std::vector<std::string>> text_read_lines(const std::string& path);

// A loaded binary file; reads past the end give 0.
class Buffer {
 public:
  Buffer() = default;
  explicit Buffer(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
  static std::optional<Buffer> load(const std::string& path);

  std::size_t size() const { return bytes_.size(); }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::uint8_t u8(std::size_t offset) const;
  // Little-endian unsigned 32-bit value.
  std::uint32_t u32le(std::size_t offset) const;

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace plat
