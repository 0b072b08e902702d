#pragma once
// The shutters of a short: made closed over the stage by the scene controller, they
// keep the touch pool off, open a second later and hand the scene to the controller.
// Someone else closes them (the end bar's next and restart set "action_close"); once
// closed they either reopen the same room ("game_restart") or save the learning store,
// pick the next short, let the interstitial gate in from the fifth closing on, open
// the next short's room and report the end of this one ("game_end").
//
// Animations (skeleton "shorts/shutters.json"): "idle_close", "action_open",
// "idle_open", "action_close". Without the file, or without one of the four, each
// animation ends after 30 frames (short_set_anim) and nothing is drawn.
// Timer 0: the opening.
#include <string>

#include "platform/runtime/instance.h"

class shorts_shutters : public plat::Instance {
  OBJECT(shorts_shutters, plat::Instance)

 public:
  static constexpr const char* kFile = "shorts/shutters.json";
  static constexpr int kOpenDelay = 60;  // frames closed before the opening

  void on_create() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void on_draw() override;

  plat::InstId g_par_id = plat::kNoInstance;  // the scene's controller
  std::string act = "game_end";               // when closed: "game_end" or "game_restart"
  bool finish = false;                        // a closing animation has ended
  int next_short = -1;                        // the scene picked at the closing

 private:
  void closing();

  bool drawable_ = false;  // the skeleton loaded with all four animations
  bool closed_ = false;    // the closing sequence has run
};
