/*
 * Shows one still image, its animation stopped by zero speed.
 */
#include "front_end/menu_old/new_game.h"

#include "platform/runtime/engine.h"

void new_game::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_new_game");
  image_speed = 0;
}
