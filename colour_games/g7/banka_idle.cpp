/*
 * Handles a paint can from press to pour. A press sets may_pull, the drag base moves the can, and
 * on_step compares its place with the mixing can: near it the can is flown in, and once on it the
 * can pours. A release sends it home unless it has been pulled in. A right can is destroyed by its
 * pour; a wrong one goes back to its start, hidden and inactive, until the mixing can's "wrong"
 * animation ends. At most one flight path exists per can, held in flight_.
 */
#include "colour_games/g7/banka_idle.h"

#include <cmath>

#include "colour_games/g7/banka.h"
#include "colour_games/g7/g7_recipes.h"
#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/analytics/analytics.h"
#include "services/analytics/send_event.h"
#include "shell/game_over/button_back.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kEps = 1e-5;

bool same(double a, double b) { return std::abs(a - b) < kEps; }

banka* resting_can() {
  banka* b = plat::eng().first<banka>();
  return b && get_anim(*b) == "idle" ? b : nullptr;
}

}  // namespace

banka_idle::~banka_idle() { free_flight(); }

void banka_idle::on_create() {
  draggable_parent::on_create();
  plat::Engine& e = plat::eng();
  sprite_index = e.gfx().find_image("spr_banka_idle");
  set_anim(*this, "bank");
  depth = kDepth;
  locked = true;
  alarm[1] = kLockFrames;
  hint_globals().help = false;
  // The three cans of a task set the same delay, so the idle hint counts from the set-up.
  if (controller_hand_help* hints = e.first<controller_hand_help>()) hints->alarm[0] = kHintDelay;
}

void banka_idle::on_destroy() { free_flight(); }

void banka_idle::set_colour(int colour) {
  col = colour;
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) {
    s->set_slot_colour("col_2_1", colour, 1);
    s->set_slot_colour("col_2_3", colour, 1);
  }
}

void banka_idle::on_timer(int n) {
  if (n == 1) locked = false;
}

void banka_idle::on_step() {
  plat::Engine& e = plat::eng();
  banka* b = e.first<banka>();
  // This comes before the "idle" check, so the hint target follows the right can wherever it is
  // dragged.
  if (b && col == b->succes) {
    HintGlobals& h = hint_globals();
    h.good_x = x;
    h.good_y = y;
  }
  if (!b || get_anim(*b) != "idle") return;
  draggable_parent::on_step();
  // Arrival is tested first and returns, because distance 0 also passes the pull test below and
  // would start another flight. The return matters too after a right pour, which destroys this
  // can.
  if (may_pull && same(x, b->x) && same(y, b->y)) {
    pour(*b);
    return;
  }
  // With the mixing can at (420, 330), a can at (540, 480) is about 192 away and is pulled in; at
  // (540, 490) it is exactly 200 away and is not. Clearing drag takes it from the finger, and the
  // flight speed covers the distance within a frame.
  if (may_pull && std::hypot(x - b->x, y - b->y) < kPullRadius) {
    pulled = true;
    depth = kPulledDepth;
    drag = 0;
    fly_to(b->x, b->y);
  }
  if (!may_pull && same(x, xstart)) depth = kHomeDepth;
  if (!drag && !pulled && !same(x, xstart)) send_home();
  if (drag) keep_clear();
}

void banka_idle::pour(banka& b) {
  plat::Engine& e = plat::eng();
  const bool right = col == b.succes;
  if (right) {
    // The event is sent before the pour, while the mixing can still holds this task's target
    // colour.
    send_event("mini_games", "mix_colors", color_for_g7(b.example), "success");
    e.user_event_all<analytics>(1);
  }
  b.pour(col, right);
  snd("kraski_ydar");
  if (right) {
    e.destroy(this);
    return;
  }
  // Its finger's release cannot come while it is inactive: the pour ends the hold, or the
  // can would follow that finger back onto the mixing can once it is active again.
  drag = 0;
  pulled = false;
  free_flight();
  // The flight is ended before the position is reset, so no running path can carry the can off its
  // start again.
  x = xstart;
  y = ystart;
  visible = false;
  e.deactivate(this);
}

void banka_idle::on_touch_press() {
  if (locked || !resting_can()) return;
  bool other_held = false;
  // With several fingers on the screen only one can may be held, so two cans cannot reach the
  // mixing can together.
  plat::eng().with<banka_idle>([&](const banka_idle& c) { other_held = other_held || (&c != this && c.drag); });
  if (other_held) return;
  may_pull = true;
  draggable_parent::on_touch_press();
  depth = kHeldDepth;
}

void banka_idle::on_global_release() { send_home(); }

void banka_idle::send_home() {
  draggable_parent::on_global_release();
  // A can that was pulled in keeps may_pull when released, so the next step still pulls it or lets
  // it pour. Any other can loses may_pull first, and is not caught by the mixing can on its way
  // home.
  if (!pulled) {
    depth = kFlyingHomeDepth;
    may_pull = false;
    fly_to(xstart, ystart);
  } else {
    depth = kDroppedDepth;
  }
  pulled = false;
}

void banka_idle::on_path_end() { free_flight(); }

void banka_idle::fly_to(double tx, double ty) {
  // The previous path is freed first, since flight_ can hold only one handle and overwriting it
  // would lose the old path.
  free_flight();
  flight_ = plat::path_add();
  plat::Path* p = plat::path_get(flight_);
  p->add_point(x, y);
  p->add_point(tx, ty);
  plat::path_start(*this, flight_, kFlightSpeed);
}

void banka_idle::free_flight() {
  // on_destroy and the destructor both come here; the -1 left by the first call makes the second
  // do nothing.
  if (flight_ < 0) return;
  // The destructor can run when the engine is gone or the instance is no longer alive, so
  // following is ended only while both exist. It is ended before the path is freed.
  if (plat::has_engine() && alive()) plat::path_end(*this);
  plat::path_free(flight_);
  flight_ = -1;
}

void banka_idle::keep_clear() {
  plat::Engine& e = plat::eng();
  const ViewGlobals& v = view_globals();
  if (services_globals().ad != 0) {
    const double corner_right = v.view_x + v.banner_w;
    const double corner_top = v.view_y + v.view_height - v.banner_h;
    // Each pass moves the can one unit right and up until one side is clear. With the corner at
    // (300, 500), a can at (400, 430) stops at (410, 420), its left edge exactly on 300.
    while (x - kHalfWidth < corner_right && y + kHalfHeight > corner_top) {
      x += 1;
      y -= 1;
    }
  }
  if (const button_back* back = e.first<button_back>(); back && back->visible) {
    if (const auto box = plat::mask_box(*back)) {
      while (x - kHalfWidth < box->right && y - kHalfHeight < box->bottom) {
        x += 1;
        y += 1;
      }
    }
  }
  // The edges come last, so they also undo a push that left the room. Each axis is restored alone,
  // which lets a can slide along an edge.
  if (const plat::RoomDef* room = e.room()) {
    if (x - kHalfWidth < 0 || x + kHalfWidth > room->width) x = xprevious;
    if (y - kHalfHeight < 0 || y + kHalfHeight > room->height) y = yprevious;
  }
}
