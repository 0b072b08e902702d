#pragma once
// What the stand-in ad and prompt overlays share: input swallowing and plain drawing.
// Coordinates are screen-layer units; colours R + 256 G + 65536 B.
#include <string>

#include "platform/runtime/graphics.h"
#include "platform/runtime/input.h"

namespace plat {

bool any_finger_pressed(const InputState& in);
bool any_finger_held(const InputState& in);
// Nothing under the overlay sees this frame's presses, lifts or back key.
void swallow_input(InputState& in);

// Keeps the draw colour and alpha of the game while an overlay draws, and leaves the
// text state at its defaults ("font1", left, top) afterwards.
class OverlayPen {
 public:
  explicit OverlayPen(Graphics& g);
  ~OverlayPen();
  OverlayPen(const OverlayPen&) = delete;
  OverlayPen& operator=(const OverlayPen&) = delete;

 private:
  Graphics& g_;
  Colour colour_;
  double alpha_;
};

void fill_rect(Graphics& g, double x1, double y1, double x2, double y2, Colour c, double alpha);
// An outline `width` units thick, inside the rectangle.
void frame_rect(Graphics& g, double x1, double y1, double x2, double y2, Colour c, double width);
// A line of text centred on (x, y).
void label(Graphics& g, double x, double y, const std::string& text, Colour c);

}  // namespace plat
