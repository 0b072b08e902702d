/*
 * Shows a long strip through a window image and moves it on demand, wrapping at both ends.
 * Creation takes the window's image from the radio instance, while scrolling and drawing look the
 * radio up again and do without the strip when it has none. Drawing makes the render target on
 * first need and keeps it between frames; room end and destruction both release it.
 */
#include "action_games/radio/radio_wheel.h"

#include "action_games/radio/radio.h"
#include "platform/runtime/engine.h"

radio_wheel::~radio_wheel() { free_target(); }

void radio_wheel::on_create() {
  if (const radio* r = plat::eng().first<radio>()) sprite_index = r->spr_radio_wheel_bg;
  image_speed = 0;
  wheel_pos = window_top();
}

double radio_wheel::window_bottom() const {
  return sprite_index == -1 ? y : y + plat::eng().gfx().image_height(sprite_index);
}

void radio_wheel::scroll(double dy) {
  const radio* r = plat::eng().first<radio>();
  const double strip = r && r->spr_radio_wheel != -1 ? plat::eng().gfx().image_height(r->spr_radio_wheel) : 0;
  wheel_pos += dy;
  // With the window from 100 to 300 and a strip 600 high, wheel_pos may run from -300 to 100. One
  // step below -300 puts it at 100, one above 100 puts it at -300; the overshoot is dropped.
  if (wheel_pos + strip < window_bottom()) {
    wheel_pos = window_top();
  } else if (wheel_pos > window_top()) {
    wheel_pos = window_bottom() - strip;
  }
}

void radio_wheel::on_draw() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  const radio* r = e.first<radio>();
  if (!r || sprite_index == -1) return;
  const plat::RoomDef* room = e.room();
  if (!room) return;
  // A kept id can outlive its target, so it is checked before reuse.
  if (target == -1 || !g.target_exists(target)) target = g.create_target(room->width, room->height);
  const double right = x + g.image_width(sprite_index) - g.image_info(sprite_index)->xorig;
  if (target != -1 && g.set_target(target)) {
    g.clear(plat::kBlack, 0);
    g.draw_image(sprite_index, 0, x, y);
    // Alpha writes off: the strip only shows where the window is opaque.
    g.set_alpha_write(false);
    if (r->spr_radio_wheel != -1) {
      const double sx = right - g.image_width(r->spr_radio_wheel) - kStripInset;
      g.draw_image(r->spr_radio_wheel, 0, sx, wheel_pos);
    }
    g.set_alpha_write(true);
    g.reset_target();
    g.draw_target(target, 0, 0);
  }
  if (r->spr_radio_wheel_side != -1) g.draw_image(r->spr_radio_wheel_side, 0, right, y);
  if (r->spr_radio_wheel_light != -1) g.draw_image(r->spr_radio_wheel_light, 0, right, y);
}

void radio_wheel::free_target() {
  // The destructor also ends here, possibly with no engine left to ask.
  if (target == -1 || !plat::has_engine()) return;
  plat::Graphics& g = plat::eng().gfx();
  if (g.target_exists(target)) g.free_target(target);
  target = -1;
}

void radio_wheel::on_room_end() { free_target(); }
