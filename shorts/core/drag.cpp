/*
 * Moves a held piece with the touch point, then pushes it back out of places it may not be. The
 * press stores the grab offset that each step adds to the finger's position, until a release
 * anywhere ends the hold. The corrections run in a fixed order, vertical limit, horizontal limit,
 * repeat-task button, and each one measures the piece where the previous one left it.
 */
#include "shorts/core/drag.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/value.h"
#include "shell/debug.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_repeat_task_btn.h"

void drag::on_touch_press() {
  md = true;
  // The offset keeps the piece from jumping to the finger: grabbed at 90 with x 100 it is 10, so a
  // finger at 200 puts x at 210.
  md_x = x - mt_mouse_x;
  md_y = y - mt_mouse_y;
}

void drag::on_global_release() { md = false; }

void drag::on_step() {
  if (!md) return;
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  x = mt_mouse_x + md_x;
  y = mt_mouse_y + md_y;
  user_event(15);

  // The limits apply to the collision box, not to the origin, and the shift is exactly the
  // overshoot. At scale 0.5 the bottom edge stops 160 below the centre.
  std::optional<plat::Box> b = plat::mask_box(*this);
  if (!b) return;
  if (b->top < g.g_y - kAbove * s) {
    y += g.g_y - kAbove * s - b->top;
    user_event(15);
  } else if (b->bottom > g.g_y + kBelow * s) {
    y -= b->bottom - (g.g_y + kBelow * s);
    user_event(15);
  }
  // Read again, since the vertical shift and the event 15 handlers may have moved the box.
  b = plat::mask_box(*this);
  if (!b) return;
  if (b->left < g.g_x - kSide * s) {
    x += g.g_x - kSide * s - b->left;
    user_event(15);
  } else if (b->right > g.g_x + kSide * s) {
    x -= b->right - (g.g_x + kSide * s);
    user_event(15);
  }

  const shorts_repeat_task_btn* r = plat::eng().first<shorts_repeat_task_btn>();
  if (!r) return;
  b = plat::mask_box(*this);
  std::optional<plat::Box> rb = plat::mask_box(*r);
  if (!b || !rb) return;
  // The comparisons are strict, so boxes that merely share an edge do not overlap.
  const bool overlap = b->left < rb->right && b->right > rb->left && b->top < rb->bottom && b->bottom > rb->top;
  if (!overlap) return;
  y += std::min(std::abs(b->right - rb->left), std::abs(b->top - rb->bottom));
  user_event(15);
}

void drag::on_key_press(int key) {
  if (key != kKeyLeftAlt && key != kKeyRightAlt) return;
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  sd("X " + plat::num_text((x - g.g_x) / s));
  sd("Y " + plat::num_text((y - g.g_y) / s));
  sd("SCALE " + plat::num_text(image_xscale > 0 ? 1 : (image_xscale < 0 ? -1 : 0)));
}
