#pragma once
// The game executable's main loop: flags, window or headless surface, scripted
// input, state dumps and screenshots, and the fixed 60 frames per second.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/options.h"
#include "platform/runtime/run_config.h"

namespace plat {

class Engine;
class Graphics;

struct GameEntry {
  std::function<void(Engine&)> register_game;
  std::string first_room;
  // Receives the start parameters the game reads itself; may be empty.
  std::function<void(const std::vector<std::string>&)> start_parameters;
};

// Runs the game; returns the process exit code (2 for bad flags or a bad script).
int run_app(int argc, char** argv, const GameEntry& game);

// The folder the game writes to when none is given: $XDG_DATA_HOME/colours or ~/.local/share/colours.
std::string default_data_dir();
// The shipped assets beside the executable.
std::string default_asset_dir();

// Sets up an engine's platform state from a run configuration (shared with the test harness).
void setup_engine(Engine& engine, const RunConfig& rc);
// Makes `gfx` the engine's graphics (null keeps the current one) and loads the built-in
// skeletons into it. Once per run, after setup_engine.
void use_graphics(Engine& engine, std::shared_ptr<Graphics> gfx);

}  // namespace plat
