// The cross-promotion catalogue.
#include "platform/files/files.h"
#include "platform/services/promo.h"
#include "tests/fuzz/fuzz.h"

namespace {

// The second seed mixes an icon path that climbs out of its folder, a bare number among the
// entries and an entry whose name is not text.
const fuzz::Add catalogue({
    .name = "promo_catalogue",
    .corpus = {R"({"icon": [{"name": "paint", "link": "https://s.example/a?id=com.a", "icon": "icons/a.png",
                             "display_s": 6, "pause_s": 12, "as_ad": false}],
                   "static": [{"name": "zoo", "link": "https://s.example/b?id=com.b", "icon": "b.png"}]})",
               R"({"icon": [{"name": "x", "link": "l", "icon": "../x.png"}, 7, {"name": 1}], "static": []})"},
    .read =
        [](const std::string& path) {
          // Read as the service reads it: whole, within its limit.
          std::string why;
          // The limit is passed to the read itself, so an oversized body is dealt with before any
          // parsing.
          if (auto body = plat::file_read(path, &why, plat::Promo::kMaxCatalogue)) {
            if (auto parsed = plat::Promo::parse(*body, &why)) {
              // A link that came through parsing can still be odd text, so the store id is taken
              // from each icon's link.
              for (const auto& r : parsed->icons) (void)plat::Promo::store_id(r.entry.link);
            }
          }
        },
});

}  // namespace
