/*
 * Handles a garment from press to drum or back to its slot. In each step the parent's drag
 * handling comes first, then the garment is pushed clear of banner, back button and view edges,
 * and only then is its distance to the drum tested. A right garment is therefore taken while still
 * held, without a release. A release that does not leave it near the centre sends it home along a
 * path, and `flying` keeps it from being taken on the way.
 */
#include "colour_games/g8/item_g8.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "colour_games/g8/bear_g8.h"
#include "colour_games/g8/control_g8.h"
#include "colour_games/g8/g8_globals.h"
#include "colour_games/g8/stiralka.h"
#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/button_back.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"
#include "shell/view/load_sprite.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kFadeIn = 0.1;
constexpr int kMaxPushes = 2000;  // a box larger than the view cannot get clear

}  // namespace

// Guards each image deletion in this game: negative or vanished handles are refused, and so is
// "spr_gear", the placeholder, which other users of it would lose.
bool g8_owned_image(int image) {
  plat::Graphics& g = plat::eng().gfx();
  return image >= 0 && g.image_exists(image) && image != g.find_image("spr_gear");
}

void item_g8::on_create() {
  draggable_parent::on_create();
  image_xscale = image_yscale = kScale;
  image_speed = 0;
  image_alpha = 0;
  depth = kDepth;
  switcher = true;
  // The shading's file name needs `picture`, which the controller fills in as it creates the
  // garment; by the next frame it is there.
  alarm[0] = 1;
}

void item_g8::on_timer(int n) {
  if (n != 0) return;
  const std::string key = "shadow_" + std::to_string(picture);
  shadow = load_sprite(key, "sd/g-8/" + key + ".png");
}

void item_g8::keep_clear() {
  const ViewGlobals& v = view_globals();
  const plat::RoomDef* room = plat::eng().room();
  const double w = room ? room->width : 1024, h = room ? room->height : 575;
  const double view_bottom = h - v.view_y;
  if (services_globals().ad != 0) {
    for (int i = 0; i < kMaxPushes; ++i) {
      const std::optional<plat::Box> b = plat::mask_box(*this);
      // The banner sits in the lower left corner, and the garment overlaps it only while both
      // tests hold. Each push goes one right and one up, so the shallower overlap decides: 30 deep
      // across and 10 deep in height ends after ten pushes, moved by 10 both ways.
      if (!b || !(b->left < v.view_x + v.banner_w && b->bottom > view_bottom - v.banner_h)) break;
      if (b->left < v.view_x + v.banner_w) x += 1;
      if (b->bottom > view_bottom - v.banner_h) y -= 1;
    }
  }
  if (const button_back* back = plat::eng().first<button_back>()) {
    const std::optional<plat::Box> bb = plat::mask_box(*back);
    for (int i = 0; bb && i < kMaxPushes; ++i) {
      const std::optional<plat::Box> b = plat::mask_box(*this);
      // The same for the back button in the upper right corner, with pushes to the left and down.
      if (!b || !(b->right > bb->left && b->top < bb->bottom)) break;
      if (b->right > bb->left) x -= 1;
      if (b->top < bb->bottom) y += 1;
    }
  }
  if (const std::optional<plat::Box> b = plat::mask_box(*this)) {
    const double half_w = (b->right - b->left) / 2, half_h = (b->bottom - b->top) / 2;
    const double left = v.view_x, right = w - v.view_x, top = v.view_y;
    // Each axis is put back by itself, so a garment dragged against one edge can still slide along
    // it. The half sizes assume that x, y is the middle of the mask box.
    if (x - half_w < left || x + half_w > right) x = xprevious;
    if (y - half_h < top || y + half_h > view_bottom) y = yprevious;
  }
}

void item_g8::on_step() {
  plat::Engine& e = plat::eng();
  image_alpha += kFadeIn;
  draggable_parent::on_step();
  keep_clear();
  if (!e.exists<control_g8>() || flying) return;
  const control_g8* c = e.first<control_g8>();
  if (colour != c->target) return;
  const DrumPoint d = g8_drum_point();
  if (std::hypot(x - d.x, y - d.y) > kTakeRadius) return;
  // take() destroys this garment, so nothing that uses it may follow.
  if (stiralka* m = e.first<stiralka>()) m->take(*this);
}

void item_g8::on_touch_press() {
  plat::Engine& e = plat::eng();
  const stiralka* m = e.first<stiralka>();
  // A press counts only while the machine is ready and the garments are not blocked, and the check
  // below allows one held garment at a time.
  if (!m || blocked || !m->bol || get_anim(*m) == "idle7" || blocked_success) return;
  bool held = false;
  e.with<item_g8>([&](item_g8& i) { held = held || i.drag != 0; });
  if (held) return;
  draggable_parent::on_touch_press();
  depth = kHeldDepth;
}

void item_g8::on_global_release() {
  // Read before the parent's handler, which deals with the end of the drag. The event reaches
  // garments that were not held as well, and for those only the depth is set again.
  const bool was_held = drag != 0;
  draggable_parent::on_global_release();
  plat::Engine& e = plat::eng();
  const control_g8* c = e.first<control_g8>();
  const bool right = c && colour == c->target;
  const DrumPoint centre = g8_room_centre();
  const double from_centre = std::hypot(x - centre.x, y - centre.y);
  // A wrong garment always goes back, and saddens the bear if dropped within 125 of the room
  // centre. A right one may stay within 50 of it: let go at the exact centre it is about 79 from
  // the drum point, inside the 125 radius, so a step takes it.
  if (was_held && (!right || from_centre > kStayRadius)) {
    if (!right && from_centre <= kSadRadius) {
      if (bear_g8* bear = e.first<bear_g8>()) bear->sad();
    }
    snd("gc_drag_fail");
    // The path is made at the first failed drop and refilled for later ones; free_shadow()
    // releases it.
    if (path_ == -1) path_ = plat::path_add();
    if (plat::Path* p = plat::path_get(path_)) {
      p->clear();
      p->add_point(x, y);
      p->add_point(slot_x, slot_y);
      plat::path_start(*this, path_, kFlySpeed);
      flying = true;
    }
  }
  depth = kDepth;
}

void item_g8::on_path_end() { flying = false; }

void item_g8::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (sprite_index >= 0) {
    g.draw_image(sprite_index, 0, x, y, image_xscale, image_yscale, 0, colour, std::clamp(image_alpha, 0.0, 1.0));
  }
  if (g8_owned_image(shadow)) g.draw_image(shadow, 0, x, y, image_xscale, image_yscale, 0, 0xFFFFFF, 1);
}

void item_g8::free_shadow() {
  if (g8_owned_image(shadow)) plat::eng().gfx().delete_image(shadow);
  shadow = -1;
  if (path_ != -1) plat::path_free(path_);
  path_ = -1;
}

void item_g8::on_destroy() { free_shadow(); }
void item_g8::on_room_end() { free_shadow(); }
