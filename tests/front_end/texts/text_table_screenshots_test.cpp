// Pictures of the tables' texts as the language screen renders them (size 22, style 6,
// width 900), drawn by the OpenGL ES display on a dark backdrop and written to the
// build folder: every language name, and the parent corner's and roadmap's texts in
// the languages of the harder scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "front_end/texts/text_tables.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

// Text images laid out in columns on a dark blue ground.
class sheet : public plat::Instance {
  OBJECT(sheet, plat::Instance)

 public:
  struct Placed {
    int image;
    double x, y;
  };
  std::vector<Placed> placed;

  void on_draw() override {
    plat::Graphics& g = plat::eng().gfx();
    g.set_colour(0x603018);
    g.draw_rect(0, 0, 1024, 575, false);
    g.set_colour(plat::kWhite);
    for (const Placed& p : placed) g.draw_image(p.image, 0, p.x, p.y);
  }
  void clear() {
    for (Placed& p : placed) delete_text_image(p.image);
    placed.clear();
  }
  void on_destroy() override { clear(); }

  // Stacks the images top-down in columns of the given centres, 10 px apart.
  void stack(const std::vector<int>& images, const std::vector<double>& columns, size_t per_column) {
    plat::Graphics& g = plat::eng().gfx();
    double y = 12;
    for (size_t i = 0; i < images.size(); ++i) {
      if (i % per_column == 0) y = 12;
      const double h = g.image_height(images[i]);
      placed.push_back({images[i], columns[std::min(i / per_column, columns.size() - 1)], y + h / 2});
      y += h + 10;
    }
  }
};

// Pixels of the picture that are near white: the text.
int white_pixels(const std::string& path) {
  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(path, w, h);
  if (px.empty()) return -1;
  int n = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto p = test::rgba_at(px, w, x, y);
      n += p[0] > 230 && p[1] > 230 && p[2] > 230;
    }
  }
  return n;
}

int rendered(const std::string& text) {
  const int img = text_to_sprite(text, 22, 6, 900);
  EXPECT_NE(img, plat::eng().gfx().gear()) << text;
  EXPECT_LE(plat::eng().gfx().image_width(img), 900) << text;
  return img;
}

TEST(TextTableScreenshots, LanguageNamesAndParentCornerTexts) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  declare_rooms(e);
  game.start("room_menu_old");
  sheet* s = e.create<sheet>(0, 0, 1000);
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);

  // The names while English is in force: each CJK name still takes its own face.
  shell_globals().current_mod = "en";
  std::vector<int> names;
  for (const std::string code : {"ru", "en", "tr", "ar", "fr", "de", "es", "it", "ja", "he", "in", "ko", "pl", "pt",
                                 "ro", "th", "vi", "hu", "zh", "da", "id", "hi", "nl", "ms", "bn", "uk", "fa"}) {
    names.push_back(rendered(render_lang_load(code)));
  }
  s->stack(names, {171, 512, 853}, 9);
  game.step();
  const std::string names_png = (dir / "language_names.png").string();
  ASSERT_TRUE(display->screenshot(names_png, error)) << error;
  EXPECT_GT(white_pixels(names_png), 2000);
  s->clear();

  for (const std::string lang : {"ar", "fa", "he", "hi", "th", "ja", "zh", "ko", "ru"}) {
    SCOPED_TRACE(lang);
    shell_globals().current_mod = lang;
    std::vector<int> texts;
    for (const std::string key : {"music", "sound", "roadmap", "other_games", "settings", "privacy_policy",
                                  "terms_of_use", "new_menu", "new_menu_desc", "pombly", "pombly_desc"}) {
      texts.push_back(rendered(hash_to_line_breaks(render_pc_text(key))));
    }
    s->stack(texts, {256, 768}, 7);
    game.step();
    const std::string png = (dir / ("parent_corner_" + lang + ".png")).string();
    ASSERT_TRUE(display->screenshot(png, error)) << error;
    EXPECT_GT(white_pixels(png), 1500);
    s->clear();
  }
}

}  // namespace
