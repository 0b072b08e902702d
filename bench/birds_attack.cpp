// The birds-attack game headless at 1280 x 720 through the real game, on level 47
// (the widest towers): while aiming (the cannon pulled full, 13 dots every frame) and
// with a ball in flight among the blocks. Prints the median and the worst logic and
// drawing milliseconds per frame, draw calls and megapixels filled.
//   bench_birds_attack [frames]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "action_games/birds_attack/g14_objects.h"
#include "bench/bench_game.h"
#include "platform/runtime/engine.h"
#include "shell/boot/room_goto_f.h"

namespace {

// One phase's figures: medians, except for the two worst times. frames is the number really
// measured, which can be below the number asked for.
struct Cost {
  int frames = 0;
  double logic = 0, logic_worst = 0, draw = 0, draw_worst = 0, calls = 0, mpix = 0;
};

// An even count gives the upper of the two middle values: the third of four.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Runs frames while keep() holds and collects their costs. keep is asked before each frame, so a
// phase that has already ended yields no samples and zeros throughout.
template <class Keep>
Cost measure(plat::Engine& e, int frames, Keep keep) {
  std::vector<double> logic, draw, calls, pix;
  e.set_measuring(true);
  for (int f = 0; f < frames && keep(); ++f) {
    e.frame();
    const plat::FrameCost& c = e.frame_cost();
    logic.push_back(c.logic_ms);
    draw.push_back(c.draw_ms);
    calls.push_back(static_cast<double>(c.draw_calls));
    pix.push_back(c.pixels / 1e6);
  }
  e.set_measuring(false);
  Cost r;
  r.frames = static_cast<int>(logic.size());
  r.logic = median(logic);
  r.draw = median(draw);
  r.calls = median(calls);
  r.mpix = median(pix);
  if (!logic.empty()) r.logic_worst = *std::max_element(logic.begin(), logic.end());
  if (!draw.empty()) r.draw_worst = *std::max_element(draw.begin(), draw.end());
  return r;
}

void print(const char* what, const Cost& c) {
  std::printf("%-10s frames %4d  logic %.3f ms (worst %.3f)  draw %.3f ms (worst %.3f)  calls %.0f  %.2f Mpx\n", what,
              c.frames, c.logic, c.logic_worst, c.draw, c.draw_worst, c.calls, c.mpix);
}

// Display pixels of a room point through the view.
void to_display(plat::Engine& e, double x, double y, double& dx, double& dy) {
  // With a 640-wide view on a 1280-pixel display, a point 100 right of the view's left edge lands
  // at pixel 200.
  const plat::View& v = e.view();
  dx = (x - v.x) * e.display_w() / v.w;
  dy = (y - v.y) * e.display_h() / v.h;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number reads as 0 and becomes one frame.
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  BenchGame game;
  std::string error;
  if (!start_bench_game("birds_attack", 1280, 720, game, error)) {
    std::fprintf(stderr, "bench_birds_attack: %s\n", error.c_str());
    return 1;
  }
  // Written after the start, which creates the folder, and before the first frame runs.
  std::ofstream(game.data / "save.ini") << "[birds_attack]\nmode = 0\ncur_level = 47\n";
  plat::Engine& e = *game.engine;
  run_bench_boot(e);
  room_goto_f("room_g14");
  // Waits up to 600 frames for the room and for turn 2; the checks after the loop catch a cannon
  // or room that never came.
  for (int n = 0; n < 600; ++n) {
    e.frame();
    const g14_controller* c = e.first<g14_controller>();
    if (e.room_name() == "room_g14" && c && c->turn == 2) break;
  }
  gun* g = e.first<gun>();
  if (!g || e.room_name() != "room_g14") {
    std::fprintf(stderr, "bench_birds_attack: the cannon's turn never came\n");
    return 1;
  }
  double px = 0, py = 0, fx = 0, fy = 0;
  to_display(e, g->pull_centre().x, g->pull_centre().y, px, py);
  to_display(e, g->pull_centre().x - 128, g->pull_centre().y - 10, fx, fy);
  e.input().press(0, px, py);
  // This frame lets the game see the press at the pull centre before the finger moves away.
  e.frame();
  e.input().move(0, fx, fy);
  // Thirty unmeasured frames let the pull settle, so that only steady aiming is timed.
  for (int n = 0; n < 30; ++n) e.frame();
  print("aiming", measure(e, frames, [&] { return g->dragging; }));
  e.input().release(0, fx, fy);
  // The release needs a frame to take effect; otherwise the test for a ball could end the flight
  // before its first sample.
  e.frame();
  print("flight", measure(e, frames, [&] { return e.exists<ball>(); }));
  std::filesystem::remove_all(game.data);
  return 0;
}
