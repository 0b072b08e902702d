/*
 * Covers the view with a translucent black rectangle and passes presses on to one chosen instance.
 * Its depth is worked out once, at creation.
 */
#include "shell/dialogs/screen_locker.h"

#include <algorithm>

#include "platform/runtime/engine.h"
#include "shell/view/setup_view.h"

namespace {
constexpr double kEmptyDepth = 999999;  // the smallest depth when nothing else exists
}  // namespace

void screen_locker::on_create() {
  mtObj::on_create();
  plat::Engine& e = plat::eng();
  const ViewGlobals& v = view_globals();
  x = v.view_x;
  y = v.view_y;
  sprite_index = e.gfx().find_image("spr_mask_scr");
  image_xscale = v.view_width;
  image_yscale = v.view_height;
  double lowest = kEmptyDepth;
  bool any = false;
  e.with<plat::Instance>([&](plat::Instance& i) {
    if (&i == this) return;
    // The first instance found replaces the seed value. With depths 0 and -2000 the locker lands
    // at -2010; instances created later are not considered.
    lowest = any ? std::min(lowest, i.depth) : i.depth;
    any = true;
  });
  depth = lowest - 10;
  // Creation clears the target, so the creator must set `obj` and `ev` afterwards.
  obj = plat::kNoInstance;
  ev = 0;
}

void screen_locker::on_touch_press() {
  if (plat::Instance* target = plat::eng().find(obj)) target->user_event(ev);
}

void screen_locker::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  const ViewGlobals& v = view_globals();
  g.fill_rect(x, y, x + v.view_width, y + v.view_height, plat::kBlack, 0.6);
}
