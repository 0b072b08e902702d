/*
 * Slides the drawer and its arrows in the step, then draws the pieces through an off-screen
 * target, which clips them to the strip. The target is made at the first draw, made again if it
 * has been lost, and freed when the drawer goes.
 */
#include "front_end/outfit/cabinet_ui.h"

#include <cmath>

#include "front_end/outfit/outfit.h"
#include "front_end/outfit/outfit_cabinet_buttons_parent.h"
#include "platform/runtime/engine.h"
#include "shell/view/setup_view.h"

cabinet_ui::~cabinet_ui() { free_strip(); }

void cabinet_ui::free_strip() {
  // The destructor may run after the engine has gone. Resetting the id makes a second call
  // harmless.
  if (strip >= 0 && plat::has_engine()) plat::eng().gfx().free_target(strip);
  strip = -1;
}

void cabinet_ui::on_destroy() { free_strip(); }

void cabinet_ui::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_cabinet_ui");
  const ViewGlobals& v = view_globals();
  // Closed and open lie 426 apart, which equals kOutfitOffset; with the same 0.4 easing the pieces
  // keep pace with the drawer.
  closed_x = v.view_x - 416;
  open_x = v.view_x + 10;
  x = closed_x;
}

double cabinet_ui::drawn_height() const {
  const plat::Graphics& g = plat::eng().gfx();
  return g.image_exists(sprite_index) ? g.image_height(sprite_index) * std::abs(image_yscale) : 0;
}

void cabinet_ui::on_step() {
  x += ((open ? open_x : closed_x) - x) * 0.4;
  const double dx = x, dy = y;
  plat::eng().with<outfit_cabinet_buttons_parent>([&](outfit_cabinet_buttons_parent& a) {
    a.x = dx + a.offset_x;
    a.y = dy + a.offset_y;
  });
}

void cabinet_ui::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  draw_self();
  const double h = drawn_height();
  const int sh = static_cast<int>(std::ceil(h));
  if (sh < 1) return;
  if (!g.target_exists(strip)) {
    free_strip();
    strip = g.create_target(kStripWidth, sh);
    if (strip < 0) return;
  }
  const double left = x + kStripLeft, top = y - h / 2;
  g.set_target(strip);
  g.clear(plat::kBlack, 0);
  plat::eng().with<outfit>([&](outfit& p) {
    const int empty = g.image_frames(p.sprite_index) - 1;
    if (p.is_dress) {
      // Beyond 1 px the dress is drawn by outfit::on_draw instead, so the strip shows the empty
      // slot.
      if (p.in_use || std::hypot(p.x - p.slot_x, p.y - p.row_y) > 1) {
        g.draw_image(p.sprite_index, empty, p.slot_x - left, p.row_y - top);
      } else {
        g.draw_image(p.sprite_index, p.index, p.x - left, p.y - top);
      }
      return;
    }
    if (p.in_use) return;
    const double lift = std::abs(p.y - p.row_y);
    if (lift <= 100) {
      // The empty slot grows and fades in as the piece nears its row: 25 px away gives 0.75 for
      // both width and opacity.
      const double k = (100 - lift) / 100;
      g.draw_image(p.sprite_index, empty, p.x - left, p.row_y - top, k, 1, 0, plat::kWhite, k);
    }
    g.draw_image(p.sprite_index, p.index, p.x - left, p.y - top);
  });
  g.reset_target();
  g.draw_target(strip, left, top);
}
