#pragma once
// A piece the child drags: it follows the finger that pressed it, keeping the grab
// offset, until that finger is lifted.
#include <functional>

#include "shell/touch/mtObj.h"

class draggable_parent : public mtObj {
  OBJECT(draggable_parent, mtObj)

 public:
  void on_create() override;
  void on_step() override;
  void on_touch_press() override;
  void on_global_release() override;

  // Runs at every drag start; the mix-colours game sets it to sound its resting cans.
  static void set_drag_start_hook(std::function<void()> hook);

  int drag = 0;     // being dragged
  int enabled = 1;  // may be picked up
  int touch = 0;    // free for derived objects
  double dx = 0, dy = 0;  // grab offset: finger position minus the piece's
};
