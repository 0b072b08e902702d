/*
 * Makes the row's thumbnails in its first begin step, once the placer has filled in numb and
 * col_cnt; made keeps later frames from making them again.
 */
#include "colour_games/gallery/gallery_list_item.h"

#include "colour_games/gallery/gal_color_item.h"
#include "colour_games/gallery/gallery_list_placer.h"
#include "platform/runtime/engine.h"

void gallery_list_item::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_gallery_row");
  image_xscale = image_yscale = 0.8;
  image_speed = 0;
}

void gallery_list_item::on_begin_step() {
  if (made) return;
  made = true;
  image_index = numb;
  plat::Engine& e = plat::eng();
  const plat::RoomDef* room = e.room();
  const double w = room ? room->width : 1024;
  for (int i = 0; i < col_cnt; ++i) {
    // Pictures number on across rows: row 2, column 3 is 2 * 4 + 3 = 11. At width 1024 the columns
    // stand at 208, 438.4, 668.8 and 899.2.
    const int picture = numb * gallery_list_placer::kPerRow + i;
    e.create<gal_color_item>(80 + w / 8 * (1 + 1.8 * i), y + gal_color_item::kRowToThumb, depth - 1,
                             [&](gal_color_item& t) {
                               t.numb = picture;
                               t.owner = id();
                             });
  }
}
