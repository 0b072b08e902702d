/*
 * Runs a parcel from its creation to its removal. A drone sets `consume`, and from then on the
 * parcel shrinks itself a little each step until it is destroyed. A press on it can also take up
 * an unfinished route again, and the release is then passed to the drone that owns the phantom.
 */
#include "action_games/drone_delivery/box.h"

#include "action_games/drone_delivery/drone.h"
#include "action_games/drone_delivery/mail_controller.h"
#include "action_games/drone_delivery/phantom_drone.h"
#include "platform/runtime/engine.h"

void box::on_create() {
  mtObj::on_create();
  image_speed = 0;
  if (mail_controller* c = mail_ctl()) {
    const int images[] = {c->spr_box_0, c->spr_box_1, c->spr_box_2};
    sprite_index = images[box_type >= 0 && box_type <= 2 ? box_type : 0];
  }
}

void box::set_collected(bool on) {
  collected = on;
  image_alpha = on ? 0.5 : 1;
}

void box::on_step() {
  if (!consume) return;
  image_xscale -= kShrink;
  image_yscale -= kShrink;
  // Rounding can leave a tiny positive scale after five steps from 1, so the test may need one
  // step more.
  if (image_xscale <= 0) plat::eng().destroy(this);
}

void box::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (mail_controller* c = mail_ctl(); c && c->spr_cloud != -1) {
    // Drawn with the parcel's own scale, so the cloud shrinks along with it.
    g.draw_image(c->spr_cloud, 0, xstart, ystart, image_xscale, image_yscale);
  }
  if (sprite_index == -1) return;
  g.draw_image(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, color_blend, image_alpha);
  if (g.image_frames(sprite_index) > 1) g.draw_image(sprite_index, 1, x, y, image_xscale, image_yscale, image_angle);
}

void box::on_touch_press() {
  phantom_drone* p = plat::eng().first<phantom_drone>();
  // Only the parcel the phantom reached last can take up the route.
  if (!p || p->last_box_id != id()) return;
  drone* d = p->owner();
  if (!d || d->busy) return;
  md = true;
  p->x = mt_mouse_x;
  p->y = mt_mouse_y;
  p->resume();
}

void box::on_global_release() {
  if (!md) return;
  md = false;
  if (phantom_drone* p = plat::eng().first<phantom_drone>()) {
    if (drone* d = p->owner()) d->let_go();
  }
}
