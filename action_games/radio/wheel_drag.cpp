/*
 * Turns a vertical finger drag into needle and wheel movement, and counts quick moves as swipes
 * for analytics. A press stores the finger's height, each step uses the change since the last
 * frame, and a release anywhere ends the drag. While locked, a press only sends an event.
 */
#include "action_games/radio/wheel_drag.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "action_games/radio/indicator.h"
#include "action_games/radio/radio.h"
#include "action_games/radio/radio_wheel.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/services_globals.h"
#include "shell/view/setup_view.h"

void wheel_drag::on_create() {
  mtObj::on_create();
  mask_index = plat::eng().gfx().find_image("spr_mask_scr");
  visible = true;
  fit_to_view();
}

void wheel_drag::fit_to_view() {
  const ViewGlobals& v = view_globals();
  // The mask is one pixel from its top-left corner: scaled, it is the strip's rectangle.
  image_xscale = std::max(1.0, v.view_x + v.view_width - x);
  image_yscale = v.view_height;
}

void wheel_drag::on_touch_press() {
  radio* r = plat::eng().first<radio>();
  if (!lock) {
    md = true;
    cur_pos = plat::eng().finger_room_y(0);
  } else if (r) {
    send_event(services_globals().radio_prefix, "color_" + std::to_string(r->color_num), "success", "tap_switch");
  }
}

void wheel_drag::on_global_release() {
  md = false;
  swipe_lock = false;
}

void wheel_drag::on_step() {
  if (!md) return;
  plat::Engine& e = plat::eng();
  indicator* needle = e.first<indicator>();
  radio_wheel* wheel = e.first<radio_wheel>();
  radio* r = e.first<radio>();
  const double fy = e.finger_room_y(0);
  const double d = cur_pos - fy;
  if (needle) {
    // Upward moves give a positive d. A move of 30 px asks for 10 and the needle gets 5, while the
    // wheel turns the full 10.
    needle->x += std::clamp(d / 3, -kMaxNeedleStep, kMaxNeedleStep);
    // Tested before the final clamp: a needle pushed past its limit is still outside here, so the
    // wheel stops with it.
    if (wheel && needle->x >= needle->xmin && needle->x <= needle->xmax) wheel->scroll(-d / 3);
  }
  // One press counts once, however long it lasts, since the lock opens only on release.
  if (std::abs(d) > kSwipe && !swipe_lock && swipe_count < kMaxSwipes) {
    ++swipe_count;
    swipe_lock = true;
    if (r) {
      send_event(services_globals().radio_prefix, std::to_string(swipe_count) + "_swipe_switch", r->swipe_timing);
      if (swipe_count == kMaxSwipes) r->alarm[6] = -1;
    }
  }
  cur_pos = fy;
  if (needle) needle->x = std::clamp(needle->x, needle->xmin, needle->xmax);
}
