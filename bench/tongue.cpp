// The lick scene's tongue, headless at 1024 x 575 on the OpenGL ES display (the stage
// scale 1), through the real game: its every-frame work alone (the surface cleared, the
// skeleton drawn into it, the image read back and made, the old one deleted, the mask box
// from its pixels; not its draw onto the screen), stretched and turning, and whether
// images and render targets pile up.
//   bench_tongue [--frames N]
// Median, 99th percentile and worst over N frames (default 10000), milliseconds; the images and targets
// alive at the start and the end.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "platform/gfx/gl_graphics.h"
#include "platform/runtime/engine.h"
#include "shell/services_globals.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/scenes/lick/lick.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Images alive among the handles made so far (handles are never reused).
int images_alive(const plat::Graphics& g, int upto) {
  int n = 0;
  for (int i = 1; i <= upto; ++i) n += g.image_exists(i);
  return n;
}
}  // namespace

int main(int argc, char** argv) {
  int frames = 10000;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--frames" && i + 1 < argc) {
      frames = std::max(10, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_tongue [--frames N]\n");
      return 2;
    }
  }
  BenchGame game;
  std::string error;
  if (!start_bench_game("tongue", 1024, 575, game, error)) {
    std::fprintf(stderr, "bench_tongue: %s\n", error.c_str());
    return 1;
  }
  plat::Engine& engine = *game.engine;
  run_bench_boot(engine);
  services_globals().ad = 0;

  ShortsGlobals& sg = shorts_globals();
  sg.g_scale = 1;
  sg.short_color = kShortsRed;
  sg.short_color_name = "red";
  engine.room_goto(short_room_name(11));
  for (int n = 0; n < 3; ++n) engine.frame();
  short_11_tongue* t = engine.first<short_11_tongue>();
  if (!t) {
    std::fprintf(stderr, "bench_tongue: no tongue in the lick scene\n");
    return 1;
  }
  plat::Graphics& g = engine.gfx();
  auto* gl = dynamic_cast<plat::GlGraphics*>(&g);
  // The engine no longer draws it: each frame its drawing is timed on its own.
  t->visible = false;
  t->mt_enable = false;
  t->make_frame();
  const int surf = t->surf;
  const int probe_a = g.create_target(4, 4);
  g.free_target(probe_a);
  const int images_start = images_alive(g, t->spr_1);

  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    engine.frame();
    // Stretched and turning, as a finger pulls it about.
    t->dir = 29 * std::sin(f * 0.01);
    t->dist = 160 + 160 * std::sin(f * 0.013);
    t->y_s = (t->dist + std::abs(t->dir)) / 320;
    if (gl) gl->finish();  // the rest of the frame is not the tongue's
    const auto t0 = Clock::now();
    t->make_frame();
    if (gl) gl->finish();
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  const int images_end = images_alive(g, t->spr_1);
  const int probe_b = g.create_target(4, 4);
  g.free_target(probe_b);
  const int targets_made = probe_b - probe_a - 1;

  std::sort(ms.begin(), ms.end());
  std::printf("tongue frame, %d frames at scale 1: median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n", frames,
              ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back());
  std::printf("images alive: %d at the start, %d at the end; render targets made in between: %d (surface %s)\n",
              images_start, images_end, targets_made, t->surf == surf ? "kept" : "made again");
  std::error_code ec;
  fs::remove_all(game.data, ec);
  return images_start == images_end && targets_made == 0 ? 0 : 1;
}
