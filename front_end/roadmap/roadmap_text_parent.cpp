/*
 * Renders a roadmap heading or description on its timer and draws it in the style's blue. The
 * position is given as a top edge and is turned into the image's centre once the size is known.
 */
#include "front_end/roadmap/roadmap_text_parent.h"

#include "front_end/parent_corner/pc_style.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/text_to_sprite.h"

void roadmap_text_parent::on_create() {
  image_speed = 0;
  alarm[0] = 1;
}

void roadmap_text_parent::on_timer(int n) {
  // A second run would shift x and y by half the image again, so `rendered` blocks it.
  if (n != 0 || rendered)
    return;
  plat::Graphics &g = plat::eng().gfx();
  const bool left = align == "left";
  const int frame = g.find_image("spr_roadmap_frame");
  const double wrap = frame == -1 ? 0 : 0.9 * g.image_width(frame);
  text_img = text_to_sprite(text, text_size(), (left ? 0 : 2) + 4, wrap);
  rendered = true;
  // The image's origin is its centre.
  if (left)
    x += g.image_width(text_img) / 2.0;
  // A 40 px high text with its top at 235 gets its centre at 255.
  y += g.image_height(text_img) / 2.0;
}

void roadmap_text_parent::on_destroy() { delete_text_image(text_img); }

void roadmap_text_parent::on_room_end() { delete_text_image(text_img); }

void roadmap_text_parent::on_draw() {
  if (text_img == -1)
    return;
  plat::eng().gfx().draw_image(text_img, 0, x, y, 1, 1, 0,
                               pc_style().pc_color_blue, 1);
}
