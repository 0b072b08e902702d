#pragma once
// The duck scene (scene 1): seven ducklings drift in a pond and the child drags the
// three of the target colour to their mother; a soap that blows foam bubbles, the
// bubbles and a water tap are toys. It is the one scene with a touch pool of its own:
// while `short_1_mtPool` exists the shell's pool stands aside, and every touchable piece
// of the room, the four copies of the shorts' buttons included, is a `short_1_mtObj`.
#include <array>
#include <vector>

#include "platform/particles/particles.h"
#include "platform/runtime/input.h"
#include "shorts/core/short_contr.h"

namespace plat {
class Engine;
}

// The touch base of the scene: no global mode and no exact test, a finger hits an
// instance when it lies in its mask box, edges included.
class short_1_mtObj : public plat::Instance {
  OBJECT(short_1_mtObj, plat::Instance)

 public:
  // Raised by short_1_mtPool only, at the start of the frame.
  virtual void on_touch_press() {}
  virtual void on_touch_release_over() {}
  // The owned finger was lifted, wherever it was.
  virtual void on_global_release() {}

  int mt_devId_p = -1;
  double mt_mouse_x = 0, mt_mouse_y = 0;
  double mt_mouse_xprev = 0, mt_mouse_yprev = 0;
  bool mt_enable = true;
  bool mt_over = false;
};

class short_1_mtPool : public plat::Instance {
  OBJECT(short_1_mtPool, plat::Instance)

 public:
  void on_begin_step() override;
  void on_timer(int n) override;

  bool enable = true;
  plat::InstId obj = plat::kNoInstance;  // gets the back key when timer 1 fires
  std::array<bool, plat::kFingers> pressed{}, released{};
};

// --- The copies of the shorts' buttons ---

// A `short_1_mtObj` that presses like a `btn`: the click, the squash with its action
// (custom event 15) at its end, the `btn` family locked meanwhile, `align_ui` at room
// start.
class short_1_btn : public short_1_mtObj {
  OBJECT(short_1_btn, short_1_mtObj)

 public:
  void on_create() override;
  void on_step() override;
  void on_room_start() override;
  void on_destroy() override;
  void on_touch_press() override;
  void on_draw() override;

  double btn_pos = 0;
  double btn_delta_pos = 0.1;
  bool btn_frozen = false;
  double btn_start_x_scale = 0, btn_start_y_scale = 0;
  double btn_end_x_scale = 0, btn_end_y_scale = 0;
  int btn_align_type = 0;
};

class short_1_btn_back : public short_1_btn {
  OBJECT(short_1_btn_back, short_1_btn)

 public:
  void on_create() override;
  void on_user_event(int n) override;
  void on_key_press(int key) override;
  void on_destroy() override;
  void on_room_end() override;

  plat::InstId contr_id = plat::kNoInstance;
  bool track_back_key = true;
};

class short_1_next_game_btn : public short_1_btn {
  OBJECT(short_1_next_game_btn, short_1_btn)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
  void on_draw() override;
};

class short_1_restart_game_btn : public short_1_btn {
  OBJECT(short_1_restart_game_btn, short_1_btn)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
  void on_draw() override;
};

class short_1_repeat_task_btn : public short_1_btn {
  OBJECT(short_1_repeat_task_btn, short_1_btn)

 public:
  static constexpr double kScale = 0.8;

  void on_create() override;
  void on_step() override;
  void on_touch_press() override;
  void on_user_event(int n) override;
  void on_draw() override;

  plat::InstId par_id = plat::kNoInstance;
  bool intro_fin = false;
};

// --- The scene ---

class short_1_contr : public short_contr {
  OBJECT(short_1_contr, short_contr)

 public:
  static constexpr int kHintAgain = 12 * 60;

  void on_create() override;
  void on_shutters_open() override;
  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  void hint_cue() override;
  void finish_steps() override;
  double bar_count() const override;
  void show_repeat_task_btn() override;
  void place_bar_buttons(double bar_y) override;

  // The band the ducklings drift in and the mother's rectangle, room units.
  bool in_water(double px, double py) const;
  bool on_mother(double px, double py) const;

  // The score in whole thirds of `koef`; f_koef follows it.
  void score_step(int delta);

  int answ_cnt = 0;
  int score_steps = 0;
  std::array<double, 2> swimming_zone{};
  std::vector<std::array<double, 2>> targ_coords;
  std::vector<std::array<double, 3>> coord_ducklings;  // x, y, facing
  std::vector<std::array<double, 2>> coord_foams;
  std::array<int, 5> sprs_foam{-1, -1, -1, -1, -1};
};

class short_1_duckling : public short_1_mtObj {
  OBJECT(short_1_duckling, short_1_mtObj)

 public:
  static constexpr double kDrift = 0.125;  // pixels per frame
  static constexpr double kGlide = 35;     // pixels per frame

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_path_end() override;
  void on_animation_end() override;
  void on_draw() override;

  // Where a duckling dropped at (px, py) outside the water comes back to.
  static std::array<double, 2> return_point(const short_1_contr& c, double px, double py);

  int col = 16777215;
  bool move = false;
  int dir = 1;
  double start_xx = 0, start_yy = 0;
  double targ_xx = 0, targ_yy = 0;
  bool done = false;
  bool md = false;
  double md_x = 0, md_y = 0;
  int cnt = 0;
};

class short_1_foam : public short_1_mtObj {
  OBJECT(short_1_foam, short_1_mtObj)

 public:
  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_touch_press() override;

  // x, y, heading in degrees, speed in pixels per frame.
  void start(double heading, double speed);
  void pop_next_frame() { alarm[0] = 1; }

  std::array<double, 4> foam_arr{};
  double bf_left = 0, bf_right = 0, bf_top = 0, bf_bott = 0;
  bool meeting = false;
  int cnt_meeting = 0;
  plat::ParticleSystem system;

 private:
  void step_once();
  // What lies at the look-ahead point: a duckling first, else another bubble.
  plat::Instance* met_at(double px, double py);
  plat::ParticleType burst_, ring_;
  int emitter_ = -1;
};

class short_1_soap : public short_1_mtObj {
  OBJECT(short_1_soap, short_1_mtObj)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_timer(int n) override;
  void on_animation_end() override;

  bool press = false;
};

class short_1_water : public short_1_mtObj {
  OBJECT(short_1_water, short_1_mtObj)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_animation_end() override;

  bool press = false;
  bool action = false;
};

class short_1_duck : public plat::Instance {
  OBJECT(short_1_duck, plat::Instance)

 public:
  void on_animation_end() override;
};

class short_1_duck_back : public plat::Instance {
  OBJECT(short_1_duck_back, plat::Instance)

 public:
  void on_animation_end() override;
};

void register_short_duck(plat::Engine& engine);
