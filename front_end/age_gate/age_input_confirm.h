#pragma once
// Confirm, under the year field: a `btn` with its own press and squash and no click.
// The squash counts whole frames after the press: smallest in the 4th, and the action
// (custom event 15, the window's `confirm()`) in the 10th.
#include <cstdint>

#include "shell/touch/btn.h"

class age_input_confirm : public btn {
  OBJECT(age_input_confirm, btn)

 public:
  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_step() override;
  void on_draw() override;
  void on_touch_press() override;
  void on_user_event(int n) override;

  int label = -1;  // the rendered "Confirm", owned
  plat::InstId window = plat::kNoInstance;

 private:
  bool pressed_ = false;  // squashing
  int squash_k_ = 0;      // frames since the press
  std::uint64_t press_frame_ = 0;
};
