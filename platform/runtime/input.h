#pragma once
// Fingers, keys and wheel as the frame sees them. Platform events (SDL or a script)
// are applied before the frame starts; the "this frame" flags clear after it.
#include <array>
#include <set>

namespace plat {

constexpr int kFingers = 5;
constexpr int kKeyBack = 8;  // device back key (Backspace and Escape on the desktop)
// Desktop keys pass through as SDL key codes: letters and space as their characters,
// these as SDL gives them.
constexpr int kKeyDelete = 127;
constexpr int kKeyF1 = 0x4000003A;
constexpr int kKeyRight = 0x4000004F;
constexpr int kKeyLeft = 0x40000050;
constexpr int kKeyPadMinus = 0x40000056;
constexpr int kKeyPadPlus = 0x40000057;
constexpr int kKeyLeftShift = 0x400000E1;
constexpr int kKeyLeftAlt = 0x400000E2;
constexpr int kKeyRightShift = 0x400000E5;
constexpr int kKeyRightAlt = 0x400000E6;

struct Finger {
  bool held = false;
  bool pressed = false;   // went down this frame
  bool released = false;  // lifted this frame
  double x = 0, y = 0;    // display pixels
};

struct InputState {
  std::array<Finger, kFingers> fingers;
  std::set<int> keys_held;
  std::set<int> keys_pressed;
  std::set<int> keys_released;
  bool right_held = false;
  int wheel = 0;  // >0 up, <0 down, this frame

  void press(int f, double px, double py);
  void move(int f, double px, double py);
  void release(int f, double px, double py);
  void key_down(int key);
  void key_up(int key);
  // Lifts every finger that is down (focus lost, application paused).
  void lift_all();
  // Makes this frame's down and lifted flags read false; positions and held stay.
  void clear_touch_flags();
  void clear_key(int key) { keys_pressed.erase(key); }
  // Called after each frame.
  void end_frame();
};

}  // namespace plat
