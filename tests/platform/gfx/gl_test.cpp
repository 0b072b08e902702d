// The OpenGL ES backend on SDL's offscreen driver (Mesa's software GL): images,
// render targets read back pixel for pixel, batching, shaders, text and screenshots.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/gfx/collision.h"
#include "platform/gfx/gl_graphics.h"
#include "platform/gfx/sdl_display.h"
#include "tests/support/gl_display.h"
#include "platform/runtime/engine.h"

namespace {

namespace fs = std::filesystem;
using Pixels = std::vector<std::uint8_t>;

// Calls through the interface, where the default arguments are.
plat::Graphics& G(plat::Graphics* g) { return *g; }

// Adds nothing to plat::Instance. Tests assign its sprite in the create callback, then let a frame
// draw it or hit_point test it.
class sprite_probe : public plat::Instance {
  OBJECT(sprite_probe, plat::Instance)
};

// Takes the pixels by value because SDL wants a writable pointer and the surface borrows that
// memory instead of copying it. A failed ASSERT here returns from this helper only, so the calling
// test carries on without the file.
void write_png(const fs::path& path, Pixels px, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
  SDL_FreeSurface(s);
}

// A w x h image of one colour (RGBA) per frame, frames side by side.
Pixels strip(int w, int h, const std::vector<std::array<std::uint8_t, 4>>& colours) {
  const int frames = static_cast<int>(colours.size());
  Pixels px(static_cast<size_t>(w) * frames * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w * frames; ++x) {
      // Integer division picks the frame: with w = 10, x = 25 falls in frame 2 and copies the
      // third colour.
      std::memcpy(&px[(static_cast<size_t>(y) * w * frames + x) * 4], colours[x / w].data(), 4);
    }
  }
  return px;
}

using test::read_png;
using test::rgba_at;

