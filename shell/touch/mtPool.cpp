/*
 * Turns the frame's finger flags into handler calls on mtObj instances. Flags and room positions
 * are copied first; one pass over the instances then sends global presses and releases, moves
 * followed fingers along and notes the press candidate with the smallest depth. Only after that
 * pass does the candidate take its finger and get on_touch_press. Clearing the flags comes last,
 * so a press is handled once.
 */
#include "shell/touch/mtPool.h"

#include <array>

#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "shell/touch/mtObj.h"

namespace {

// The duck scene brings its own pool; while one exists this one does nothing at all.
bool other_pool_running() {
  const plat::ObjectType* t = plat::TypeRegistry::get().find("short_1_mtPool");
  return t && plat::eng().exists(*t);
}

}  // namespace

void mtPool::on_create() { persistent = true; }

void mtPool::on_begin_step() {
  // Leaves before the flags are cleared, so the other pool still finds them.
  if (other_pool_running()) return;
  plat::Engine& e = plat::eng();
  plat::InputState& in = e.input();
  if (!enable) {
    in.clear_touch_flags();
    return;
  }
  std::array<bool, plat::kFingers> pressed{}, released{};
  std::array<double, plat::kFingers> fx{}, fy{};
  for (int k = 0; k < plat::kFingers; ++k) {
    pressed[k] = in.fingers[k].pressed;
    released[k] = in.fingers[k].released;
    fx[k] = e.finger_room_x(k);
    fy[k] = e.finger_room_y(k);
  }
  mtObj* candidate = nullptr;
  // Smaller depth wins and the comparison is strict: with depths 100, 50 and 50, the first 50
  // visited is kept.
  double candidate_depth = 4294967296.0;
  int candidate_finger = -1;

  // A live loop: an instance made by a handler here still gets this frame's releases.
  e.with<mtObj>([&](mtObj& o) {
    if (!o.mt_enable) return;
    if (o.mt_global) {
      // A handler may destroy its own instance, hence the alive() tests between calls.
      for (int k = 0; k < plat::kFingers && o.alive(); ++k) {
        if (pressed[k]) {
          o.mt_mouse_x = fx[k];
          o.mt_mouse_y = fy[k];
          o.mt_devId_p = k;
          o.on_global_press();
        }
        if (released[k] && o.alive()) {
          o.mt_mouse_x = fx[k];
          o.mt_mouse_y = fy[k];
          o.mt_devId_r = k;
          o.on_global_release();
        }
      }
    }
    for (int k = 0; k < plat::kFingers && o.alive(); ++k) {
      const bool over = plat::hit_point(o, fx[k], fy[k], o.mt_prec);
      if (o.mt_devId_p == k) {
        // The old position is saved before it is overwritten, so handlers can tell how far the
        // finger moved.
        o.mt_mouse_xprev = o.mt_mouse_x;
        o.mt_mouse_yprev = o.mt_mouse_y;
        o.mt_mouse_x = fx[k];
        o.mt_mouse_y = fy[k];
        o.mt_over = over;
      }
      if (pressed[k] && over && o.depth < candidate_depth) {
        candidate = &o;
        candidate_depth = o.depth;
        candidate_finger = k;
      }
      if (released[k] && o.mt_devId_p == k) {
        if (over) o.on_touch_release_over();
        if (o.alive()) o.on_global_release();
        o.mt_over = false;
        o.mt_devId_p = -1;
      }
    }
  });
  // Handlers run during the pass may have destroyed or disabled the candidate since it was noted.
  if (candidate && candidate->alive() && candidate->mt_enable) {
    candidate->mt_devId_p = candidate_finger;
    candidate->mt_mouse_xprev = candidate->mt_mouse_x;
    candidate->mt_mouse_yprev = candidate->mt_mouse_y;
    candidate->mt_mouse_x = fx[candidate_finger];
    candidate->mt_mouse_y = fy[candidate_finger];
    candidate->mt_over = true;
    candidate->on_touch_press();
  }
  in.clear_touch_flags();
}
