#pragma once
// The cannon: a bear holding a cannon whose drum carries the level's three balls. A
// tap near it turns the drum to the next colour and says it; a press held 10 frames
// or moved 5 px starts a pull, and letting go fires a ball of the front colour with
// an impulse of twice the pull. It takes every finger's press and release.
//
// Timer 0: the press has turned into a pull.
#include <string>

#include "platform/physics/physics.h"
#include "shell/touch/mtObj.h"

class gun : public mtObj {
  OBJECT(gun, mtObj)

 public:
  static constexpr double kDragMax = 128;  // press zone around the pull centre, and the longest pull
  static constexpr double kPassed = 20;    // a pull shorter than this cancels
  static constexpr double kPivotX = 24, kPivotY = 19;  // the drum's pivot in its image

  ~gun() override;
  void on_create() override;
  void on_global_press() override;
  void on_global_release() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void on_draw() override;

  // The cannon's position less (35, 32).
  plat::PhysPoint pull_centre() const { return {x - 35, y - 32}; }
  // What a release now would give the ball.
  plat::PhysPoint impulse() const;
  // The bone's world position; nothing when the skeleton has no such bone.
  bool bone(const std::string& name, double& bx, double& by, double* angle = nullptr);

  bool canShoot = true;
  bool pressed = false;
  double press_x = 0, press_y = 0;
  double pull_x = 0, pull_y = 0;  // the smoothed pull point
  double dragMax = kDragMax;
  bool dragging = false;
  bool pull_passed = false;
  double drum_angle = 0, drum_target = 0;
  double spin_speed = 0;
  int front_ball = 0;
  double front_alpha = 1;
  double ball_distance = 13;
  int last_colour_voice = -1;
  int tension_frames = 0;
  double aim_rest_y = 0;

 private:
  void end_pull();
  void turn_drum();
  void shoot();
  void draw_drum(double bx, double by, double bangle, double screen_angle);
  int drum_target_ = -1;
  int stretch_voice_ = -1;
};

// The skin the cannon's bear wears for the saved outfit; "" for the default.
std::string gun_outfit_skin();
