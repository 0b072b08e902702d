#pragma once
// The parent corner's look, shared with the roadmap. `pc_controller` sets it at
// its creation; the start values are the same, so the roadmap draws right on
// its own.
#include "platform/runtime/graphics.h"

struct PcStyle {
  plat::Colour pc_color_blue =
      0xC36B2C; // #2C6BC3: the caption, the links, the roadmap texts
  double pc_button_font_size = 20; // px, the frame buttons' texts
  double pc_button_text_offset =
      20; // px right of a button's origin to its text's centre
  double pc_link_font_size = 18; // px
  double pc_text_font_size = 22; // px, the caption
};

PcStyle &pc_style();
