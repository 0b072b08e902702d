#pragma once
// The drag-one scenes: one of three coloured pieces is dragged to a receiver, which
// plays a right or a wrong outcome whose end finishes the scene. Scene 5 the pipes and
// the plumber, scene 6 the patches and the sock, scene 19 the two-colour balls and the
// boy. Once a piece is committed no piece takes a touch again, not even one still
// flying back from an earlier drop.
#include <string>

#include "shorts/core/drag.h"
#include "shorts/core/short_contr.h"

namespace plat {
class Engine;
}

// What the three controllers share: the piece committed to the receiver.
class short_drag_one_contr : public short_contr {
  OBJECT(short_drag_one_contr, short_contr)

 public:
  bool goal_reached() const override { return committed; }
  bool committed = false;
};

class short_5_contr : public short_drag_one_contr {
  OBJECT(short_5_contr, short_drag_one_contr)

 public:
  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  void hint_cue() override;
};

class short_6_contr : public short_drag_one_contr {
  OBJECT(short_6_contr, short_drag_one_contr)

 public:
  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  void hint_cue() override;
};

class short_19_contr : public short_drag_one_contr {
  OBJECT(short_19_contr, short_drag_one_contr)

 public:
  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  void hint_cue() override;
  std::string intro_voice() const override;
  std::string hint_voice() const override;

  int num = 1;  // the voice pair
};

// The voice pair of scene 19 for a target and its second colour.
int short_19_pair(int target, int second);

// The sock's colour: the first of a shuffled palette neither in `list` nor black; white
// when there is none.
int short_6_sock_colour(const std::vector<int>& list);

// A piece of these scenes: where it rests, and the way back there.
class short_drag_one_piece : public drag {
  OBJECT(short_drag_one_piece, drag)

 public:
  void on_create() override;
  void on_path_end() override;

  double xstart = 0, ystart = 0;
  double t_alpha = 1;  // the marker's opacity

 protected:
  // A drop outside the receiver: flies back (more than 10 units away, with the wrong
  // sound) or is put back at once; the hint comes again 12 s later.
  void go_back();
  // The controller of the room, or nullptr.
  static short_drag_one_contr* contr();
  static bool committed();
  // Any other piece of the same type is held.
  bool other_held() const;
};

class short_5_toobe : public short_drag_one_piece {
  OBJECT(short_5_toobe, short_drag_one_piece)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_step() override;
  void on_draw() override;

  int col = 16777215;
  int num = 0;
  int spr_t = -1;
};

class short_5_water : public plat::Instance {
  OBJECT(short_5_water, plat::Instance)

 public:
  void on_create() override;
  void on_user_event(int n) override;
  void on_animation_end() override;

  int toobe_num = 0;
  bool ended = false;
};

class short_6_patch : public short_drag_one_piece {
  OBJECT(short_6_patch, short_drag_one_piece)

 public:
  void on_touch_press() override;
  void on_global_release() override;
  void on_step() override;
  void on_path_end() override;
  void on_draw() override;

  int col = 16777215;
  int num = 0;
  bool done = false;

 private:
  void release_step();
};

class short_6_sock : public plat::Instance {
  OBJECT(short_6_sock, plat::Instance)

 public:
  void on_create() override;
  void on_user_event(int n) override;
  void on_animation_end() override;
  void on_draw() override;

  int col = 16777215;
  int patch_num = 0;
  bool ended = false;
};

class short_19_ball : public short_drag_one_piece {
  OBJECT(short_19_ball, short_drag_one_piece)

 public:
  void on_create() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_step() override;
  void on_path_end() override;
  void on_draw() override;

  int col_0 = 16777215;
  int col_1 = 16777215;
  int spr_b_t = -1;
  int spr_t = -1;
};

class short_19_boy : public plat::Instance {
  OBJECT(short_19_boy, plat::Instance)

 public:
  void on_create() override;
  void on_animation_end() override;
  void on_draw() override;

  bool ended = false;
};

void register_shorts_drag_one(plat::Engine& engine);
