// The game itself, headless on the GL display: the old main menu shows its background.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gfx/sdl_display.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

bool gl_available(std::string& error) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  plat::SdlDisplay display;
  plat::DisplayOptions opt;
  opt.headless = true;
  opt.width = 64;
  opt.height = 64;
  return display.open(opt, error);
}

std::string read_all(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Screenshot, OldMainMenuShowsItsBackground) {
  std::string error;
  if (!gl_available(error)) GTEST_SKIP() << "no OpenGL ES context: " << error;

  const fs::path dir = fs::temp_directory_path() / ("colours-view-shot-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  // A returning English player goes straight to the main menu.
  std::ofstream(dir / "data" / "lang_new.ini") << "[main]\nlang=en\n";
  std::ofstream(dir / "data" / "first_start.txt") << "kek\n";
  // One who has seen the first-run overlay, so the view is not dimmed.
  std::ofstream(dir / "data" / "settings.ini") << "[vars]\nblock_everything_except_g_shorts=0\n";

  constexpr int kFrame = 900;
  const std::string cmd = std::string("\"") + COLOURS_EXE + "\" --headless --seed 1 --device-language en" +
                          " --display 640x360 --frames " + std::to_string(kFrame + 1) + " --data-dir \"" +
                          (dir / "data").string() + "\" --state " + std::to_string(kFrame) + ":\"" +
                          (dir / "state.json").string() + "\" --screenshot " + std::to_string(kFrame) + ":\"" +
                          (dir / "shot.png").string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  ASSERT_NE(read_all(dir / "state.json").find("\"room\":\"room_menu_old\""), std::string::npos);

  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png((dir / "shot.png").string(), w, h);
  ASSERT_FALSE(px.empty());
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  // Picture 0 is a painted sky, light blue from top to bottom; the menu's buttons, the
  // clouds and the sun cover part of it.
  long matching = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto p = test::rgba_at(px, w, x, y);
      matching += p[2] >= 220 && p[2] > p[0] + 12 && p[1] > p[0];
    }
  }
  const long total = static_cast<long>(w) * h;
  EXPECT_GT(matching, total / 3) << matching << " of " << total << " pixels show the background";
  fs::remove_all(dir);
}

}  // namespace
