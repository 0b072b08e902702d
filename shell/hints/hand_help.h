#pragma once
// The hint hand: the skeleton "spr_hand_help" tapping or dragging by the current
// room's row (hint_rules.h). Animations "action_0" tap, "action_1" menu tap,
// "action_2_0" take hold, "action_2_1" drag, "action_2_2" let go; an animation loops
// until its end event's handler changes it. Frames are skeleton frames (1/60 s at
// speed 1). Moves are straight two-point paths at a fixed speed in room units per frame.
#include <string>

#include "platform/runtime/instance.h"

class hand_help : public plat::Instance {
  OBJECT(hand_help, plat::Instance)

 public:
  static constexpr double kDepth = -1044000;  // above everything, in every room
  static constexpr int kRearm = 6 * 60;       // frames from the gesture's end to the next hint

  ~hand_help() override;
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_end_step() override;
  void on_animation_end() override;
  void on_path_end() override;

  // Plays an animation from its first frame at a fraction of the normal speed.
  void play(const std::string& name, double speed = 1);
  std::string animation() const;
  double frame() const;
  void set_frame(double f);
  bool animating() const { return image_speed != 0; }
  // Moves straight from where it stands to (x, y) at `speed` room units per frame.
  void move_to(double tx, double ty, double speed);
  bool moving() const;
  // The drag's end: "action_2_2" at half speed, then the hand plays its way out.
  void let_go();
  // The gesture is over: `help` false, the controller's timer 0 in `delay` frames
  // (-1 leaves it), and the hand removes itself.
  void finish(int delay);

  bool back = false;  // the gesture is over and the hand plays its way out
  plat::InstId target = plat::kNoInstance;  // what it follows or tunes to
  double xx = 0, yy = 0;                    // a goal of the game's own

 private:
  void free_move();

  int move_ = -1;  // path of the current move
};
