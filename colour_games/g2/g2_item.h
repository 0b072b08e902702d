#pragma once
// The three cards of a task, `g2_item_1` to `g2_item_3` by position. A card comes in
// as the outline of its picture; a tap sends a brush over it, cross-fades it to the
// coloured picture and, 1.5 s later, shows a happy face over the right card or a sad
// one over a wrong card. The right card ends the task through the game-over cycle.
//
// Timers: 0 opens the task's taps (90 frames after creation), 1 publishes the right
// card for the hint (60 frames), 2 shows the face (90 frames after the tap), 3 ends
// the task with voice off (180 frames after the right tap).
#include <string>

#include "shell/touch/button_parent.h"

class g2_item : public button_parent {
  OBJECT(g2_item, button_parent)

 public:
  static constexpr const char* kSmile = "spr_g2_smile";

  // Set image_set and image_index before this runs.
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
  void on_draw() override;

  // The card shows the level's colour.
  bool right() const;

  std::string image_set;  // the outline set of the card's colour
  int my_numb = 0;        // the card's position, 1 to 3
  bool clicked = false;
  bool show = false;      // the face shows
  int smile_ind = -1;     // 1 right, 0 wrong, -1 before the face
  double alpha1 = 1;      // the outline's opacity, stored as written
  double alpha2 = 0;      // the coloured picture's opacity, stored as written
  bool change_image = false;

 private:
  void tap();
};

class g2_item_1 : public g2_item {
  OBJECT(g2_item_1, g2_item)

 public:
  g2_item_1() { my_numb = 1; }
};

class g2_item_2 : public g2_item {
  OBJECT(g2_item_2, g2_item)

 public:
  g2_item_2() { my_numb = 2; }
};

// The last card also arms the idle hint.
class g2_item_3 : public g2_item {
  OBJECT(g2_item_3, g2_item)

 public:
  g2_item_3() { my_numb = 3; }
  void on_create() override;
};
