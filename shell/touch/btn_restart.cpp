/*
 * Restarts the room on custom event 15, which `btn` raises when the squash ends.
 */
#include "shell/touch/btn_restart.h"

#include "platform/runtime/engine.h"

void btn_restart::on_create() {
  image_xscale = 0.6;
  image_yscale = 0.6;
  btn::on_create();
  // Has to follow `btn::on_create`, which turns alignment on.
  btn_auto_align = false;
}

void btn_restart::on_user_event(int n) {
  if (n == 15) plat::eng().room_restart();
}
