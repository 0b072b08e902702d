/*
 * Moves the promo tab along short paths and forwards taps to the icon. `to_show` and `to_start`
 * tell on_path_end which slide has finished, while `pos` runs the bob separately from the slides.
 * One path is owned at a time and is freed before the next is made.
 */
#include "services/promo/ipromo_flag_btn.h"

#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "services/promo/ipromo_old.h"
#include "services/promo/ipromo_util.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

ipromo_flag_btn::~ipromo_flag_btn() { free_path(); }

void ipromo_flag_btn::on_create() {
  mtObj::on_create();
  depth = kDepth;
  sprite_index = plat::eng().gfx().find_image("spr_ipromo_flag");
  chan = plat::find_curve(kCurve).channel("curve1");
  alarm[1] = 1;
}

void ipromo_flag_btn::on_destroy() { free_path(); }

void ipromo_flag_btn::free_path() {
  if (path_ < 0) return;
  // The follower is detached before its path is freed; without an engine or a live instance there
  // is nothing to detach.
  if (plat::has_engine() && alive()) plat::path_end(*this);
  plat::path_free(path_);
  path_ = -1;
}

void ipromo_flag_btn::slide(double to_x, double speed) {
  free_path();
  path_ = to_path(*this, x, y, to_x, y, speed);
}

void ipromo_flag_btn::on_timer(int n) {
  if (n == 1) {
    slide(view_globals().view_x, 10);
  } else if (n == 10) {
    snd("snd_notify");
    pos = 0;
  } else if (n == 0) {
    slide(x - pos_delta, 15);
    to_start = true;
    taped_to_open = false;
  }
}

// On first arrival `to_show` is set, so the bob is armed. After sliding out neither flag is set
// and nothing happens; after sliding back the tab becomes ready to slide out again.
void ipromo_flag_btn::on_path_end() {
  free_path();
  if (to_start) {
    to_show = true;
    to_start = false;
  } else if (to_show) {
    alarm[10] = kFirstBob;
  }
}

void ipromo_flag_btn::on_step() {
  if (pos < 0) return;
  // At 0.03 a frame, `pos` passes 1 on the 34th frame, which ends the bob.
  pos += kBobStep;
  offset = chan.value(pos) * kBobHeight;
  if (pos > 1) {
    pos = -1;
    alarm[10] = kNextBob;
  }
}

void ipromo_flag_btn::on_end_step() {
  if (ipromo_old* icon = plat::eng().first<ipromo_old>()) icon->x = x - 67;
}

void ipromo_flag_btn::on_touch_press() {
  if (menu_input_blocked()) return;
  if (to_show) {
    to_show = false;
    slide(x + pos_delta, 15);
    alarm[0] = kOutFor;
    pos = -1;
    offset = 0;
  }
  // Created at view_x - 100, the tab rests at xstart + 100, short of the 110 limit, so the tap
  // that starts the slide opens nothing. Fully out it is at xstart + 230, and a tap goes on to the
  // icon.
  if (x > xstart + 110) taped_to_open = true;
  if (taped_to_open) {
    if (ipromo_old* icon = plat::eng().first<ipromo_old>()) icon->on_touch_press();
  }
}

void ipromo_flag_btn::on_draw() {
  plat::eng().gfx().draw_image(sprite_index, 0, x, y + offset, image_xscale, image_yscale, 0, plat::kWhite, 1);
}
