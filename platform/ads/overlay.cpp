/*
 * Gives overlays their finger tests, input swallowing and simple shapes; the drawing helpers
 * change the pen state freely and count on an OverlayPen in the caller to put it back.
 */
#include "platform/ads/overlay.h"

namespace plat {

bool any_finger_pressed(const InputState& in) {
  for (const Finger& f : in.fingers) {
    if (f.pressed) return true;
  }
  return false;
}

bool any_finger_held(const InputState& in) {
  for (const Finger& f : in.fingers) {
    if (f.held) return true;
  }
  return false;
}

void swallow_input(InputState& in) {
  in.clear_touch_flags();
  in.clear_key(kKeyBack);
}

OverlayPen::OverlayPen(Graphics& g) : g_(g), colour_(g.colour()), alpha_(g.alpha()) {}

OverlayPen::~OverlayPen() {
  // Colour and alpha return to the values read in the constructor, while font and alignment go to
  // fixed defaults because they were not read.
  g_.set_colour(colour_);
  g_.set_alpha(alpha_);
  g_.set_font("font1");
  g_.set_halign(HAlign::Left);
  g_.set_valign(VAlign::Top);
}

void fill_rect(Graphics& g, double x1, double y1, double x2, double y2, Colour c, double alpha) {
  g.set_colour(c);
  g.set_alpha(alpha);
  g.draw_rect(x1, y1, x2, y2, false);
}

void frame_rect(Graphics& g, double x1, double y1, double x2, double y2, Colour c, double width) {
  g.set_colour(c);
  g.set_alpha(1);
  // Four filled bars; they overlap at the corners, which does not show at alpha 1.
  g.draw_rect(x1, y1, x2, y1 + width, false);
  g.draw_rect(x1, y2 - width, x2, y2, false);
  g.draw_rect(x1, y1, x1 + width, y2, false);
  g.draw_rect(x2 - width, y1, x2, y2, false);
}

void label(Graphics& g, double x, double y, const std::string& text, Colour c) {
  g.set_font("font1");
  g.set_halign(HAlign::Centre);
  g.set_valign(VAlign::Middle);
  g.set_colour(c);
  g.set_alpha(1);
  g.draw_text(x, y, text);
}

}  // namespace plat
