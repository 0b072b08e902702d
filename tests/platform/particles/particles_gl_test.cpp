#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gfx/gl_graphics.h"
#include "platform/particles/particles.h"
#include "platform/runtime/engine.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

class shape_source : public plat::Instance {
  OBJECT(shape_source, plat::Instance)
 public:
  plat::ParticleSystem sys;
  plat::ParticleType kind;
};

// The built-in shapes as OpenGL draws them: white on black, one particle each at scale 1.
TEST(ParticlesGl, ShapesAreWhiteWithTheirOwnAlpha) {
  constexpr int kW = 400, kH = 100;
  plat::EngineConfig ec;
  ec.display_w = kW;
  ec.display_h = kH;
  ec.frame_clock = true;
  plat::Engine engine(ec);
  std::string error;
  auto display = test::open_gl_display(engine, kW, kH, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES 3.0 context in this process: " << error;
  plat::RoomDef& r = engine.define_room("rm_shapes", kW, kH);
  r.background_colour = plat::kBlack;
  engine.start("rm_shapes");
  plat::View& v = engine.view();
  v.w = kW, v.h = kH, v.port_w = kW, v.port_h = kH;
  const plat::ParticleShape shapes[5] = {plat::ParticleShape::Pixel, plat::ParticleShape::Disk,
                                         plat::ParticleShape::Sphere, plat::ParticleShape::Flare,
                                         plat::ParticleShape::Ring};
  for (int k = 0; k < 5; ++k) {
    shape_source* s = engine.create<shape_source>(40 + 75 * k, 50, 0);
    s->sys = plat::ParticleSystem(*s, 0);
    s->kind.set_shape(shapes[k]);
    s->kind.set_life(100, 100);
    // The pixel is centred on its position: put it on a pixel's centre.
    s->sys.burst(s->kind, s->x + (k == 0 ? 0.5 : 0), s->y + (k == 0 ? 0.5 : 0), 1);
  }
  engine.frame();
  const fs::path shot = fs::temp_directory_path() / ("colours-particles-gl-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(display->gl()->save_screen_png(shot.string(), error)) << error;
  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(shot.string(), w, h);
  fs::remove(shot);
  ASSERT_EQ(w, kW);
  // Grey level at an offset from a shape's centre (the centre of a pixel is at +0.5).
  auto grey = [&](int k, int dx, int dy) { return test::rgba_at(px, w, 40 + 75 * k + dx, 50 + dy)[1]; };
  EXPECT_GT(grey(0, 0, 0), 240);  // pixel
  EXPECT_LT(grey(0, 2, 0), 10);
  EXPECT_GT(grey(1, 0, 0), 240);  // disk: solid to its rim
  EXPECT_GT(grey(1, 27, 0), 240);
  EXPECT_LT(grey(1, 34, 0), 10);
  EXPECT_GT(grey(2, 0, 0), 200);  // sphere: soft all the way
  EXPECT_GT(grey(2, 14, 0), 40);
  EXPECT_LT(grey(2, 14, 0), 200);
  EXPECT_LT(grey(2, 30, 0), 30);
  EXPECT_GT(grey(3, 0, 0), 200);  // flare: rays brighter than between them
  EXPECT_GT(grey(3, 18, 0), grey(3, 13, 13) + 30);
  EXPECT_LT(grey(4, 0, 0), 10);   // ring: dark inside, bright on the band
  EXPECT_GT(grey(4, 24, 0), 200);
  EXPECT_LT(grey(4, 31, 0), 60);
}

}  // namespace