// Gives each test its own engine, offscreen display and temporary directory. The gl pointer is
// borrowed from the display, so it is valid only until TearDown resets that display.
class Gl : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 200;
  void SetUp() override {
    plat::EngineConfig ec;
    ec.display_w = kW;
    ec.display_h = kH;
    ec.frame_clock = true;
    engine = std::make_unique<plat::Engine>(ec);
    // Captured lines let tests compare log().lines().back() with the message they expect.
    engine->log().capture(true);
    // The process id and test name keep test processes running at the same time out of each
    // other's files.
    dir = fs::temp_directory_path() / ("colours-gfx-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "img");
    std::string error;
    display = test::open_gl_display(*engine, kW, kH, error);
    // Skipping here leaves gl null, but the test body is then not run. TearDown still is, so it
    // has to cope with an empty display.
    if (!display) GTEST_SKIP() << "no OpenGL ES 3.0 context in this process: " << error;
    gl = display->gl();
  }
  void TearDown() override {
    // The display was opened on this engine, so it is destroyed while the engine still exists.
    display.reset();
    engine.reset();
    // The error_code overload reports a failed removal without throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A GlGraphics reading its built-in images from `dir`, on the same context.
  std::shared_ptr<plat::GlGraphics> with_index(const std::string& json) {
    // The temporary stream closes at the end of this statement, so the whole index is on disk
    // before init runs.
    std::ofstream(dir / "sprites.json") << json;
    auto g = std::make_shared<plat::GlGraphics>(dir.string(), kW, kH);
    std::string error;
    EXPECT_TRUE(g->init(error)) << error;
    return g;
  }

  std::unique_ptr<plat::Engine> engine;
  std::unique_ptr<plat::SdlDisplay> display;
  plat::GlGraphics* gl = nullptr;
  fs::path dir;
};

TEST_F(Gl, RenderTargetSavedAsPngReadsBackPixelForPixel) {
  write_png(dir / "two.png", strip(2, 2, {{10, 200, 30, 255}}), 2, 2);
  int img = gl->load_image((dir / "two.png").string(), 1, false, false, 0, 0);
  ASSERT_NE(img, gl->gear());
  int t = gl->create_target(8, 6);
  ASSERT_TRUE(gl->set_target(t));
  // Clearing with alpha 0 makes untouched pixels read back as 0, 0, 0, 0, which is how the checks
  // below find where a shape ends.
  gl->clear(plat::kBlack, 0);
  gl->set_colour(255);
  gl->draw_rect(0, 0, 4, 3, false);
  gl->set_blending(false);  // blending off writes colour and alpha as they are
  gl->set_colour(16711680);
  // With blending off the alpha is stored directly: 0.5 * 255 = 127.5, read back as 128, while
  // blue stays at a full 255.
  gl->set_alpha(0.5);
  gl->draw_rect(0, 3, 4, 6, false);
  gl->set_blending(true);
  gl->set_alpha(1);
  // The 2 x 2 image covers x 5 to 6 and y 1 to 2, so (5, 1) and (6, 2) are its opposite corners.
  G(gl).draw_image(img, 0, 5, 1);
  gl->set_alpha_write(false);  // colour lands, the target keeps its transparency
  gl->set_colour(0xFFFFFF);
  gl->draw_rect(7, 5, 8, 6, false);
  gl->set_alpha_write(true);
  ASSERT_TRUE(gl->reset_target());
  const fs::path png = dir / "target.png";
  ASSERT_TRUE(gl->save_target_png(t, png.string()));

  int w = 0, h = 0;
  Pixels file = read_png(png, w, h);
  ASSERT_EQ(w, 8);
  ASSERT_EQ(h, 6);
  EXPECT_EQ(file, gl->read_target(t));
  EXPECT_EQ(rgba_at(file, w, 0, 0), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(rgba_at(file, w, 3, 2), (std::array<int, 4>{255, 0, 0, 255}));
  EXPECT_EQ(rgba_at(file, w, 4, 0), (std::array<int, 4>{0, 0, 0, 0})) << "the rectangle ends at x 4";
  EXPECT_EQ(rgba_at(file, w, 1, 4), (std::array<int, 4>{0, 0, 255, 128}));
  EXPECT_EQ(rgba_at(file, w, 5, 1), (std::array<int, 4>{10, 200, 30, 255}));
  EXPECT_EQ(rgba_at(file, w, 6, 2), (std::array<int, 4>{10, 200, 30, 255}));
  EXPECT_EQ(rgba_at(file, w, 7, 3), (std::array<int, 4>{0, 0, 0, 0}));
  // The pixel at (7, 5) has red 255 under alpha 0, so the PNG must keep the colour of fully
  // transparent pixels.
  EXPECT_EQ(rgba_at(file, w, 7, 5)[3], 0);
  EXPECT_EQ(rgba_at(file, w, 7, 5)[0], 255);
}

// Targets form a stack: set_target pushes, and reset_target goes back to the one set before. The
// green rectangle drawn after the first reset must therefore land in a and leave b red.
TEST_F(Gl, TargetsNestLoseAndFailCleanly) {
  int a = gl->create_target(4, 4), b = gl->create_target(4, 4);
  ASSERT_TRUE(gl->set_target(a));
  ASSERT_TRUE(gl->set_target(b));
  gl->set_colour(255);
  gl->draw_rect(0, 0, 4, 4, false);
  ASSERT_TRUE(gl->reset_target());
  gl->set_colour(65280);
  gl->draw_rect(0, 0, 4, 4, false);  // back in a
  ASSERT_TRUE(gl->reset_target());
  EXPECT_FALSE(gl->reset_target()) << "nothing left to reset";
  EXPECT_EQ(rgba_at(gl->read_target(a), 4, 2, 2), (std::array<int, 4>{0, 255, 0, 255}));
  EXPECT_EQ(rgba_at(gl->read_target(b), 4, 2, 2), (std::array<int, 4>{255, 0, 0, 255}));

  // Made before lose_targets on purpose, so the later check shows that the image holds its own
  // copy of the pixels.
  int img = gl->image_from_target(b, 1, 1, 2, 2, 1, 1);
  ASSERT_TRUE(gl->image_exists(img));
  EXPECT_EQ(gl->image_width(img), 2);

  gl->lose_targets();
  EXPECT_FALSE(gl->target_exists(a));
  EXPECT_FALSE(gl->set_target(a));
  // A new target must get a fresh handle. Otherwise code still holding the lost handle a would
  // draw into an unrelated target.
  int again = gl->create_target(4, 4);
  EXPECT_TRUE(gl->target_exists(again));
  EXPECT_NE(again, a) << "handles are not reused";
  EXPECT_TRUE(gl->image_exists(img)) << "images made from a target outlive it";

  EXPECT_EQ(gl->create_target(1 << 20, 4), -1);
  EXPECT_EQ(engine->log().lines().back(), "render target 1048576 x 4 cannot be made");
  EXPECT_FALSE(gl->set_target(-1));
  // There is nothing to compare here: drawing an invalid target passes as long as it does not
  // crash.
  G(gl).draw_target(-1, 0, 0);
  EXPECT_FALSE(gl->save_target_png(-1, (dir / "none.png").string()));
  EXPECT_FALSE(fs::exists(dir / "none.png"));
}

TEST_F(Gl, BadImagesGiveTheGear) {
  // Three frames of 10 pixels make a 30-pixel strip, which does not divide into the 4 frames asked
  // for below. The 40-pixel ok.png does, at 10 pixels each.
  write_png(dir / "odd.png", strip(10, 4, {{1, 2, 3, 255}, {1, 2, 3, 255}, {1, 2, 3, 255}}), 30, 4);
  // The text starts with the real PNG signature, so the file looks like a PNG and fails only when
  // its contents are decoded.
  std::ofstream(dir / "broken.png") << "\x89PNG\r\n\x1a\n not really";
  write_png(dir / "ok.png", strip(10, 4, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 255}}),
            40, 4);
  plat::RecordingGraphics rec;
  struct Case {
    const char* file;
    int frames;
    bool gear;
  };
  const Case cases[] = {{"missing.png", 1, true}, {"broken.png", 1, true}, {"odd.png", 4, true},
                        {"ok.png", 4, false},     {"ok.png", 0, true}};
  // Both backends run the same cases through the interface, so code tested against the recording
  // one meets the same image rules as with OpenGL.
  for (plat::Graphics* g : std::initializer_list<plat::Graphics*>{gl, &rec}) {
    for (const Case& c : cases) {
      int img = g->load_image((dir / c.file).string(), c.frames, false, false, 0, 0);
      EXPECT_EQ(img == g->gear(), c.gear) << c.file << " " << c.frames;
      if (!c.gear) {
        EXPECT_EQ(g->image_frames(img), 4);
        EXPECT_EQ(g->image_width(img), 10);
      }
    }
    EXPECT_FALSE(g->delete_image(g->gear())) << "the gear is never deleted";
    EXPECT_TRUE(g->image_exists(g->gear()));
    EXPECT_EQ(g->image_name(g->gear()), "spr_gear");
  }

  auto idx = with_index(R"({"images":{
    "spr_ok":{"file":"img/ok.png","frames":4,"xorig":5,"yorig":2,"width":10,"height":4},
    "spr_lost":{"file":"img/lost.png","frames":1,"xorig":0,"yorig":0,"width":10,"height":4},
    "spr_odd":{"file":"img/odd.png","frames":4,"xorig":0,"yorig":0,"width":10,"height":4}}})");
  // The files are copied after init has read the index, so this also needs images to be loaded on
  // use and not during init.
  fs::copy_file(dir / "ok.png", dir / "img/ok.png");
  fs::copy_file(dir / "odd.png", dir / "img/odd.png");
  int ok = idx->find_image("spr_ok");
  ASSERT_TRUE(idx->image_exists(ok));
  EXPECT_EQ(idx->image_frames(ok), 4);
  EXPECT_DOUBLE_EQ(idx->image_info(ok)->xorig, 5);
  EXPECT_TRUE(idx->image_exists(idx->gear())) << "the gear exists with no file";
  EXPECT_EQ(idx->find_image("spr_gear"), idx->gear());
  // One has no file and the other a width that 4 frames cannot divide. In both cases the gear's
  // size and frame count must replace the 10 x 4 and the frames given in the index.
  for (const char* name : {"spr_lost", "spr_odd"}) {
    const plat::ImageInfo* i = idx->image_info(idx->find_image(name));
    ASSERT_NE(i, nullptr) << name;
    EXPECT_EQ(i->width, plat::kGearSize) << name << " is drawn and hit as the gear";
    EXPECT_EQ(i->frames, 1) << name;
  }
  // Drawing one of them, the gear, and a real image must not fail.
  int t = idx->create_target(64, 64);
  idx->set_target(t);
  G(idx.get()).draw_image(idx->find_image("spr_lost"), 0, 32, 32);
  // Drawing at (5, 2) with the origin at (5, 2) puts the top left corner at (0, 0), so pixel (1,
  // 1) lies inside the blue third frame.
  G(idx.get()).draw_image(ok, 2, 5, 2);
  idx->reset_target();
  Pixels px = idx->read_target(t);
  EXPECT_EQ(rgba_at(px, 64, 1, 1), (std::array<int, 4>{0, 0, 255, 255})) << "frame 2 of spr_ok at its origin";
  EXPECT_GT(rgba_at(px, 64, 32, 32 - 20)[3], 0) << "the gear's rim";
}

