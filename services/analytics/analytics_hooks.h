#pragma once
// Game state that the analytics controller reads but the games own. A game that
// has landed installs a reader of its own global when it registers; the values
// of games still to land live in a stand-in owned by the running engine, which
// tests write.
#include <functional>

namespace plat {
class Engine;
}

struct AnalyticsGameStandIn {
  double countMetrica = 0;      // laundry tasks completed since entering room_g8
};

AnalyticsGameStandIn& analytics_game_stand_in();

// The colour-of-things game's reader of its `g1`; without one, g1 reads as 0.
void install_hook_g1(plat::Engine& engine, std::function<double()> read);
// The right-picture game's reader of its `g2_current_level`; without one, the level reads as 0.
void install_hook_g2_current_level(plat::Engine& engine, std::function<double()> read);

double hook_g1();
double hook_g2_current_level();
double hook_countMetrica();
