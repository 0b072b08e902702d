#pragma once
// A garment: its picture tinted with its colour under its shading. The child drags
// it; one of the target colour goes into the machine as soon as it reaches the drum,
// any other flies back to its slot when let go.
//
// Timers: 0 (the frame after creation) loads the shading.
#include "shell/touch/draggable_parent.h"

class item_g8 : public draggable_parent {
  OBJECT(item_g8, draggable_parent)

 public:
  static constexpr double kScale = 0.8;
  static constexpr double kDepth = -41, kHeldDepth = -50;
  static constexpr double kTakeRadius = 125;   // around the drum point
  static constexpr double kSadRadius = 125;    // around the room centre
  static constexpr double kStayRadius = 50;    // a right garment let go this near the centre stays
  static constexpr double kFlySpeed = 3200;

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_path_end() override;
  void on_draw() override;
  void on_room_end() override;
  void on_destroy() override;

  int picture = 1;
  int colour = 0xFFFFFF;
  bool target = false;
  bool switcher = true;          // the task's first right garment is still to come
  bool flying = false;           // on its way back to its slot
  bool blocked = false;          // every garment blocked (the wash)
  bool blocked_success = false;  // blocked after the task's second right garment
  double slot_x = 0, slot_y = 0;
  int shadow = -1;

 private:
  void keep_clear();
  void free_shadow();
  int path_ = -1;
};

// True when the image is one this game loaded and may delete (not the placeholder).
bool g8_owned_image(int image);
