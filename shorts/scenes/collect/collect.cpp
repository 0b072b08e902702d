/*
 * Carries a dragged piece from press to landing and keeps the score and hint that depend on it. A
 * press stores the start point, a release chooses between the receiver, the scene's own case, a
 * flight back and a snap back, and the end of the path is then judged by where the piece stands.
 * Scenes alter single steps through virtual hooks while the order of the checks stays here.
 */
#include "shorts/scenes/collect/collect.h"

#include <cmath>

#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"

// --- The controller's share ---

double short_collect_contr::score() const { return koef * (right_cnt - wrong_cnt) / needed(); }

bool short_collect_contr::pieces_locked() const { return finish_g || goal_reached(); }

void short_collect_contr::rearm_hint() { alarm[10] = kHintAgain; }

void short_collect_contr::turn_hand(short_hand_help& hand, const short_collect_piece& piece) {
  const ShortsGlobals& g = shorts_globals();
  hand.image_xscale = piece.x >= g.g_x ? -g.g_scale : g.g_scale;
}

void short_collect_contr::count_arrival(bool right) {
  if (finish_g) return;
  if (right) {
    ++right_cnt;
  } else {
    ++wrong_cnt;
  }
  // Worked out afresh from the two counts, so a wrong arrival can lower it again.
  f_koef = score();
}

void short_collect_contr::touch_resting(bool on) {
  // Read once for the whole loop. A lock beats `on`: calling this with true after the goal is
  // reached still turns every piece off.
  const bool locked = pieces_locked();
  plat::eng().with<short_collect_piece>(
      [&](short_collect_piece& p) { p.mt_enable = on && !locked && !p.done && !p.flying; });
}

short_collect_piece* short_collect_contr::first_target() const {
  short_collect_piece* out = nullptr;
  const int target = shorts_globals().short_color;
  plat::eng().with<short_collect_piece>([&](short_collect_piece& p) {
    // The loop visits all pieces, so `!out` is what keeps the first match. A piece still flying
    // into the receiver is already done and is passed over.
    if (!out && p.col == target && !p.done) out = &p;
  });
  return out;
}

void short_collect_contr::hint_cue() {
  short_collect_piece* p = first_target();
  short_hand_help* h = plat::eng().first<short_hand_help>();
  if (!p || !h) return;
  const ShortsGlobals& g = shorts_globals();
  turn_hand(*h, *p);
  call_short_help_hand(hint_voice(), p->x, p->y - 20, g.g_x + hint_end_x() * g.g_scale,
                       g.g_y + hint_end_y() * g.g_scale);
}

// --- The drop of a piece ---

short_collect_contr* short_collect_piece::contr() { return plat::eng().first<short_collect_contr>(); }

bool short_collect_piece::other_held() const {
  bool held = false;
  plat::eng().with<short_collect_piece>([&](short_collect_piece& p) {
    if (&p != this && p.md) held = true;
  });
  return held;
}

void short_collect_piece::on_touch_press() {
  // A second finger cannot lift another piece: its `md` stays unset, so its release is ignored
  // too.
  if (other_held()) return;
  hide_short_help_hand();
  drag::on_touch_press();
  if (start_at_press()) {
    start_xx = x;
    start_yy = y;
  }
  depth = held_depth();
  pressed();
}

void short_collect_piece::go_in() {
  short_fly(*this, targ_xx, targ_yy, kFlightSpeed, 100);
}

void short_collect_piece::on_global_release() {
  if (!md) return;
  drag::on_global_release();
  if (in_drop_zone()) {
    // Set before the flight starts, because `on_path_end` uses it to tell an arrival from a
    // return.
    done = true;
    mt_enable = false;
    go_in();
  } else if (own_drop()) {
  } else if (always_back() || std::hypot(x - start_xx, y - start_yy) > kNear) {
    mt_enable = false;
    flying = true;
    short_fly(*this, start_xx, start_yy, kFlightSpeed, 100);
    if (wrong_sound()) snd("gc_wrong_1");
  } else {
    // Reached at 10 units or less: a piece let go 6 across and 8 down from its start is exactly 10
    // away and snaps back without flight or sound.
    x = start_xx;
    y = start_yy;
    depth = rest_depth();
  }
  if (short_collect_contr* c = contr()) c->rearm_hint();
}

void short_collect_piece::on_path_end() {
  if (done && std::hypot(x - targ_xx, y - targ_yy) <= kArrived) {
    arrived();
    return;
  }
  // A path that ends at neither point changes nothing, and the piece keeps its flags.
  if (std::hypot(x - start_xx, y - start_yy) > kArrived) return;
  flying = false;
  depth = rest_depth();
  const short_collect_contr* c = contr();
  // Once the scene has what it needs, or while it holds its pieces back, a piece that
  // lands stays untouchable: it could otherwise go in after the finish.
  mt_enable = c && !c->pieces_locked();
  back_home();
}
