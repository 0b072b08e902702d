#pragma once
// The presenter of a short as the scene controller sees it: the hint hand, the bear, the
// answer button and the cues that drive them. Until the presenter itself is built they
// do the least the controller needs: a talking cue plays its voice and, when it ends,
// hands the scene on (the creator's timer 8 in 1 frame); a tap or drag cue only plays its
// voice; the hand and the bear draw nothing.
#include <string>

#include "platform/runtime/instance.h"
#include "shell/touch/btn.h"

class short_hand_help : public plat::Instance {
  OBJECT(short_hand_help, plat::Instance)

 public:
  static constexpr double kDepth = -1000;

  void on_create() override;
  // 1: the cue's voice has ended.
  void on_user_event(int n) override;
  void on_draw() override {}

  plat::InstId creator = plat::kNoInstance;  // the scene's controller
  bool talk_end_bear = false;                 // the bear may leave
  int state = 0;                              // 0 talking cue, 1 tap cue, 2 drag cue
  std::string help_snd;                       // the running cue's voice
};

class shorts_bear : public plat::Instance {
  OBJECT(shorts_bear, plat::Instance)

 public:
  static constexpr double kDepth = -1001;

  void on_create() override;
  void on_draw() override {}

  int state = -1;  // -1 hidden
};

// The yes/no answer of scenes 0 and 7; stays pressable while another button animates.
class short_choice_btn : public btn {
  OBJECT(short_choice_btn, btn)

 public:
  bool frozen_by_others() const override { return false; }

  plat::InstId par_id = plat::kNoInstance;  // the scene's controller
  bool correct = false;                      // pressing it answers yes
  bool game_finish = false;                  // the scene is over: slide away
};

// The talking cue: the voice, then the controller's timer 8.
void call_short_help_hand(const std::string& voice, plat::InstId creator);
// The tap cue at (x, y).
void call_short_help_hand(const std::string& voice, double x, double y);
// The drag cue from (x, y) to (x_dest, y_dest).
void call_short_help_hand(const std::string& voice, double x, double y, double x_dest, double y_dest);

// A piece was touched: the controller's `first_press` is set and its idle hint cancelled.
void hide_short_help_hand();
