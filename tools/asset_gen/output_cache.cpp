/*
 * Works with two maps from output path to key: one loaded from a JSON record in the asset dir at
 * construction, the other filled by record during the run. Freshness is judged against the loaded
 * map, stale removal deletes what is in it but was not recorded, and save writes the recorded map
 * alone. So an output that is still wanted must be recorded even when it was fresh, and before
 * remove_stale runs, or its file is deleted.
 */
#include "tools/asset_gen/output_cache.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/asset_gen/manifest.h"

namespace asset_gen {

namespace {

constexpr const char* kCacheName = ".stand_in_cache.json";

std::string read_all(const std::filesystem::path& path, bool& ok) {
  std::ifstream f(path, std::ios::binary);
  ok = static_cast<bool>(f);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

OutputCache::OutputCache(std::filesystem::path out_dir) : out_dir_(std::move(out_dir)) {
  bool ok = false;
  std::string text = read_all(out_dir_ / kCacheName, ok);
  if (!ok) return;
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("outputs") || !doc["outputs"].is_object()) return;
  // Paths that are not plain relative ones are dropped, because remove_stale later deletes what
  // this map names.
  for (const auto& [rel, key] : doc["outputs"].items())
    if (key.is_string() && is_safe_relative_path(rel)) before_[rel] = key.get<std::string>();
}

bool OutputCache::fresh(const std::string& rel, const std::string& key) const {
  auto it = before_.find(rel);
  std::error_code ec;
  return it != before_.end() && it->second == key && std::filesystem::is_regular_file(out_dir_ / rel, ec);
}

void OutputCache::record(const std::string& rel, const std::string& key) { now_[rel] = key; }

std::vector<std::string> OutputCache::remove_stale() {
  std::vector<std::string> removed;
  for (const auto& [rel, key] : before_) {
    if (now_.count(rel)) continue;
    std::error_code ec;
    if (std::filesystem::remove(out_dir_ / rel, ec)) removed.push_back(rel);
  }
  return removed;
}

bool OutputCache::save() const {
  nlohmann::json doc = {{"outputs", now_}};
  return write_if_changed(out_dir_ / kCacheName, doc.dump(1) + "\n") != Write::failed;
}

Write write_if_changed(const std::filesystem::path& path, const std::string& content) {
  bool ok = false;
  // A missing file and an empty one both read as "", so `ok` is needed for empty content to create
  // a missing file.
  if (read_all(path, ok) == content && ok) return Write::unchanged;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp = path;
  tmp += ".part";
  {
    std::ofstream f(tmp, std::ios::binary);
    f << content;
    // The flush reports a failed write before the rename can replace the good file.
    if (!f.flush()) return Write::failed;
  }
  std::filesystem::rename(tmp, path, ec);
  return ec ? Write::failed : Write::written;
}

bool copy_atomic(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::create_directories(to.parent_path(), ec);
  std::filesystem::path tmp = to;
  tmp += ".part";
  std::filesystem::copy_file(from, tmp, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  std::filesystem::rename(tmp, to, ec);
  return !ec;
}

}  // namespace asset_gen
