// One tap of the colouring book on its 20-region picture, headless at 1024 x
// 575 on the OpenGL ES display, through the real game: the whole tap as the
// region's press runs it, then its parts apart: the ini write (with its syncs),
// the render into a target, reading the pixels back, the PNG encoding, and the
// PNG's atomic write (staging with its sync, then the rename with the folder's
// sync).
//   bench_g5_tap [--taps N]
// Medians in milliseconds over N taps (default 50).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colour_games/g5/g5_globals.h"
#include "colour_games/g5/parts.h"
#include "colour_games/g5/picture.h"
#include "bench/bench_game.h"
#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/gfx/gl_graphics.h"
#include "platform/runtime/display.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/services_globals.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Times one call on the steady clock, which changes of the system time cannot disturb. Results
// leave f through captured variables.
double ms_of(const std::function<void()>& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Takes a copy, so the caller's samples keep their order.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int taps = 50;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--taps" && i + 1 < argc) {
      // The increment also consumes the number, so the loop does not take it for an unknown
      // option. Anything below 1 becomes 1.
      taps = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: bench_g5_tap [--taps N]\n");
      return 2;
    }
  }
  BenchGame game;
  std::string error;
  if (!start_bench_game("g5", 1024, 575, game, error)) {
    std::fprintf(stderr, "bench_g5_tap: %s\n", error.c_str());
    return 1;
  }
  plat::Engine& engine = *game.engine;
  run_bench_boot(engine);
  // Set before the room is entered. The 2 has to agree with the col2 file names below and with the
  // picture of 20 regions checked after opening.
  shell_globals().col_numb = 2;
  services_globals().ad = 0;
  engine.room_goto("room_g5");
  // Ten frames give the room change and the picture time to finish before they are checked.
  for (int n = 0; n < 10; ++n) engine.frame();
  picture* pic = engine.first<picture>();
  // Waiting for the GPU and reading a target back are called on the OpenGL class, so another
  // graphics backend ends the bench here.
  auto* gl = dynamic_cast<plat::GlGraphics*>(&engine.gfx());
  if (!pic || !gl || engine.count<parts>() != 20) {
    std::fprintf(stderr, "bench_g5_tap: the 20-region picture did not open\n");
    return 1;
  }

  std::vector<parts*> regions;
  // These pointers are used for the whole run, so the bench must stay in this room and the regions
  // must live on.
  engine.with<parts>([&](parts& p) { regions.push_back(&p); });
  const std::string ini_path = plat::data_path("col2.ini"), png_path = plat::data_path("col2.png");
  const int w = gl->image_width(pic->sprite_index), h = gl->image_height(pic->sprite_index);
  std::vector<double> whole, ini, render, readback, encode, stage, commit;
  for (int t = 0; t < taps; ++t) {
    parts* r = regions[t % regions.size()];
    // Regions repeat every 20 taps and colours every 12, so a region's next tap brings another
    // colour: the first region gets 0 on tap 0 and 8 on tap 20.
    g5_globals().currentColor = t % 12;
    whole.push_back(ms_of([&] { r->on_touch_press(); }));
    // Runs a frame between the press and the separate parts, outside the timings.
    engine.frame();

    ini.push_back(ms_of([&] {
      plat::IniFile f(ini_path);
      // Odd taps write each value one higher than the blend colour, even taps write it as it is.
      for (parts* p : regions) f.write_number("main", "col" + std::to_string(p->region()), p->image_blend + t % 2);
      // Closing stays inside the timed part, so that what it costs is counted as writing.
      f.close();
    }));
    int target = -1;
    render.push_back(ms_of([&] {
      target = pic->render_target();
      // Drawing may only be queued at this point; waiting here keeps its cost out of the readback
      // figure.
      gl->finish();
    }));
    std::vector<std::uint8_t> px;
    readback.push_back(ms_of([&] { px = gl->read_target(target); }));
    // The pixels are already copied into px, so the target can go; freeing it each tap keeps
    // targets from piling up.
    gl->free_target(target);
    std::string bytes, why;
    encode.push_back(ms_of([&] { plat::encode_png(px, w, h, bytes, why); }));
    // Built outside the timings. The new bytes must be staged before the commit renames them into
    // place.
    plat::AtomicWrite write(png_path);
    stage.push_back(ms_of([&] { write.stage(bytes); }));
    commit.push_back(ms_of([&] { write.commit(); }));
  }
  // This adds three medians, which need not equal the median of the three steps taken together.
  const double before_syncs = median(render) + median(readback) + median(encode);
  std::printf("colouring-book tap, 20 regions, %d taps, medians in ms\n", taps);
  std::printf("  whole tap (ini + png, as the press runs it)  %8.2f\n", median(whole));
  std::printf("  ini write with its syncs                     %8.2f\n", median(ini));
  std::printf("  render into the target                       %8.2f\n", median(render));
  std::printf("  read the pixels back                         %8.2f\n", median(readback));
  std::printf("  PNG encoding                                 %8.2f\n", median(encode));
  std::printf("  PNG staged and synced                        %8.2f\n", median(stage));
  std::printf("  PNG renamed, folder synced                   %8.2f\n", median(commit));
  std::printf("  work before the syncs (render+read+encode)   %8.2f\n", before_syncs);
  std::error_code gone;
  // With the error code, a folder that cannot be removed does not throw after the results are
  // printed.
  fs::remove_all(game.data, gone);
  return 0;
}
