#pragma once
// The lamp before an obstacle (depth -4), of the obstacle's target colour. It lights once,
// when the bear is inside its window (more than 500 before it, less than 370 past it)
// with the headlight in its colour: its obstacle becomes active (and gets timer 0 in one
// frame), the controller's `prev_passed` is set and the lamp's sound loops. A lit lamp
// pulses its glow. Its lamp and glow images are its own, loaded for it and deleted with it.
#include "platform/runtime/instance.h"

class race_col_checker : public plat::Instance {
  OBJECT(race_col_checker, plat::Instance)

 public:
  static constexpr double kDepth = -4;
  static constexpr double kBefore = 500, kPast = 370;

  ~race_col_checker() override;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_destroy() override;

  int color = 0;                             // race colour; set before creation runs
  plat::InstId creator = plat::kNoInstance;  // the obstacle it activates
  bool lit = false;
  int snd_id = -1;
  int spr_glow = -1;
  double glow_c = 0, glow_spd = 0.15;

 private:
  void release();
};
