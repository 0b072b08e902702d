/*
 * Fits a landscape view to the display's ratio by keeping one reference side and stretching the
 * other evenly about the reference rectangle. The result goes to the engine's view, port, surface
 * and GUI size, then to QbViewGlobals and the shared ViewGlobals, so drawing and layout code read
 * one rectangle.
 */
#include "services/promo/setup_view_qb.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/runtime/engine.h"
#include "platform/runtime/value.h"
#include "shell/debug.h"
#include "shell/view/setup_view.h"

QbViewGlobals& qb_view_globals() { return plat::eng().global<QbViewGlobals>(); }

void setup_view_qb() {
  plat::Engine& e = plat::eng();
  QbViewGlobals& g = qb_view_globals();
  int w = e.display_w(), h = e.display_h();
  if (w < h) std::swap(w, h);  // always landscape
  if (w < 1 || h < 1) {
    sd("Did'ko! window_w=" + plat::num_text(w) + " window_h=" + plat::num_text(h));
    return;
  }
  const double ratio = std::clamp(static_cast<double>(w) / h, g.ref_width / g.max_height, g.max_width / g.ref_height);
  double cam_w, cam_h, cam_x, cam_y, port_w, port_h;
  // Wider than 1024 / 575 (about 1.78) keeps the height: a 2400 x 1080 window has ratio 2.22, so
  // the view is about 1278 x 575 with x near -127. A 3000 x 1000 window is held at 2.504, so its
  // port is only 2504 wide.
  if (ratio > g.ref_width / g.ref_height) {
    cam_h = g.ref_height;
    cam_w = ratio * g.ref_height;
    port_w = h * ratio;
    port_h = h;
    cam_x = (g.ref_width - cam_w) / 2;
    cam_y = 0;
  } else {
    cam_w = g.ref_width;
    cam_h = g.ref_width / ratio;
    port_h = w / ratio;
    port_w = w;
    cam_x = 0;
    cam_y = (g.ref_height - cam_h) / 2;
  }

  plat::View& v = e.view();
  v.x = cam_x;
  v.y = cam_y;
  v.w = cam_w;
  v.h = cam_h;
  v.port_w = static_cast<int>(std::lround(port_w));
  v.port_h = static_cast<int>(std::lround(port_h));
  v.enabled = true;
  v.centred = true;
  if (e.gfx().surface_exists()) e.gfx().resize_surface(v.port_w, v.port_h);
  e.set_gui_size(cam_w, cam_h);

  g.game_width = cam_w;
  g.game_height = cam_h;
  g.view_x = cam_x;
  g.view_y = cam_y;
  g.view_x_end = cam_x + cam_w;
  g.view_y_end = cam_y + cam_h;

  // The rest of the game reads the same rectangle.
  ViewGlobals& vg = view_globals();
  vg.view_x = cam_x;
  vg.view_y = cam_y;
  vg.view_width = cam_w;
  vg.view_height = cam_h;
}
