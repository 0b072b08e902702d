/*
 * Fades an outline in over an object and scales it along with that object. Subclasses name their
 * g1_item through object() and may pick a replacement picture through special_frame(), where -1
 * means the usual circle and outline. The item is looked up afresh each time, so once it is gone
 * nothing is drawn.
 */
#include "colour_games/g1/g1_contour_parrent.h"

#include <algorithm>

#include "colour_games/g1/g1_game.h"
#include "colour_games/g1/g1_item.h"
#include "platform/runtime/engine.h"
#include "shell/colours/cols.h"

namespace {

constexpr int kRowBlue = 3;

bool twelfth(const g1_item& item) {
  const int f = static_cast<int>(item.image_index);
  return f == 11 || f == 12;
}

}  // namespace

void g1_contour_parrent::on_create() {
  sprite_index = plat::eng().gfx().find_image(outline_set());
  image_speed = 0;
  image_index = g1_row();
  image_alpha = 0;
  const g1_item* item = object();
  // The object's scale now is the base for later ratios: created at 0.5 and grown to 0.6, it
  // enlarges the outline 1.2 times. The fallback of 1 keeps the divisor from being zero.
  start_scale = item && item->image_xscale != 0 ? item->image_xscale : 1;
  image_xscale = image_yscale = kScale;
}

void g1_contour_parrent::on_step() {
  image_alpha = std::min(1.0, image_alpha + kFadeIn);
  if (const g1_item* item = object()) image_xscale = image_yscale = kScale * item->image_xscale / start_scale;
}

void g1_contour_parrent::on_draw() {
  const g1_item* item = object();
  if (!item) return;
  plat::Graphics& g = plat::eng().gfx();
  const int special = special_frame(*item);
  if (special >= 0) {
    const double s = item->image_xscale / start_scale;
    // Drawn at full opacity and without kScale, so the fade-in does not affect it.
    g.draw_image(g.find_image("spr_new_contour"), special, x, y, s, s, 0, plat::kWhite, 1);
    return;
  }
  const double mark = item->image_xscale * scale_draw;
  g.draw_image(g.find_image("spr_circle"), 0, x + kMarkX, y + kMarkY, mark, mark, 0, plat::kWhite, 1);
  draw_self();
}

g1_item* g1_contour1::object() const { return plat::eng().first<g1_item1>(); }
g1_item* g1_contour2::object() const { return plat::eng().first<g1_item2>(); }
g1_item* g1_contour3::object() const { return plat::eng().first<g1_item3>(); }

int g1_contour1::special_frame(const g1_item& item) const {
  if (twelfth(item)) return 0;
  if (static_cast<int>(item.image_index) == kRowBlue) return 4;
  return -1;
}

int g1_contour2::special_frame(const g1_item& item) const {
  if (twelfth(item)) return 1;
  // The cast relies on the caller passing what object() returned, which here is a g1_item2.
  if (static_cast<const g1_item2&>(item).jeans()) return 5;
  return -1;
}

int g1_contour3::special_frame(const g1_item& item) const {
  if (!twelfth(item)) return -1;
  const std::string& lang = current_language();
  return lang == "en" || lang == "fr" ? 2 : 3;
}
