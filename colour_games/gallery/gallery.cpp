/*
 * Sets up a still image at 0.8 scale; event 15 flags the exit before asking for an interstitial,
 * and the direct room change runs only when show_inter_transition returns false.
 */
#include "colour_games/gallery/gallery.h"

#include "platform/runtime/engine.h"
#include "services/ads/show_inter_transition.h"
#include "services/analytics/analytics.h"
#include "shell/boot/room_goto_f.h"

void gallery::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_gallery_button");
  image_speed = 0;
  image_xscale = image_yscale = 0.8;
  button_parent::on_create();
}

void gallery::on_user_event(int n) {
  if (n != 15) return;
  if (analytics* a = plat::eng().first<analytics>()) a->g5_gallery = true;
  if (!show_inter_transition(1, "room_galery")) room_goto_f("room_galery");
}
