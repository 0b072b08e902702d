#pragma once
// The boat of the task, tinted in its colour; it makes its probe, sails the
// accepted route at 8 px a frame, says its colour at the berth and fades out.
//
// Timers (frames): 0 the colour's name (1 frame after arrival, then every 1 s
// while the greeting plays); 1 the fade, 2 s after arrival.
#include "platform/runtime/instance.h"

class g10_boat : public plat::Instance {
  OBJECT(g10_boat, plat::Instance)

 public:
  static constexpr double kDepth = -9;
  static constexpr double kSpeed = 800;  // path speed; the points' factor 1 makes it 8 px a frame
  static constexpr double kFade = 0.1;

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  // After the path phase: the passenger rides `dtc` px below the boat's origin.
  void on_end_step() override;
  void on_path_end() override;
  void on_draw() override;
  void on_room_end() override;

  // Sets off along the route.
  void sail(int path);

  int color = 0;
  bool fade = false;
  bool bol_game_over = true;
  double dtc = 30;
  int color_sound = -1;
  bool arrived = false;

 private:
  int moves_ = -1;  // the voice of "g10_ship_moves"
};
