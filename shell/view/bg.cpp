/*
 * Maps the room's name to a picture number and, at the start of a room that is not persistent,
 * resets position, visibility and depth before loading that picture. on_create has to record the
 * depth first, because on_room_start returns to it after a room that changed it.
 */
#include "shell/view/bg.h"

#include <string>

#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/view/load_sprite.h"
#include "shell/view/setup_view.h"
#include "shell/sound/snd.h"

namespace {

// Accepts rm_short_0_land to rm_short_19_land, spelled exactly: rm_short_07_land does not match.
bool short_room(std::string_view room) {
  for (int s = 0; s < 20; ++s) {
    if (room == "rm_short_" + std::to_string(s) + "_land") return true;
  }
  return false;
}

}  // namespace

int bg::picture(std::string_view room) {
  if (room == "room_language" || room == "room_galery" || room == "room_menu_old" || short_room(room)) return 0;
  if (room == "room_g1") return 1;
  if (room == "room_g2") return 2;
  if (room == "room_g3") return 3;
  if (room == "room_g4" || room == "room_g5" || room == "room_g7") return 4;
  if (room == "room_g6") return 5;
  if (room == "room_g8") return 6;
  if (room == "room_pc_new") return 7;
  if (room == "room_roadmap") return 9;
  if (room == "room_menu_new") return 10;
  return -1;
}

void bg::on_create() {
  persistent = true;
  if (const plat::RoomDef* r = plat::eng().room()) {
    x = r->width / 2.0;
    y = r->height / 2.0;
  }
  start_depth = depth;
}

void bg::on_room_start() {
  plat::Engine& e = plat::eng();
  const plat::RoomDef* r = e.room();
  if (!r || e.room_persistent(*r)) return;

  setup_view();
  x = r->width / 2.0;
  y = r->height / 2.0;
  visible = true;
  depth = start_depth;

  int n = picture(r->name);
  // A room outside the table still loads picture 0, but hidden.
  if (n < 0) {
    visible = false;
    n = 0;
  }
  if (r->name == "room_g6") depth = 0;

  if (short_room(r->name)) {
    const ShellGlobals& g = shell_globals();
    const int loop = sound_named(kShortsMusic);
    // The loop plays on from one short room to the next, so it is started only when silent.
    if (!game_audio().is_playing(loop) && g.music != 0 && g.voice != 0) {
      shorts_music = game_audio().play(loop, 1, true);
    }
  }

  const std::string num = std::to_string(n);
  sprite_index = load_sprite("sprbg" + num, "sd/bg/" + num + ".png");
}
