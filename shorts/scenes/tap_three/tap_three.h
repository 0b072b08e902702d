#pragma once
// The tap-one-of-three scenes 10, 13, 14, 15, 16 and 17: one piece carries three choices
// in the target and two other colours, the child taps one, the piece reacts and the
// scene is over. What the scenes differ in is one row of TapScene each; the monster of
// scene 10 and the guitar of scene 13 add their own steps.
#include <array>
#include <string>
#include <vector>

#include "shell/touch/mtObj.h"
#include "shorts/core/short_contr.h"

namespace plat {
class Engine;
}

struct TapScene {
  struct Rect {
    double left, top, right, bottom;
  };
  struct Point {
    double x, y;
  };
  int scene = 0;
  std::string key, file, first_anim;
  Point place{0, 0};  // from the stage centre, stage units
  double depth = -1;
  std::array<std::string, 3> choice_slots;  // slot prefixes, or names when `exact_slots`
  bool exact_slots = false;
  Point tap_anchor{0, 0}, hint_anchor{0, 0};
  std::array<Rect, 3> rects{};
  std::array<Point, 3> hints{};
  // The plain members' tap sounds and reaction; `hold_from_end` 1 holds the last frame.
  std::vector<std::string> tap_sounds;
  std::vector<std::string> result_slots;  // prefixes
  std::string result_exact;               // one more slot by its name
  std::string right_anim, right_snd, wrong_anim, wrong_snd;
  int hold_from_end = 1;
};

// The row of scene 10 or 13 to 17; nullptr for another.
const TapScene* tap_scene(int scene);

// The piece with the three choices. Its touch area is the shared mask.
class short_tap_piece : public mtObj {
  OBJECT(short_tap_piece, mtObj)

 public:
  static constexpr const char* kMask = "spr_short_10_mask";
  static constexpr int kMissRearm = 12 * 60;

  void on_create() override;
  void on_touch_press() override;
  void on_animation_end() override;
  void on_draw() override;

  // The choice 1 to 3 whose rectangle holds the point (choice 1 first); 0 none.
  int choice_at(double px, double py) const;
  // Choice n taken: the scene's sounds and reaction.
  virtual void choose(int n);
  int col_of(int n) const { return n == 1 ? col_1 : n == 2 ? col_2 : col_3; }
  bool right() const;

  int scene = 0;
  int col_1 = 16777215, col_2 = 16777215, col_3 = 16777215;
  int col = 16777215;
  bool done = false;
  bool hide = false;
  bool reacted = false;  // the reaction has ended

 protected:
  const TapScene& row() const { return *tap_scene(scene); }
  void finish(bool wrong);
};

class short_14_puddle : public short_tap_piece {
  OBJECT(short_14_puddle, short_tap_piece)
};
class short_15_bean : public short_tap_piece {
  OBJECT(short_15_bean, short_tap_piece)
};
class short_16_mechanic : public short_tap_piece {
  OBJECT(short_16_mechanic, short_tap_piece)
};
class short_17_chair : public short_tap_piece {
  OBJECT(short_17_chair, short_tap_piece)
};

class short_10_monster : public short_tap_piece {
  OBJECT(short_10_monster, short_tap_piece)

 public:
  static constexpr int kFirstIdle = 4 * 60, kIdleEvery = 8 * 60;

  void on_create() override;
  void on_touch_press() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void choose(int n) override;
};

class short_13_guitar : public short_tap_piece {
  OBJECT(short_13_guitar, short_tap_piece)

 public:
  static constexpr int kSlideAfter = 2 * 60;
  static constexpr double kSlide = 10, kSlideBy = 320;

  void on_step() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void choose(int n) override;
};

class short_13_artist : public plat::Instance {
  OBJECT(short_13_artist, plat::Instance)

 public:
  void on_animation_end() override;
  void on_draw() override;
};

// The shared controller of the six scenes.
class short_tap_contr : public short_contr {
  OBJECT(short_tap_contr, short_contr)

 public:
  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  void hint_cue() override;

  short_tap_piece* piece() const;
};

#define SHORT_TAP_CONTR(N)                          \
  class short_##N##_contr : public short_tap_contr { \
    OBJECT(short_##N##_contr, short_tap_contr)       \
  };
SHORT_TAP_CONTR(10)
SHORT_TAP_CONTR(13)
SHORT_TAP_CONTR(14)
SHORT_TAP_CONTR(15)
SHORT_TAP_CONTR(16)
SHORT_TAP_CONTR(17)
#undef SHORT_TAP_CONTR

void register_short_tap_three(plat::Engine& engine);