TEST_F(Gl, BackgroundRemovalAndExactShapeOfALoadedImage) {
  Pixels px = strip(4, 4, {{50, 60, 70, 255}});
  // A red plus on a background of the bottom-left pixel's colour.
  for (auto [x, y] : {std::pair{1, 0}, {1, 1}, {1, 2}, {0, 1}, {2, 1}}) {
    // The plus leaves row 3 and column 3 untouched, so the bottom-left pixel keeps the background
    // colour that removal looks for.
    std::uint8_t* p = &px[(static_cast<size_t>(y) * 4 + x) * 4];
    p[0] = 255, p[1] = 0, p[2] = 0;
  }
  write_png(dir / "plus.png", px, 4, 4);
  int kept = gl->load_image((dir / "plus.png").string(), 1, false, false, 0, 0);
  int cut = gl->load_image((dir / "plus.png").string(), 1, true, false, 0, 0);
  int t = gl->create_target(8, 4);
  gl->set_target(t);
  G(gl).draw_image(kept, 0, 0, 0);
  // The cut copy sits 4 pixels to the right of the kept one, so target pixel (7, 3) is its corner
  // (3, 3) and (5, 1) is the centre of the plus.
  G(gl).draw_image(cut, 0, 4, 0);
  gl->reset_target();
  Pixels out = gl->read_target(t);
  EXPECT_EQ(rgba_at(out, 8, 3, 3), (std::array<int, 4>{50, 60, 70, 255}));
  EXPECT_EQ(rgba_at(out, 8, 7, 3)[3], 0) << "the background colour is gone";
  EXPECT_EQ(rgba_at(out, 8, 5, 1), (std::array<int, 4>{255, 0, 0, 255}));

  auto* p = engine->create<sprite_probe>(100, 100, 0, [cut](sprite_probe& s) { s.sprite_index = cut; });
  // At scale 10 each image pixel covers 10 x 10 room units. Point 115 is 15 units in, so pixel (1,
  // 1), which is red; point 101 falls in pixel (0, 0), which was removed.
  p->image_xscale = p->image_yscale = 10;
  EXPECT_TRUE(plat::hit_point(*p, 115, 115, true));
  EXPECT_FALSE(plat::hit_point(*p, 101, 101, true)) << "a removed corner is not part of the shape";
  EXPECT_TRUE(plat::hit_point(*p, 101, 101)) << "but is inside the box";
}

