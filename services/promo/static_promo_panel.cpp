/*
 * Sizes the panel to its icon count, places the icons and runs them as a carousel when they are
 * more than three. func_init has to come before func_create_icon, which relies on its count,
 * spacing, width and y. After that each step either scrolls the icons by itself or follows the
 * finger, and icons that leave one end are put back at the other. move_icons and mouse_down choose
 * between the two; a drag clears the first and sets the second.
 */
#include "services/promo/static_promo_panel.h"

#include <algorithm>

#include "platform/runtime/engine.h"
#include "services/promo/promo_guards.h"
#include "services/promo/spromo_flag.h"
#include "services/promo/static_promo_btn.h"
#include "shell/view/load_sprite.h"

namespace {
plat::Graphics& gfx() { return plat::eng().gfx(); }
}  // namespace

void static_promo_panel::on_create() {
  mtObj::on_create();
  mt_global = true;
  sprite_index = load_sprite("spromo_panel", "sd/static_promo/spromo_panel.png", 1, 0);
  spr_outline = load_sprite("spromo_icon_outline", "sd/static_promo/spromo_icon_outline.png", 1, 1);
  plat::NineSlice nine;
  nine.enabled = true;
  nine.left = nine.right = 15;
  nine.top = nine.bottom = 90;
  gfx().set_nine_slice(sprite_index, nine);
  // Drawn stretched from its first frame on, as the begin step keeps it.
  disable_nine_slice();
}

void static_promo_panel::disable_nine_slice() {
  const plat::ImageInfo* info = gfx().image_info(sprite_index);
  // The gear() image is left alone, so its settings do not change for other users of it.
  if (!info || sprite_index == gfx().gear()) return;
  plat::NineSlice nine = info->nine;
  nine.enabled = false;
  gfx().set_nine_slice(sprite_index, nine);
}

void static_promo_panel::on_begin_step() { disable_nine_slice(); }

double static_promo_panel::left() const { return x - gfx().image_width(sprite_index) * image_xscale / 2; }
double static_promo_panel::right() const { return x + gfx().image_width(sprite_index) * image_xscale / 2; }
double static_promo_panel::bottom() const { return y + gfx().image_height(sprite_index) * image_yscale; }
bool static_promo_panel::inside(double px, double py) const {
  return px >= left() && px <= right() && py >= top() && py <= bottom();
}

void static_promo_panel::func_init(int count, double scale) {
  plat::Graphics& g = gfx();
  iconCount = count;
  panelWidth = g.image_width(spr_outline) * scale;
  iconSpacing = (g.image_height(spr_outline) + 15) * scale;
  // At most three icons count towards the height. With an outline 100 px high, scale 1 and five
  // icons, the spacing is 115 and the panel is 3 * (115 + 4) + 15 = 372 px high.
  panelHeight = std::min(count, kVisibleIcons) * (iconSpacing + 2 * iconPadding) + 15 * scale;
  const int h = g.image_height(sprite_index);
  image_yscale = h > 0 ? panelHeight / h : 1;
  image_xscale = scale;
  move_icons = count > kVisibleIcons;
  y = ystart - panelHeight / 2;
  half_sprite = g.image_width(sprite_index) * image_xscale / 2 + 2;
  // The panel's centre stays half_sprite left of the tab, so moving the tab by twice that brings
  // the panel from just left of the tab's start to just right of it.
  if (spromo_flag* tab = plat::eng().first<spromo_flag>()) tab->show_x = tab->xstart + 2 * half_sprite;
}

void static_promo_panel::func_create_icon(const std::string& url, const std::string& bundle, int index, int image) {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  double iy = y + index * (iconSpacing + iconPadding);
  if (iconCount == 1) {
    if (index == 0) {
      // A single icon gets a panel of double height and stands in its middle. Only index 0 does
      // this, so it must be created once per func_init, or the panel doubles again.
      image_yscale *= 2;
      y = ystart - (bottom() - top()) / 2;
    }
    iy = y + (bottom() - top()) / 2;
  } else if (iconCount == 2 || iconCount == 3) {
    // Fractions of the panel's height: with y = 100 and a height of 200, two icons stand at 155
    // and 245.
    static const double kTwo[] = {0.275, 0.725}, kThree[] = {0.185, 0.5, 0.815};
    const double* at = iconCount == 2 ? kTwo : kThree;
    if (index >= 0 && index < iconCount) iy = y + (bottom() - top()) * at[index];
  }
  static_promo_btn* b = e.create<static_promo_btn>(x, iy, depth - 1, [&](static_promo_btn& i) {
    i.panel = id();
    i.ind = index;
  });
  b->sprite_index = image;
  const int h = g.image_height(image);
  // Scales the image so that its height equals panelWidth * iconScaleFactor: a 200 px image on a
  // 100 px panel gets 0.5. Width follows the same factor.
  b->image_xscale = b->image_yscale = h > 0 ? panelWidth * iconScaleFactor / h : 1;
  b->url = url;
  b->bundle = bundle;
}

void static_promo_panel::func_move_icons(double amount) {
  plat::eng().with<static_promo_btn>([&](static_promo_btn& b) { b.y += amount; });
}

void static_promo_panel::func_sort_icons_move_right() {
  plat::Engine& e = plat::eng();
  e.with<static_promo_btn>([&](static_promo_btn& b) {
    if (b.top() <= bottom()) return;
    double topmost = b.y;
    // The search sees icons already moved in this pass, so two that leave together stack one above
    // the other instead of landing on the same place.
    e.with<static_promo_btn>([&](static_promo_btn& o) { topmost = std::min(topmost, o.y); });
    b.y = topmost - (iconSpacing + 2 * iconPadding);
  });
}

// Mirror of the sort above, needed because a drag can also pull the icons upwards.
void static_promo_panel::func_sort_icons_move_left() {
  plat::Engine& e = plat::eng();
  e.with<static_promo_btn>([&](static_promo_btn& b) {
    if (b.bottom() >= top()) return;
    double bottommost = b.y;
    e.with<static_promo_btn>([&](static_promo_btn& o) { bottommost = std::max(bottommost, o.y); });
    b.y = bottommost + (iconSpacing + 2 * iconPadding);
  });
}

void static_promo_panel::on_step() {
  if (move_icons) {
    func_move_icons();
    func_sort_icons_move_right();
    return;
  }
  if (!mouse_down) return;
  if (inside(mt_mouse_x, mt_mouse_y)) {
    const double dy = mt_mouse_y - pressed_y;
    func_move_icons(dy);
    // Moving the reference point along makes each step apply only the travel since the last one.
    pressed_y = mt_mouse_y;
    if (dy > 0) func_sort_icons_move_right();
    if (dy < 0) func_sort_icons_move_left();
  } else {
    // A finger that slides off the panel ends the drag, and the carousel runs again without
    // waiting for the release.
    mouse_down = false;
    move_icons = iconCount > kVisibleIcons;
  }
}

void static_promo_panel::on_global_press() {
  if (static_promo_blocked()) return;
  // move_icons is false with three or fewer icons, so those can never be dragged.
  if (inside(mt_mouse_x, mt_mouse_y) && move_icons) {
    move_icons = false;
    mouse_down = true;
    pressed_y = mt_mouse_y;
  }
}

void static_promo_panel::on_global_release() {
  if (!mouse_down) return;
  mouse_down = false;
  move_icons = iconCount > kVisibleIcons;
}
