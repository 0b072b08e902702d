#pragma once
// A small grey bird on the wire: walks in to its place beside the big bird,
// leans with the sagging wire, and after the snap is flung up and falls into a
// bush.
#include <string>

#include "action_games/shared_palette.h"
#include "platform/runtime/instance.h"

class mini_bird : public plat::Instance {
  OBJECT(mini_bird, plat::Instance)

 public:
  static constexpr double kDrawScale = 0.3;
  static constexpr double kPointRise = 35;  // its point above its origin

  void on_create() override;
  void on_step() override;

  // New random values and back to its start, for the next bird.
  void reset(double start_x, const CurvePoint& spot);
  void set_animation(const std::string& name);
  std::string animation() const;
  // 1 for a landing spot in the room's left half, -1 in the right half.
  double target_sign() const;

  int ind = 0;
  double def_x = 0;
  CurvePoint target;
  int distance_from_target = 30;
  double xspeed = 0;
  double yspeed = 3;
  double scale = 1;
  std::string state = "static";

 private:
  void on_wire();
  void set_idle();
};