TEST_F(Gl, NineSliceBordersKeepTheirSizeAndPartsCut) {
  // 6x6: a 2-pixel red border around green.
  Pixels px = strip(6, 6, {{255, 0, 0, 255}});
  for (int y = 2; y < 4; ++y) {
    for (int x = 2; x < 4; ++x) px[(static_cast<size_t>(y) * 6 + x) * 4 + 0] = 0, px[(y * 6 + x) * 4 + 1] = 255;
  }
  write_png(dir / "framed.png", px, 6, 6);
  int img = gl->load_image((dir / "framed.png").string(), 1, false, false, 0, 0);
  int t = gl->create_target(12, 8);
  // Draws the same 12 x 8 stretch with slicing on or off. The clear stops the second run from
  // showing pixels of the first.
  auto draw = [&](bool nine) {
    gl->set_nine_slice(img, {nine, 2, 2, 2, 2});
    gl->set_target(t);
    gl->clear(plat::kBlack, 0);
    G(gl).draw_image_stretched(img, 0, 0, 0, 12, 8);
    gl->reset_target();
    return gl->read_target(t);
  };
  const std::array<int, 4> red{255, 0, 0, 255}, green{0, 255, 0, 255};
  Pixels nine = draw(true);
  EXPECT_EQ(rgba_at(nine, 12, 1, 1), red);
  EXPECT_EQ(rgba_at(nine, 12, 2, 2), green);
  // With 2-pixel borders kept, the green middle spans x 2 to 9 and y 2 to 5, so (9, 5) is its last
  // pixel and x 10 begins the right border.
  EXPECT_EQ(rgba_at(nine, 12, 9, 5), green);
  EXPECT_EQ(rgba_at(nine, 12, 10, 5), red) << "the right border stays 2 pixels wide";
  Pixels plain = draw(false);
  // A plain stretch doubles the width from 6 to 12, so the left border becomes 4 pixels wide and x
  // 3 is still red.
  EXPECT_EQ(rgba_at(plain, 12, 3, 3), red) << "without slices the border stretches";

  gl->set_target(t);
  gl->clear(plat::kBlack, 0);
  // Cuts the 3 x 2 area at (1, 2) of the image and places it at (4, 4). Target (4, 4) is then
  // image (1, 2), in the border, and (5, 5) is image (2, 3), in the green.
  G(gl).draw_image_part(img, 0, 1, 2, 3, 2, 4, 4);
  gl->reset_target();
  Pixels part = gl->read_target(t);
  EXPECT_EQ(rgba_at(part, 12, 4, 4), red);
  EXPECT_EQ(rgba_at(part, 12, 5, 5), green);
  EXPECT_EQ(rgba_at(part, 12, 7, 4)[3], 0) << "three pixels wide";
  EXPECT_EQ(rgba_at(part, 12, 5, 6)[3], 0) << "two pixels high";
}

