#pragma once
// The exit transition from a game or a short to the main menu: a pair of bear paws
// cover the screen; held there, it asks `Mediation` for an interstitial and goes on to
// `main_menu_room` once the ad is over, 5 s after the request without an answer, or at
// once when no ad is due or loaded; the paws then open over the menu.
//
// While it lives no touch-aware instance takes touches; its removal gives touch back
// and has the banner placed for the room now current. Persistent, so that it can finish
// over the menu. When the paws cannot be loaded it goes the same road without them.
// Timer 0: the wait for the answer ran out. Custom event 1: the ad is over.
#include "platform/runtime/engine.h"
#include "platform/runtime/instance.h"

class win_end : public plat::Instance {
  OBJECT(win_end, plat::Instance)

 public:
  static constexpr double kDepth = -99999;
  static constexpr const char* kPaws = "sd/bear_transition/bear_paws_menu.json";
  static constexpr double kCoverFrame = 34;  // the paws cover the screen
  static constexpr double kSpeed = 1.5;
  static constexpr double kScaleG14 = 1.3;
  static constexpr int kAnswerWait = 5 * plat::kFps;

  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;
  void on_animation_end() override;
  void on_room_start() override;

  bool ps = false;  // the paws reached the covering frame and are held there

 private:
  void covered();
  void delete_paws();

  bool has_paws_ = false;
  bool leaving_ = false;  // on the way to the menu
};
