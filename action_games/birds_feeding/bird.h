#pragma once
// The big bird in the middle of the wire: eats seeds of its colour, grows
// fatter, panics at the fourth and snaps the wire with its skeleton event
// "down".
//
// Timers (frames): 1 the belch, 1.2 s after the fourth seed (and the snap, when
// the skeleton could not give its "down"); 2 the colour's name, 3 s after it
// came, waiting 2 s at a time while the greeting plays. Custom event 0: it eats
// one seed.
#include <string>

#include "platform/runtime/instance.h"

class bird : public plat::Instance {
  OBJECT(bird, plat::Instance)

 public:
  static constexpr int kNameDelay = 3 * 60;
  static constexpr int kGreetingWait = 2 * 60;
  static constexpr int kBelchDelay = 72;
  static constexpr double kBeakRise = 120;  // beak point above the origin at scale 1

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;
  void on_animation_end() override;
  void on_skeleton_event(const std::string& name) override;
  void on_room_end() override;

  // Plays an animation of the skeleton from its start; "eat" after "eat"
  // blends.
  void play(const std::string& name);
  std::string animation() const;
  // Tints the "body_" slots with a colour value at full alpha.
  void tint(int colour);
  double beak_x() const { return x; }
  double beak_y() const { return y - kBeakRise * image_yscale; }

  double fullness = 0;
  int need_fullness = 0;
  int color = 0;
  int color_name_sound = -1;
  bool bol = false;

 private:
  int voice_ = -1;  // the chirp playing
};
