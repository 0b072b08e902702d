/*
 * Gives the static pieces their images by copying handles from the radio, which must therefore
 * exist and have loaded its pack first. The arrows also ask the wheel_drag on each draw whether
 * they should show.
 */
#include "action_games/radio/radio_pieces.h"

#include "action_games/radio/radio.h"
#include "action_games/radio/wheel_drag.h"
#include "platform/runtime/engine.h"

namespace {

// The controller's image in `field`, still.
void take(plat::Instance& i, int radio::*field) {
  // Without a controller the sprite index keeps its previous value.
  if (const radio* r = plat::eng().first<radio>()) i.sprite_index = r->*field;
  i.image_speed = 0;
}

// A missing wheel_drag counts as unlocked, so the arrows show until one exists and locks.
bool strip_unlocked() {
  const wheel_drag* w = plat::eng().first<wheel_drag>();
  return !w || !w->lock;
}

}  // namespace

void radio_bg::on_create() { take(*this, &radio::spr_radio_bg); }

void table::on_create() { take(*this, &radio::spr_table); }

void wave_panel::on_create() {
  mtObj::on_create();
  take(*this, &radio::spr_wave_panel);
}

void arrow_up::on_create() { take(*this, &radio::spr_arrow_up); }

void arrow_up::on_draw() {
  if (strip_unlocked()) draw_self();
}

void arrow_down::on_create() { take(*this, &radio::spr_arrow_down); }

void arrow_down::on_draw() {
  if (strip_unlocked()) draw_self();
}
