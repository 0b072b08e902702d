// Headless pictures of a red task drawn by the OpenGL ES display: before any tap
// (the three outlines with their marks) and with all three objects brushed in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/app/app.h"
#include "tests/colour_games/g1/g1_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

bool near(const std::array<int, 4>& p, int rgb, int tolerance) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(G1Screenshot, ARedTaskBeforeAndAfterBrushing) {
  g1test::Setup s;
  s.recording = false;
  s.scenery = true;
  s.ad = 1;
  g1test::Room r(s);
  std::string error;
  auto display = test::open_gl_display(r.e(), 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(r.e(), nullptr);  // the built-in skeletons, the brush among them, on this display
  r.enter();
  r.until_open();
  r.step(30);
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string before = (dir / "g1_red_outlines.png").string();
  ASSERT_TRUE(display->screenshot(before, error)) << error;

  for (int k = 1; k <= 3; ++k) r.tap(r.item(k));
  r.step(20);
  const std::string brushing = (dir / "g1_red_brushing.png").string();
  ASSERT_TRUE(display->screenshot(brushing, error)) << error;
  r.step(100);
  const std::string after = (dir / "g1_red_brushed.png").string();
  ASSERT_TRUE(display->screenshot(after, error)) << error;

  int w = 0, h = 0;
  std::vector<std::uint8_t> px = test::read_png(before, w, h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 575);
  // The swatch in red; no object shows yet, then each one shows in red.
  EXPECT_TRUE(near(test::rgba_at(px, w, 512, 80), 0xFF2003, 8));
  auto red_around = [&](int cx) {
    int n = 0;
    for (int y = 270; y < 370; ++y) {
      for (int x = cx - 50; x < cx + 50; ++x) n += near(test::rgba_at(px, w, x, y), 0xFF2003, 60);
    }
    return n;
  };
  for (int x : {183, 512, 841}) EXPECT_LT(red_around(x), 100) << x;
  px = test::read_png(after, w, h);
  for (int x : {183, 512, 841}) EXPECT_GT(red_around(x), 5000) << x;
}

}  // namespace
