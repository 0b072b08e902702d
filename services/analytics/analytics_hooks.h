#pragma once
// Game state that the analytics controller reads but the games own: each game
// installs a reader of its own global when it registers.
#include <functional>

namespace plat {
class Engine;
}

// The colour-of-things game's reader of its `g1`; without one, g1 reads as 0.
void install_hook_g1(plat::Engine& engine, std::function<double()> read);
// The right-picture game's reader of its `g2_current_level`; without one, the level reads as 0.
void install_hook_g2_current_level(plat::Engine& engine, std::function<double()> read);
// The laundry's reader of its `countMetrica`; without one, it reads as 0.
void install_hook_countMetrica(plat::Engine& engine, std::function<double()> read);

double hook_g1();
double hook_g2_current_level();
double hook_countMetrica();
