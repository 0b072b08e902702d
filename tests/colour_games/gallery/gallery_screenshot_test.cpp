// The gallery drawn by the OpenGL ES display: painted pictures, outlines and a
// damaged one's white card, scrolled so that a row crosses the fade band.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/gfx/sdl_display.h"
#include "tests/colour_games/gallery/gallery_fixture.h"
#include "tests/support/gl_display.h"

namespace {

bool near_rgb(const std::array<int, 4>& p, int r, int g, int b, int tol) {
  return std::abs(p[0] - r) <= tol && std::abs(p[1] - g) <= tol && std::abs(p[2] - b) <= tol;
}

TEST(GalleryScreenshot, PaintedOutlinedAndDamagedThumbnailsFadingUnderTheBand) {
  auto owned = gal::booted(false, 2);
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(e, nullptr);
  test::boot_to_menu(game);
  services_globals().ad = 0;
  game.write_file("col0.png", gal::painted_png(0x0320FF));  // red
  game.write_file("col3.png", gal::painted_png(0xEC4C41));  // blue
  game.write_file("col5.png", gal::painted_png(0x00CD94));  // green
  game.write_file("col6.png", gal::painted_png(0x04C8FF));  // yellow
  game.write_file("col2.png", "\x89PNG broken");
  e.room_goto("room_galery");
  game.step(3);
  ASSERT_EQ(e.room_name(), "room_galery");
  gallery_list_placer* l = e.first<gallery_list_placer>();
  ASSERT_TRUE(l);
  const std::filesystem::path dir = COLOURS_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  const std::string rest = (dir / "gallery_rest.png").string();
  ASSERT_TRUE(display->screenshot(rest, error)) << error;
  int w = 0, h = 0;
  std::vector<std::uint8_t> px = test::read_png(rest, w, h);
  ASSERT_EQ(w, 1024);
  auto at = [&](const gal_color_item* t) {
    return test::rgba_at(px, w, static_cast<int>(t->x), static_cast<int>(t->y));
  };
  gal_color_item *t0 = nullptr, *t1 = nullptr, *t2 = nullptr;
  for (gal_color_item* t : game.all<gal_color_item>()) {
    if (t->numb == 0) t0 = t;
    if (t->numb == 1) t1 = t;
    if (t->numb == 2) t2 = t;
  }
  EXPECT_TRUE(near_rgb(at(t0), 0xFF, 0x20, 0x03, 12)) << "the painted picture";
  EXPECT_TRUE(near_rgb(at(t2), 0xFF, 0xFF, 0xFF, 6)) << "a damaged picture: the white card";
  // Picture 1's outline: a cell's inside is clear over the white card, its
  // lines dark.
  EXPECT_TRUE(near_rgb(at(t1), 0xFF, 0xFF, 0xFF, 6) || at(t1)[0] < 90);

  // Scrolled so that the second row crosses the band; its top fades out.
  l->dy = -250;
  game.step(2);
  const std::string scrolled = (dir / "gallery_fade.png").string();
  ASSERT_TRUE(display->screenshot(scrolled, error)) << error;
  px = test::read_png(scrolled, w, h);
  gal_color_item* t4 = nullptr;
  for (gal_color_item* t : game.all<gal_color_item>()) {
    if (t->numb == 5) t4 = t;
  }
  ASSERT_TRUE(t4);
  const auto below = test::rgba_at(px, w, static_cast<int>(t4->x), 150);
  const auto above = test::rgba_at(px, w, static_cast<int>(t4->x), 100);
  EXPECT_TRUE(near_rgb(below, 0x94, 0xCD, 0x00, 12)) << "green below the band";
  EXPECT_FALSE(near_rgb(above, 0x94, 0xCD, 0x00, 40)) << "faded out above it";
}

}  // namespace
