/*
 * Gives the settings frame its still image, and gives text code the image's width without needing
 * a frame instance.
 */
#include "front_end/parent_corner/frame_pc.h"

#include "platform/runtime/engine.h"

void frame_pc::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_frame_pc");
  image_speed = 0;
}

double frame_pc_width() {
  const plat::Graphics &g = plat::eng().gfx();
  const int img = g.find_image("spr_frame_pc");
  return img == -1 ? 0 : g.image_width(img);
}
