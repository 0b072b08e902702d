// The gallery's first frame with twenty painted pictures, headless at 1024 x
// 575 on the OpenGL ES display, through the real game: the frame in which the
// twenty thumbnails look for and load their images, and draw.
//   bench_gallery_open [--runs N]
// Median and worst over N openings (default 10), milliseconds.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "colour_games/gallery/gal_color_item.h"
#include "bench/bench_game.h"
#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/gfx/gl_graphics.h"
#include "platform/runtime/display.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "shell/game.h"
#include "shell/services_globals.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
}  // namespace

int main(int argc, char** argv) {
  int runs = 10;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--runs" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_gallery_open [--runs N]\n");
      return 2;
    }
  }
  BenchGame game;
  std::string error;
  if (!start_bench_game("gallery", 1024, 575, game, error)) {
    std::fprintf(stderr, "bench_gallery_open: %s\n", error.c_str());
    return 1;
  }
  plat::Engine& engine = *game.engine;
  run_bench_boot(engine);
  services_globals().ad = 0;

  // Twenty painted pictures of many colours, as the colouring book saves them.
  std::vector<std::uint8_t> px(636 * 385 * 4);
  for (int n = 0; n < 20; ++n) {
    for (size_t i = 0; i < px.size(); i += 4) {
      const size_t p = i / 4;
      px[i] = static_cast<std::uint8_t>((p / 7 + n * 40) & 0xFF);
      px[i + 1] = static_cast<std::uint8_t>((p / 636 + n * 13) & 0xFF);
      px[i + 2] = static_cast<std::uint8_t>((p % 636) & 0xFF);
      px[i + 3] = (p % 636) < 8 ? 0 : 255;
    }
    std::string bytes, why;
    plat::encode_png(px, 636, 385, bytes, why);
    plat::file_write(plat::data_path("col" + std::to_string(n) + ".png"), bytes);
  }

  auto* gl = dynamic_cast<plat::GlGraphics*>(&engine.gfx());
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    engine.room_goto("room_g5");
    for (int n = 0; n < 5; ++n) engine.frame();
    engine.room_goto("room_galery");
    engine.frame();  // the change itself
    const auto t0 = Clock::now();
    engine.frame();
    if (gl) gl->finish();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    int loaded = 0;
    engine.with<gal_color_item>([&](gal_color_item& t) { loaded += t.painted != -1; });
    if (loaded != 20) {
      std::fprintf(stderr, "bench_gallery_open: %d thumbnails loaded their pictures\n", loaded);
      return 1;
    }
  }
  std::sort(ms.begin(), ms.end());
  std::printf(
      "gallery first frame, 20 painted pictures, %d openings: median "
      "%.1f ms, worst %.1f ms\n",
      runs, ms[ms.size() / 2], ms.back());
  std::error_code ec2;
  fs::remove_all(game.data, ec2);
  return 0;
}
