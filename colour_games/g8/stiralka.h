#pragma once
// The washing machine: a chain of skeletal animations "idle0" to "idle7"; it takes
// garments only from the end of "idle3" to the end of "idle6".
//
// Timers: 0 (82 frames into the wash) shows the drum clothes in the target colour.
#include "platform/runtime/instance.h"

class item_g8;

class stiralka : public plat::Instance {
  OBJECT(stiralka, plat::Instance)

 public:
  static constexpr int kDrumShown = 82;
  static constexpr int kHintDelay = 600;

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_animation_end() override;

  // Hides the six drum slots.
  void make_drum_invisible();
  // The target colour on the pile's slots "clothes_1" to "clothes_n".
  void colour_pile(int n);
  // A right garment reached the drum.
  void take(item_g8& item);

  bool bol = false;  // ready to take garments

 private:
  bool finished_ = false;
};
