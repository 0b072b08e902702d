/*
 * Plays one skeleton animation and then destroys itself; the state is looked up again at each
 * step, since an instance without one would get no animation end to remove it.
 */
#include "colour_games/g1/g1_brush.h"

#include "colour_games/g1/g1_game.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/colours/cols.h"

void g1_brush::on_create() {
  sprite_index = plat::eng().gfx().find_image(kSkeleton);
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) {
    s->set_animation(kAnimation);
    s->set_skin(color_for_brush(static_cast<int>(g1_globals().g1)));
  }
}

void g1_brush::on_step() {
  if (!plat::skeletons().state(*this)) plat::eng().destroy(this);
}

void g1_brush::on_animation_end() { plat::eng().destroy(this); }
