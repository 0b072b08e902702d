/*
 * Opens, closes and scrolls the outfit drawer, mostly by writing targets that other objects then
 * glide to. The open button sets the drawer's flag, shifts the pieces and creates a veil and a
 * close button. The close button's event 15 reverses this, and the veil ends the sequence by
 * restoring the open button's depth. The arrows share one position, from which the pieces' targets
 * are computed.
 */
#include <cmath>

#include "front_end/outfit/cabinet_close_btn.h"
#include "front_end/outfit/cabinet_ui.h"
#include "front_end/outfit/outfit.h"
#include "front_end/outfit/outfit_bg_fade.h"
#include "front_end/outfit/outfit_cabinet_buttons_parent.h"
#include "front_end/outfit/pombly_open_outfit_button.h"
#include "platform/runtime/engine.h"
#include "shell/view/setup_view.h"

namespace {
// Steps of 0.05 don't sum exactly in binary; without this tolerance a tiny remainder could cost
// the fade an extra frame.
constexpr double kEps = 1e-5;
constexpr double kVeilStep = 0.05, kVeilTop = 0.5;
}  // namespace

void pombly_open_outfit_button::on_create() {
  mtObj::on_create();
  sprite_index = plat::eng().gfx().find_image("spr_outfit_open_button");
  image_speed = 0;
  image_index = 0;
  // Saved before the resting depth overwrites it; the press puts it back.
  placed_depth = depth;
  depth = kRestDepth;
}

void pombly_open_outfit_button::on_touch_press() {
  plat::Engine& e = plat::eng();
  cabinet_ui* drawer = e.first<cabinet_ui>();
  // A second press while open would shift the pieces again and add another veil and close button.
  if (!drawer || drawer->open) return;
  depth = placed_depth;
  image_index = 1;
  drawer->open = true;
  e.create_layer<outfit_bg_fade>(0, 0, "Fade");
  // Adding to the target keeps the column last scrolled to: at position 2 it goes from create_x -
  // 646 to create_x - 220.
  e.with<outfit>([](outfit& p) { p.target_x += cabinet_ui::kOutfitOffset; });
  const ViewGlobals& v = view_globals();
  const int img = e.gfx().find_image("spr_cabinet_close_btn");
  const double hw = e.gfx().image_exists(img) ? e.gfx().image_width(img) / 2.0 : 0;
  const double hh = e.gfx().image_exists(img) ? e.gfx().image_height(img) / 2.0 : 0;
  e.create<cabinet_close_btn>(v.view_x + v.view_width - hw - 15, v.view_y + v.view_height - hh - 15,
                              e.layer_depth("UI_buttons"),
                              [img](cabinet_close_btn& b) { b.sprite_index = img; });
}

void cabinet_close_btn::on_create() { button_parent::on_create(); }

void cabinet_close_btn::on_touch_press() {
  if (outfit::any_dragged()) return;
  button_parent::on_touch_press();
}

void cabinet_close_btn::on_user_event(int n) {
  if (n != 15) return;
  plat::Engine& e = plat::eng();
  if (cabinet_ui* drawer = e.first<cabinet_ui>()) drawer->open = false;
  e.with<outfit_bg_fade>([](outfit_bg_fade& f) { f.fading_out = true; });
  e.with<outfit>([](outfit& p) { p.target_x -= cabinet_ui::kOutfitOffset; });
  // The picture changes at once, but the depth waits for the veil to finish fading.
  e.with<pombly_open_outfit_button>([](pombly_open_outfit_button& b) { b.image_index = 0; });
  e.destroy(this);
}

void outfit_bg_fade::on_draw() {
  plat::Engine& e = plat::eng();
  if (fading_out) {
    if (alpha > kEps) alpha -= kVeilStep;
    if (alpha <= kEps) {
      e.with<pombly_open_outfit_button>([](pombly_open_outfit_button& b) { b.depth = b.kRestDepth; });
      e.destroy(this);
      // The veil has just been destroyed, so nothing more is drawn.
      return;
    }
  } else if (alpha < kVeilTop - kEps) {
    alpha += kVeilStep;
  }
  const ViewGlobals& v = view_globals();
  e.gfx().fill_rect(v.view_x, v.view_y, v.view_x + v.view_width, v.view_y + v.view_height, plat::kWhite, alpha);
}

void outfit_cabinet_buttons_parent::on_create() {
  button_parent::on_create();
  const plat::Graphics& g = plat::eng().gfx();
  const int hat = g.find_image("spr_hat");
  // The last frame is the empty slot and indices start at 0, hence minus two: seven frames hold
  // outfits 0 to 5.
  largest = g.image_exists(hat) ? g.image_frames(hat) - 2 : 5;
  position = 0;
  take_offset();
}

void outfit_cabinet_buttons_parent::take_offset() {
  if (const cabinet_ui* drawer = plat::eng().first<cabinet_ui>()) {
    offset_x = x - drawer->x;
    offset_y = y - drawer->y;
  }
}

void outfit_cabinet_buttons_parent::on_touch_press() {
  if (outfit::any_dragged()) return;
  button_parent::on_touch_press();
}

void outfit_cabinet_buttons_parent::on_user_event(int n) {
  if (n != 15) return;
  int p = position + (direction == "left" ? -1 : 1);
  if (p < 0) p = largest;
  if (p > largest) p = 0;
  plat::Engine& e = plat::eng();
  // Computed from create_x, so quick taps don't build up error. The drawer's 426 is included:
  // position 1 gives create_x + 103.
  e.with<outfit>([p](outfit& o) { o.target_x = o.create_x + cabinet_ui::kOutfitOffset - kStep * p; });
  // Both arrows must hold the same position, or the other one would scroll from an old column.
  e.with<outfit_cabinet_buttons_parent>([p](outfit_cabinet_buttons_parent& a) { a.position = p; });
}

void outfit_arrow_left::on_create() {
  direction = "left";
  sprite_index = plat::eng().gfx().find_image("spr_outfit_arrow");
  outfit_cabinet_buttons_parent::on_create();
}

void outfit_arrow_right::on_create() {
  direction = "right";
  sprite_index = plat::eng().gfx().find_image("spr_outfit_arrow");
  image_xscale = -1;  // the left arrow mirrored
  outfit_cabinet_buttons_parent::on_create();
}
