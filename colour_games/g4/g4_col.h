#pragma once
// A colour button of the right-colour game. It answers on the press: the right colour
// brings a happy face, the praise and the colour's name and ends the task; a wrong one
// a sad face while the object wobbles. While any button's face shows, and for 1 s after
// it has gone, every button refuses presses (`blockMultyTouch`).
//
// Timers: 0 settles the colour (1, 2 or 3 frames after the task start, by the button's
// place), 1 lifts the press lock 60 frames after the face has gone, 2 ends the task
// 120 frames after a right press while the voice is off.
#include "shell/touch/mtObj.h"

class g4_obj;

class g4_col : public mtObj {
  OBJECT(g4_col, mtObj)

 public:
  static constexpr double kFadeIn = 0.1;        // alpha per frame
  static constexpr double kFaceStart = 2;       // a face's opacity when it comes; opaque above 1
  static constexpr double kFaceStep = 0.03;     // per drawn frame
  static constexpr double kFaceLeft = 80;       // the face's centre left of the button, room units
  static constexpr int kUnlockFrames = 60;      // after the face, until presses are taken again
  static constexpr int kQuietEndFrames = 120;   // right press to the task end with the voice off

  enum Face { kNone = 0, kHappy = 1, kSad = 2 };

  void on_create() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_draw() override;
  void on_touch_press() override;

  int col = 0;          // colour-table row
  int face = kNone;
  double face_al = 0;   // the face's opacity, counting down from kFaceStart

 private:
  void draw_face();
  int face_image_ = -1;
};
