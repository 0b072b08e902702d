#pragma once
// The ice-cream lick scene (11): three ice creams on sticks, one in the target colour,
// and a tongue from the stage's bottom edge that a finger pulls up and turns. While its
// tip meets an ice cream it licks it down stage by stage; the first ice cream licked
// down ends the scene, with the full score only when it was the target's.
#include <array>
#include <string>

#include "shell/touch/mtObj.h"
#include "shorts/core/short_contr.h"

namespace plat {
class Engine;
}

class short_11_ice : public plat::Instance {
  OBJECT(short_11_ice, plat::Instance)

 public:
  static constexpr int kStages = 9;
  static constexpr int kContact = 10;     // frames of contact a stage
  static constexpr int kFinishAfter = 5;  // frames from the last stage to the finish

  void on_timer(int n) override;
  void on_draw() override;

  // Loads the images of ice cream `i` (0 to 2).
  void load(int i);
  // One frame of contact with the tongue's tip.
  void licked();

  int num = 0;
  int col = 16777215;
  int stage = 0;
  int cnt = 0;  // frames of contact since the last stage
  std::array<int, kStages + 1> spr_ice_cream{};  // stage 0 to 9
  int spr_stick = -1;
  int spr_light = -1;                 // the highlight shown now; -1 none
  std::array<int, 6> spr_lights{};    // 0 to 5; -1 where the ice cream has none
};

class short_11_tongue : public mtObj {
  OBJECT(short_11_tongue, mtObj)

 public:
  static constexpr double kMaxDir = 29;
  static constexpr double kReach = 320;  // pixels
  static constexpr double kTip = 40;     // the lick circle's radius, pixels
  static constexpr int kRearm = 12 * 60;

  ~short_11_tongue() override;
  void on_create() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_step() override;
  void on_draw() override;
  void on_room_end() override;

  // `dir` for a pointer at (px, py): its direction from the tongue less 90, in -180..180,
  // then held to -29..29.
  double dir_to(double px, double py) const;
  // The scene is over: untouchable and at rest, the idle loop again.
  void rest();
  // The surface and the last image, released.
  void release();
  // This frame's image of the stretched tongue (`spr_1`, also its touch shape): the
  // surface made where it is missing, cleared, the skeleton drawn into it, read back.
  void make_frame();

  int spr_w = 0, spr_h = 0;
  std::string anim = "idle2";
  bool press = false;
  double press_y = 0;
  double dir = 0, dist = 0, y_s = 0, cnt = 0;
  int surf = -1;
  int spr_1 = -1;
  double t_x = 0, t_y = 0;
  int col = 16777215;

 private:
  void lick_test();
  void set_anim(const std::string& a);
  void swap_loop(const char* from, const char* to);
};

class short_11_contr : public short_contr {
  OBJECT(short_11_contr, short_contr)

 public:
  void make_pieces() override;
  void set_pieces_touch(bool on) override;
  void hint_cue() override;
  void finish_steps() override;
  double bar_count() const override;
  void on_room_end() override;

  short_11_tongue* tongue() const;
  short_11_ice* ice(int i) const;
};

void register_shorts_lick(plat::Engine& engine);
