#pragma once
// The mixing can of the mix-colours game, placed in room_g7: the skeleton "spr_banka"
// holding the colour already in it (`defaulte`), its rim dotted with the colour to make
// (the target marks) and white highlights beside them. A paint can that pours into it
// plays "action"; then "correct" and the end of the task, or "wrong" and "idle" again.
// While it is not in "idle" the paint cans neither move nor take presses, and the marks
// fade out (0.05 a frame); in "idle" they fade back in.
//
// Timers: 0 says the target voice (60 frames after a task's set-up, or after the start
// voice on the first task of a visit).
#include "platform/runtime/instance.h"

class banka : public plat::Instance {
  OBJECT(banka, plat::Instance)

 public:
  static constexpr double kDepth = -100;
  static constexpr double kFadeStep = 0.05;  // the marks' opacity per frame

  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void on_room_end() override;

  // A paint can of colour `poured` pours in: "action", the slots for the pour and, after a
  // wrong one, the half-and-half mix kept in `coler`.
  void pour(int poured, bool right);

  // Slot colours, each colour a table value at full opacity unless given.
  void paint_inside(int colour);  // "col_1_1", "col_1_3": the colour already in it
  void paint_poured(int colour);  // "col_2_1", "col_2_3"
  void paint_result(int colour);  // "col_0_9", "col_0_10"
  void paint_target_marks(double alpha);  // "col_3_0".."col_3_8" in `example`
  void paint_white_marks(double alpha);   // "li_0_0".."li_0_8" in white

  int examplei = 1;   // recipe number, 1 to 7
  int example = 0;    // the colour to make
  int defaulte = 0;   // the colour already in it
  int succes = 0;     // the colour that completes the recipe
  int coler = 0;      // the last wrong mix
  bool bol = false;   // the last pour was right
  bool sndoff = true; // a pick-up sounds (it rests in "idle")
  int voice = -1;     // the target voice playing, -1 none
  double marks = 1;   // the marks' opacity, 0 to 1

 private:
  void paint(const char* const* slots, int count, int colour, double alpha);
};
