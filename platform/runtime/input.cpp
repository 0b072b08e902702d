/*
 * Turns touch and key events into held state plus one-frame edge flags that last until cleared, so
 * a tap begun and ended within one frame still shows both.
 */
#include "platform/runtime/input.h"

namespace plat {

namespace {
bool valid(int f) { return f >= 0 && f < kFingers; }
}  // namespace

void InputState::press(int f, double px, double py) {
  if (!valid(f)) return;
  Finger& fg = fingers[f];
  fg.held = true;
  fg.pressed = true;
  fg.x = px;
  fg.y = py;
}

void InputState::move(int f, double px, double py) {
  if (!valid(f)) return;
  fingers[f].x = px;
  fingers[f].y = py;
}

void InputState::release(int f, double px, double py) {
  if (!valid(f)) return;
  Finger& fg = fingers[f];
  // A lift with no press behind it is dropped; a finger pressed this frame passes even after
  // lift_all.
  if (!fg.held && !fg.pressed) return;
  fg.held = false;
  fg.released = true;
  fg.x = px;
  fg.y = py;
}

void InputState::key_down(int key) {
  // Key repeat inserts nothing new, so a held key counts as pressed once.
  if (keys_held.insert(key).second) keys_pressed.insert(key);
}

void InputState::key_up(int key) {
  if (keys_held.erase(key)) keys_released.insert(key);
}

void InputState::lift_all() {
  for (Finger& f : fingers) {
    if (f.held) {
      f.held = false;
      f.released = true;
    }
  }
}

void InputState::clear_touch_flags() {
  for (Finger& f : fingers) {
    f.pressed = false;
    f.released = false;
  }
}

void InputState::end_frame() {
  clear_touch_flags();
  keys_pressed.clear();
  keys_released.clear();
  wheel = 0;
}

}  // namespace plat
