#pragma once
// The bear celebration at every second round end: the view dimmed, a bear in its
// middle cheering ("action_1"), then waiting ("idle") until a tap anywhere, when it
// claps ("action_2") and the next round starts. While it exists buttons ignore
// releases, the back button and the hints rest, and round ends are ignored. Its going
// frees every button of `button_parent`: the tap that ends it may have landed on one.
#include "shell/touch/mtObj.h"

class game_over : public mtObj {
  OBJECT(game_over, mtObj)

 public:
  void on_create() override;
  void on_destroy() override;
  void on_timer(int n) override;
  void on_end_step() override;
  void on_global_press() override;
  void on_animation_end() override;
  void on_draw() override {}
  void on_draw_end() override;

  // The bear's animation now; "" before it has come in.
  std::string animation() const;

  bool after_notice = false;       // set by the creator: comes in one frame later, once the notice closed
  bool banner_was_hidden = false;  // this celebration hid the ad banner and shows it again

 private:
  void come_in();
  void play(const std::string& animation);
  bool in_ = false;
};
