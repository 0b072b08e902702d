// The bear race, headless at 1280 x 720 through the real game, with a scripted player
// that taps the target colour's button whenever the next lamp asks for a colour the
// headlight does not have.
//   bench_race [--frames N] [--long N]
// Median and worst logic and draw ms per frame over N frames (default 3,600), the raw
// cost of filling the median frame's pixels, and the live run-time images after N
// frames, every 3,600 frames of the ride and after --long frames (default 72,000; 0
// skips it). The race ends after its seventh band, which may come first.
#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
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

// The raw cost of filling `pixels` blended pixels in one draw call into a 1280 x 720
// texture.
double raw_fill_ms(double pixels) {
  if (pixels <= 0) return 0;
  const char* vs = "#version 300 es\nin vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
  const char* fs = "#version 300 es\nprecision mediump float; out vec4 c; void main() { c = vec4(0.8, 0.4, 0.2, 0.5); }\n";
  GLuint prog = glCreateProgram();
  for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    glAttachShader(prog, s);
    glDeleteShader(s);
  }
  glBindAttribLocation(prog, 0, "p");
  glLinkProgram(prog);
  GLuint tex = 0, fbo = 0, vao = 0, vbo = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  std::vector<float> v;
  for (double left = pixels; left > 0;) {
    const double part = std::min(left, static_cast<double>(kW) * kH);
    const float top = 1.0f - static_cast<float>(2.0 * part / (static_cast<double>(kW) * kH));
    const float q[12] = {-1, 1, 1, 1, 1, top, -1, 1, 1, top, -1, top};
    v.insert(v.end(), q, q + 12);
    left -= part;
  }
  glViewport(0, 0, kW, kH);
  glUseProgram(prog);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  std::vector<double> times;
  for (int k = 0; k < 15; ++k) {
    glFinish();
    const auto t0 = std::chrono::steady_clock::now();
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 2));
    glFinish();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &tex);
  glDeleteProgram(prog);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return median(times);
}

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
