/*
 * Shows one pass of a skeleton animation and then destroys itself. The check in `on_step` covers a
 * missing skeleton, for which no animation end could be awaited.
 */
#include "colour_games/g2/g2_brush.h"

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"

void g2_brush::on_create() {
  sprite_index = plat::eng().gfx().find_image(kSkeleton);
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) {
    s->set_animation(kAnimation);
    s->set_skin(skin);
  }
}

void g2_brush::on_step() {
  if (!plat::skeletons().state(*this)) plat::eng().destroy(this);
}

void g2_brush::on_animation_end() { plat::eng().destroy(this); }
