// The bear race, headless at 1280 x 720 through the real game, with a scripted player
// that taps the target colour's button whenever the next lamp asks for a colour the
// headlight does not have.
//   bench_race [--frames N] [--long N]
// Median and worst logic and draw ms per frame over N frames (default 3,600), the raw
// cost of filling the median frame's pixels, and the live run-time images after N
// frames, every 3,600 frames of the ride and after --long frames (default 72,000; 0
// skips it). The race ends after its seventh band, which may come first.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_btn.h"
#include "action_games/race/race_col_checker.h"
#include "action_games/race/race_progress.h"
#include "bench/bench_game.h"
#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/services_globals.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 1280, kH = 720;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Run-time images still held (loaded through load_sprite and not deleted yet).
int live_images(plat::Engine& e) {
  int n = 0;
  for (int image : shell_globals().loaded_resources) n += e.gfx().image_exists(image) ? 1 : 0;
  return n;
}

struct Player {
  int held = 0;  // frames left of the current press
  void frame(plat::Engine& e) {
    const plat::View& v = e.view();
    auto screen = [&](double x, double y, double& sx, double& sy) {
      sx = v.w != 0 ? (x - v.x) * e.display_w() / v.w : 0;
      sy = v.h != 0 ? (y - v.y) * e.display_h() / v.h : 0;
    };
    if (held > 0 && --held == 0) e.input().release(0, last_x, last_y);
    if (held > 0) return;
    const race_bear* bear = e.first<race_bear>();
    if (!bear) return;
    const race_col_checker* next = nullptr;
    e.with<race_col_checker>([&](race_col_checker& l) {
      if (!l.lit && l.x + race_col_checker::kPast > bear->x && (!next || l.x < next->x)) next = &l;
    });
    if (!next || next->color == bear->color) return;
    const race_btn* button = nullptr;
    e.with<race_btn>([&](race_btn& b) {
      if (b.color == next->color && b.vis && b.image_alpha >= race_btn::kPressable) button = &b;
    });
    if (!button) return;
    screen(button->x, button->y, last_x, last_y);
    e.input().press(0, last_x, last_y);
    held = 3;
  }
  double last_x = 0, last_y = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int frames = 3600, long_frames = 72000;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--frames" && k + 1 < argc) {
      frames = std::max(1, std::atoi(argv[++k]));
    } else if (a == "--long" && k + 1 < argc) {
      long_frames = std::max(0, std::atoi(argv[++k]));
    } else {
      std::fprintf(stderr, "usage: bench_race [--frames N] [--long N]\n");
      return 2;
    }
  }
  BenchGame game;
  std::string error;
  if (!start_bench_game("race", kW, kH, game, error)) {
    std::fprintf(stderr, "bench_race: %s\n", error.c_str());
    return 1;
  }
  plat::Engine& engine = *game.engine;
  run_bench_boot(engine);
  const fs::path pack = fs::path(plat::data_path("packs")) / "race_game";
  fs::create_directories(pack);
  fs::copy(COLOURS_BENCH_RACE_PACK, pack, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  services_globals().ad = 0;
  engine.room_goto("room_g9");
  engine.frame();
  if (engine.room_name() != "room_g9" || !engine.exists<race_bear>()) {
    std::fprintf(stderr, "bench_race: the race did not start\n");
    return 1;
  }

  Player player;
  std::vector<double> logic, draw, pix;
  double worst_logic = 0, worst_draw = 0;
  int worst_logic_at = 0, worst_draw_at = 0;
  engine.set_measuring(true);
  for (int f = 0; f < frames && engine.room_name() == "room_g9"; ++f) {
    player.frame(engine);
    engine.frame();
    const plat::FrameCost& c = engine.frame_cost();
    logic.push_back(c.logic_ms);
    draw.push_back(c.draw_ms);
    pix.push_back(c.pixels);
    if (c.logic_ms > worst_logic) worst_logic = c.logic_ms, worst_logic_at = f;
    if (c.draw_ms > worst_draw) worst_draw = c.draw_ms, worst_draw_at = f;
  }
  engine.set_measuring(false);
  const int images_short = live_images(engine);
  const race_progress* bar = engine.first<race_progress>();
  const int level_short = bar ? bar->level : 0;
  int ran_long = static_cast<int>(logic.size());
  std::vector<std::pair<int, int>> samples;  // (frame, live images) every 3,600 frames of the ride
  for (; ran_long < long_frames && engine.room_name() == "room_g9"; ++ran_long) {
    if (ran_long % 3600 == 0) samples.emplace_back(ran_long, live_images(engine));
    player.frame(engine);
    engine.frame();
  }
  const int images_long = live_images(engine);
  bar = engine.first<race_progress>();
  const double raw = raw_fill_ms(median(pix));

  std::printf("bench_race: %dx%d headless, %zu frames, scripted player\n", kW, kH, logic.size());
  std::printf("  logic ms   median %7.3f   worst %7.3f (frame %d)\n", median(logic), worst_logic, worst_logic_at);
  std::printf("  draw ms    median %7.3f   worst %7.3f (frame %d)\n", median(draw), worst_draw, worst_draw_at);
  std::printf("  Mpixels    median %7.3f   raw fill %7.3f ms   draw / raw %5.2f\n", median(pix) / 1e6, raw,
              raw > 0 ? median(draw) / raw : 0);
  std::printf("  live run-time images  after %zu frames: %d (level %d)   after %d frames: %d (level %d)%s\n",
              logic.size(), images_short, level_short, ran_long, images_long, bar ? bar->level : 0,
              engine.room_name() == "room_g9" ? "" : ", the race had ended");
  std::printf("  live run-time images while riding:");
  for (const auto& [f, n] : samples) std::printf(" %d@%d", n, f);
  std::printf("\n");
  game.engine.reset();
  std::error_code ec;
  fs::remove_all(game.data, ec);
  return 0;
}
