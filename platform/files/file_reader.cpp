/*
 * Reads a regular file in pieces through one descriptor, keeping its own position in at_. The
 * factory open does the checks and hands the descriptor and the size to the reader, which owns the
 * descriptor until it is destroyed. Both seek and read keep at_ between 0 and size_, which the
 * subtraction in read depends on.
 */
#include "platform/files/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/runtime/engine.h"

namespace plat {

std::unique_ptr<FileReader> FileReader::open(const std::string& path, std::size_t max_bytes) {
  if (path.empty()) return nullptr;
  std::string why;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) why = std::string("cannot be opened: ") + std::strerror(errno);
  } else {
    struct stat st;
    // The checks look at the open descriptor, not the path, so they hold for the very file that is
    // read later.
    if (::fstat(fd, &st) != 0) {
      why = "cannot be examined";
    } else if (!S_ISREG(st.st_mode)) {
      why = "is not a regular file";
    } else if (static_cast<std::uintmax_t>(st.st_size) > max_bytes) {
      why = "is larger than " + std::to_string(max_bytes) + " bytes";
    } else {
      return std::unique_ptr<FileReader>(new FileReader(fd, static_cast<std::size_t>(st.st_size)));
    }
    ::close(fd);
  }
  if (!why.empty() && has_engine()) eng().log().line("files: " + path + " " + why + "; read as missing");
  return nullptr;
}

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileReader::seek(std::int64_t offset, int whence) {
  std::int64_t to = offset;
  // SEEK_SET needs no addition. In a file of 100 bytes, SEEK_END with -10 lands on 90.
  if (whence == SEEK_CUR) to += static_cast<std::int64_t>(at_);
  if (whence == SEEK_END) to += static_cast<std::int64_t>(size_);
  if (to < 0 || to > static_cast<std::int64_t>(size_)) return false;
  at_ = static_cast<std::size_t>(to);
  return true;
}

std::size_t FileReader::read(void* to, std::size_t n) {
  // With 100 bytes and at_ at 90, a request for 20 becomes 10.
  n = std::min(n, size_ - at_);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, static_cast<char*>(to) + done, n - done, static_cast<off_t>(at_ + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      // Bytes that arrived before the error still count: they are returned and at_ moves past
      // them.
      break;
    }
    if (got == 0) break;  // shrank since it was opened
    done += static_cast<std::size_t>(got);
  }
  at_ += done;
  return done;
}

}  // namespace plat
