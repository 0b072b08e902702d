// The stage clip: the shader set with the stage square or a given rectangle, reset after.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/view/load_sprite.h"
#include "shell/view/setup_view.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_shutters.h"
#include "shorts/register.h"
#include "tests/support/gl_display.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"
#include "tests/support/test_game.h"

namespace {

TEST(StageClip, SetsTheStageSquareOrARectangleAndResetsAtTheEnd) {
  test::TestGame game{test::bare_options()};
  // The cast holds only while bare options give the game recording graphics.
  auto& g = static_cast<plat::RecordingGraphics&>(game.engine().gfx());
  ShortsGlobals& s = shorts_globals();
  s.g_x = 512;
  s.g_y = 300;
  s.g_scale = 0.5;
  // Drops the calls made during set-up, so the list compared at the end holds only those of the
  // two clips.
  g.calls.clear();
  {
    StageClip clip;
    EXPECT_TRUE(clip.active());
    // Half the stage is 320 * 0.5 = 160, so the square runs from 512 - 160 = 352 to 672 across and
    // from 300 - 160 = 140 to 460 down.
    EXPECT_EQ(g.uniforms["shd_rectCutOutSmooth.v_rect"], (std::vector<float>{352, 140, 672, 460}));
    EXPECT_EQ(g.uniforms["shd_rectCutOutSmooth.f_border"], (std::vector<float>{1}));
  }
  {
    // A given rectangle is passed on as it stands, as left, top, right and bottom, with neither
    // the stage position nor the scale applied.
    StageClip clip(10, 20, 30, 40, 5);
    EXPECT_EQ(g.uniforms["shd_rectCutOutSmooth.v_rect"], (std::vector<float>{10, 20, 30, 40}));
    EXPECT_EQ(g.uniforms["shd_rectCutOutSmooth.f_border"], (std::vector<float>{5}));
  }
  // Each scope resets the shader as it closes, so a set is followed by its own reset before the
  // next clip begins.
  EXPECT_EQ(g.calls, (std::vector<std::string>{"set_shader shd_rectCutOutSmooth", "reset_shader",
                                               "set_shader shd_rectCutOutSmooth", "reset_shader"}));
}

// Pieces across both side edges: a night sky on the left, clipped with the default
// edge, a red band on the right with edge 5.
class across_edges : public plat::Instance {
  OBJECT(across_edges, plat::Instance)

 public:
  static constexpr int kRed = 0x2020FF;  // red in the low byte

  void on_create() override { night = load_sprite("spr_short_26_bg", "shorts/short_26/short_bg.png"); }
  void on_draw() override {
    plat::Graphics& g = plat::eng().gfx();
    const ShortsGlobals& s = shorts_globals();
    // Half the side of the stage in room units, the same 320 * scale that the default clip uses.
    const double h = 320 * s.g_scale;
    {
      StageClip clip;
      g.draw_image(night, 0, s.g_x - h, s.g_y - 150, s.g_scale * 0.4, s.g_scale * 0.4);
    }
    {
      StageClip clip(s.g_x - h, s.g_y - h, s.g_x + h, s.g_y + h, 5);
      g.set_colour(kRed);
      // The band reaches 100 units to each side of the right edge, so the clip has something to
      // cut and something to keep.
      g.draw_rect(s.g_x + h - 100, s.g_y + 150, s.g_x + h + 100, s.g_y + 200, false);
      g.set_colour(plat::kWhite);
    }
  }
  int night = -1;
};

// Takes rgb with red in the top byte and compares three channels, each within the tolerance
// inclusive. Alpha is ignored.
bool near(const std::array<int, 4>& p, int rgb, int tolerance) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(StageClipScreenshot, APieceAcrossTheEdgeIsCutSoftlyAtTheStage) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 720, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(e, nullptr);
  declare_rooms(e);
  register_shorts(e);
  game.start("room_menu_old");
  shell_globals().current_mod = "en";
  setup_view();
  prepare_shorts();
  e.room_goto("rm_short_3_land");
  game.step(2);
  shorts_shutters* sh = game.find<shorts_shutters>();
  ASSERT_TRUE(sh);
  // The closed panels cover the stage, so the picture has to wait until they are fully open.
  ASSERT_TRUE(game.step_until([&] { return short_get_anim(*sh) == "idle_open"; }, 200));
  sh->visible = false;  // its folded edges would hide the cut
  e.create<across_edges>(0, 0, -500);
  game.step(2);

  const std::filesystem::path dir = COLOURS_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "stage_clip.png").string();
  ASSERT_TRUE(display->screenshot(path, error)) << error;
  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(path, w, h);
  ASSERT_EQ(w, 1280);
  // The stage spans x 280 to 1000 and y 0 to 720 on this display.
  auto dark = [](const std::array<int, 4>& p) { return p[0] + p[1] + p[2] < 30; };
  // One room unit is 1.25 px here, so the 150 units above the centre where the sky is placed come
  // to about 187 px.
  const int sky = 360 - 187;
  EXPECT_TRUE(dark(test::rgba_at(px, w, 270, sky))) << "nothing of the night outside";
  EXPECT_FALSE(near(test::rgba_at(px, w, 300, sky), 0xC4E6FC, 40)) << "the night inside, not the meadow's sky";
  // The band lies 150 to 200 units below the centre, 187.5 to 250 px, and 220 falls well inside
  // it.
  const int band = 360 + 220;
  // The same red as kRed with its bytes the other way round, because near reads red from the top
  // byte.
  const int red = 0xFF2020;
  EXPECT_TRUE(near(test::rgba_at(px, w, 960, band), red, 30)) << "inside on the right";
  // The wide tolerance makes this check stricter: even a faint reddish pixel past x 1000 would
  // fail it.
  EXPECT_FALSE(near(test::rgba_at(px, w, 1010, band), red, 80)) << "nothing outside on the right";
  // Edge 5 is 6.25 px here: a pixel inside the edge is a mix of the band and the meadow.
  EXPECT_FALSE(near(test::rgba_at(px, w, 997, band), red, 30)) << "softened at the edge";
  // Together with the check before it: the pixel 3 px inside the edge is neither the full band nor
  // the plain meadow.
  EXPECT_FALSE(near(test::rgba_at(px, w, 997, band), 0x96C878, 10));
}

}  // namespace
