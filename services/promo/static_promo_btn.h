#pragma once
// One promoted app's icon on the static promo panel, drawn cut to the panel's inner
// rounded box and its own (shd_round_rect_mask) with the outline over it. A tap (press
// and release of one finger, less than 10 px of vertical travel, lifted inside the
// panel) opens its link.
//
// Timer 0: after a tap, 5 frames, then every 15: once its app is installed, the panel
// goes with its icons and tab and SPromo builds it again a frame later.
#include <string>

#include "platform/runtime/instance.h"
#include "shell/touch/mtObj.h"

class static_promo_btn : public mtObj {
  OBJECT(static_promo_btn, mtObj)

 public:
  static constexpr double kMaxTravel = 10;  // px of vertical travel a tap allows

  void on_create() override;
  void on_destroy() override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_timer(int n) override;
  void on_draw() override;
  void on_room_end() override;

  double top() const;
  double bottom() const;

  plat::InstId panel = plat::kNoInstance;
  int ind = 0;
  std::string url, bundle;
  bool opened = false;
  bool mouse_down = false;
  double prev_y = 0;
  double s1 = 15.5, s2 = 104;  // the clipping's edge and corner, in icon pixels
};
