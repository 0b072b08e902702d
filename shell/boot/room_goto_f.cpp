/*
 * Records the target before asking for the change, so room-end handlers can already read where
 * play goes next.
 */
#include "shell/boot/room_goto_f.h"

#include <string>

#include "shell/game.h"
#include "shell/globals.h"
#include "shell/view/load_sprite.h"

void room_goto_f(std::string_view room) {
  if (room == kFirstRoom || !plat::eng().find_room(room)) return;
  free_res();
  shell_globals().room_next_ = std::string(room);
  plat::eng().room_goto(room);
}
