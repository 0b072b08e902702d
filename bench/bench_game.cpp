/*
 * Builds a game ready to be stepped by hand, and times a plain blended fill for comparison.
 * Starting goes in a fixed order: data folder, engine, display, graphics, game registration, first
 * room. The caller then runs the boot and steps the frames itself. The fill goes straight to
 * OpenGL and needs the display opened by the start.
 */
#include "bench/bench_game.h"

#include <GLES3/gl3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "platform/app/app.h"
#include "platform/runtime/run_config.h"
#include "shell/game.h"

bool start_bench_game(const std::string& name, int width, int height, BenchGame& game, std::string& error) {
  namespace fs = std::filesystem;
  // The final 0 keeps a driver already chosen in the environment. Both are set before the display
  // opens.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The process id keeps benches running at the same time out of each other's folder.
  const fs::path& data = game.data = fs::temp_directory_path() / ("colours-bench-" + name + "-" + std::to_string(getpid()));
  fs::create_directories(data);
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // engine is set up.
  std::ofstream(data / "lang_new.ini") << "[main]\nlang=en\nnew_lang=0\n";
  std::ofstream(data / "first_start.txt") << "kek";

  plat::RunConfig rc;
  rc.headless = true;
  rc.data_dir = data.string();
  rc.asset_dir = COLOURS_BENCH_ASSET_DIR;
  rc.device_language = "en";
  plat::EngineConfig ec;
  ec.seeded = true;
  ec.seed = 1;
  ec.frame_clock = true;
  ec.display_w = width;
  ec.display_h = height;
  game.engine = std::make_unique<plat::Engine>(ec);
  plat::setup_engine(*game.engine, rc);
  game.display = plat::make_display();
  plat::DisplayOptions dopt;
  dopt.headless = true;
  dopt.width = width;
  dopt.height = height;
  // On failure the folder and the engine already sit in game.
  if (!game.display->open(dopt, error)) return false;
  plat::use_graphics(*game.engine, game.display->graphics());
  register_game(*game.engine);
  game.engine->start(kFirstRoom);
  return true;
}

void run_bench_boot(plat::Engine& engine) {
  // At most 1800 frames. Reaching the limit is not reported, so a caller that depends on the next
  // room has to check for it.
  for (int n = 0; n < 60 * 30 && engine.room_name() == kFirstRoom; ++n) engine.frame();
}

double raw_fill_ms(double pixels) {
  if (pixels <= 0) return 0;
  constexpr int kW = 1280, kH = 720;
  const char* vs = "#version 300 es\nin vec2 p; void main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
  const char* fs = "#version 300 es\nprecision mediump float; out vec4 c; void main() { c = vec4(0.8, 0.4, 0.2, 0.5); }\n";
  GLuint prog = glCreateProgram();
  for (auto [kind, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    glAttachShader(prog, s);
    // This only marks the shader: being attached, it lives until the program is deleted.
    glDeleteShader(s);
  }
  // A location takes effect at the next link, so this must come before it; the vertex pointer
  // below relies on 0.
  glBindAttribLocation(prog, 0, "p");
  glLinkProgram(prog);
  GLint linked = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &linked);
  GLuint tex = 0, fbo = 0, vao = 0, vbo = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kW, kH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  double result = 0;
  if (linked && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
    // Whole screens, then one band of the screen's width for the rest.
    std::vector<float> v;
    // 1,382,400 pixels are one and a half screens of 921,600. The first quad gets top = -1 and
    // covers everything; the second gets top = 0 and covers half the height. All quads go out in
    // one draw call.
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
      // The first finish keeps earlier work out of the time, the second waits until the fill is
      // really done, since a draw call may return sooner.
      glFinish();
      const auto t0 = std::chrono::steady_clock::now();
      glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 2));
      glFinish();
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(times.begin(), times.end());
    // Of 15 sorted times this is the eighth, which a few slow runs cannot shift.
    result = times[times.size() / 2];
  }
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteFramebuffers(1, &fbo);
  glDeleteTextures(1, &tex);
  glDeleteProgram(prog);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return result;
}
