/*
 * Deletes the held image along with the instance, provided the engine still exists.
 */
#include "action_games/race/race_draw_spr.h"

#include "platform/runtime/engine.h"

race_draw_spr::~race_draw_spr() {
  if (sprite_index >= 0 && plat::has_engine()) plat::eng().gfx().delete_image(sprite_index);
}
