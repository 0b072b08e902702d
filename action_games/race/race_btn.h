#pragma once
// The colour buttons in the bottom-right corner (depth -20) and the fan that holds them.
// The fan is the built-in `spr_mask` scaled 300 times up and left of the screen corner;
// a press inside one of its bands picks a button, which shrinks to 0.8 and then sets
// the headlight to its colour (its custom event 0). Both stay fixed on the screen.
//
// race_btn_mask custom event 0: lay the buttons of `col_arr`.
#include <string>
#include <vector>

#include "platform/runtime/instance.h"
#include "shell/touch/mtObj.h"

class race_btn : public plat::Instance {
  OBJECT(race_btn, plat::Instance)

 public:
  static constexpr double kDepth = -20;
  static constexpr double kStep = 0.05;
  static constexpr double kPressable = 0.8;

  ~race_btn() override;
  void on_step() override;
  void on_end_step() override;
  void on_user_event(int n) override;
  void on_draw() override;

  // Loads its two images for a fan of `buttons`.
  void dress(int buttons);

  int color = 0;  // race colour
  int spr_press = -1;
  bool pressed = false;
  bool vis = true;
};

class race_btn_mask : public mtObj {
  OBJECT(race_btn_mask, mtObj)

 public:
  static constexpr double kDepth = -20;
  void on_create() override;
  void on_user_event(int n) override;
  void on_touch_press() override;
  void on_end_step() override;
  void on_destroy() override;

  // The button index a press at distance d and direction a (degrees, from the press to
  // the corner) picks in a fan of `buttons`; -1 outside the bands.
  static int pick(int buttons, double d, double a);

  std::vector<int> col_arr;
  std::vector<plat::InstId> btns_arr;
};

// The colour-name words of the race colours ("en_gc_" + word is its voice clip).
const std::string& race_colour_word(int c);
