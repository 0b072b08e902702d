#pragma once
// Zip archives for tests and benchmarks, made with libzip (never an outside program).
#include <string>
#include <vector>

namespace test {

struct ZipEntry {
  std::string name;
  std::string content;    // for a symbolic link, its target
  bool symlink = false;   // marked as a link in the Unix attributes
};

// Writes the archive; entries are stored uncompressed when `store` is set.
bool write_zip(const std::string& path, const std::vector<ZipEntry>& entries, bool store = false);

// Bytes that do not compress, from a fixed seed: archives of a known size.
std::string noise(std::size_t n, unsigned seed = 1);

}  // namespace test
