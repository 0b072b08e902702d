/*
 * Paints a region on a press, changing the tint before the save so that the files hold the new
 * colour. `tap` is what the picture's completion check counts.
 */
#include "colour_games/g5/parts.h"

#include "colour_games/g5/g5_globals.h"
#include "colour_games/g5/picture.h"
#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/colours/cols.h"
#include "shell/dialogs/no_internet.h"
#include "shell/game_over/button_back.h"

void parts::on_create() {
  mtObj::on_create();
  mt_prec = true;
  image_speed = 0;
}

void parts::on_touch_press() {
  plat::Engine& e = plat::eng();
  if (e.exists<no_internet>()) return;
  const plat::Instance* back = plat::collision_point(button_back::static_type(), mt_mouse_x, mt_mouse_y);
  // A press on the visible back button leaves the region beneath it unpainted.
  if (back && back->visible) return;
  image_blend = get_colored(g5_globals().currentColor);
  if (analytics* a = e.first<analytics>()) a->g5_start_paint = true;
  tap = true;
  if (picture* p = e.first<picture>()) p->save();
}
