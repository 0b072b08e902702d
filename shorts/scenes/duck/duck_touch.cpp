// The duck scene's touch pool and its copies of the shorts' buttons.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "services/ads/win_end.h"
#include "shell/sound/snd.h"
#include "shell/touch/align_ui.h"
#include "shell/touch/btn.h"
#include "shell/touch/power_save.h"
#include "shorts/core/short_btn_back.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/core/shorts_repeat_task_btn.h"
#include "shorts/core/stage_clip.h"
#include "shorts/scenes/duck/duck.h"

namespace {

// Instances at this depth or deeper are never offered the back key.
constexpr double kBackDepthLimit = 99999;

// Edges included.
bool in_box(const plat::Instance& i, double px, double py) {
  // An instance without a mask box counts as not hit, so it can be neither pressed nor released
  // over.
  const std::optional<plat::Box> b = plat::mask_box(i);
  return b && px >= b->left && px <= b->right && py >= b->top && py <= b->bottom;
}

// The instance that takes the back key: of those that track it, the smallest depth.
plat::Instance* back_key_taker() {
  plat::Engine& e = plat::eng();
  plat::Instance* best = nullptr;
  auto consider = [&](plat::Instance& i, bool tracks) {
    // The comparison is strict, so at equal depth the first one visited stays, and every
    // short_btn_back is visited before the short_1_btn_back ones.
    if (tracks && i.depth < kBackDepthLimit && (!best || i.depth < best->depth)) best = &i;
  };
  e.with<short_btn_back>([&](short_btn_back& b) { consider(b, b.track_back_key); });
  e.with<short_1_btn_back>([&](short_1_btn_back& b) { consider(b, b.track_back_key); });
  return best;
}

// Binds the finger to the object until its release. All fields are set before on_touch_press runs,
// so the handler already sees the new position and mt_over.
void give_press(short_1_mtObj& o, int finger, double fx, double fy) {
  o.mt_devId_p = finger;
  o.mt_mouse_xprev = o.mt_mouse_x;
  o.mt_mouse_yprev = o.mt_mouse_y;
  o.mt_mouse_x = fx;
  o.mt_mouse_y = fy;
  o.mt_over = true;
  o.on_touch_press();
}

// A press on a duckling of another colour goes to the nearest duckling of the target
// colour not yet sent whose box holds the finger, touchable or not.
short_1_mtObj* redirect(short_1_mtObj& candidate, double fx, double fy) {
  // Returns the candidate itself when it is no duckling, already has the target colour, or has no
  // match under the finger; the result is never null. Example: a wrong-coloured duckling is hit
  // and two unsent target ducklings lie under the finger, 30 and 50 away; the one at 30 gets the
  // press.
  const int target = shorts_globals().short_color;
  if (!candidate.is<short_1_duckling>()) return &candidate;
  auto* d = static_cast<short_1_duckling*>(&candidate);
  if (d->col == target) return &candidate;
  std::vector<short_1_duckling*> under;
  plat::eng().with<short_1_duckling>([&](short_1_duckling& o) {
    if (&o != d && in_box(o, fx, fy)) under.push_back(&o);
  });
  // Distance is measured to each duckling's x and y, not to its box; ties keep the order of
  // visiting.
  std::stable_sort(under.begin(), under.end(), [&](const short_1_duckling* a, const short_1_duckling* b) {
    return std::hypot(a->x - fx, a->y - fy) < std::hypot(b->x - fx, b->y - fy);
  });
  for (short_1_duckling* o : under) {
    if (o->col == target && !o->done) return o;
  }
  return &candidate;
}

}  // namespace

// --- The pool ---

