/*
 * Turns a tap on a promoted icon into opening its link, then polls until the app is installed and
 * has the whole panel rebuilt. The press only arms the icon; the release decides, using the panel
 * found by its id. The icon takes its x from that panel at each draw, while the panel's carousel
 * moves its y.
 */
#include "services/promo/static_promo_btn.h"

#include <cmath>

#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "services/promo/SPromo.h"
#include "services/promo/promo_guards.h"
#include "services/promo/spromo_flag.h"
#include "services/promo/static_promo_panel.h"
#include "shell/dialogs/no_internet.h"

void static_promo_btn::on_create() {
  mtObj::on_create();
  opened = false;
  mouse_down = false;
}

void static_promo_btn::on_destroy() {
  plat::Graphics& g = plat::eng().gfx();
  // The icon owns its image and frees it here, except for the engine's gear() image, which must
  // outlive it.
  if (sprite_index != g.gear() && sprite_index >= 0) g.delete_image(sprite_index);
  sprite_index = -1;
}

double static_promo_btn::top() const {
  return y - plat::eng().gfx().image_height(sprite_index) * image_yscale / 2;
}
double static_promo_btn::bottom() const {
  return y + plat::eng().gfx().image_height(sprite_index) * image_yscale / 2;
}

void static_promo_btn::on_touch_press() {
  if (static_promo_blocked()) return;
  prev_y = mt_mouse_y;
  mouse_down = true;
}

void static_promo_btn::on_global_release() {
  // Releases arrive for touches that began elsewhere too; only an icon that took the press goes
  // on.
  if (!mouse_down) return;
  mouse_down = false;
  plat::Engine& e = plat::eng();
  const static_promo_panel* p = e.find_as<static_promo_panel>(panel);
  if (!p || std::abs(mt_mouse_y - prev_y) >= kMaxTravel || !p->inside(mt_mouse_x, mt_mouse_y)) return;
  if (!plat::network_connected()) {
    if (e.room()) e.create<no_internet>(e.room()->width / 2.0, e.room()->height / 2.0, -1000);
    return;
  }
  plat::open_url(url);
  opened = true;
  alarm[0] = 5;
}

void static_promo_btn::on_timer(int n) {
  // While the app is missing the timer re-arms itself every 15 frames, with no limit on the number
  // of tries.
  if (n != 0 || !opened) return;
  if (!plat::app_installed(bundle)) {
    alarm[0] = 15;
    return;
  }
  plat::Engine& e = plat::eng();
  e.destroy_all<static_promo_panel>();
  e.destroy_all<static_promo_btn>();
  e.destroy_all<spromo_flag>();
  if (SPromo* s = e.first<SPromo>()) s->alarm[0] = 1;
}

void static_promo_btn::on_draw() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  const static_promo_panel* p = e.find_as<static_promo_panel>(panel);
  if (p) x = p->x;
  if (!p) {
    draw_self();
    return;
  }
  const int shader = g.find_shader("shd_round_rect_mask");
  const bool masked = shader >= 0 && g.set_shader(shader);
  if (masked) {
    const double ys = image_yscale;
    const double w = g.image_width(sprite_index) * image_xscale, h = g.image_height(sprite_index) * ys;
    // The panel's clip box is pulled in at top and bottom by s1 at the icon's scale: at scale 0.5
    // that is 7.75 px.
    const double inner_top = p->top() + s1 * ys, inner_bottom = p->bottom() - s1 * ys;
    auto set = [&](const char* name, std::vector<float> v) {
      const int u = g.shader_uniform(shader, name);
      if (u >= 0) g.set_uniform(u, v);
    };
    set("edgeSoftness", {1.0f});
    set("size", {static_cast<float>(p->right() - p->left()), static_cast<float>(inner_bottom - inner_top)});
    set("positionSprite", {static_cast<float>((p->left() + p->right()) / 2), static_cast<float>((inner_top + inner_bottom) / 2)});
    set("size2", {static_cast<float>(w), static_cast<float>(h)});
    set("positionSprite2", {static_cast<float>(x), static_cast<float>(y)});
    set("radius", {static_cast<float>(s2 * ys)});
    set("radius2", {static_cast<float>(75 * ys)});
    const int bol = g.shader_uniform(shader, "bol");
    if (bol >= 0) g.set_uniform_bool(bol, true);
  }
  draw_self();
  if (masked) g.reset_shader();
  // The panel's horizontal scale serves both axes, because its vertical scale is stretched to fit
  // the icon count and would distort the outline.
  g.draw_image(p->spr_outline, 0, x, y, p->image_xscale, p->image_xscale);
}

void static_promo_btn::on_room_end() { plat::eng().destroy(this); }
