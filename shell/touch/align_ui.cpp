/*
 * Shifts an element by the view's offset, choosing the direction separately for each axis.
 */
#include "shell/touch/align_ui.h"

#include "platform/runtime/engine.h"

void align_ui(plat::Instance& self, int mode) {
  plat::Engine& e = plat::eng();
  if (mode != 0 || !e.room() || e.room_persistent(*e.room())) return;
  const plat::View& v = e.view();
  const double cx = v.w / 2 + v.x;
  const double cy = v.h / 2 + v.y;
  // With `v.x` 20 and width 800 the centre is 420: an element at 100 moves to 120, one at 700 to
  // 680.
  self.x += self.x > cx ? -v.x : v.x;
  self.y += self.y > cy ? -v.y : v.y;
}
