#pragma once
// The bear on its bike (depth -10, the built-in skeleton `spr_bear`), created 200 units
// left of the controller. It rides the road to the right at up to 15 units per frame,
// moves the camera and publishes its corner (`cam0x`, `cam0y`, the view's origin).
//
// Every frame: speed, move, take-off, camera, the two road probes, the state's work.
// States: 0 ride (the finish approach tested first), 1 air, 2 loop, 4 fork, 5 ramp,
// 12 brake (the finish).
// Custom event 0: the bump of a barrier passed without its colour: rolled back, up to 10
// bottles lost.
#include <string>

#include "platform/runtime/instance.h"

class race_bear : public plat::Instance {
  OBJECT(race_bear, plat::Instance)

 public:
  static constexpr double kDepth = -10;
  static constexpr double kCruise = 15;
  static constexpr double kBumpSpeed = -24;
  static constexpr int kMaxLost = 10;
  static constexpr double kProbe = 50;  // probes this far ahead of and behind the bear

  ~race_bear() override;
  void on_create() override;
  void on_step() override;
  void on_user_event(int n) override;
  void on_animation_end() override;
  void on_room_end() override;
  void on_destroy() override;

  // Sets the headlight's colour and its image on the slot "attachment_1".
  void set_color(int c);
  // After a filled band: the engine again, state 0, accelerating, "action_4_end".
  void set_off();

  double move = 0;
  bool rise = true;
  int state = 0;
  int color = 0;
  int headlight = -1;
  double jump_imp = 0;
  int jump_delay = 0;
  double ximp = 0, xdump = 0.5;
  double f0x = 0, f0y = 0, f1x = 0, f1y = 0;  // road points ahead of and behind the bear
  double center = 0;
  int count_eated_food = 0;
  int anim_count = 0;
  double camTrace = 0.4, cam_yoffset = -80;
  double cam_x = 0, cam_y = 0;  // the camera's top-left corner
  int bike_rides_snd = -1;
  plat::InstId root = plat::kNoInstance;  // the fork, loop or ramp being ridden
  double prev_x = 0, prev_y = 0;
  double loop_ang = 0, ang_step = 0;
  bool poehali = false;  // riding around the loop

 private:
  void follow_camera();
  void probe();
  void ride();
  // State 0's tests of the boxes of a fork, a loop and an active ramp; true when one
  // took the bear.
  bool enter_obstacle();
  void ride_loop();
  void ride_fork();
  void ride_ramp();
  // The angle of the motion since (prev_x, prev_y), which then becomes the position.
  void face_motion();
  void turn_towards(double target);
  void stop_engine();
  void start_engine();
};

// The skin the bear wears for the outfit kept in the outfit map: "" keeps the default.
std::string race_outfit_skin();
