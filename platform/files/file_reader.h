#pragma once
// A regular file read piece by piece (a sound decoded as it plays), on the terms of
// file_read: only regular files, opened without blocking, at most `max_bytes`. Reads
// never go past the size the file had when it was opened, so a file that grows or
// shrinks meanwhile reads as what it was, cut short, never beyond.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/files.h"

namespace plat {

class FileReader {
 public:
  // Nothing for a missing file, anything but a regular file, or one above max_bytes;
  // the reason goes to the debug log, one line, as with file_read.
  static std::unique_ptr<FileReader> open(const std::string& path, std::size_t max_bytes = kMaxFileBytes);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  std::size_t size() const { return size_; }
  std::size_t tell() const { return at_; }
  // `whence` as fseek's; false (and nothing moved) outside [0, size].
  bool seek(std::int64_t offset, int whence);
  // Up to n bytes from the current place; fewer at the end, 0 there or on a read error.
  std::size_t read(void* to, std::size_t n);

 private:
  FileReader(int fd, std::size_t size) : fd_(fd), size_(size) {}
  int fd_ = -1;
  std::size_t size_ = 0;
  std::size_t at_ = 0;
};

}  // namespace plat
