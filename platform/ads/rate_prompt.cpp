#include "platform/ads/rate_prompt.h"

#include "platform/ads/overlay.h"
#include "platform/runtime/engine.h"

namespace plat {

namespace {
constexpr Colour kPanel = 0xF4F4F4;
constexpr Colour kInk = 0x303030;
}  // namespace

void RatePrompt::open() {
  if (open_) return;
  Engine& e = eng();
  if (!hooked_) {
    hooked_ = true;
    e.add_hook(Hook::FrameStart, [this] { frame_start(); });
    e.add_hook(Hook::ScreenEnd, [this] { draw(); });
  }
  open_ = true;
  ++opened_;
  e.log().line("rate prompt: shown");
}

void RatePrompt::frame_start() {
  InputState& in = eng().input();
  if (open_) {
    if (any_finger_pressed(in)) {
      open_ = false;
      swallow_until_lift_ = true;
    }
    swallow_input(in);
    return;
  }
  if (swallow_until_lift_) {
    swallow_until_lift_ = any_finger_held(in);
    swallow_input(in);
  }
}

void RatePrompt::draw() {
  if (!open_) return;
  Engine& e = eng();
  Graphics& g = e.gfx();
  OverlayPen pen(g);
  const double sx = e.display_w() > 0 ? e.gui_w() / e.display_w() : 1;
  const double sy = e.display_h() > 0 ? e.gui_h() / e.display_h() : 1;
  const double cx = e.display_w() / 2.0, cy = e.display_h() / 2.0;
  const double l = cx - kWidth / 2.0, t = cy - kHeight / 2.0;
  fill_rect(g, 0, 0, e.display_w() * sx, e.display_h() * sy, kBlack, 0.5);
  fill_rect(g, l * sx, t * sy, (l + kWidth) * sx, (t + kHeight) * sy, kPanel, 1);
  frame_rect(g, l * sx, t * sy, (l + kWidth) * sx, (t + kHeight) * sy, kInk, 2 * sx);
  label(g, cx * sx, (cy - 30) * sy, "Enjoying the game? Rate it!", kInk);
  label(g, cx * sx, (cy + 40) * sy, "tap to close", kInk);
}

}  // namespace plat