void short_1_mtPool::on_begin_step() {
  plat::Engine& e = plat::eng();
  plat::InputState& in = e.input();
  // A disabled pool still drops the touch flags, so taps made meanwhile are not replayed later.
  // The back key is not looked at on this path.
  if (!enable) {
    in.clear_touch_flags();
    return;
  }
  std::array<double, plat::kFingers> fx{}, fy{};
  bool any = false;
  for (int k = 0; k < plat::kFingers; ++k) {
    pressed[static_cast<std::size_t>(k)] = in.fingers[static_cast<std::size_t>(k)].pressed;
    released[static_cast<std::size_t>(k)] = in.fingers[static_cast<std::size_t>(k)].released;
    fx[static_cast<std::size_t>(k)] = e.finger_room_x(k);
    fy[static_cast<std::size_t>(k)] = e.finger_room_y(k);
    any = any || pressed[static_cast<std::size_t>(k)] || released[static_cast<std::size_t>(k)];
  }
  // The key goes to one button, a frame later at most; no key handler sees it.
  if (in.keys_pressed.count(plat::kKeyBack)) {
    // The key is consumed even when no button takes it. While alarm 1 is pending, a further key
    // press leaves the chosen button as it is.
    in.clear_key(plat::kKeyBack);
    plat::Instance* taker = back_key_taker();
    if (alarm[1] <= 0) {
      alarm[1] = 1;
      // An id is kept rather than a pointer, because the button may be gone by the time on_timer
      // looks it up.
      obj = taker ? taker->id() : plat::kNoInstance;
    }
  }
  // The shell's pool stands aside here: this one keeps the screen awake instead.
  if (any) e.with<power_save>([](power_save& p) { p.user_event(0); });

  short_1_mtObj* candidate = nullptr;
  double candidate_depth = std::numeric_limits<double>::infinity();
  int finger = -1;
  // One pass moves the held objects, delivers releases and picks the object to press. The press
  // itself waits until the pass is over, so releases come first. Only one press is given per step,
  // even if two fingers land together.
  e.with<short_1_mtObj>([&](short_1_mtObj& o) {
    if (!o.mt_enable) return;
    // A release handler may destroy the object, hence the alive test before each finger.
    for (int k = 0; k < plat::kFingers && o.alive(); ++k) {
      const auto u = static_cast<std::size_t>(k);
      const bool over = in_box(o, fx[u], fy[u]);
      if (o.mt_devId_p == k) {
        o.mt_mouse_xprev = o.mt_mouse_x;
        o.mt_mouse_yprev = o.mt_mouse_y;
        o.mt_mouse_x = fx[u];
        o.mt_mouse_y = fy[u];
        o.mt_over = over;
      }
      // The smallest depth wins: with objects at 0 and -2 under the finger, the one at -2 is
      // chosen. At equal depth the earlier find stays.
      if (pressed[u] && over && o.depth < candidate_depth) {
        candidate = &o;
        candidate_depth = o.depth;
        finger = k;
      }
      // The finger is unbound only after both handlers, so they can still read mt_devId_p. A
      // release outside the box gets the global handler alone.
      if (released[u] && o.mt_devId_p == k) {
        if (over) o.on_touch_release_over();
        if (o.alive()) o.on_global_release();
        o.mt_over = false;
        o.mt_devId_p = -1;
      }
    }
  });
  // Tested again because a release handler in the pass above may have destroyed or disabled the
  // candidate.
  if (candidate && candidate->alive() && candidate->mt_enable) {
    const auto u = static_cast<std::size_t>(finger);
    give_press(*redirect(*candidate, fx[u], fy[u]), finger, fx[u], fy[u]);
  }
  in.clear_touch_flags();
}

void short_1_mtPool::on_timer(int n) {
  if (n != 1) return;
  plat::Instance* o = plat::eng().find(obj);
  // Cleared before the call, so a button is handed the key once.
  obj = plat::kNoInstance;
  if (o) o->on_key_press(plat::kKeyBack);
}

// --- The copies ---

void short_1_btn::on_create() {
  btn_pos = 0;
  btn_delta_pos = 0.1;
  btn_frozen = false;
  btn_align_type = 0;
}

void short_1_btn::on_step() {
  // A true result is the cue to act. The family is enabled before event 15, so whatever the action
  // then switches off is not switched on again here.
  if (!btn_squash_step(*this)) return;
  btn_family_enable(true, nullptr, false);
  user_event(15);
}

void short_1_btn::on_room_start() { align_ui(*this, btn_align_type); }

// Destroyed in mid-squash, the button would never reach the enabling in on_step, and the family
// its press disabled would stay so.
void short_1_btn::on_destroy() { btn_family_enable(true, nullptr, true); }

void short_1_btn::on_touch_press() {
  if (btn_frozen) return;
  // A press with btn_pos away from 0 neither clicks nor restarts the squash, but still disables
  // the family.
  if (btn_pos == 0) {
    snd(sound_named("snd_click"));
    btn_squash_start(*this);
  }
  btn_family_enable(false, nullptr, false);
}

