/*
 * Finds curves by name or path and keeps each result in a cache held by the engine. find_curve()
 * looks in the cache first, then turns the name into a path, through the index for a plain name or
 * through read_path() for one with a slash, and hands it to load_curve(). Failures are cached as
 * empty curves as well, so a bad name costs one lookup and one log line.
 */
#include <map>

#include "platform/curves/curve.h"
#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"

namespace plat {

namespace {

// A curve file holds a few channels of a few points; anything near this is not one.
constexpr std::size_t kMaxCurveBytes = 1u << 20;

// A std::map keeps its elements in place as others are added, so references given out by
// find_curve() stay valid while the cache grows.
struct CurveCache {
  bool index_read = false;
  std::map<std::string, std::string> files;  // built-in name -> path under the asset dir
  std::map<std::string, Curve, std::less<>> loaded;
};

void read_index(CurveCache& cache) {
  // Set before anything can fail, so a missing or broken index is not tried again.
  cache.index_read = true;
  const std::string index = eng().global<RunConfig>().asset_dir + "/curves.json";
  if (!file_exists(index)) return;  // a build with no built-in curves
  std::string why;
  std::optional<Json> doc;
  if (auto text = file_read(index, &why, kMaxCurveBytes)) doc = json_parse(*text, &why);
  const Json* list = nullptr;
  if (doc && doc->is_object() && doc->contains("curves") && (*doc)["curves"].is_object()) list = &(*doc)["curves"];
  if (!list) {
    eng().log().line("curve: " + index + ": not an index of curves" + (why.empty() ? "" : " (" + why + ")"));
    return;
  }
  for (auto it = list->begin(); it != list->end(); ++it) {
    const Json& e = it.value();
    // A malformed entry is skipped alone; the rest of the index still counts.
    if (!e.is_object() || !e.contains("file") || !e["file"].is_string()) continue;
    if (auto path = join_inside(eng().global<RunConfig>().asset_dir, e["file"].get<std::string>()))
      cache.files[it.key()] = *path;
  }
}

}  // namespace

Curve load_curve(const std::string& path) {
  std::string why;
  std::optional<Json> doc;
  if (auto text = file_read(path, &why, kMaxCurveBytes)) {
    doc = json_parse(*text, &why);
  } else if (why.empty()) {
    why = "missing";
  }
  if (doc) {
    // On failure from_json() has put its reason in why, and control falls through to the log line.
    if (auto curve = Curve::from_json(*doc, &why)) return std::move(*curve);
  }
  eng().log().line("curve: " + path + ": " + why);
  return {};
}

const Curve& find_curve(std::string_view name) {
  CurveCache& cache = eng().global<CurveCache>();
  if (auto it = cache.loaded.find(name); it != cache.loaded.end()) return it->second;
  const std::string key(name);
  std::string path;
  // The slash alone decides: a name without one is looked up only in the index and is not tried as
  // a path.
  if (key.find('/') == std::string::npos) {
    if (!cache.index_read) read_index(cache);
    if (auto f = cache.files.find(key); f != cache.files.end()) path = f->second;
  } else {
    path = read_path(key);
  }
  Curve curve;
  if (path.empty()) {
    eng().log().line("curve: " + key + ": no such curve");
  } else {
    curve = load_curve(path);
  }
  return cache.loaded.emplace(key, std::move(curve)).first->second;
}

}  // namespace plat
