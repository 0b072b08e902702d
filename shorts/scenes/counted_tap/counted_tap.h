#pragma once
// The counted tap scenes: the pop-it (8), where the child presses the six bubbles of the
// target colour, and the wolves among the lambs (9), where the child taps the five
// animals that are not of the target colour. Each right tap fills the bar by a step.
#include <array>
#include <vector>

#include "shell/touch/mtObj.h"
#include "shorts/core/short_contr.h"

namespace plat {
class Engine;
}

// The score of a counted scene in whole steps: `koef` × (right − wrong) / N, so that N
// right taps and no wrong one give exactly `koef`.
double short_counted_score(double koef, int right, int wrong, int n);

// --- Scene 8 ---

class short_8_pop_it : public mtObj {
  OBJECT(short_8_pop_it, mtObj)

 public:
  static constexpr int kPressed = 60;  // frames a bubble stays pressed in
  static constexpr double kFade = 0.1;

  void on_create() override;
  void on_touch_press() override;
  void on_timer(int n) override;
  void on_step() override;

  int col = 16777215;
  bool done = false;  // pressed as a right bubble
  bool hide = false;  // fading out
  int spr_pop_it_up = -1, spr_pop_it_down = -1;
};

class short_8_contr : public short_contr {
  OBJECT(short_8_contr, short_contr)

 public:
  static constexpr int kGoal = 6;
  static constexpr double kDepth = -2;
  static constexpr double kStep = 122;  // between bubbles of a row, stage units
  struct Row {
    int bubbles;
    double first_x, y;
  };
  static constexpr std::array<Row, 5> kRows{{{3, -122, -200}, {4, -182, -90}, {5, -244, 20}, {4, -182, 130},
                                             {3, -122, 240}}};

  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  void hint_cue() override;
  void finish_steps() override;
  double bar_count() const override;

  std::vector<short_8_pop_it*> bubbles() const;

  int wrong_answ_cnt = 0;
};

// --- Scene 9 ---

class short_9_lamb : public mtObj {
  OBJECT(short_9_lamb, mtObj)

 public:
  static constexpr double kRun = 424.26;  // 600 pixels at 45 degrees, each way
  static constexpr double kPathSpeed = 30, kPathFactor = 30;
  static constexpr int kRearm = 12 * 60;

  void on_touch_press() override;
  void on_animation_end() override;
  void on_path_end() override;
  void on_step() override;
  void on_draw() override;

  int col = 16777215;
  bool correct = false;  // a wolf: not of the target colour
  bool done = false;     // a wolf that has run off
  bool run = false;      // a wolf tapped and running
};

class short_9_contr : public short_contr {
  OBJECT(short_9_contr, short_contr)

 public:
  static constexpr int kGoal = 5;
  struct Place {
    double x, y;
    int facing;
  };
  static constexpr std::array<Place, 10> kPlaces{{{-12, -79, 1},
                                                 {170, -110, -1},
                                                 {-175, -95, 1},
                                                 {-117, 47, 1},
                                                 {93, -38, -1},
                                                 {12, 85, -1},
                                                 {83, 224, 1},
                                                 {-43, 180, 1},
                                                 {-191, 191, 1},
                                                 {144, 99, -1}}};

  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  bool goal_reached() const override;
  void hint_cue() override;
  void finish_steps() override;
  double bar_count() const override;
  void draw_backdrop() override;

  std::vector<short_9_lamb*> animals() const;
  // Raised by a run's or a jump's end: the finish once all five wolves are tapped.
  void piece_ended();

  bool game_task_done = false;
  double cnt1 = 0, cnt2 = 0, cnt3 = 0;  // cloud drift, pixels
  std::array<Place, 10> coord_sheeps = kPlaces;
  int spr_bg_back = -1, spr_bg_front = -1, spr_cloud1 = -1, spr_cloud2 = -1, spr_cloud3 = -1;
  int wrong_answ_cnt = 0;
};

void register_shorts_counted_tap(plat::Engine& engine);
