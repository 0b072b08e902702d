#pragma once
// The hint's drone: a translucent copy of the drone it stands for, flying the planned
// route while the hint hand rides it; the route's dashes live in a view-sized render
// target. At its route's end the hand lets go and it removes itself; its removal
// removes every `wrong_box`.
#include <vector>

#include "platform/runtime/instance.h"

class help_drone : public plat::Instance {
  OBJECT(help_drone, plat::Instance)

 public:
  static constexpr double kDepth = -12;
  static constexpr double kSpeed = 10;

  ~help_drone() override;
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_draw() override;
  void on_path_end() override;

  // Draws the route into the target (made when missing), in view coordinates.
  void redraw();

  int color = 0;
  int color_blend = 0xFFFFFF;
  std::vector<plat::InstId> targets_list;
  int path = -1;
  int surface = -1;

 private:
  void release();
};