// Consecutive sprites use different images, so drawing each image from its own texture would break
// the batch at nearly every sprite. Only a shared atlas page keeps 301 sprites within 3 draw
// calls.
TEST_F(Gl, InterleavedSpritesOfOneAtlasBatchAndTheScreenshotShowsThem) {
  std::string json = R"({"images":{)";
  for (int k = 0; k < 4; ++k) {
    std::array<std::uint8_t, 4> c{static_cast<std::uint8_t>(60 * k), 200, 0, 255};
    write_png(dir / ("img/s" + std::to_string(k) + ".png"), strip(128, 128, {c}), 128, 128);
    json += (k ? "," : "") + std::string("\"spr_") + std::to_string(k) + R"(":{"file":"img/s)" + std::to_string(k) +
            R"(.png","frames":1,"xorig":64,"yorig":64,"width":128,"height":128})";
  }
  auto idx = with_index(json + "}}");
  engine->set_graphics(idx);
  engine->define_room("rm_batch", 640, 400);
  engine->start("rm_batch");
  plat::View& v = engine->view();
  v.x = 0, v.y = 0, v.w = 640, v.h = 400, v.port_w = kW, v.port_h = kH;
  for (int n = 0; n < 300; ++n) {
    // Each instance gets its own depth, 300 - n, which fixes the draw order and keeps the four
    // images alternating.
    engine->create<sprite_probe>(100 + n, 100 + (n % 7) * 20, 300 - n, [&](sprite_probe& s) {
      s.sprite_index = idx->find_image("spr_" + std::to_string(n % 4));
      s.image_alpha = 0.9;
    });
  }
  // This sprite is opaque and stands clear of the others: they reach x 399 + 64 = 463, and it
  // starts at 560 - 64 = 496. Its pixel therefore shows the exact colour of spr_0.
  engine->create<sprite_probe>(560, 330, 1000, [&](sprite_probe& s) { s.sprite_index = idx->find_image("spr_0"); });
  engine->frame();
  EXPECT_LE(idx->frame_draw_calls(), 3u) << "sprites of one atlas page share a batch";
  const fs::path shot = dir / "shot.png";
  std::string error;
  ASSERT_TRUE(idx->save_screen_png(shot.string(), error)) << error;
  int w = 0, h = 0;
  Pixels px = read_png(shot, w, h);
  ASSERT_EQ(w, kW);
  ASSERT_EQ(h, kH);
  // Room (560, 330) is display (280, 165) through the half-size port.
  EXPECT_EQ(rgba_at(px, w, 280, 165), (std::array<int, 4>{0, 200, 0, 255}));
  EXPECT_EQ(rgba_at(px, w, 5, 5), (std::array<int, 4>{0, 0, 0, 255})) << "the room's background";
  // idx lives on the display's GL context, which TearDown destroys before the engine, so the
  // engine must not still be drawing through idx by then.
  engine->set_graphics(display->graphics());
}

