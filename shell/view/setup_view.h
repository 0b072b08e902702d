#pragma once
// Fits the view to the display: the game is always landscape, and the current room
// is widened or heightened to the display's aspect and centred, so the whole room
// stays visible. The result is published in ViewGlobals for the rest of the game.

// The fitted view, in room units.
struct ViewGlobals {
  double view_x = 0, view_y = 0;               // top-left corner; 0 or negative (the added margin)
  double view_width = 1024, view_height = 575;  // size
  double banner_w = 0, banner_h = 0;            // ad banner's size in view units
};

ViewGlobals& view_globals();

// Fits view 0 (camera, port, on), the application surface and the screen layer to
// the display and updates ViewGlobals. A display side below 1 pixel is reported to
// analytics ("invalid_display_width", "invalid_display_height") and changes nothing.
void setup_view();