void short_1_btn::on_draw() {
  if (sprite_index >= 0) draw_self();
}

void short_1_btn_back::on_create() {
  short_1_btn::on_create();
  sprite_index = plat::eng().gfx().find_image(short_btn_back::kImage);
  btn_align_type = 0;
  if (const auto* c = plat::eng().first<short_contr>()) contr_id = c->id();
}

// A tap gets here through the squash and event 15; the back key runs the same action at once from
// on_key_press.
void short_1_btn_back::on_user_event(int n) {
  if (n == 15) short_back_action(contr_id);
}

void short_1_btn_back::on_key_press(int key) {
  if (key == plat::kKeyBack && track_back_key) short_back_action(contr_id);
}

void short_1_btn_back::on_destroy() {
  short_1_btn::on_destroy();
  short_back_release();
}

void short_1_btn_back::on_room_end() { short_back_release(); }

namespace {

// Must follow short_1_btn::on_create, which would set btn_align_type back to 0. The button starts
// invisible and untouchable; the pool skips it until mt_enable is set.
void bar_button_create(short_1_btn& b, const char* image) {
  b.sprite_index = plat::eng().gfx().find_image(image);
  b.image_xscale = b.image_yscale = 1;  // the image's own size, not the stage's
  b.image_alpha = 0;
  b.mt_enable = false;
  b.btn_align_type = 1;
}

void bar_button_draw(short_1_btn& b) {
  StageClip clip;
  // The qualified name bypasses virtual dispatch; a plain on_draw call would return to the derived
  // button and recurse without end.
  b.short_1_btn::on_draw();
}

// Next and restart leave through the shutters; the scene's pool goes off, not the shell's.
bool bar_action_starts(int n) {
  // False for any event but 15 and while a win_end exists; only a true result has switched the
  // pool off.
  plat::Engine& e = plat::eng();
  if (n != 15 || e.exists<win_end>()) return false;
  if (auto* p = e.first<short_1_mtPool>()) p->enable = false;
  return true;
}

}  // namespace

void short_1_next_game_btn::on_create() {
  short_1_btn::on_create();
  bar_button_create(*this, shorts_next_game_btn::kImage);
}

void short_1_next_game_btn::on_touch_press() {
  if (!short_bar_risen()) return;
  short_1_btn::on_touch_press();
}

void short_1_next_game_btn::on_user_event(int n) {
  if (bar_action_starts(n)) short_next_action();
}

void short_1_next_game_btn::on_draw() { bar_button_draw(*this); }

void short_1_restart_game_btn::on_create() {
  short_1_btn::on_create();
  bar_button_create(*this, shorts_restart_game_btn::kImage);
}

void short_1_restart_game_btn::on_touch_press() {
  if (!short_bar_risen()) return;
  short_1_btn::on_touch_press();
}

void short_1_restart_game_btn::on_user_event(int n) {
  if (bar_action_starts(n)) short_restart_action();
}

void short_1_restart_game_btn::on_draw() { bar_button_draw(*this); }

void short_1_repeat_task_btn::on_create() {
  short_1_btn::on_create();
  bar_button_create(*this, shorts_repeat_task_btn::kImage);
  // Set after bar_button_create, which puts the scale at 1.
  image_xscale = image_yscale = kScale;
  intro_fin = false;
  if (const auto* c = plat::eng().first<short_contr>()) par_id = c->id();
}

void short_1_repeat_task_btn::on_step() {
  short_1_btn::on_step();
  if (!intro_fin) return;
  const ShortsGlobals& g = shorts_globals();
  const double place = g.g_y - shorts_repeat_task_btn::kAbove * g.g_scale;
  // Slides down by kSpeed a step and stops exactly at its place: at 395 with a place of 400 and a
  // speed of 10, min gives 400, not 405.
  if (y < place) y = std::min(place, y + shorts_repeat_task_btn::kSpeed);
}

void short_1_repeat_task_btn::on_touch_press() {
  if (short_repeat_refused(par_id)) return;
  short_1_btn::on_touch_press();
}

// The hint without waiting for the bear.
void short_1_repeat_task_btn::on_user_event(int n) {
  if (n == 15) short_repeat_action(par_id, false);
}

void short_1_repeat_task_btn::on_draw() { bar_button_draw(*this); }
