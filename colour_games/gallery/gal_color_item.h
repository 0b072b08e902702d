#pragma once
// A thumbnail of picture `numb`: the painted "colN.png" on a white card in a
// frame, or the outline when the picture was never painted; everything fading
// out under the top band. A tap (press below the top 100 px, never 20 px off)
// opens the picture.
#include "shell/touch/mtObj.h"

class gal_color_item : public mtObj {
  OBJECT(gal_color_item, mtObj)

 public:
  static constexpr double kScale = 0.32;
  static constexpr double kTopBand = 100;  // presses above it never open
  static constexpr double kSlop = 20;      // a press that moves further is no tap
  static constexpr double kRowToThumb = 280;

  void on_create() override;
  void on_step() override;
  void on_touch_press() override;
  void on_touch_release_over() override;
  void on_global_release() override;
  void on_draw() override;
  // Deletes the painted image it loaded (never the placeholder or the outline).
  void release_image();

  int numb = 0;
  plat::InstId owner = plat::kNoInstance;
  int painted = -1;  // the painted image; the placeholder when the file could
                     // not be loaded; -1 none
  bool armed = false;
  bool is_tap = false;
  double press_x = 0, press_y = 0;
};
