#include "bench/bench_game.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/app/app.h"
#include "platform/runtime/run_config.h"
#include "shell/game.h"

bool start_bench_game(const std::string& name, int width, int height, BenchGame& game, std::string& error) {
  namespace fs = std::filesystem;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path& data = game.data = fs::temp_directory_path() / ("colours-bench-" + name + "-" + std::to_string(getpid()));
  fs::create_directories(data);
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
  if (!game.display->open(dopt, error)) return false;
  plat::use_graphics(*game.engine, game.display->graphics());
  register_game(*game.engine);
  game.engine->start(kFirstRoom);
  return true;
}

void run_bench_boot(plat::Engine& engine) {
  for (int n = 0; n < 60 * 30 && engine.room_name() == kFirstRoom; ++n) engine.frame();
}
