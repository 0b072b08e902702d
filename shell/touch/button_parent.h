#pragma once
// The button that acts on release: it shrinks while held, cancels when the finger
// slides off, and on a release over it clicks and raises its action (custom event 15).
// While one is held, every other one refuses presses.
#include "shell/touch/mtObj.h"

class button_parent : public mtObj {
  OBJECT(button_parent, mtObj)

 public:
  // Set the scale before this runs; it records the resting and held sizes.
  void on_create() override;
  void on_step() override;
  void on_touch_press() override;
  void on_touch_release_over() override;

  // False for buttons that act without the click (the new main menu's).
  virtual bool clicks() const { return true; }

  double start_x_scale = 1;  // resting horizontal scale
  double y_scale_sign = 1;   // keeps a vertically mirrored image mirrored
  double btn_min_size = 0.9;  // held horizontal scale
  bool mouse_down = false;
  bool block_pressed = false;  // another button of this family is held
  int state = 0;               // 0 resting, 1 shrinking, 2 growing back

  // Every button of the family back at rest: resting size, not held, no blocks. For
  // overlays whose going would otherwise leave a button held for good.
  static void release_all();

 protected:
  // Lets every button of the family take presses again.
  static void unblock_all();
};
