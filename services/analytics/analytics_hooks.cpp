#include "services/analytics/analytics_hooks.h"

#include "platform/runtime/engine.h"

AnalyticsGameStandIn& analytics_game_stand_in() { return plat::eng().global<AnalyticsGameStandIn>(); }

double hook_g1() { return analytics_game_stand_in().g1; }
double hook_g2_current_level() { return analytics_game_stand_in().g2_current_level; }
double hook_countMetrica() { return analytics_game_stand_in().countMetrica; }
