// The stand-in celebration bear drawn by the GL renderer, headless: on the screen (kept
// as a screenshot beside the test program) and into a render target.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/gfx/gl_graphics.h"
#include "platform/gfx/sdl_display.h"
#include "tests/support/gl_display.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"

namespace {

// Draws its skeleton as the renderer's draw_instance does for skeleton images.
class bear : public plat::Instance {
  OBJECT(bear, plat::Instance)

 public:
  std::string frozen;  // animation to freeze on, "" for the live pose
  double frozen_frame = 0;
  void on_draw() override {
    auto& lib = plat::skeletons();
    if (frozen.empty()) {
      lib.draw(plat::eng().gfx(), *this);
    } else {
      lib.draw_frozen(plat::eng().gfx(), *this, frozen, frozen_frame, lib.placement(plat::eng().gfx(), *this));
    }
  }
};

class SkeletonGl : public ::testing::Test {
 protected:
  static constexpr int kW = 480, kH = 360;
  void SetUp() override {
    plat::EngineConfig ec;
    ec.display_w = kW;
    ec.display_h = kH;
    ec.frame_clock = true;
    engine = std::make_unique<plat::Engine>(ec);
    std::string error;
    display = test::open_gl_display(*engine, kW, kH, error);
    if (!display) GTEST_SKIP() << "no OpenGL ES 3.0 context in this process: " << error;
    gl = display->gl();
    engine->define_room("r", kW, kH);
    engine->start("r");
    engine->view() = {0, 0, kW, kH, kW, kH, true};
    image = plat::skeletons().load(*gl, COLOURS_TEST_ASSET_DIR "/skeletons/spr_game_over_bear.json",
                                   "spr_game_over_bear", true);
    ASSERT_GT(image, 0) << plat::skeletons().error();
  }
  void TearDown() override {
    display.reset();
    engine.reset();
  }
  static std::array<int, 4> px(const std::vector<std::uint8_t>& p, int w, int x, int y) {
    return test::rgba_at(p, w, x, y);
  }

  std::unique_ptr<plat::Engine> engine;
  std::unique_ptr<plat::SdlDisplay> display;
  plat::GlGraphics* gl = nullptr;
  int image = -1;
};

TEST_F(SkeletonGl, CelebrationBearOnScreen) {
  bear* b = engine->create<bear>(kW / 2.0, kH - 40, 0, [&](bear& i) { i.sprite_index = image; });
  b->frozen = "action_1";
  b->frozen_frame = 15;  // arms up
  engine->frame();
  display->present();
  std::string error;
  ASSERT_TRUE(display->screenshot(SKELETON_SCREENSHOT, error)) << error;

  // Read the same picture back through a target: the body's brown at the bear's middle.
  int t = gl->create_target(kW, kH);
  ASSERT_TRUE(gl->set_target(t));
  gl->clear(plat::kBlack, 0);
  plat::skeletons().draw_frozen(*gl, *b, "action_1", 15, plat::skeletons().placement(*gl, *b));
  ASSERT_TRUE(gl->reset_target());
  std::vector<std::uint8_t> p = gl->read_target(t);
  ASSERT_EQ(p.size(), static_cast<size_t>(kW) * kH * 4);
  // Root at (240, 320), lifted 40 at frame 15: the body's centre is 150 above the root.
  auto body = px(p, kW, 240, 320 - 40 - 110);
  EXPECT_EQ(body[3], 255);
  EXPECT_GT(body[0], body[2]) << "brown: more red than blue";
  EXPECT_EQ(px(p, kW, 20, 20)[3], 0) << "nothing far from the bear";

  // Tinted and half transparent: the blend multiplies, the alpha carries through.
  gl->set_target(t);
  gl->clear(plat::kBlack, 0);
  plat::Placement at = plat::skeletons().placement(*gl, *b);
  at.colour = 65280;  // green keeps no red
  at.alpha = 0.5;
  plat::skeletons().draw_frozen(*gl, *b, "action_1", 15, at);
  gl->reset_target();
  p = gl->read_target(t);
  auto tinted = px(p, kW, 240, 320 - 40 - 110);
  EXPECT_EQ(tinted[0], 0);
  EXPECT_NEAR(tinted[3], 128, 2);
}

}  // namespace
