/*
 * Runs the bubbles from one emitter whose region is used twice: over the whole view for the first
 * burst, then as a line for the single bubbles that on_step emits.
 */
#include "colour_games/g3/buble.h"

#include "platform/runtime/engine.h"
#include "shell/view/setup_view.h"

void buble::on_create() {
  plat::Engine& e = plat::eng();
  system = plat::ParticleSystem(*this, kDepth);
  bubble_.set_image(e.gfx().find_image("spr_bub"), plat::ParticleFrames::Random);
  bubble_.set_size(0.1, 1, 0, 0.005);
  bubble_.set_speed(0.2, 1);
  bubble_.set_direction(85, 95);
  bubble_.set_alpha(0.5);
  bubble_.set_additive(false);
  bubble_.set_life(20000, 20000);

  // Every room is the same size, so the view read here is this room's.
  const ViewGlobals& v = view_globals();
  const double left = v.view_x, right = v.view_x + v.view_width;
  const double top = v.view_y, bottom = v.view_y + v.view_height;
  emitter_ = system.add_emitter();
  system.set_region(emitter_, left, right, top, bottom);
  system.emitter_burst(emitter_, bubble_, kFirstBurst);
  // Top and bottom are equal here, which makes the region a line. Set before the first burst, it
  // would start all 25 there.
  system.set_region(emitter_, left, right, bottom, bottom);
  counter = 0;
}

void buble::on_step() {
  // Twenty steps raise the counter from 0 to 20; the next one resets it and emits.
  if (counter < kEvery) {
    ++counter;
    return;
  }
  counter = 0;
  system.emitter_burst(emitter_, bubble_, 1);
}

void buble::on_room_end() { plat::eng().destroy(this); }
