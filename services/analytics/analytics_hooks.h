#pragma once
// Game state that the analytics controller reads but the games own. Until those
// games land, their values live in a stand-in owned by the running engine, which the
// games (and tests) write; each hook then reads the game's own global instead.
struct AnalyticsGameStandIn {
  double g1 = 0;                // g1's current colour, brush-order index
  double g2_current_level = 0;  // g2's colour, table row
  double countMetrica = 0;      // laundry tasks completed since entering room_g8
};

AnalyticsGameStandIn& analytics_game_stand_in();

double hook_g1();
double hook_g2_current_level();
double hook_countMetrica();
