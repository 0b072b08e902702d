#pragma once
// The interstitial transition: covers the screen with its animation ("start", then
// "idle"), has `Mediation` show an interstitial, and once the ad is over (or 5 frames
// after the request without an answer) uncovers ("end") and goes on.
//
// Mode 0 waits in rm_universal_inter over a snapshot of the game, whose room is kept
// persistent meanwhile, and comes back to it. Mode 1 goes on in place: it restarts the
// game of `goto_room` (`call_game_restart`) or opens `goto_room`.
//
// Persistent, so that it lives through the room changes it causes. While it lives an
// invisible `screen_locker` takes every press.
// Timer 0: the wait for the answer ran out. Custom event 1: the ad is over.
#include <string>

#include "platform/runtime/instance.h"

class inter_transition : public plat::Instance {
  OBJECT(inter_transition, plat::Instance)

 public:
  static constexpr double kDepth = -15999;
  static constexpr int kAnswerWait = 5;  // frames
  static constexpr const char* kWaitRoom = "rm_universal_inter";

  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;
  void on_animation_end() override;
  void on_room_start() override;
  void on_draw() override {}
  void on_draw_gui() override;

  // Called once by the gate right after creation. `room` and `restart` count in mode 1.
  void init(int new_mode = 0, const std::string& room = "", bool restart = false);

  int mode = 0;
  std::string goto_room;  // mode 0: where to come back to; mode 1: the room to restart or open
  bool call_game_restart = false;
  int spr_bg = -1;        // mode 0: snapshot of the screen; -1 none
  double bg_scale = 1;    // makes the snapshot cover the view
  plat::InstId locker = plat::kNoInstance;

 private:
  void play(const std::string& animation);
  void animation_done();

  std::string animation_;  // the animation now playing
  bool has_skeleton_ = false;
};
