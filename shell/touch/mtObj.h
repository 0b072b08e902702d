#pragma once
// The touch-aware base object: the fields through which the touch pool gives an
// instance its finger. Positions are in room units; fingers are 0-4, -1 none.
#include "platform/runtime/instance.h"

class mtObj : public plat::Instance {
  OBJECT(mtObj, plat::Instance)

 public:
  void on_create() override;

  // Raised by the touch pool only, at the start of the frame.
  // The instance took a finger's press (mt_devId_p is that finger).
  virtual void on_touch_press() {}
  // The followed finger was lifted over the instance.
  virtual void on_touch_release_over() {}
  // Any finger went down (mt_global instances).
  virtual void on_global_press() {}
  // Any finger was lifted (mt_global instances), or the followed finger was, wherever it was.
  virtual void on_global_release() {}

  bool mt_enable = true;   // false: takes no touch at all
  bool mt_global = false;  // true: also gets every finger's global press and release
  bool mt_prec = false;    // true: hit tests use the exact shape of the current frame
  int mt_devId_p = -1;     // the finger owned
  int mt_devId_r = -1;     // the finger of the last global release
  double mt_mouse_x = 0, mt_mouse_y = 0;          // the owned finger, renewed every frame
  double mt_mouse_xprev = 0, mt_mouse_yprev = 0;  // the same a frame earlier
  bool mt_over = false;    // the owned finger is over the instance
};
