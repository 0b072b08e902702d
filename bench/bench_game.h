#pragma once
// The real game, headless on the OpenGL ES display, from a prepared data folder
// (English chosen, not a first launch), started in its first room but not yet run.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/runtime/display.h"
#include "platform/runtime/engine.h"

struct BenchGame {
  std::filesystem::path data;  // the data folder, for the bench to remove at its end
  std::unique_ptr<plat::Engine> engine;
  std::unique_ptr<plat::Display> display;
};

// `name` tells the data folder apart; false with `error` set when the display
// cannot open.
bool start_bench_game(const std::string& name, int width, int height, BenchGame& game, std::string& error);

// Runs the boot until it leaves the first room (at most 30 s of frames).
void run_bench_boot(plat::Engine& engine);

// The raw cost, in ms, of filling `pixels` blended pixels in one draw call into a
// 1280 x 720 texture: the baseline a room's drawing is read against. 0 when the fill
// cannot be set up. Needs the display's context current.
double raw_fill_ms(double pixels);