TEST_F(Gl, ShaderUniformsTextAndVertexBuffers) {
  int s = G(gl).add_shader("shd_test", R"(#version 300 es
precision mediump float;
uniform vec4 u_colour;
out vec4 o_col;
void main() { o_col = u_colour; }
)");
  ASSERT_GT(s, 0);
  EXPECT_EQ(gl->find_shader("shd_test"), s);
  int u = gl->shader_uniform(s, "u_colour");
  ASSERT_GT(u, 0);
  EXPECT_EQ(gl->shader_uniform(s, "no_such"), -1);
  EXPECT_EQ(G(gl).add_shader("shd_bad", "not glsl"), -1);
  // rfind with position 0 tests only the start of the line, because the rest may carry the
  // driver's own wording.
  EXPECT_EQ(engine->log().lines().back().rfind("shader shd_bad does not compile", 0), 0u);

  int t = gl->create_target(16, 16);
  gl->set_target(t);
  // The uniform is set before its shader is selected, so the value has to be kept until the draw
  // that uses it.
  gl->set_uniform(u, {0, 0, 1, 1});
  gl->set_shader(s);
  gl->draw_rect(0, 0, 8, 8, false);
  // Without this reset the vertex buffer would be drawn by shd_test too, and come out blue instead
  // of its own red.
  gl->reset_shader();
  int vb = gl->freeze_vertices({{8, 8, 255, 1}, {16, 8, 255, 1}, {8, 16, 255, 1}, {16, 16, 255, 1}});
  gl->draw_vertex_buffer(vb, plat::Prim::TriangleStrip, -1, 0);
  gl->reset_target();
  Pixels px = gl->read_target(t);
  EXPECT_EQ(rgba_at(px, 16, 4, 4), (std::array<int, 4>{0, 0, 255, 255}));
  EXPECT_EQ(rgba_at(px, 16, 12, 12), (std::array<int, 4>{255, 0, 0, 255}));

  for (const char* f : {"font1", "font2", "fnt_age"}) {
    ASSERT_TRUE(gl->set_font(f));
    EXPECT_GT(gl->text_width("Hello"), 0) << f;
    // The width of a text is that of its longest line, while its height grows by one full line for
    // each line break.
    EXPECT_DOUBLE_EQ(gl->text_width("ab\nabcd"), gl->text_width("abcd")) << f;
    EXPECT_DOUBLE_EQ(gl->text_height("a\nb"), 2 * gl->text_height("a")) << f;
  }
  EXPECT_FALSE(gl->set_font("no_font"));
  gl->set_font("fnt_age");
  int tt = gl->create_target(200, 100);
  gl->set_target(tt);
  gl->set_halign(plat::HAlign::Centre);
  gl->set_valign(plat::VAlign::Middle);
  gl->set_colour(plat::kWhite);
  G(gl).draw_text(100, 50, "1984");
  gl->reset_target();
  px = gl->read_target(tt);
  // Starting left at 200 and right at 0 lets the first inked pixel set both. The alpha limit of
  // 128 leaves out faint glyph edges.
  int inked = 0, left = 200, right = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (rgba_at(px, 200, x, y)[3] > 128) {
        ++inked;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GT(inked, 100);
  EXPECT_NEAR((left + right) / 2.0, 100, 4) << "centred on x";
}

TEST_F(Gl, RectCutOutKeepsTheInsideWithASoftEdge) {
  const int s = gl->find_shader("shd_rectCutOutSmooth");
  ASSERT_GT(s, 0) << "a named shader is there from the start";
  int t = gl->create_target(40, 40);
  gl->set_target(t);
  // The rectangle is given as left, top, right and bottom, so the kept area runs from 10 to 30 on
  // both axes.
  gl->set_uniform(gl->shader_uniform(s, "v_rect"), {10, 10, 30, 30});
  gl->set_uniform(gl->shader_uniform(s, "f_border"), {4});
  gl->set_shader(s);
  gl->set_colour(plat::kWhite);
  gl->draw_rect(0, 0, 40, 40, false);
  gl->reset_shader();
  gl->reset_target();
  Pixels px = gl->read_target(t);
  EXPECT_EQ(rgba_at(px, 40, 5, 20)[3], 0) << "outside";
  EXPECT_EQ(rgba_at(px, 40, 20, 20)[3], 255) << "deep inside";
  // The centre of pixel 11 is 1.5 pixels inside the edge at 10. A linear fade over 4 pixels would
  // give 1.5 / 4 * 255, about 96, and the bounds leave room for another curve.
  const int edge = rgba_at(px, 40, 11, 20)[3];
  EXPECT_GT(edge, 40);
  EXPECT_LT(edge, 160) << "within the soft border";
}

}  // namespace

