/*
 * Turns a command line into a running game. run_app checks the flags, the script and the settings
 * file before it creates anything, then locks the data folder, builds the engine, opens the
 * display and hands the display's graphics to the engine. Each turn of its loop takes window
 * input, then scripted input, runs one engine frame, presents it and writes the dumps asked for
 * that frame. setup_engine has to come before use_graphics, which reads the asset folder from the
 * RunConfig that setup_engine stored in the engine.
 */
#include "platform/app/app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/app/script.h"
#include "platform/app/state.h"
#include "platform/files/files.h"
#include "platform/physics/physics.h"
#include "platform/runtime/display.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "platform/skeleton/skeleton_library.h"

namespace plat {

namespace fs = std::filesystem;

// A variable that is set but empty counts as unset. With neither variable the result is relative,
// so it depends on the folder the game was started from.
std::string default_data_dir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/colours";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/colours";
  return "colours-data";
}

// Follows the link to the running binary, so the assets are found whatever the current folder is;
// if the link cannot be read, "assets" under the current folder is used.
std::string default_asset_dir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  return (exe.parent_path() / "assets").string();
}

void setup_engine(Engine& engine, const RunConfig& rc) {
  RunConfig& cfg = engine.global<RunConfig>();
  cfg = rc;
  // With data_dir "/d" the packs go to "/d/packs"; a pack_dir given by the caller stands.
  if (cfg.pack_dir.empty()) cfg.pack_dir = cfg.data_dir + "/packs";
  std::error_code ec;
  fs::create_directories(cfg.data_dir, ec);
  Settings& s = engine.global<Settings>();
  std::string path = cfg.settings_path;
  // A path given by the caller wins over platform.ini in the data folder, which is optional.
  if (path.empty() && fs::exists(cfg.data_dir + "/platform.ini")) path = cfg.data_dir + "/platform.ini";
  std::string why;
  if (!path.empty()) {
    if (auto text = file_read(path, &why)) {
      s.load_text(*text);
    } else if (!why.empty()) {
      engine.log().line("settings: " + path + " " + why + "; the default settings stand");
    }
  }
  install_physics(engine);
}

void use_graphics(Engine& engine, std::shared_ptr<Graphics> gfx) {
  if (gfx) engine.set_graphics(std::move(gfx));
  SkeletonLibrary& skel = skeletons();
  engine.gfx().set_skeleton_driver(&skel);
  for (const std::string& why : skel.load_builtins(engine.gfx(), engine.global<RunConfig>().asset_dir)) {
    engine.log().line(why);
  }
}

namespace {

// Bad input ends with code 2 and the usage text; failures of the surroundings, such as the folder
// or the display, return 1 from run_app.
int fail(const std::string& msg) {
  std::fprintf(stderr, "colours: %s\n%s", msg.c_str(), usage().c_str());
  return 2;
}

// A file named on the command line: a regular file, read whole.
bool read_named(const std::string& path, std::string& out, std::string& why) {
  auto text = file_read(path, &why);
  if (!text) {
    if (why.empty()) why = "does not exist";
    return false;
  }
  out = std::move(*text);
  return true;
}

bool write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text << '\n';
  return static_cast<bool>(out);
}

}  // namespace

