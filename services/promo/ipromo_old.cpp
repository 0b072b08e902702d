/*
 * Shows the old menu's promo icon and ties its life to the tab's. The tab sets its x and forwards
 * taps here, while this object reads the tab's bob offset when drawing. Every removal runs through
 * on_destroy, which deletes the image, removes the tab and arms the controller's next check.
 */
#include "services/promo/ipromo_old.h"

#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "platform/services/promo.h"
#include "services/promo/ipromo_control_old.h"
#include "services/promo/ipromo_flag_btn.h"
#include "services/promo/ipromo_new.h"
#include "services/promo/ipromo_util.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/utilities/utilities.h"

void ipromo_old::on_create() {
  mtObj::on_create();
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  depth = kDepth;
  sprite_index = g.find_image("spr_ipromo_old");
  set_anim(*this, "idle");
  // Defaults are in place before the early exit below, because on_destroy reads both the image and
  // the pause.
  spr_asset = g.gear();
  time_pause = 10 * 60;
  url = promo_placeholder_link();
  destroy = false;
  alarm[2] = ipromo_new::kFirstValidityCheck;
  plat::Promo& p = promo_service();
  if (p.ipromo_current() == plat::Promo::kNone) {
    e.destroy(this);
    return;
  }
  time_pause = static_cast<int>(p.ipromo_pause_s() * plat::kFps);
  url = p.ipromo_link();
  const int image = load_promo_icon(p.ipromo_icon_path());
  // A failed load (-1) becomes the gear image, so drawing has an image to use.
  spr_asset = image < 0 ? g.gear() : image;
  // The icon loads with its origin at the top left; centring it lets it draw around x, y. The gear
  // image is shared, so its origin is left alone.
  if (spr_asset != g.gear()) g.set_image_origin(spr_asset, g.image_width(spr_asset) / 2, g.image_height(spr_asset) / 2);
}

double ipromo_old::touch_side() const {
  const plat::ImageInfo* info = plat::eng().gfx().image_info(sprite_index);
  if (!info) return 0;
  // Manual bounds include both edges, hence the + 1: left 0 and right 129 make 130 px.
  if (info->bounds == plat::MaskBounds::Manual) return info->manual.right - info->manual.left + 1;
  return info->width;
}

void ipromo_old::on_destroy() {
  plat::Engine& e = plat::eng();
  // The shared gear image is kept, and the -1 stored next makes a repeated call delete nothing.
  if (spr_asset != e.gfx().gear() && spr_asset != -1) e.gfx().delete_image(spr_asset);
  spr_asset = -1;
  e.destroy_all<ipromo_flag_btn>();
  if (ipromo_control_old* c = e.first<ipromo_control_old>()) c->alarm[1] = time_pause;
}

void ipromo_old::on_timer(int n) {
  if (n != 2) return;
  if (!promo_service().ipromo_valid()) destroy = true;
  alarm[2] = ipromo_new::kValidityCheck;
}

void ipromo_old::on_touch_press() {
  if (menu_input_blocked() || promo_service().ipromo_as_ad()) return;
  plat::Engine& e = plat::eng();
  // The link is opened before the removal, while this object is still whole.
  plat::open_url(url);
  e.destroy(this);
  // After the removal, which armed the pause.
  if (ipromo_control_old* c = e.first<ipromo_control_old>()) c->alarm[1] = kAfterTap;
}

void ipromo_old::on_draw() {
  plat::Engine& e = plat::eng();
  if (destroy) {
    image_alpha -= 0.1;
    if (image_alpha <= 1e-9) {  // ten steps of 0.1 leave a rounding crumb
      e.destroy(this);
      return;
    }
  }
  const ipromo_flag_btn* tab = e.first<ipromo_flag_btn>();
  // Draws at a fixed half size, since image_xscale and image_yscale only fit the touch box.
  // Without a tab there is no bob offset.
  e.gfx().draw_image(spr_asset, 0, x, y + (tab ? tab->offset : 0), 0.5, 0.5, 0, plat::kWhite, image_alpha);
}

void ipromo_old::on_room_end() { plat::eng().destroy(this); }
