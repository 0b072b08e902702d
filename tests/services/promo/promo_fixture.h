/*
 * Gives the promo tests their material: PNG bytes read from the game's own assets, a catalogue
 * text with matching icon files, and an instance that counts the service's answers. A test writes
 * the folder, names it as the service's source, and has the counter created before the service is
 * started, so that no answer is missed.
 */
#pragma once
// Catalogues and icons of the cross-promotion tests.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/runtime/engine.h"
#include "platform/runtime/instance.h"

namespace promo_test {

// A readable PNG of 64 x 128 pixels and one of 1400 x 800 (too large for an icon).
inline std::string small_png() {
  // A file that cannot be opened gives an empty string, not an error.
  std::ifstream f(std::string(COLOURS_TEST_ASSET_DIR) + "/img/spr_ipromo_flag.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}
inline std::string large_png() {
  std::ifstream f(std::string(COLOURS_TEST_ASSET_DIR) + "/sd/bg/1.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

inline void write(const std::filesystem::path& p, const std::string& bytes) {
  // The stream does not create folders itself. It is a temporary, so the file is closed when the
  // statement ends.
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Two icon promos and two static entries, with their icons.
inline const char* two_promos() {
  // The second icon entry has a time below 1 and one that is text, to bring out the default times.
  return R"({"icon": [
      {"name": "paint", "link": "https://store.example/app?id=com.example.paint", "icon": "icons/paint.png",
       "display_s": 6, "pause_s": 12},
      {"name": "zoo", "link": "https://store.example/app?x=1&id=com.example.zoo", "icon": "icons/zoo.png",
       "display_s": 0.5, "pause_s": "long", "as_ad": true}],
    "static": [
      {"name": "paint", "link": "https://store.example/app?id=com.example.paint", "icon": "icons/paint.png"},
      {"name": "zoo", "link": "https://store.example/app?id=com.example.zoo", "icon": "icons/zoo.png"}]})";
}
inline void write_two_promos(const std::filesystem::path& folder) {
  write(folder / "catalogue.json", two_promos());
  write(folder / "icons/paint.png", small_png());
  write(folder / "icons/zoo.png", small_png());
}

// Counts the service's answers.
class answers : public plat::Instance {
  OBJECT(answers, plat::Instance)

 public:
  void on_async(const plat::AsyncEvent& ev) override {
    // Events without a map carry no id to read.
    if (ev.kind == "promo" && ev.has_map) {
      const std::string id = plat::map_text(ev.map, "id");
      (id == "IPromo" ? ipromo : id == "SPromo" ? spromo : other)++;
    }
  }
  int ipromo = 0, spromo = 0, other = 0;
};

}  // namespace promo_test
