#pragma once
// The static promo panel: a narrow panel (origin at its top centre) at the view's left
// edge holding the promoted apps' icons (`static_promo_btn`). More than three icons run
// as an endless carousel that scrolls down by itself and can be dragged; three or fewer
// stand still at fixed places. It takes every finger's press and release (mt_global).
#include <string>

#include "shell/touch/mtObj.h"

class static_promo_btn;

class static_promo_panel : public mtObj {
  OBJECT(static_promo_panel, mtObj)

 public:
  static constexpr int kVisibleIcons = 3;

  void on_create() override;
  void on_begin_step() override;
  void on_step() override;
  void on_global_press() override;
  void on_global_release() override;

  // Sizes the panel for `count` icons at `scale` and centres it on its creation y.
  void func_init(int count, double scale = 1);
  void func_create_icon(const std::string& url, const std::string& bundle, int index, int image);
  void func_move_icons(double amount);
  void func_move_icons() { func_move_icons(iconSpeed); }
  // Icons whose top passed the panel's bottom go above the topmost one.
  void func_sort_icons_move_right();
  // Icons whose bottom passed the panel's top go below the bottommost one.
  void func_sort_icons_move_left();

  // The panel's box in room units.
  double left() const;
  double right() const;
  double top() const { return y; }
  double bottom() const;
  bool inside(double px, double py) const;

  int spr_outline = -1;
  int iconCount = -1;
  double iconSpacing = 100;
  double iconSpeed = 2.0 / 3.0;  // px per frame
  int maxIconsPerRow = kVisibleIcons;
  double iconPadding = 2;
  double iconScaleFactor = 1;
  double panelWidth = 0, panelHeight = 0;
  double half_sprite = -1;  // from x to the right edge, + 2
  bool move_icons = false;
  bool mouse_down = false;
  double pressed_y = 0;

 private:
  void disable_nine_slice();
};
