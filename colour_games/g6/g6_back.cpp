/*
 * Shows the background at the room's centre, or where it was created if there is no room.
 */
#include "colour_games/g6/g6_back.h"

#include "platform/runtime/engine.h"

void g6_back::on_create() {
  plat::Engine& e = plat::eng();
  sprite_index = e.gfx().find_image("spr_g6_back");
  image_speed = 0;
  if (const plat::RoomDef* room = e.room()) {
    x = room->width / 2.0;
    y = room->height / 2.0;
  }
}
