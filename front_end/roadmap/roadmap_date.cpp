/*
 * Shows a ribbon at once and adds its text after a timer has rendered it, wrapped to the ribbon's
 * drawn width.
 */
#include "front_end/roadmap/roadmap_date.h"

#include <cmath>

#include "platform/runtime/engine.h"
#include "shell/dialogs/text_to_sprite.h"

void roadmap_date::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_roadmap_date");
  image_speed = 0;
  alarm[0] = 1;
}

void roadmap_date::on_timer(int n) {
  if (n != 0)
    return;
  const plat::Graphics &g = plat::eng().gfx();
  const double width =
      sprite_index == -1 ? 0
                         : g.image_width(sprite_index) * std::abs(image_xscale);
  // Frees an earlier image first, so the timer can be set again after a change of `text`.
  delete_text_image(text_img);
  // A 200 px wide ribbon wraps at 180 px.
  text_img = text_to_sprite(text, 20, 6, 0.9 * width);
  rendered = true;
}

void roadmap_date::on_destroy() { delete_text_image(text_img); }

void roadmap_date::on_room_end() { delete_text_image(text_img); }

void roadmap_date::on_draw() {
  if (sprite_index != -1)
    draw_self();
  if (text_img != -1)
    plat::eng().gfx().draw_image(text_img, 0, x, y);
}
