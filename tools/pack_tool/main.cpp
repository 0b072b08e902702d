// pack_tool: zips the stand-in game packs (see docs/assets.md).
//   pack_tool --manifest packs.json --src DIR --out DIR
// Each pack named in the manifest's "packs" list is the folder DIR/<pack>; it becomes
// OUT/<pack>.zip, with entry names relative to the pack's folder, in name order.
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns 2 for a wrong command line, while failures during the work give 1.
int usage(const std::string& why) {
  std::cerr << "pack_tool: " << why << "\nusage: pack_tool --manifest packs.json --src DIR --out DIR\n";
  return 2;
}

bool zip_folder(const fs::path& folder, const fs::path& archive, std::string& error) {
  std::vector<fs::path> files;
  std::error_code ec;
  // Uses the error code instead of exceptions. An error ends the loop and is checked after it, so
  // a half-read folder never becomes an archive.
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Folders get no entries of their own, so an empty one does not appear in the zip.
    if (it->is_regular_file()) files.push_back(it->path());
  }
  if (ec) {
    error = "cannot read " + folder.string();
    return false;
  }
  // Directory order is unspecified; sorting makes the entry order repeatable.
  std::sort(files.begin(), files.end());
  fs::create_directories(archive.parent_path(), ec);
  // Beside the target, so the rename stays on one file system and a failed run leaves an earlier
  // archive in place.
  const fs::path temp = archive.string() + ".tmp";
  int err = 0;
  zip_t* z = zip_open(temp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) {
    error = "cannot write " + temp.string();
    return false;
  }
  for (const fs::path& f : files) {
    // For folder DIR/a, the file DIR/a/img/x.png becomes img/x.png, with forward slashes on every
    // platform.
    const std::string name = fs::relative(f, folder).generic_string();
    zip_source_t* src = zip_source_file(z, f.c_str(), 0, -1);
    if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
      // After a successful add the archive owns the source; only a failed one is freed here.
      if (src) zip_source_free(src);
      // The message belongs to z, so it is copied before z is discarded.
      error = "cannot add " + f.string() + ": " + zip_strerror(z);
      zip_discard(z);
      return false;
    }
  }
  // Closing does the real reading, compressing and writing, so most file errors appear here. On
  // failure z remains open and has to be discarded.
  if (zip_close(z) != 0) {
    error = "cannot write " + temp.string() + ": " + zip_strerror(z);
    zip_discard(z);
    return false;
  }
  fs::rename(temp, archive, ec);
  if (ec) {
    error = "cannot write " + archive.string();
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path manifest, src, out;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Every option takes a value, so this is checked before the name is.
    if (i + 1 >= argc) return usage("missing value after " + a);
    if (a == "--manifest") manifest = argv[++i];
    else if (a == "--src") src = argv[++i];
    else if (a == "--out") out = argv[++i];
    else return usage("unknown option " + a);
  }
  if (manifest.empty() || src.empty() || out.empty()) return usage("--manifest, --src and --out are needed");
  nlohmann::json doc;
  try {
    std::ifstream in(manifest);
    // A manifest that cannot be opened also ends up here, as a parse error on empty input.
    doc = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    std::cerr << "pack_tool: " << manifest << ": " << e.what() << "\n";
    return 1;
  }
  // contains() is false for anything but an object, so the lookup after it is reached only when
  // the key exists.
  if (!doc.contains("packs") || !doc["packs"].is_array()) {
    std::cerr << "pack_tool: " << manifest << ": \"packs\" is a list of pack names\n";
    return 1;
  }
  int made = 0;
  // Stops at the first bad pack; archives finished before it stay in place.
  for (const auto& p : doc["packs"]) {
    if (!p.is_string()) {
      std::cerr << "pack_tool: a pack name is a text\n";
      return 1;
    }
    const std::string name = p.get<std::string>();
    const fs::path folder = src / name;
    if (!fs::is_directory(folder)) {
      std::cerr << "pack_tool: pack " << name << " has no folder " << folder << " (give it a file)\n";
      return 1;
    }
    std::string error;
    if (!zip_folder(folder, out / (name + ".zip"), error)) {
      std::cerr << "pack_tool: " << error << "\n";
      return 1;
    }
    ++made;
  }
  std::cout << "pack_tool: " << made << " packs in " << out << "\n";
  return 0;
}
