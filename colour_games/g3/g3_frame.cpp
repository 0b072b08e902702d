/*
 * Fades a frame in from alpha 0 until g3_opaque, which also gates presses on creatures, reports it
 * opaque.
 */
#include "colour_games/g3/g3_frame.h"

namespace {

constexpr double kEps = 1e-5;

}  // namespace

bool g3_opaque(const plat::Instance& inst) { return inst.image_alpha >= 1 - kEps; }

void g3_frame::on_create() {
  image_speed = 0;
  image_alpha = 0;
  sel = false;
}

void g3_frame::on_step() {
  if (!g3_opaque(*this)) image_alpha += kFadeIn;
}
