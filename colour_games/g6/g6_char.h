#pragma once
// The animal of a feed-the-animals task: a skeleton of the "apple_game" pack, grey
// until it has eaten. It runs in ("run-1", apples locked), waits ("idle-1"), gets
// hungry ("hungry-1"), shakes its head at a wrong apple ("noeat-1"), eats ("eat-1"),
// turns and runs off ("run-2"), and ends the task on that animation's last frame.
//
// Timers: 0 makes a waiting animal hungry (7 s after its creation, 3 s after each
// hungry or refusal animation); 1 plays its run sound 5 frames after its creation.
// Its image was loaded for it alone: it deletes it when removed and at room end.
#include <string>

#include "platform/runtime/instance.h"

class g6_char : public plat::Instance {
  OBJECT(g6_char, plat::Instance)

 public:
  static constexpr double kDepth = -89;
  static constexpr double kSnap = 20;            // within this of its spot it stands on it
  static constexpr int kFirstHunger = 7 * 60;     // frames
  static constexpr int kNextHunger = 3 * 60;
  static constexpr int kRunSoundDelay = 5;
  static constexpr int kHintDelay = 10 * 60;

  void on_create() override;
  void on_destroy() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_animation_end() override;
  void on_draw() override;
  void on_room_end() override;

  std::string animation() const;
  void play(const std::string& name);
  // The right apple reached it.
  void eat();
  // A held apple was let go without being eaten: a head shake from a waiting animal.
  void refuse();

  int soundID = 0;         // animal index 0-23
  std::string spr_name;    // its image name
  int val = 0;             // its colour, short-list index
  bool on = true;          // drawn in grey
  int block_drag = 1;      // 1 until the run-in ends
  bool block_after_success = false;
  double target_x = 230, target_y = 350;
  int snd_hungry = -1, snd_run = -1;          // its sounds
  int h_hungry = -1, h_run = -1, h_eat = -1;  // their playing voices

 private:
  void stop_sounds();
  void free_image();
  bool ended_ = false;  // the task's end is called
};
