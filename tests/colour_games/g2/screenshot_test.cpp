// Headless pictures of a task drawn by the OpenGL ES display: the outline cards
// before any tap, a wrong card painted with its face while the brush paints the
// right one, and both painted with their faces.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/app/app.h"
#include "tests/colour_games/g2/g2_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

bool near(const std::array<int, 4>& p, int rgb, int tolerance) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(G2Screenshot, AWrongAndARightTap) {
  g2test::Setup s;
  s.recording = false;
  s.scenery = true;
  s.voice = 0;
  s.save = g2test::level_save(8);  // red
  g2test::Room r(s);
  std::string error;
  auto display = test::open_gl_display(r.e(), 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(r.e(), nullptr);
  r.enter();
  r.until_open();
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string outlines = (dir / "g2_outlines.png").string();
  ASSERT_TRUE(display->screenshot(outlines, error)) << error;

  g2_item* right = r.right_card();
  g2_item* wrong = r.wrong_cards().front();
  r.tap(wrong);
  r.step(95);
  r.tap(right);
  r.step(18);
  const std::string brushing = (dir / "g2_wrong_then_right_brushing.png").string();
  ASSERT_TRUE(display->screenshot(brushing, error)) << error;
  r.step(80);
  const std::string faces = (dir / "g2_wrong_then_right_faces.png").string();
  ASSERT_TRUE(display->screenshot(faces, error)) << error;

  int w = 0, h = 0;
  std::vector<std::uint8_t> px = test::read_png(faces, w, h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 575);
  // The sample in red at the top.
  EXPECT_TRUE(near(test::rgba_at(px, w, 528, 97), 0xFF2003, 8));
  // Somewhere on the right card the picture shows red.
  bool red = false;
  for (int dy = -80; dy <= 80 && !red; dy += 4) {
    for (int dx = -80; dx <= 80 && !red; dx += 4) {
      const auto p = test::rgba_at(px, w, static_cast<int>(right->x) + dx, 320 + dy);
      red = p[0] > 180 && p[1] < 90 && p[2] < 90;
    }
  }
  EXPECT_TRUE(red);
}

}  // namespace
