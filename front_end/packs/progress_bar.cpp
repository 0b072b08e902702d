/*
 * Draws one pack's download share as a partly revealed image, and destroys itself on a release
 * outside it or when the network is gone. Creation centres the image and seeds the blend. Each
 * draw first runs the network countdown, then feeds the downloader's byte counts through `blend`.
 */
#include "front_end/packs/progress_bar.h"

#include "front_end/packs/downloader.h"
#include "platform/device/device.h"
#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/no_internet.h"

void progress_bar::on_create() {
  mtObj::on_create();
  mt_global = true;
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  sprite_index = g.find_image("spr_progress_bar");
  image_speed = 0;
  image_index = 1;
  if (const plat::RoomDef* room = e.room()) {
    const int w = sprite_index != -1 ? g.image_width(sprite_index) : 0;
    const int h = sprite_index != -1 ? g.image_height(sprite_index) : 0;
    x = room->width / 2.0 - w / 2.0;
    y = room->height / 2.0 - h / 2.0;
  }
  blend.start(e.rng());
}

void progress_bar::on_global_release() {
  if (!armed) {
    armed = true;
    return;
  }
  if (!plat::hit_point(*this, mt_mouse_x, mt_mouse_y)) plat::eng().destroy(this);
}

void progress_bar::on_draw() {
  plat::Engine& e = plat::eng();
  if (--countdown <= 0) {
    if (!plat::network_connected()) {
      const plat::RoomDef* room = e.room();
      e.create<no_internet>(room ? room->width / 2.0 : x, room ? room->height / 2.0 : y, -1000);
      e.destroy(this);
      return;
    }
    countdown = kCheckFrames;
  }
  // For a pack that isn't the one downloading d stays 0, so the bar stops at 0.9 + 0.1 * 0 = 0.9.
  double d = 0;
  if (res == downloader_globals().resources_toload) {
    if (const downloader* dl = e.first<downloader>()) d = real_share(dl->pr_cur, dl->pr_max);
  }
  shown = blend.step(e.rng(), d);
  if (sprite_index == -1) return;
  plat::Graphics& g = e.gfx();
  g.draw_image(sprite_index, 1, x, y);
  // Cut from the left: at shown 0.25 a 400 px wide image gives its first 100 px.
  g.draw_image_part(sprite_index, 0, 0, 0, g.image_width(sprite_index) * shown, g.image_height(sprite_index), x, y);
}