// Runs the same scene twice, first with measuring off and then on, so that the counters can be
// seen to stay at zero until asked for.
TEST_F(Gl, MeasuredFrameCountsItsDrawsAndThePixelsTheyCover) {
  std::array<std::uint8_t, 4> c{200, 0, 0, 255};
  write_png(dir / "img/s.png", strip(128, 128, {c}), 128, 128);
  auto idx = with_index(
      R"({"images":{"spr_s":{"file":"img/s.png","frames":1,"xorig":64,"yorig":64,"width":128,"height":128}}})");
  engine->set_graphics(idx);
  engine->define_room("rm_cost", 640, 400);
  engine->start("rm_cost");
  plat::View& v = engine->view();
  v.x = 0, v.y = 0, v.w = 640, v.h = 400, v.port_w = kW, v.port_h = kH;
  engine->create<sprite_probe>(300, 200, 0, [&](sprite_probe& s) { s.sprite_index = idx->find_image("spr_s"); });

  engine->frame();
  EXPECT_EQ(idx->pixels_filled(), 0) << "nothing is counted while off";
  EXPECT_EQ(engine->frame_cost().draw_calls, 0u);

  engine->set_measuring(true);
  engine->frame();
  // The 128 x 128 sprite at half size fills 64 * 64 = 4096 pixels and the copy to the screen 320 *
  // 200 = 64000, which makes 68096 in all.
  const plat::FrameCost& cost = engine->frame_cost();
  EXPECT_EQ(cost.draw_calls, idx->frame_draw_calls());
  // The sprite at half size through the port, then the surface copied to the screen.
  EXPECT_NEAR(cost.pixels, 64 * 64 + kW * kH, 1);
  EXPECT_GT(cost.draw_ms, 0);
  engine->set_measuring(false);
  engine->set_graphics(display->graphics());
}
