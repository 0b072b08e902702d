// 300 blended 128x128 sprites of 4 images at interleaved depths, drawn headless
// through the real frame loop. Prints milliseconds and draw calls per frame.
//   bench_gfx [frames] [screenshot.png]
#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/gl_graphics.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"

namespace {

// The angle grows every step, so the quad corners move from one frame to the next and no frame
// repeats the one before.
class bench_sprite : public plat::Instance {
  OBJECT(bench_sprite, plat::Instance)
 public:
  void on_step() override { image_angle += 1; }
};

// A soft-edged disc, so every sprite really blends.
bool write_disc(const std::string& path, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int n = 128;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Distance from the pixel's centre to the disc's centre, in radii; the half-pixel offsets
      // keep the disc symmetric. Alpha falls as 1 - d²: pixel (96, 64) has d = 0.508 and alpha
      // 189, while corner (0, 0) has d = 1.40 and alpha 0.
      double d = std::hypot(x + 0.5 - n / 2.0, y + 0.5 - n / 2.0) / (n / 2.0);
      std::uint8_t* p = &px[(y * n + x) * 4];
      p[0] = r, p[1] = g, p[2] = b;
      p[3] = static_cast<std::uint8_t>(d >= 1 ? 0 : 255 * (1 - d * d));
    }
  }
  // The surface borrows px instead of copying it, so px has to outlive the save. A null surface
  // skips the save, and SDL_FreeSurface accepts null.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), n, n, 32, n * 4, SDL_PIXELFORMAT_RGBA32);
  bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  // The final 0 keeps a driver already set in the environment. SDL reads the variable when video
  // starts, so it is set before the display opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("colours-bench-gfx-" + std::to_string(getpid()));
  fs::create_directories(dir / "img");

  plat::EngineConfig ec;
  ec.frame_clock = true;
  ec.seeded = true;
  plat::Engine engine(ec);
  plat::SdlDisplay display;
  plat::DisplayOptions opt;
  opt.headless = true;
  std::string error;
  if (!display.open(opt, error)) {
    std::fprintf(stderr, "bench_gfx: %s\n", error.c_str());
    return 1;
  }
  const std::uint8_t colours[4][3] = {{230, 40, 40}, {40, 200, 60}, {40, 80, 230}, {240, 200, 30}};
  std::ofstream index(dir / "sprites.json");
  index << R"({"images":{)";
  for (int k = 0; k < 4; ++k) {
    const std::string name = "spr_disc" + std::to_string(k);
    if (!write_disc((dir / "img" / (name + ".png")).string(), colours[k][0], colours[k][1], colours[k][2])) {
      std::fprintf(stderr, "bench_gfx: cannot write the test images\n");
      return 1;
    }
    index << (k ? "," : "") << '"' << name << R"(":{"file":"img/)" << name
          << R"(.png","frames":1,"xorig":64,"yorig":64,"width":128,"height":128})";
  }
  index << "}}";
  // Flushes the JSON to disk before GlGraphics is given the folder; the last part could otherwise
  // still sit in the stream's buffer.
  index.close();
  auto gfx = std::make_shared<plat::GlGraphics>(dir.string(), opt.width, opt.height);
  if (!gfx->init(error)) {
    std::fprintf(stderr, "bench_gfx: %s\n", error.c_str());
    return 1;
  }
  engine.set_graphics(gfx);
  engine.define_room("rm_bench", 1280, 720);
  engine.start("rm_bench");
  plat::View& v = engine.view();
  v.w = 1280, v.h = 720, v.port_w = 1280, v.port_h = 720;
  for (int n = 0; n < 300; ++n) {
    // The strides 37 and 53 scatter the centres: n = 32 gives x = 64 + 1184 % 1152 = 96 and y = 64
    // + 1696 % 592 = 576. Centres stay within 64..1215 by 64..655, so a disc of radius 64 never
    // leaves the 1280 x 720 view.
    engine.create<bench_sprite>(64 + (n * 37) % 1152, 64 + (n * 53) % 592, n, [&](bench_sprite& s) {
      s.sprite_index = gfx->find_image("spr_disc" + std::to_string(n % 4));  // neighbours in depth differ
      s.image_alpha = 0.8;
      s.image_angle = n;
    });
  }
  // Ten untimed frames absorb first-use costs, and glFinish drains their GPU work so none of it
  // spills into the timing.
  for (int i = 0; i < 10; ++i) engine.frame();
  glFinish();
  std::uint64_t calls = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    engine.frame();
    // Waits for the GPU, so the time covers the drawing itself and not just the queuing of
    // commands.
    glFinish();
    calls += gfx->frame_draw_calls();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("gfx_sprites: 300 blended 128x128 sprites, 4 images, interleaved depths, %dx%d headless\n",
              opt.width, opt.height);
  std::printf("  %.3f ms per frame, %.2f draw calls per frame (%d frames)\n", ms / frames,
              static_cast<double>(calls) / frames, frames);
  // Taken after the clock was read, so the capture costs the result nothing. A failed save is
  // reported but leaves the exit code at 0.
  if (argc > 2 && !gfx->save_screen_png(argv[2], error)) std::fprintf(stderr, "bench_gfx: %s\n", error.c_str());
  std::error_code rm;
  fs::remove_all(dir, rm);
  return 0;
}
