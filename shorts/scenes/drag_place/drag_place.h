#pragma once
// The drag-to-place scenes: one piece is dragged to one of three coloured places, and
// where it ends up decides the outcome, whose end finishes the scene. Scene 3 the bird
// flies about and is carried onto one of three nests, where its egg hatches a chick or
// a flytrap; scene 18 the pillow slides under one of the cat's three cups, and the cat
// jumps from the cup of the target colour.
#include <string>

#include "shorts/core/drag.h"
#include "shorts/core/short_contr.h"

namespace plat {
class Engine;
}

class short_3_contr : public short_contr {
  OBJECT(short_3_contr, short_contr)

 public:
  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  void hint_cue() override;
};

class short_18_contr : public short_contr {
  OBJECT(short_18_contr, short_contr)

 public:
  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  void hint_cue() override;
  void start_grab_demo() override;
};

// --- Scene 3 ---

class short_3_bird : public drag {
  OBJECT(short_3_bird, drag)

 public:
  // Stages: arriving, flying, held, flying back to the catch position, to a nest.
  static constexpr int kArriving = 0, kFlying = 1, kHeld = 2, kBack = 3, kToNest = 4;

  void on_create() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_step() override;
  void on_path_end() override;
  void on_animation_end() override;
  void on_draw() override;

  // A leg of the flight: a random point of the flight box, reached in 25 frames.
  void new_leg();
  // Flies to (px, py) in a straight line at distance / 25 a frame.
  void leg_to(double px, double py);

  int stage = kArriving;
  double leg_x = 0, leg_y = 0, leg_speed = 0;  // the current leg's point and speed
  double catch_x = 0, catch_y = 0;             // where it was caught
  plat::InstId egg = plat::kNoInstance;        // the nest it flies to
  int cnt = 0;                                 // ends of "idle_on_egg"
  bool landed = false;                         // on its nest: no touch again
};

class short_3_nest : public plat::Instance {
  OBJECT(short_3_nest, plat::Instance)

 public:
  void on_animation_end() override;
  void on_draw() override;

  int col = 16777215;
  int num = 0;
  bool ended = false;
};

// --- Scene 18 ---

class short_18_pillow : public drag {
  OBJECT(short_18_pillow, drag)

 public:
  static constexpr double kDemoStep = 8;  // units a frame of the hint's slide

  void on_create() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_step() override;
  void on_path_end() override;

  // The cup place nearest to x, 1 to 3 (ties to the lower), and its x.
  int nearest_cup() const;
  double cup_x(int cup) const;
  // The cat has arrived: the pillow leaves the finger and snaps to its nearest cup.
  int snap();

  double p1 = 0, p2 = 0, p3 = 0;  // the cups' x
  bool help = false;               // the hint's slide runs
  int cnt = 0;                     // its phase: 0 out, 1 back
  double last_x = 0;               // x at the last step: the slide sound's test
};

class short_18_cat : public plat::Instance {
  OBJECT(short_18_cat, plat::Instance)

 public:
  void on_create() override;
  void on_animation_end() override;
  void on_draw() override;

  bool idle() const;

  int correct_p = -1;  // the cup of the target colour, 1 to 3
  bool ended = false;
};

void register_shorts_drag_place(plat::Engine& engine);
