#pragma once
// The button that acts on press: it clicks at once, squashes to 0.95 of its size and
// back, and raises its action (custom event 15) when the squash ends; meanwhile the
// other buttons of this family take no touches.
#include <algorithm>
#include <cmath>

#include "shell/touch/mtObj.h"

class btn : public mtObj {
  OBJECT(btn, mtObj)

 public:
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_room_start() override;
  void on_draw() override;
  void on_touch_press() override;

  // False for buttons that stay pressable while another one animates (the shorts' answers).
  virtual bool frozen_by_others() const { return true; }
  // Starts the squash from the resting size and freezes the button (no sound).
  void start_squash();

  double btn_pos = 0;          // press animation progress, 0 resting, up to 1
  double btn_delta_pos = 0.1;  // progress per frame
  bool btn_frozen = false;
  double btn_start_x_scale = 0, btn_start_y_scale = 0;
  double btn_end_x_scale = 0, btn_end_y_scale = 0;
  bool btn_auto_align = true;  // re-align to the view's edges at every room start
  int btn_align_type = 0;
};

// The family's lock: every `btn` but `except` takes touches (`on`) or not; `all` reaches
// the buttons that stay pressable while another animates too. Buttons outside the family
// that press like one (the duck scene's copies) lock and unlock it through this.
void btn_family_enable(bool on, const plat::Instance* except, bool all);

// The squash of a press, on any object with the `btn` fields of that name: it starts
// from the resting size and freezes the button (no sound) ...
template <class B>
void btn_squash_start(B& b) {
  b.btn_pos = b.btn_delta_pos;
  b.btn_start_x_scale = b.image_xscale;
  b.btn_start_y_scale = b.image_yscale;
  b.btn_end_x_scale = b.image_xscale * 0.95;
  b.btn_end_y_scale = b.image_yscale * 0.95;
  b.btn_frozen = true;
}

// ... sizes the button for its `btn_pos`, smallest half way ...
template <class B>
void btn_squash_scale(B& b) {
  const double p = std::abs(2 * b.btn_pos - 1);
  b.image_xscale = b.btn_end_x_scale + p * (b.btn_start_x_scale - b.btn_end_x_scale);
  b.image_yscale = b.btn_end_y_scale + p * (b.btn_start_y_scale - b.btn_end_y_scale);
}

// ... frees it at the end ...
template <class B>
void btn_squash_end(B& b) {
  b.btn_pos = 0;
  b.btn_frozen = false;
}

// ... and moves one frame on; true on the frame it ends, when the button is free again.
template <class B>
bool btn_squash_step(B& b) {
  if (b.btn_pos == 0) return false;
  b.btn_pos = std::min(1.0, b.btn_pos + b.btn_delta_pos);
  btn_squash_scale(b);
  if (b.btn_pos < 1 - 1e-5) return false;
  btn_squash_end(b);
  return true;
}
