// The stage clip: the shader set with the stage square or a given rectangle, reset after.
#include <gtest/gtest.h>

#include "platform/runtime/engine.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"
#include "tests/support/test_game.h"

namespace {

TEST(StageClip, SetsTheStageSquareOrARectangleAndResetsAtTheEnd) {
  test::TestGame game{test::bare_options()};
  auto& g = static_cast<plat::RecordingGraphics&>(game.engine().gfx());
  ShortsGlobals& s = shorts_globals();
  s.g_x = 512;
  s.g_y = 300;
  s.g_scale = 0.5;
  g.calls.clear();
  {
    StageClip clip;
    EXPECT_TRUE(clip.active());
    EXPECT_EQ(g.uniforms["shd_rectCutOutSmooth.v_rect"], (std::vector<float>{352, 140, 672, 460}));
    EXPECT_EQ(g.uniforms["shd_rectCutOutSmooth.f_border"], (std::vector<float>{1}));
  }
  {
    StageClip clip(10, 20, 30, 40, 5);
    EXPECT_EQ(g.uniforms["shd_rectCutOutSmooth.v_rect"], (std::vector<float>{10, 20, 30, 40}));
    EXPECT_EQ(g.uniforms["shd_rectCutOutSmooth.f_border"], (std::vector<float>{5}));
  }
  EXPECT_EQ(g.calls, (std::vector<std::string>{"set_shader shd_rectCutOutSmooth", "reset_shader",
                                               "set_shader shd_rectCutOutSmooth", "reset_shader"}));
}

}  // namespace