int run_app(int argc, char** argv, const GameEntry& game) {
  std::vector<std::string> args(argv + 1, argv + argc);
  AppOptions opt;
  std::string error;
  if (!parse_options(args, opt, error)) return fail(error);

  std::vector<ScriptEvent> events;
  if (!opt.script.empty()) {
    std::string text, why;
    if (!read_named(opt.script, text, why)) return fail("cannot read the script " + opt.script + ": it " + why);
    if (!parse_script(text, events, error)) return fail(opt.script + ": " + error);
  }
  // The text read here is dropped: setup_engine reads the file again, but it would merely log a
  // bad path, while a file named on the command line must stop the run.
  if (!opt.settings.empty()) {
    std::string text, why;
    if (!read_named(opt.settings, text, why)) return fail("cannot read the settings " + opt.settings + ": it " + why);
  }

  RunConfig rc;
  rc.headless = opt.headless;
  rc.data_dir = opt.data_dir.empty() ? default_data_dir() : opt.data_dir;
  rc.asset_dir = default_asset_dir();
  rc.device_language = opt.device_language;
  rc.settings_path = opt.settings;
  rc.analytics_log = opt.analytics_log;

  // The last 0 keeps a driver already set in the environment. This has to happen before the
  // display is opened, as SDL reads the variable when its video starts.
  if (opt.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);

  EngineConfig ec;
  ec.seeded = opt.seed.has_value();
  ec.seed = opt.seed.value_or(0);
  ec.frame_clock = opt.headless || ec.seeded;
  ec.display_w = opt.display ? opt.display->first : 1280;
  ec.display_h = opt.display ? opt.display->second : 720;
  // The data folder must be a folder, and ours alone while we run: two copies on one
  // folder would each read, change and write the same files.
  std::error_code fec;
  fs::create_directories(rc.data_dir, fec);
  if (!fs::is_directory(rc.data_dir, fec)) {
    std::fprintf(stderr, "colours: the data folder %s is not a folder\n", rc.data_dir.c_str());
    return 1;
  }
  // Declared before the engine, so it is destroyed after it and the folder stays locked while the
  // engine shuts down.
  FolderLock lock;
  if (std::string why; !lock.acquire(rc.data_dir, &why)) {
    if (why == "already running") {
      std::fprintf(stderr, "colours: the game is already running on the data folder %s\n", rc.data_dir.c_str());
      return 1;
    }
    std::fprintf(stderr, "colours: %s; running without the lock\n", why.c_str());
  }

  Engine engine(ec);
  if (!opt.debug_log.empty() && !engine.log().open(opt.debug_log)) {
    return fail("cannot write the debug log " + opt.debug_log);
  }
  setup_engine(engine, rc);

  std::unique_ptr<Display> display = make_display();
  DisplayOptions dopt;
  dopt.headless = opt.headless;
  dopt.width = ec.display_w;
  dopt.height = ec.display_h;
  if (!display->open(dopt, error)) {
    std::fprintf(stderr, "colours: %s\n", error.c_str());
    return 1;
  }
  use_graphics(engine, display->graphics());

  if (game.start_parameters) game.start_parameters(opt.start_parameters);
  game.register_game(engine);
  engine.start(game.first_room);

  ScriptPlayer script(std::move(events));
  using clock = std::chrono::steady_clock;
  // Whole nanoseconds: at 60 frames per second this is 16,666,666.
  const auto frame_time = std::chrono::nanoseconds(1'000'000'000 / kFps);
  auto next = clock::now();
  int code = 0;
  for (;;) {
    const std::uint64_t f = engine.frame_number();
    // Tested before the frame runs, so --frames 0 opens the display and runs no frame.
    if (opt.frames && f >= *opt.frames) break;
    if (!display->pump(engine)) break;
    script.before_frame(engine, f);
    engine.frame();
    display->present();
    script.after_frame(engine);
    for (const auto& [sf, path] : opt.states) {
      // f was read before engine.frame(), so it names the frame just run. A failed write changes
      // the exit code but does not stop the run.
      if (sf == f && !write_text(path, state_json(engine, f))) {
        std::fprintf(stderr, "colours: cannot write the state %s\n", path.c_str());
        code = 1;
      }
    }
    for (const auto& [sf, path] : opt.screenshots) {
      if (sf == f && !display->screenshot(path, error)) {
        std::fprintf(stderr, "colours: screenshot %s: %s\n", path.c_str(), error.c_str());
        code = 1;
      }
    }
    // Comes after the dumps, so a frame that asks to quit still gets its state and screenshot
    // written.
    if (engine.quit_requested()) break;
    if (!opt.headless) {
      // Logic runs at a fixed rate whatever the display's refresh.
      next += frame_time;
      auto now = clock::now();
      if (next > now) {
        std::this_thread::sleep_until(next);
      } else if (now - next > frame_time * 5) {
        // A small delay is made up by running the next frames without sleeping. More than five
        // frames behind, about 83 ms, the schedule restarts from now, so a long stall is not
        // followed by a burst of hurried frames.
        next = now;
      }
    }
  }
  return code;
}

}  // namespace plat
