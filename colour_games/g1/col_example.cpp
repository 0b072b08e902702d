/*
 * Shows one still frame whose number also selects the spoken colour name, and passes a press on to
 * button_parent only when the first g1_item is ready for it.
 */
#include "colour_games/g1/col_example.h"

#include "colour_games/g1/g1_game.h"
#include "colour_games/g1/g1_item.h"
#include "platform/runtime/engine.h"
#include "shell/sound/play_list.h"

void col_example::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_g1_col_example");
  image_speed = 0;
  button_parent::on_create();
}

void col_example::on_touch_press() {
  const g1_item* item = plat::eng().first<g1_item>();
  if (!item || item->block_after_restart) return;
  button_parent::on_touch_press();
}

void col_example::on_user_event(int n) {
  if (n == 15) g1_globals().soundPrev = play_color_name(static_cast<int>(image_index));
}
