#pragma once
// A sea creature of the ocean game. Held, it follows the finger; the moment it touches
// the frame of its colour it is matched and glides into it. Dropped elsewhere it glides
// back to its start point. Once every frame holds its creature all of them swim out.
//
// Timers: 0 publishes its colour for the idle hint, 120 frames after its creation.
#include "shell/touch/draggable_parent.h"

class g3_frame;

class g3_drag : public draggable_parent {
  OBJECT(g3_drag, draggable_parent)

 public:
  static constexpr double kFadeIn = 0.05;      // alpha per frame
  static constexpr int kTintDelay = 120;       // frames until its tint is published
  static constexpr int kHintDelay = 600;       // frames until the idle hint
  static constexpr double kIntoFrame = 100;    // glide speeds, px per frame
  static constexpr double kBackHome = 50;
  static constexpr double kSwimOut = 10;
  static constexpr double kMargin = 70;        // kept free at the view's left, right and bottom
  static constexpr double kSwimBeyond = 300;   // the swim-out ends this far past the right edge

  ~g3_drag() override;
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_end_step() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_path_end() override;
  void on_destroy() override;

  bool gliding() const;

  bool sel = false;  // matched
  int set = 0;       // creature kind

 private:
  void match(g3_frame& frame);
  void glide(double tx, double ty, double speed);
  void free_glide();
  void complete_task();

  int path_ = -1;
};
