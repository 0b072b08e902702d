#pragma once
// The reader of downloaded pack archives (zip). Archives come from outside, so the
// whole archive is checked: its consistency, every entry's checksum (each entry is
// read to its end) and every entry's name. A name that is absolute, holds a ".."
// segment, a backslash or a drive prefix, or a symbolic-link entry fails the whole
// archive, and so does an archive over the limits below. Nothing is written outside
// the destination folder; after a failure the caller removes that folder.
#include <atomic>
#include <cstdint>
#include <string>

namespace plat {

struct PackArchiveLimits {
  std::uint64_t max_entries = 100000;
  std::uint64_t max_total_bytes = 4ull << 30;  // uncompressed, all entries together
  const std::atomic<bool>* abort = nullptr;    // set: stops between blocks, as a failure
};

struct PackArchiveResult {
  bool ok = false;
  std::string error;  // why it failed, for the debug log
};

// Extracts the zip at `archive` into the existing folder `dest`.
PackArchiveResult extract_pack_archive(const std::string& archive, const std::string& dest,
                                       const PackArchiveLimits& limits = {});

// True for an entry name that may be written inside a pack's folder (see above).
bool pack_entry_name_ok(const std::string& name);

}  // namespace plat
