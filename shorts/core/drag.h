#pragma once
// The base of the shorts' draggable pieces: a held piece follows the finger with its
// grab offset, kept inside the stage (no higher than 270 units times the stage scale
// above its centre, so it stays clear of the bar) and off the repeat-task button.
// Custom event 15 comes after every move, for the pieces built on it.
#include "shell/touch/mtObj.h"

class drag : public mtObj {
  OBJECT(drag, mtObj)

 public:
  static constexpr double kAbove = 270, kBelow = 320, kSide = 320;  // stage units from the centre
  // The Alt keys (SDL key codes): the piece's place in stage units, for laying out scenes.
  static constexpr int kKeyLeftAlt = 0x400000E2, kKeyRightAlt = 0x400000E6;

  void on_touch_press() override;
  void on_global_release() override;
  void on_step() override;
  void on_key_press(int key) override;

  bool md = false;             // held by a finger
  double md_x = 0, md_y = 0;  // grab offset: own position minus the finger's
};
