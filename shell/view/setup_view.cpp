/*
 * Derives one view rectangle from the display's aspect and the room's size, then writes it to
 * ViewGlobals, the engine's view and the GUI size, so that all three agree. Without a usable
 * display or a room, it returns before changing any of them.
 */
#include "shell/view/setup_view.h"

#include <utility>

#include "platform/ads/ad_sdk.h"
#include "platform/runtime/engine.h"
#include "shell/service_hooks.h"

ViewGlobals& view_globals() { return plat::eng().global<ViewGlobals>(); }

void setup_view() {
  plat::Engine& e = plat::eng();
  int w = e.display_w(), h = e.display_h();
  if (w < h) std::swap(w, h);
  if (w < 1 || h < 1) {
    service_hooks().send_event_values({plat::Value("invalid_display_width"), plat::Value(plat::num_text(w))});
    service_hooks().send_event_values({plat::Value("invalid_display_height"), plat::Value(plat::num_text(h))});
    return;
  }
  const plat::RoomDef* room = e.room();
  if (!room) return;

  const double rw = room->width, rh = room->height;
  const double a = static_cast<double>(w) / h;
  double vw = rw, vh = rh;
  // A 1024 by 575 room on a 2000 by 1000 display has aspect 2 against about 1.78, so the width
  // grows to 1150 and view_x becomes -63.
  if (a > rw / rh) {
    vw = a * rh;
  } else {
    vh = rw / a;
  }

  ViewGlobals& g = view_globals();
  g.view_x = (rw - vw) / 2;
  g.view_y = (rh - vh) / 2;
  g.view_width = vw;
  g.view_height = vh;

  plat::View& v = e.view();
  v.x = g.view_x;
  v.y = g.view_y;
  v.w = vw;
  v.h = vh;
  v.port_w = w;
  v.port_h = h;
  v.enabled = true;
  v.centred = false;
  e.gfx().resize_surface(w, h);

  const plat::AdSdk& ads = e.global<plat::AdSdk>();
  // Display pixels become view units: 100 pixels at that size are 57.5 units.
  g.banner_w = ads.banner_width() * vw / w;
  g.banner_h = ads.banner_height() * vh / h;

  e.set_gui_size(vw, vh);
}
