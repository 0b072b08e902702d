/*
 * Draws a band as tall as the radio's wave panel, or with zero height when there is no radio.
 */
#include "action_games/radio/colorwave.h"

#include "action_games/radio/radio.h"
#include "platform/runtime/engine.h"

void colorwave::on_user_event(int n) {
  if (n == 0) side_zone_width = 0.3 * width;
}

void colorwave::on_draw() {
  plat::Engine& e = plat::eng();
  const radio* r = e.first<radio>();
  const double h = r ? r->wave_panel_height : 0;
  e.gfx().fill_rect(x, y, x + width, y + h, color, 1);
}
