/*
 * Declares the game's rooms by name on the given engine: a fixed list first, then two numbered
 * series.
 */
#include <string>

#include "platform/runtime/engine.h"
#include "shell/game.h"

void declare_rooms(plat::Engine& engine) {
  // Sizes are 1024 x 575 unless a room's own work gives another.
  static const char* const kRooms[] = {
      "room_start",      "room_language",  "room_menu_old", "room_menu_new",      "room_galery",
      "room_pc_new",     "room_roadmap",   "room_change_outfit", "rm_age_input",  "rm_universal_inter",
      "rm_qb_promo",     "rm_sdebug",      "room_spromo_test",   "room_g14_dev",
  };
  for (const char* name : kRooms) engine.define_room(name);
  // Games count from 1, giving "room_g1" to "room_g14".
  for (int g = 1; g <= 14; ++g) engine.define_room("room_g" + std::to_string(g));
  // Shorts count from 0, giving "rm_short_0_land" to "rm_short_19_land".
  for (int s = 0; s < 20; ++s) engine.define_room("rm_short_" + std::to_string(s) + "_land");
}
