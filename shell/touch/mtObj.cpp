/*
 * Resets the touch fields to no finger, so a derived class must set `mt_enable`, `mt_prec` or
 * `mt_global` after calling this `on_create`.
 */
#include "shell/touch/mtObj.h"

void mtObj::on_create() {
  mt_devId_p = -1;
  mt_devId_r = -1;
  mt_mouse_x = mt_mouse_y = 0;
  mt_mouse_xprev = mt_mouse_yprev = 0;
  mt_enable = true;
  mt_prec = false;
  mt_over = false;
  mt_global = false;
}
