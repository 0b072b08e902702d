#pragma once
// The collect scenes: every piece of the target colour is dragged into one receiver and
// a bar fills as they go in. What the scenes share lives here: the drop of a piece
// (`short_collect_piece`), the score from whole counts and the idle hint on the first
// target piece not yet in (`short_collect_contr`). Scene 2, the potion: eight
// ingredients into the boiler, with the fire, its bellows and a magic ball to play with.
// Scene 4, the farmer: sheep of the target colour into the tractor's trailer, the rest
// re-layered on the meadow. Scene 12, the robot: two batteries into the robot, whose
// verdict counts the right ones.
#include <string>

#include "platform/particles/particles.h"
#include "shell/touch/mtObj.h"
#include "shorts/core/drag.h"
#include "shorts/core/short_contr.h"

namespace plat {
class Engine;
}

class short_hand_help;
class short_collect_piece;

class short_collect_contr : public short_contr {
  OBJECT(short_collect_contr, short_contr)

 public:
  static constexpr int kHintAgain = 12 * 60;

  // The right pieces the scene needs.
  virtual int needed() const { return 4; }
  // The score after an arrival [`koef` × (right − wrong) / N].
  virtual double score() const;
  // No piece takes a touch again [the goal reached or the scene finished].
  virtual bool pieces_locked() const;
  // After a release [timer 10 := 12 s].
  virtual void rearm_hint();
  // The hint's end, stage units.
  virtual double hint_end_x() const { return 0; }
  virtual double hint_end_y() const { return 70; }
  // Turns the hand toward the piece it points at [−s at or right of the centre, else s].
  virtual void turn_hand(short_hand_help& hand, const short_collect_piece& piece);

  bool goal_reached() const override { return correct_answ_cnt >= needed(); }
  void hint_cue() override;

  // Counts an arrival and sets the score; nothing once the scene is finished, so the
  // score stays the one the learning update and the end report saw.
  void count_arrival(bool right);
  // Touch for every piece at rest: neither in, nor flying, nor held back by the scene.
  void touch_resting(bool on);
  // The first piece in creation order of the target colour and not done.
  short_collect_piece* first_target() const;

  int right_cnt = 0, wrong_cnt = 0;  // arrivals so far
};

// A piece of a collect scene. Its scene gives the depths, the drop zone and what an
// arrival does.
class short_collect_piece : public drag {
  OBJECT(short_collect_piece, drag)

 public:
  static constexpr double kFlightSpeed = 35;
  static constexpr double kNear = 10;    // a release this close to the start goes back at once
  static constexpr double kArrived = 1;  // a path end this close to a point is there

  void on_touch_press() override;
  void on_global_release() override;
  void on_path_end() override;

  int col = 16777215;
  bool done = false;
  bool flying = false;  // on its way back to the start
  double start_xx = 0, start_yy = 0;
  double targ_xx = 0, targ_yy = 0;

  // The controller of the room, or nullptr.
  static short_collect_contr* contr();

 protected:
  virtual double rest_depth() const { return -4; }
  virtual double held_depth() const { return -10; }
  // The start point is where the piece is picked up [true]; else where it was made.
  virtual bool start_at_press() const { return true; }
  virtual bool in_drop_zone() const { return false; }
  // The scene's own case after the drop zone's: true when it has dealt with the release.
  virtual bool own_drop() { return false; }
  // Every other release flies back [false: only one farther than 10 units].
  virtual bool always_back() const { return false; }
  virtual bool wrong_sound() const { return true; }
  // Done and untouchable: the way into the receiver [a flight to the goal at 35 a frame].
  virtual void go_in();
  // The path has ended on the goal.
  virtual void arrived() {}
  // The path has ended on the start, touch already given back where it may be.
  virtual void back_home() {}
  virtual void pressed() {}

 private:
  bool other_held() const;
};

// --- Scene 2 ---

class short_2_contr : public short_collect_contr {
  OBJECT(short_2_contr, short_collect_contr)

 public:
  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  bool pieces_locked() const override;
  double bar_count() const override { return correct_answ_cnt; }
  void draw_backdrop() override;

  // The boiler lets the ingredients be taken again.
  void free_pieces();

  bool locked = false;  // a wrong ingredient is in: nothing is taken until its explosion ends
};

class short_2_item : public short_collect_piece {
  OBJECT(short_2_item, short_collect_piece)

 public:
  static constexpr double kPathFactor = 40;  // into the boiler: 14 units a frame

  // Image and colour of ingredient `i`.
  void setup(int i, int colour);
  void on_draw() override;

  int num = 0;

 protected:
  bool in_drop_zone() const override;
  void go_in() override;
  void arrived() override;
};

