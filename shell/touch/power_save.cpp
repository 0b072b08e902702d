/*
 * Runs one countdown on alarm 0: creation and user event 0 restart it with power saving off, and
 * its expiry turns power saving on.
 */
#include "shell/touch/power_save.h"

#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "shell/debug.h"

namespace {
constexpr int kAwakeFrames = 120 * plat::kFps;
}

void power_save::on_create() {
  mtObj::on_create();
  persistent = true;
  // The pool calls on_global_press only on instances with this flag.
  mt_global = true;
  plat::power_saving(false);
  alarm[0] = kAwakeFrames;
}

void power_save::on_user_event(int n) {
  if (n != 0) return;
  alarm[0] = kAwakeFrames;
  plat::power_saving(false);
}

void power_save::on_timer(int n) {
  if (n != 0) return;
  sd("power_save_enable");
  plat::power_saving(true);
}
