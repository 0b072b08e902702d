#pragma once
// The radio's equalizer and its 15 columns. While tuning (locked) the columns follow
// the station's music; after success (unlocked) they build a right-pointing arrow and
// one tap ends the task through the game-over cycle.
//
// eq_column timer 0: every 3 frames, the column's next height.
#include <vector>

#include "shell/touch/mtObj.h"

class eq_column;

class equalizer : public mtObj {
  OBJECT(equalizer, mtObj)

 public:
  static constexpr double kDepth = -1;
  static constexpr int kColumns = 15;

  void on_create() override;
  void on_touch_press() override;

  // Locked: every column back to 0 and off the arrow. Unlocked: the arrow's shares.
  void set_lock(bool locked);
  eq_column* column(int ind) const;  // 1-15

  double width = 0, height = 0;  // the image's size minus 32 each
  int columns_count = kColumns;
  bool lock = true;
  bool pressed = false;
  std::vector<plat::InstId> columns;
};

class eq_column : public plat::Instance {
  OBJECT(eq_column, plat::Instance)

 public:
  static constexpr double kDepth = -2;
  static constexpr int kTick = 3;  // frames
  static constexpr int kColour = 0x2ACB7E;  // #7ECB2A

  void on_create() override;
  void on_timer(int n) override;
  void on_draw() override;

  int ind = 1;
  int max_squares = 6;
  double square_height = 0;
  double squares = 0;
  int arrow_squares = -1, bottom_gap = -1;
  int bottom = 0;
  plat::InstId owner = plat::kNoInstance;  // its equalizer
};