class short_2_boiler : public plat::Instance {
  OBJECT(short_2_boiler, plat::Instance)

 public:
  void on_create() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void on_draw() override;

  // An ingredient has come in.
  void take(int colour, bool right);

  bool correct = false;
  int wood = -1;
};

class short_2_fire : public plat::Instance {
  OBJECT(short_2_fire, plat::Instance)

 public:
  void on_create() override;
  void on_animation_end() override;

  std::string next_anim = "idle_small_fire";
};

class short_2_bellows : public mtObj {
  OBJECT(short_2_bellows, mtObj)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_animation_end() override;

  bool press = false;
};

class short_2_magic_ball : public mtObj {
  OBJECT(short_2_magic_ball, mtObj)

 public:
  static constexpr double kHalf = 8;  // the emitters' square, ± units round the ball

  void on_create() override;
  void on_touch_press() override;

  plat::ParticleSystem system;
  plat::ParticleType sparkle[3];  // types 1 to 3
  int emitter[3] = {-1, -1, -1};
};

// --- Scene 4 ---

class short_4_contr : public short_collect_contr {
  OBJECT(short_4_contr, short_collect_contr)

 public:
  void on_create() override;
  void make_pieces() override;
  void set_pieces_touch(bool on) override { touch_resting(on); }
  int needed() const override { return 6; }
  double hint_end_x() const override { return 100; }
  double hint_end_y() const override { return 110; }
  double bar_count() const override { return correct_answ_cnt; }
  void draw_backdrop() override;

  int back = -1, front = -1, cloud1 = -1, cloud2 = -1;
  double cnt1 = 0, cnt2 = 0;  // the clouds' drift, room units
};

class short_4_sheep : public short_collect_piece {
  OBJECT(short_4_sheep, short_collect_piece)

 public:
  // Sheep k of the flock, facing +1 or -1, in its colour.
  void setup(int k, int facing, int colour);
  void on_timer(int n) override;
  void on_step() override;
  void on_animation_end() override;
  void on_draw() override;

  // The flock by height, the highest drawn farthest; `moved` takes its new resting scale.
  static void relayer(short_4_sheep* moved);

  double start_scale = 1;  // resting horizontal scale; its sign the facing
  int num = 0;

 protected:
  double rest_depth() const override { return depth; }
  double held_depth() const override { return -20; }
  bool in_drop_zone() const override;
  bool own_drop() override;
  bool always_back() const override { return true; }
  bool wrong_sound() const override { return false; }
  void arrived() override;
  void back_home() override;
  void pressed() override;
};

class short_4_traktor : public plat::Instance {
  OBJECT(short_4_traktor, plat::Instance)

 public:
  void on_create() override;
  void on_animation_end() override;
  void on_draw() override;

  bool finish = false;  // leave at the end of the next reaction
  bool ended = false;
};

class short_4_pricep : public plat::Instance {
  OBJECT(short_4_pricep, plat::Instance)

 public:
  void on_create() override;
  void on_animation_end() override;
  void on_draw() override;
};

// --- Scene 12 ---

class short_12_contr : public short_collect_contr {
  OBJECT(short_12_contr, short_collect_contr)

 public:
  void make_pieces() override;
  void set_pieces_touch(bool on) override { touch_resting(on); }
  int needed() const override { return 2; }
  bool goal_reached() const override { return false; }  // the hint stops only with the finish
  double score() const override { return koef * right_cnt / 2; }
  bool pieces_locked() const override { return finish_g || cnt >= 2; }
  void rearm_hint() override;
  double hint_end_x() const override { return -7; }
  double hint_end_y() const override { return 60; }
  void turn_hand(short_hand_help& hand, const short_collect_piece& piece) override;
  double bar_count() const override { return cnt; }
};

class short_12_battery : public short_collect_piece {
  OBJECT(short_12_battery, short_collect_piece)

 public:
  // Battery i in its colour, mirrored (-1) or not (1).
  void setup(int i, int colour, int mirror);
  void on_step() override;
  void on_draw() override;

  int mirror = 1;
  int overlay = -1;

 protected:
  double rest_depth() const override { return -3; }
  double held_depth() const override { return -4; }
  bool start_at_press() const override { return false; }
  bool in_drop_zone() const override;
  void go_in() override;
};

class short_12_robot : public plat::Instance {
  OBJECT(short_12_robot, plat::Instance)

 public:
  void on_create() override;
  // 3: the verdict.
  void on_user_event(int n) override;
  void on_animation_end() override;
  void on_draw() override;

  int bat_cnt = 0;
  int col1 = 16777215, col2 = 16777215;
  bool ended = false;
};

void register_shorts_collect(plat::Engine& engine);
