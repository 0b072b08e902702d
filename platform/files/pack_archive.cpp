/*
 * Unpacks a zip archive into a folder in two passes over its entries. The first pass judges every
 * name and entry type, so a refused archive leaves nothing on disk; the second makes folders and
 * copies file data in blocks. The second pass relies on the first, using names without testing
 * them again. A failure returns at once with its reason in the result, and files already written
 * stay where they are.
 */
#include "platform/files/pack_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/files/files.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

constexpr zip_uint8_t kOpsysUnix = ZIP_OPSYS_UNIX;

bool is_symlink_entry(zip_t* z, zip_uint64_t i) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attr = 0;
  if (zip_file_get_external_attributes(z, i, 0, &opsys, &attr) != 0) return false;
  if (opsys != kOpsysUnix) return false;
  // Unix entries keep the file mode in the upper 16 bits. An attribute of 0xA1FF0000 gives mode
  // 0xA1FF, whose type bits 0xA000 mean a symbolic link.
  return ((attr >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

bool pack_entry_name_ok(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // "C:x", "C:/x"
  // A folder entry ends in "/"; its name without it must pass as well.
  std::string_view n(name);
  // "art/" is tested as "art". A lone "/" was refused above, so the remaining name is not empty.
  if (n.back() == '/') n.remove_suffix(1);
  return join_inside("/pack", n).has_value();
}

PackArchiveResult extract_pack_archive(const std::string& archive, const std::string& dest,
                                       const PackArchiveLimits& limits) {
  PackArchiveResult r;
  int err = 0;
  // The consistency check happens while opening. zip_discard closes the archive without writing
  // anything back.
  std::unique_ptr<zip_t, decltype(&zip_discard)> z(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err),
                                                   zip_discard);
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, err);
    r.error = std::string("not a usable zip: ") + zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return r;
  }
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.max_entries) {
    r.error = "too many entries";
    return r;
  }
  // Every name is checked before anything is written.
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    const char* raw = zip_get_name(z.get(), i, ZIP_FL_ENC_RAW);
    // A name that cannot be read becomes an empty one, which the name check refuses.
    const std::string name = raw ? raw : "";
    if (!pack_entry_name_ok(name)) {
      r.error = "entry name refused: " + name;
      return r;
    }
    if (is_symlink_entry(z.get(), i)) {
      r.error = "symbolic-link entry refused: " + name;
      return r;
    }
  }
  std::uint64_t total = 0;
  std::vector<char> buf(64 * 1024);
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    // The first pass refused null and empty names, so building the string and calling back() are
    // valid here.
    const std::string name = zip_get_name(z.get(), i, ZIP_FL_ENC_RAW);
    std::error_code ec;
    if (name.back() == '/') {
      fs::create_directories(*join_inside(dest, name.substr(0, name.size() - 1)), ec);
      if (ec) {
        r.error = "cannot make folder " + name;
        return r;
      }
      continue;
    }
    // Parent folders are made for each file too, since an archive need not list its folders, or
    // may list them after their files.
    const std::string path = *join_inside(dest, name);
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) {
      r.error = "cannot make the folder of " + name;
      return r;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen_index(z.get(), i, 0), zip_fclose);
    if (!in) {
      r.error = "cannot open entry " + name + ": " + zip_strerror(z.get());
      return r;
    }
    std::unique_ptr<std::FILE, decltype(&std::fclose)> out(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!out) {
      r.error = "cannot write " + name;
      return r;
    }
    for (;;) {
      if (limits.abort && limits.abort->load()) {
        r.error = "stopped";
        return r;
      }
      // The checksum is checked once the entry is read to its end: a bad one fails here.
      const zip_int64_t n = zip_fread(in.get(), buf.data(), buf.size());
      if (n < 0) {
        r.error = "cannot read entry " + name + ": " + zip_file_strerror(in.get());
        return r;
      }
      if (n == 0) break;
      // Counts bytes really unpacked across all entries, not sizes the archive declares. The test
      // comes before the write, so the block that crosses the limit is not written.
      total += static_cast<std::uint64_t>(n);
      if (total > limits.max_total_bytes) {
        r.error = "archive larger than the limit when extracted";
        return r;
      }
      if (std::fwrite(buf.data(), 1, static_cast<size_t>(n), out.get()) != static_cast<size_t>(n)) {
        r.error = "cannot write " + name;
        return r;
      }
    }
    // Writes are buffered, so a full disk may show only when the buffer is flushed.
    if (std::fflush(out.get()) != 0) {
      r.error = "cannot write " + name;
      return r;
    }
  }
  r.ok = true;
  return r;
}

}  // namespace plat
