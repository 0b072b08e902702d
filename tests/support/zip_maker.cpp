/*
 * Writes archives through libzip and makes repeatable filler bytes for them.
 */
#include "tests/support/zip_maker.h"

#include <sys/stat.h>
#include <zip.h>

#include <random>

namespace test {

bool write_zip(const std::string& path, const std::vector<ZipEntry>& entries, bool store) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (const ZipEntry& e : entries) {
    // The final 0 leaves the bytes owned by the entry; libzip reads them only in zip_close, so
    // entries must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, e.content.data(), e.content.size(), 0);
    const zip_int64_t i = src ? zip_file_add(z, e.name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_RAW) : -1;
    if (i < 0) {
      // A failed add does not take over the source, so it is freed here.
      if (src) zip_source_free(src);
      zip_discard(z);
      return false;
    }
    if (store) zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
    if (e.symlink) {
      // Unix keeps the file mode in the upper 16 bits of the attributes.
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
  }
  return zip_close(z) == 0;
}

std::string noise(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xFF);
  return out;
}

}  // namespace test
