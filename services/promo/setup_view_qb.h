#pragma once
// The promo video's own fitting: the 1024 x 575 room widened or heightened to the
// window's ratio, the ratio held within [1024 / 800, 1440 / 575], so the screen's art
// covers at most 1440 x 800. Outside that range the port is smaller than the window on
// one axis and is shown at its own size, centred, with bars (touches map through it).

struct QbViewGlobals {
  double ref_width = 1024, ref_height = 575;
  double max_width = 1440, max_height = 800;
  // Results, in room units.
  double game_width = 1024, game_height = 575;
  double view_x = 0, view_y = 0, view_x_end = 1024, view_y_end = 575;
};

QbViewGlobals& qb_view_globals();

// Fits view 0, its port and the application surface to the window; also writes the
// fitted rectangle into view_globals(). A window side below 1 writes
// "Did'ko! window_w=<w> window_h=<h>" and changes nothing.
void setup_view_qb();
