/*
 * Builds paths that stay inside a folder, and reads and replaces whole files. Text, line and
 * buffer readers go through file_read, so they share its limit and its reporting, and read_regular
 * does the work. Writers end in AtomicWrite, where stage must succeed before commit is called. An
 * empty path, which data_path and read_path give for a name they cannot place, is turned down by
 * the readers and writers alike.
 */
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"

namespace plat {

namespace fs = std::filesystem;

std::optional<std::string> join_inside(const std::string& folder, std::string_view name) {
  // A NUL inside the name would end the path early at c_str(), so the file opened would not be the
  // one checked.
  if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return std::nullopt;
  std::size_t pos = 0;
  // The <= lets a trailing slash show up as an empty last part: "a/" gives "a", then "" at
  // position 2, and is refused.
  while (pos <= name.size()) {
    std::size_t end = name.find('/', pos);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(pos, end - pos);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    pos = end + 1;
  }
  std::string out = folder;
  // An empty folder adds no slash, since "/name" would point at the root.
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string data_path(std::string_view name) {
  return join_inside(eng().global<RunConfig>().data_dir, name).value_or("");
}

std::string read_path(std::string_view name) {
  const RunConfig& rc = eng().global<RunConfig>();
  for (const std::string* dir : {&rc.data_dir, &rc.pack_dir, &rc.asset_dir}) {
    // Joined with an empty folder, the name would be looked up in the working directory.
    if (dir->empty()) continue;
    struct stat st;
    // The first folder that holds the name wins, so a file in the data folder hides a pack's or a
    // shipped one.
    if (auto p = join_inside(*dir, name); p && ::stat(p->c_str(), &st) == 0 && S_ISREG(st.st_mode)) return *p;
  }
  return {};
}

// True for a folder or a device too, unlike read_path, which wants a regular file.
bool file_exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool file_delete(const std::string& path) {
  if (path.empty()) return false;
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// Up to `head` bytes when head > 0; the whole file, at most max_bytes, otherwise.
std::optional<std::string> read_regular(const std::string& path, std::string& why, std::size_t max_bytes,
                                        std::size_t head = 0) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // A missing file leaves why empty, which is how callers tell "not there" from "there but
    // unreadable".
    if (errno != ENOENT && errno != ENOTDIR) why = std::string("cannot be opened: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    why = "cannot be examined";
  } else if (!S_ISREG(st.st_mode)) {
    why = std::string("is ") + kind_of(st.st_mode) + ", not a file";
  } else if (head == 0 && static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
    why = "is larger than " + std::to_string(max_bytes) + " bytes";
  }
  if (!why.empty()) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  if (head == 0) out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    // For a head of 100000 bytes the requests are 65536, then 34464, then 0, which ends the loop;
    // short reads only add more rounds.
    const std::size_t want = head > 0 ? std::min(sizeof buf, head - out.size()) : sizeof buf;
    if (want == 0) break;
    ssize_t n = ::read(fd, buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::string("cannot be read: ") + std::strerror(errno);
      break;
    }
    if (n == 0) break;
    // The size from fstat is no guarantee: files under /proc report 0 and still have content. So
    // the limit is tested again before each append.
    if (head == 0 && out.size() + static_cast<std::size_t>(n) > max_bytes) {
      why = "is larger than " + std::to_string(max_bytes) + " bytes";  // grew while read
      break;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  // A failure halfway drops what was read; callers never get a partial file as if it were whole.
  if (!why.empty()) return std::nullopt;
  return out;
}

std::optional<std::string> read_reporting(const std::string& path, std::string* why, std::size_t max_bytes,
                                          std::size_t head) {
  std::string reason;
  std::optional<std::string> out;
  if (!path.empty()) out = read_regular(path, reason, max_bytes, head);
  // The caller's why is overwritten even on success, so no old reason stays in it.
  if (why) {
    *why = reason;
  } else if (!reason.empty() && has_engine()) {
    eng().log().line("files: " + path + " " + reason + "; read as missing");
  }
  return out;
}

}  // namespace

std::optional<std::string> file_read(const std::string& path, std::string* why, std::size_t max_bytes) {
  return read_reporting(path, why, max_bytes, 0);
}

std::optional<std::string> file_read_head(const std::string& path, std::size_t n, std::string* why) {
  // Must be answered here, because a head of 0 tells read_regular to take the whole file.
  if (n == 0) return std::string();
  return read_reporting(path, why, kMaxFileBytes, n);
}

namespace {

// One write may take fewer bytes than asked, so it goes on from where the last one stopped.
bool write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A rename is an entry in the folder, so the folder needs its own fsync for the new name to
// survive a power cut. A path such as "save.ini" has no parent and syncs ".".
bool sync_folder(const std::string& path) {
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// The temporary sits beside the target so that the rename stays within one file system. temp_ is
// built from path_, which is declared and therefore set first; the parameter has been moved from
// by then.
AtomicWrite::AtomicWrite(std::string path) : path_(std::move(path)), temp_(path_ + ".tmp") {}

AtomicWrite::~AtomicWrite() {
  if (staged_) ::unlink(temp_.c_str());
}

bool AtomicWrite::stage(std::string_view bytes) {
  if (path_.empty()) return false;
  // A fresh file, never one that a link left in the temporary's place points to.
  ::unlink(temp_.c_str());
  int fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // Set as soon as the file exists, so the destructor also removes one whose write failed. commit
  // looks only at this flag, so call it only after stage returned true.
  staged_ = true;
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  // close stands on the left so that it runs even after a failed write; its own error counts as
  // well.
  ok = (::close(fd) == 0) && ok;
  return ok;
}

bool AtomicWrite::commit() {
  if (!staged_) return false;
  // After a failed rename staged_ stays true and the destructor clears the temporary away.
  if (::rename(temp_.c_str(), path_.c_str()) != 0) return false;
  staged_ = false;
  // False here means that the new content is in place but the folder could not be synced.
  return sync_folder(path_);
}

bool file_write(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  // The error code is not looked at: without the folder, stage cannot create its file and returns
  // false.
  if (!parent.empty()) fs::create_directories(parent, ec);
  AtomicWrite w(path);
  return w.stage(bytes) && w.commit();
}

bool file_write_inside(const std::string& folder, std::string_view name, std::string_view bytes) {
  auto path = join_inside(folder, name);
  if (!path) return false;
  std::string at = folder;
  // For "a/b/c.txt" this checks folder/a, then folder/a/b. The last part is left out, because the
  // rename replaces a link there instead of following it.
  for (std::size_t pos = 0;;) {
    std::size_t slash = name.find('/', pos);
    if (slash == std::string_view::npos) break;
    at += "/";
    at += name.substr(pos, slash - pos);
    pos = slash + 1;
    struct stat st;
    if (::lstat(at.c_str(), &st) != 0) {
      // EEXIST means someone else created the entry in between; the second lstat then decides
      // whether it is a real folder.
      if (errno != ENOENT || (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST)) return false;
      if (::lstat(at.c_str(), &st) != 0) return false;
    }
    if (!S_ISDIR(st.st_mode)) return false;  // a link (or a file) on the way
  }
  AtomicWrite w(*path);
  return w.stage(bytes) && w.commit();
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::acquire(const std::string& folder, std::string* why) {
  const std::string path = folder + "/colours.lock";
  // O_CLOEXEC matters for the lock: a started program that inherited the descriptor would keep the
  // folder locked after the game ends.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (why) *why = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // The text is built before close, which may change errno.
    if (why) *why = errno == EWOULDBLOCK ? "already running" : std::string("cannot lock ") + path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  // The old lock goes only once the new one is held, so a failed acquire keeps it. Asking again
  // for the folder already held fails too, as flock treats the second descriptor as a rival.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

bool text_write(const std::string& path, const std::string& text) { return file_write(path, text); }

std::optional<std::string> text_read(const std::string& path) { return file_read(path); }

std::optional<std::string> text_read_first_line(const std::string& path) {
  auto all = file_read(path);
  if (!all) return std::nullopt;
  // Without a line break find gives npos and the whole text is the line.
  std::string line = all->substr(0, all->find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool text_write_lines(const std::string& path, const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return file_write(path, out);
}

std::optional<std::vector<std::string>> text_read_lines(const std::string& path) {
  auto all = file_read(path);
  if (!all) return std::nullopt;
  std::vector<std::string> out;
  std::istringstream in(*all);
  std::string line;
  // The break after the last line adds no empty line: "a\nb\n" gives two. An empty file gives an
  // empty list, a missing one gives nothing.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::optional<Buffer> Buffer::load(const std::string& path) {
  auto all = file_read(path);
  if (!all) return std::nullopt;
  return Buffer(std::vector<std::uint8_t>(all->begin(), all->end()));
}

std::uint8_t Buffer::u8(std::size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }

std::uint32_t Buffer::u32le(std::size_t offset) const {
  std::uint32_t v = 0;
  // Goes from the highest byte down: 01 02 00 00 gives 0x0201, which is 513. Bytes past the end
  // count as 0.
  for (int i = 3; i >= 0; --i) v = (v << 8) | u8(offset + static_cast<std::size_t>(i));
  return v;
}

}  // namespace plat
