#pragma once
// The radio's tuning wheel: its window with the ridged strip scrolling inside it
// (drawn through a room-sized render target with alpha writes off, so the strip shows
// only where the window is opaque), its side and its highlight. `wheel_pos` is the
// strip's top; it jumps by a whole turn at either end so the strip never runs out.
#include "platform/runtime/instance.h"

class radio_wheel : public plat::Instance {
  OBJECT(radio_wheel, plat::Instance)

 public:
  static constexpr double kStripInset = 8;  // px from the window's right edge

  ~radio_wheel() override;
  void on_create() override;
  void on_draw() override;
  void on_room_end() override;

  // Moves the strip by dy, jumping back inside the window at its ends.
  void scroll(double dy);
  double window_top() const { return y; }
  double window_bottom() const;

  double wheel_pos = 0;
  int target = -1;  // the render target

 private:
  void free_target();
};
