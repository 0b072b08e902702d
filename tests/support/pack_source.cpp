/*
 * Gives a test a temporary folder of zip archives and a log of the service's asynchronous answers.
 * The constructor makes the folder, the add methods place archives beneath it, and the destructor
 * deletes the whole tree, so a source must outlive its readers. The listener is independent of the
 * folder and only collects events.
 */
#include "tests/support/pack_source.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/device/asset_packs.h"
#include "platform/runtime/engine.h"

namespace test {

namespace fs = std::filesystem;

PackSource::PackSource() {
  std::string tmpl = (fs::temp_directory_path() / "colours-packs-XXXXXX").string();
  // mkdtemp fills in the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  dir_ = mkdtemp(buf.data()) ? std::string(buf.data()) : tmpl;
}

PackSource::~PackSource() {
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

bool PackSource::add(const std::string& pack, const std::vector<ZipEntry>& entries, bool store) {
  const fs::path p = fs::path(dir_) / (pack + ".zip");
  std::error_code ec;
  // A pack name may contain slashes, so its parent folders must exist before the archive is
  // opened.
  fs::create_directories(p.parent_path(), ec);
  return write_zip(p.string(), entries, store);
}

bool PackSource::add_raw(const std::string& pack, const std::string& bytes) {
  const fs::path p = fs::path(dir_) / (pack + ".zip");
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

void pack_answer_log::on_async(const plat::AsyncEvent& ev) {
  if (ev.kind != plat::AssetPacks::kAsyncKind || !ev.has_map) return;
  PackAnswer a;
  a.frame = plat::eng().frame_number();
  a.status = plat::map_text(ev.map, "status");
  a.total = plat::map_number(ev.map, "total_size");
  a.received = plat::map_number(ev.map, "downloaded_size");
  answers.push_back(a);
}

std::vector<std::string> pack_answer_log::finals() const {
  std::vector<std::string> out;
  for (const PackAnswer& a : answers) {
    if (a.status != "download") out.push_back(a.status);
  }
  return out;
}

}  // namespace test
