/*
 * Shows the new menu's promo icon for a limited time, with the current skeleton animation serving
 * as its state. Steps move it according to that animation, animation ends advance it, and timer 1
 * starts the exit. Fading is a second way out, taken when the promo stops being valid. Both end in
 * on_destroy, which releases the image and hands the controller its pause.
 */
#include "services/promo/ipromo_new.h"

#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "platform/services/promo.h"
#include "services/promo/ipromo_control_new.h"
#include "services/promo/ipromo_util.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/utilities/utilities.h"

void ipromo_new::on_create() {
  mtObj::on_create();
  plat::Engine& e = plat::eng();
  image_xscale = image_yscale = 0.5;
  sprite_index = e.gfx().find_image("spr_ipromo_new");
  set_anim(*this, "0_action_0");
  // The defaults come first, so that an icon that goes at once still leaves its pause.
  spr_asset = e.gfx().gear();
  time_life = 5 * 60;
  time_pause = 10 * 60;
  url = promo_placeholder_link();
  target_x = (e.room() ? e.room()->width : 0) / 2.0 + 30;
  destroy = false;
  alarm[2] = kFirstValidityCheck;
  plat::Promo& p = promo_service();
  if (p.ipromo_current() == plat::Promo::kNone) {
    e.destroy(this);
    return;
  }
  // Seconds become whole frames, with fractions cut off: 5 s at 60 frames per second is 300.
  time_life = static_cast<int>(p.ipromo_display_s() * plat::kFps);
  time_pause = static_cast<int>(p.ipromo_pause_s() * plat::kFps);
  url = p.ipromo_link();
  spr_asset = set_icon(*this, p.ipromo_icon_path());
  alarm[1] = time_life;
}

void ipromo_new::on_destroy() {
  plat::Engine& e = plat::eng();
  if (spr_asset != e.gfx().gear() && spr_asset != -1) e.gfx().delete_image(spr_asset);
  spr_asset = -1;
  // The controller lives with the room and may already be gone.
  if (ipromo_control_new* c = e.first<ipromo_control_new>()) c->alarm[1] = time_pause;
}

void ipromo_new::on_step() {
  const std::string anim = get_anim(*this);
  if (anim == "0_action_0") {
    // Covers 5% of the remaining distance per frame, so it slows as it nears: from 100 px away, 95
    // remain, then 90.25.
    x += (target_x - x) * 0.05;
  } else if (anim == "0_action_1") {
    x += (xstart - x) * 0.02;
  }
}

void ipromo_new::on_animation_end() {
  const std::string anim = get_anim(*this);
  if (anim == "0_action_0") {
    // The easing approaches the target without landing on it, so the end of the animation snaps it
    // into place.
    x = target_x;
    set_anim(*this, "0_action_0_");
  } else if (anim == "0_action_1") {
    plat::eng().destroy(this);
  }
}

void ipromo_new::on_timer(int n) {
  if (n == 1) {
    set_anim(*this, "0_action_1");
  } else if (n == 2) {
    // Once set, `destroy` stays set, so a promo that turns valid again does not stop the fade.
    if (!promo_service().ipromo_valid()) destroy = true;
    alarm[2] = kValidityCheck;
  }
}

void ipromo_new::on_touch_press() {
  if (menu_input_blocked()) return;
  // A promo served as an ad gets no link opened from here.
  if (!promo_service().ipromo_as_ad()) plat::open_url(url);
}

void ipromo_new::on_draw() {
  if (destroy) {
    image_alpha -= 0.1;
    if (image_alpha <= 1e-9) {  // ten steps of 0.1 leave a rounding crumb
      plat::eng().destroy(this);
      return;
    }
  }
  draw_self();
}

void ipromo_new::on_room_end() { plat::eng().destroy(this); }
