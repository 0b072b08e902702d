/*
 * Gives a roadmap card its still image, behind the entry's texts.
 */
#include "front_end/roadmap/roadmap_card.h"

#include "platform/runtime/engine.h"

void roadmap_card::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_roadmap_frame");
  image_speed = 0;
}
