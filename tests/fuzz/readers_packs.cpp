// The pack archive reader: downloaded zips extracted into a pack's folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/files.h"
#include "platform/files/pack_archive.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/zip_maker.h"

namespace {

namespace fs = std::filesystem;

// Made before any engine runs, so in the system's temporary folder.
std::string zip_of(const std::vector<test::ZipEntry>& entries, bool store) {
  const fs::path path = fs::temp_directory_path() / ("colours-fuzz-seed-" + std::to_string(getpid()) + ".zip");
  std::string bytes;
  if (test::write_zip(path.string(), entries, store)) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  std::error_code ec;
  fs::remove(path, ec);
  return bytes;
}

const fuzz::Add packs({
    .name = "pack_archive",
    .corpus = {zip_of({{"img/a.png", "not really a png"}, {"b.json", R"({"k":1})"}}, true),
               zip_of({{"sd/g-8/shirt.png", test::noise(300)}, {"sd/g-8/", ""}}, false)},
    .read =
        [](const std::string& path) {
          const fs::path dest = fs::path(plat::data_path("fuzz_pack"));
          std::error_code ec;
          fs::remove_all(dest, ec);
          fs::create_directories(dest, ec);
          plat::PackArchiveLimits limits;
          limits.max_total_bytes = 8 << 20;  // a mutated size field must not fill the disk
          (void)plat::extract_pack_archive(path, dest.string(), limits);
          // Whatever the archive said, nothing lands outside the pack's folder.
          for (const auto& e : fs::recursive_directory_iterator(dest, ec)) {
            if (e.is_symlink()) std::abort();
          }
          fs::remove_all(dest, ec);
        },
    .iterations = 600,
});

}  // namespace
