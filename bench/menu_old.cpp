// The old main menu in English drawn headless at 1280 x 720 through the real frame
// loop: once with its fifteen buttons idle (each a cached still) and once with all
// fifteen animating (live skeletons). Prints milliseconds and draw calls per frame.
//   bench_menu_old [frames]
#include <GLES3/gl3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "front_end/menu_old/btn_menu_item_parent_old.h"
#include "platform/app/app.h"
#include "platform/gfx/gl_graphics.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"
#include "shell/game.h"
#include "shell/utilities/utilities.h"

namespace {

// Both fields are averages per frame, already divided by the frame count.
struct Cost {
  double ms = 0;
  double calls = 0;
};

// Runs ten untimed frames, then times the rest with glFinish after each, so GPU work counts. It
// leaves the buttons in whatever animation they reached, which matters to a later call.
Cost measure(plat::Engine& e, plat::GlGraphics& g, int frames, bool animate) {
  // Puts back to "attention" only the buttons that have left it, so a button already playing it is
  // not set again. Without animate it touches nothing.
  auto keep = [&] {
    if (!animate) return;
    e.with<btn_menu_item_parent_old>([](btn_menu_item_parent_old& b) {
      if (get_anim(b) != "attention") set_anim(b, "attention");
    });
  };
  for (int i = 0; i < 10; ++i) {
    keep();
    e.frame();
  }
  glFinish();
  std::uint64_t calls = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    // Runs inside the timed stretch, so the animated figure also includes this small check of
    // every button.
    keep();
    e.frame();
    glFinish();
    calls += g.frame_draw_calls();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  return {ms / frames, static_cast<double>(calls) / frames};
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("colours-bench-menu-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Each stream is a temporary that closes at the end of its statement, so the three files are
  // complete before the engine is set up on this folder.
  std::ofstream(dir / "lang_new.ini") << "[main]\nlang = en\nnew_lang = 0\n";
  std::ofstream(dir / "settings.ini") << "[vars]\nblock_everything_except_g_shorts = 0\n";
  std::ofstream(dir / "first_start.txt") << "kek\n";

  plat::EngineConfig ec;
  ec.frame_clock = true;
  ec.seeded = true;
  ec.display_w = 1280;
  ec.display_h = 720;
  plat::Engine engine(ec);
  plat::RunConfig rc;
  rc.headless = true;
  rc.data_dir = dir.string();
  rc.asset_dir = COLOURS_ASSET_DIR;
  rc.device_language = "en";
  plat::setup_engine(engine, rc);
  plat::SdlDisplay display;
  plat::DisplayOptions opt;
  opt.headless = true;
  opt.width = 1280;
  opt.height = 720;
  std::string error;
  if (!display.open(opt, error)) {
    std::fprintf(stderr, "bench_menu_old: %s\n", error.c_str());
    return 1;
  }
  plat::use_graphics(engine, display.graphics());
  // The draw call counter is read through GlGraphics, so another backend gives null here and ends
  // the run.
  auto* gl = dynamic_cast<plat::GlGraphics*>(&engine.gfx());
  if (!gl) {
    std::fprintf(stderr, "bench_menu_old: no OpenGL ES graphics\n");
    return 1;
  }
  register_game(engine);
  engine.start("room_start");
  // The limit of 3000 frames keeps a boot that stalls from looping forever; the check below tells
  // arrival from running out.
  for (int i = 0; i < 3000 && engine.room_name() != "room_menu_old"; ++i) engine.frame();
  if (engine.room_name() != "room_menu_old") {
    std::fprintf(stderr, "bench_menu_old: the boot did not reach the menu\n");
    return 1;
  }
  const int items = engine.count<btn_menu_item_parent_old>();
  // The idle pass has to come first: the animated pass leaves buttons in "attention", and nothing
  // sets them back.
  const Cost idle = measure(engine, *gl, frames, false);
  const Cost live = measure(engine, *gl, frames, true);
  std::printf("menu_old: %d buttons, 1280x720 headless, %d frames each\n", items, frames);
  std::printf("  idle (cached stills): %.3f ms per frame, %.2f draw calls per frame\n", idle.ms, idle.calls);
  std::printf("  animating (skeletons): %.3f ms per frame, %.2f draw calls per frame\n", live.ms, live.calls);
  // The error_code overload does not throw, so a failed clean-up cannot spoil a finished run.
  std::error_code rm;
  fs::remove_all(dir, rm);
  return 0;
}
