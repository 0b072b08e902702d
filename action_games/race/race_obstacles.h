#pragma once
// The six obstacles (depth -6) with their pieces. Each gets its race colour `col` from
// the controller and then dresses itself in its custom event 0; its lamp sets `active`.
//
// race_barrier: opens once active; reached while inactive (50 units before it) it bumps
// the bear and opens. race_spring: active, it launches the bear 65 units before it and
// lifts its panel 4 frames later. race_fork, race_loop, race_ramp: the bear rides them
// along their curves (race_bear); the fork and the ramp run their chasing lamps once lit.
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/instance.h"

constexpr double kRaceObstacleDepth = -6;

class race_obstacle : public plat::Instance {
  OBJECT(race_obstacle, plat::Instance)

 public:
  int col = 0;
  bool active = false;
};

// Sets an obstacle's `active` (nothing for any other instance).
void race_set_active(plat::Instance& inst, bool on);

class race_barrier : public race_obstacle {
  OBJECT(race_barrier, race_obstacle)

 public:
  static constexpr double kBumpAhead = 50;
  void on_create() override;
  void on_user_event(int n) override;
  void on_step() override;
  void on_animation_end() override;
  void on_destroy() override;

  plat::InstId front_id = plat::kNoInstance;  // the front plate over the bear
};

// Active and within 100 of the bear, it bursts: five bottles fly out in a fan for 10
// frames and are then drawn to the bear; five fragments fly off. Its image and its five
// fragment masks are its own and go with it.
class race_barrel : public race_obstacle {
  OBJECT(race_barrel, race_obstacle)

 public:
  static constexpr int kPieces = 5, kFlight = 10;
  static constexpr double kBurstAhead = 100;
  ~race_barrel() override;
  void on_create() override;
  void on_user_event(int n) override;
  void on_step() override;
  void on_destroy() override;

  std::vector<plat::InstId> arr;  // the bottles still flying out
  double y_spd = -10;
  int count = 0;
  std::vector<int> barrel_part_arr;  // the fragment masks
  std::vector<plat::InstId> parts;

 private:
  void burst();
  void release();
};

class race_spring : public race_obstacle {
  OBJECT(race_spring, race_obstacle)

 public:
  static constexpr double kLaunchAhead = 65;
  ~race_spring() override;
  void on_create() override;
  void on_user_event(int n) override;
  void on_step() override;
  void on_draw() override;

  int delay = 0;                          // frames until the panel lifts
  double run = 0;                         // the panel's lift, 0 to 1
  int panel = -1;                         // its own panel image
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the panel's ends
  double ang = 90;                        // the lift's direction, degrees
};

// The chasing lamps of a fork or a ramp: lit one after another, a step a frame, once
// the obstacle's lamp has lit (its timer 0).
class race_chasing : public race_obstacle {
  OBJECT(race_chasing, race_obstacle)

 public:
  ~race_chasing() override;
  void on_timer(int n) override;
  void on_destroy() override;

  std::vector<std::pair<double, double>> ll_points;  // lamp positions from the obstacle
  std::vector<double> ll_act;                         // their brightness, 0 to 1
  int cur_ll = 0;
  double c_step = 0;
  int spr_little = -1, spr_glow = -1;

 protected:
  void set_lamps(const std::vector<std::pair<double, double>>& points);
  void load_lamps();
  void draw_lamps();
  void release();
};

class race_fork : public race_chasing {
  OBJECT(race_fork, race_chasing)

 public:
  void on_create() override;
  void on_user_event(int n) override;
  void on_draw() override;
};

class race_loop : public race_obstacle {
  OBJECT(race_loop, race_obstacle)

 public:
  static constexpr double kFrontDepth = -7, kOverDepth = -11;
  ~race_loop() override;
  void on_create() override;
  void on_user_event(int n) override;
  void on_destroy() override;

  plat::InstId draw_part = plat::kNoInstance;
  bool draw_part_pass = false;
  bool passed = false;
  double c_step = 0;

 private:
  void release();
};

class race_ramp : public race_chasing {
  OBJECT(race_ramp, race_chasing)

 public:
  static constexpr double kLength = 890;
  void on_create() override;
  void on_user_event(int n) override;
  void on_draw() override;
  void on_destroy() override;

  double ramp_length = kLength;
  int spr_ramp = -1;
  int spr_shelf = -1;
};

// A fragment of a burst barrel: the barrel's image through its mask (`shd_inv_alpha`),
// falling and turning until 110 below where it started.
class race_barrel_part : public plat::Instance {
  OBJECT(race_barrel_part, plat::Instance)

 public:
  static constexpr double kFall = 110, kBehind = 960;
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  int mask = -1;  // the barrel's mask image of this piece
  double x_spd = 0, y_spd = 0, spin = 0;
};

// The loop's front half, drawn over the bear once the ride has passed its top. Its image
// is its own and goes with it.
class race_loop_draw : public plat::Instance {
  OBJECT(race_loop_draw, plat::Instance)

 public:
  ~race_loop_draw() override;
};
