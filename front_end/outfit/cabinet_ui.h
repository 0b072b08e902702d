#pragma once
// The outfit cabinet's drawer. It slides in from the view's left edge (0.4 of the way
// a frame) and shows, through a strip 317 px wide, the one outfit column standing in
// it: a hat, a dress and shoes; a piece that has left its slot leaves the empty-slot
// frame behind. Its image has its origin at its left edge and vertical middle.
#include "platform/runtime/instance.h"

class cabinet_ui : public plat::Instance {
  OBJECT(cabinet_ui, plat::Instance)

 public:
  static constexpr double kOutfitOffset = 426;
  static constexpr int kStripWidth = 317;
  static constexpr double kStripLeft = 46;  // from the drawer's x

  ~cabinet_ui() override;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_destroy() override;

  // The drawer's drawn height (its image's, scaled).
  double drawn_height() const;

  double closed_x = 0, open_x = 0;
  bool open = false;
  int strip = -1;  // render target; -1 none

 private:
  void free_strip();
};
