/*
 * Sets up room_g2's layers and controller and ties the game into the game-over cycle, the restart
 * and the analytics. The rows are stored now and run later: each level reader calls g2_globals()
 * when it runs, so it sees the level of that moment.
 */
#include "colour_games/g2/g2_register.h"

#include "colour_games/g2/g2_controller.h"
#include "colour_games/g2/g2_game.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics_hooks.h"
#include "shell/game_over/create_game_over.h"
#include "shell/game_over/restart_game.h"

namespace {
// The strokes draw over the cards, the cards over the sample's layer.
constexpr double kInstancesDepth = 0;
constexpr double kCardsDepth = -100;
constexpr double kBrushDepth = -200;
}  // namespace

void register_g2(plat::Engine& engine) {
  plat::RoomDef& room = engine.define_room("room_g2");
  room.layers["Instances"] = kInstancesDepth;
  room.layers["Color_instance"] = kCardsDepth;
  room.layers["Brush"] = kBrushDepth;
  room.place<g2_controller>(0, 0, kInstancesDepth);
  set_game_over_step("room_g2", [] {
    // The level goes up before save_data_g2 runs, so the save comes after the new level is set.
    g2_globals().g2_current_level += 1;
    check_after_change_lng();
    save_data_g2();
    return false;
  });
  register_restart_row("room_g2", [] { plat::eng().room_restart(); });
  install_hook_g2_current_level(engine, [] { return g2_globals().g2_current_level; });
}
