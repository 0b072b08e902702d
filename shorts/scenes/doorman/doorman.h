#pragma once
// Scene 0: a guard at a door and a queue of five persons, two in the target colour. For
// the front person the child answers yes (let in) or no (turn away); the scene ends when
// the fifth person has left the stage.
#include "platform/runtime/instance.h"
#include "shorts/core/short_contr.h"

namespace plat {
class Engine;
}

class short_0_contr : public short_contr {
  OBJECT(short_0_contr, short_contr)

 public:
  static constexpr int kAnswers = 5;
  static constexpr double kPlace = 110;  // between two places of the queue, stage units

  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  bool goal_reached() const override;
  void hint_cue() override;
  void answer_pressed(short_choice_btn& b) override;
  // 0 yes, 1 no; the rest the contract's.
  void on_user_event(int n) override;

  // The score in whole steps of `koef` / 5.
  void add_step(int by);

  int hint = -1;  // 0 the idle hint points at yes, 1 at no
  int steps = 0;

 private:
  void answer(bool yes);
};

class short_0_security : public plat::Instance {
  OBJECT(short_0_security, plat::Instance)

 public:
  void on_animation_end() override;
};

class short_0_item : public plat::Instance {
  OBJECT(short_0_item, plat::Instance)

 public:
  static constexpr double kStepSpeed = 5;  // pixels a frame

  void on_step() override;
  void on_animation_end() override;
  void on_draw() override;

  int num = 0;
  int col = 16777215;
  bool correct_answer = false;
  int stage = 0;  // 0 waiting, 3 stepping, 4 passing the door, 5 thrown out
  double move_to = 0;

 private:
  void queue_moves_up();
  void leave_stage();
};

void register_short_doorman(plat::Engine& engine);
