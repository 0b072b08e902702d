#include "colour_games/g4/g4_register.h"

#include <vector>

#include "colour_games/g4/g4_globals.h"
#include "colour_games/g4/g4_restart.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/restart_game.h"
#include "shell/globals.h"
#include "shell/sound/play_list.h"
#include "shell/sound/snd.h"

namespace {

// The question is asked once a visit; the first task comes once it has been said.
void enter_room() {
  g4_globals() = G4Globals{};
  if (shell_globals().voice == 0) {
    g4_restart();
    return;
  }
  play_list({sound_named("en_gv_what_color")}, [](const std::vector<plat::Value>&) { g4_restart(); });
}

}  // namespace

void register_g4(plat::Engine& engine) {
  if (plat::RoomDef* room = engine.find_room("room_g4")) room->on_create(enter_room);
  register_restart_row("room_g4", g4_restart);
}
