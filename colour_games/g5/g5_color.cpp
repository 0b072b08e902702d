/*
 * Both kinds of swatch write `currentColor`, which a region reads when it is pressed. Each
 * compares that value with its own while drawing, so the mark moves without the old swatch being
 * told.
 */
#include "colour_games/g5/g5_color.h"

#include "colour_games/g5/g5_globals.h"
#include "platform/runtime/engine.h"
#include "shell/sound/play_list.h"
#include "shell/sound/snd.h"

void draw_swatch_mark(double x, double y) {
  plat::Graphics& g = plat::eng().gfx();
  const int sel = g.find_image("spr_sel");
  if (sel != -1) g.draw_image(sel, 0, x + 15, y + 25, 1.25, 1.25, -1, plat::kWhite, 1);
}

void g5_color::on_create() {
  mtObj::on_create();
  sprite_index = plat::eng().gfx().find_image("spr_g5_col");
  image_speed = 0;
}

void g5_color::on_touch_press() {
  G5Globals& g = g5_globals();
  // Cuts off the name still being spoken, so that quick presses on several swatches do not talk
  // over one another.
  if (g.prev != -1) game_audio().stop(g.prev);
  g.currentColor = static_cast<int>(image_index);
  g.prev = play_color_name(g.currentColor);
}

void g5_color::on_draw() {
  draw_self();
  if (static_cast<int>(image_index) == g5_globals().currentColor) draw_swatch_mark(x, y);
}

void rainbow_color::on_create() {
  mtObj::on_create();
  sprite_index = plat::eng().gfx().find_image("spr_rainbow_color");
  image_speed = 0;
}

void rainbow_color::on_touch_press() { g5_globals().currentColor = kRandom; }

void rainbow_color::on_draw() {
  draw_self();
  if (g5_globals().currentColor == kRandom) draw_swatch_mark(x, y);
}
