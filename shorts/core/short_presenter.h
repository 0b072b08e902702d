#pragma once
// The presenter of a short: the hint hand that sequences the scene's voices and points
// at or drags the right piece, the bear that leans in from an edge of the view and sends
// out sound waves while a voice speaks, and the yes/no answer button of scenes 0 and 7.
//
// The hand's cues: talking (invisible; the voice, then the creator's timer 8 at the end
// of the talking loop in which the voice ended), tap (the hand taps at a point while the
// voice plays) and drag (it grabs at a point, then the voice starts and the hand carries
// to the end point). Every animation goes through short_set_anim, so missing art still
// ends each one.
#include <array>
#include <string>

#include "platform/runtime/instance.h"
#include "shell/touch/btn.h"

class short_hand_help : public plat::Instance {
  OBJECT(short_hand_help, plat::Instance)

 public:
  static constexpr double kDepth = -1000;
  static constexpr double kPathFactor = 40;  // percent of `spd` at both points: 6 units a frame
  static constexpr int kDragLinger = 10;     // frames the hand stays after a drag path's end

  void on_create() override;
  // 0: the drag path starts; 1: the cue's voice has ended.
  void on_user_event(int n) override;
  void on_step() override;
  void on_animation_end() override;
  void on_path_end() override;

  // Plays the cue's voice (help_snd) with custom event 1 as its completion; an empty
  // key has ended at once.
  void start_voice();
  bool shown() const;  // opacity 1

  plat::InstId creator = plat::kNoInstance;  // the scene's controller
  int state = 0;                              // 0 talking cue, 1 tap cue, 2 drag cue
  std::string help_snd;                       // the running cue's voice
  double x_dest = 0, y_dest = 0;              // the end of a drag
  bool talk_end = false;                      // the cue's voice has ended
  bool talk_end_bear = false;                 // the bear may leave (it clears this)
  bool move_end = false;                      // the drag path (or scene 18's pillow) is back
  double spd = 15;                            // drag path speed
  int cnt = 0;                                // frames since the drag path ended
  bool path_over = false;                     // counting those frames
};

class shorts_bear : public plat::Instance {
  OBJECT(shorts_bear, plat::Instance)

 public:
  static constexpr double kDepth = -1001;
  static constexpr double kLean = 45;   // degrees
  static constexpr double kTurn = 5;    // degrees a frame
  static constexpr int kWaveEvery = 9;  // frames

  void on_create() override;
  // 0: placed on its edge by `state`.
  void on_user_event(int n) override;
  void on_step() override;
  // 10: one wave.
  void on_timer(int n) override;

  int state = -1;  // -1 hidden, 0 right edge talking, 1 leaving it, 2 left edge talking, 3 leaving it
  bool talk = false;        // leaning in and talking
  bool bear_speak = false;  // waves running
  std::array<double, 3> offsets{-8, 8, 0};
  int cnt = 0;  // next offset
};

class shorts_bear_soundwave : public plat::Instance {
  OBJECT(shorts_bear_soundwave, plat::Instance)

 public:
  static constexpr double kSpeed = 7;
  static constexpr double kFade = 0.05;

  void on_create() override;
  void on_step() override;

  double start_im_xsc = 1;  // its first horizontal scale: the sign it grows with
};

// The yes/no answer of scenes 0 and 7. Stays pressable while other buttons squash, and
// is given touch back only by its controller.
class short_choice_btn : public btn {
  OBJECT(short_choice_btn, btn)

 public:
  static constexpr double kPulseGrow = 0.015, kPulseShrink = 0.02, kPulseAbove = 0.1;
  static constexpr double kSlide = 15, kSlideBy = 200;
  static constexpr int kRearm = 12 * 60;  // the controller's idle hint after an answer

  void on_create() override;
  void on_step() override;
  void on_touch_press() override;
  // 15: the action, at the end of the squash.
  void on_user_event(int n) override;
  void on_draw() override;

  bool frozen_by_others() const override { return false; }

  plat::InstId par_id = plat::kNoInstance;  // the scene's controller
  bool correct = false;                      // pressing it answers yes
  int col = 0xFFFFFF;                        // tint
  bool help = false;                         // pulsing
  int cnt = 0;                               // pulse phase, 0 to 3
  bool game_finish = false;                  // the scene is over: slide away
};

// The target colour as an 80-unit square.
class short_task : public plat::Instance {
  OBJECT(short_task, plat::Instance)

 public:
  void on_draw() override;
};

// The talking cue: the voice, then the controller's timer 8.
void call_short_help_hand(const std::string& voice, plat::InstId creator);
// The tap cue at (x, y).
void call_short_help_hand(const std::string& voice, double x, double y);
// The drag cue from (x, y) to (x_dest, y_dest).
void call_short_help_hand(const std::string& voice, double x, double y, double x_dest, double y_dest);

// A piece was touched: a showing hand lets go, the bear leaves, the controller's
// `first_press` is set and its idle hint cancelled. A playing voice goes on.
void hide_short_help_hand();
