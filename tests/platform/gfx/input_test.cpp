// SDL events to the engine's input, and display pixels to room units through the view.
#include <gtest/gtest.h>

#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"

namespace {

// Feeds hand-made SDL events to a display that has no window and reads the result from the
// engine's input state. The 2000 x 1000 size turns SDL's 0 to 1 finger positions into easy pixel
// values.
class Input : public ::testing::Test {
 protected:
  Input() : engine(config()) {}
  // Static because the constructor calls it to build engine, before the members exist.
  static plat::EngineConfig config() {
    plat::EngineConfig c;
    c.display_w = 2000;
    c.display_h = 1000;
    return c;
  }
  SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Mouse positions are already in pixels, unlike finger positions. The which field tells a real
  // mouse from SDL's copies of touches.
  SDL_Event button(Uint32 type, Uint8 which_button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which_button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  SDL_Event key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
  }
  bool send(const SDL_Event& e) { return display.handle(engine, e); }
  plat::InputState& in() { return engine.input(); }

  plat::Engine engine;
  plat::SdlDisplay display;  // not opened: events are fed by hand
};

TEST_F(Input, FingersTakeSlotsAndTheMouseIsFingerZero) {
  send(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  send(finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f));
  EXPECT_TRUE(in().fingers[0].pressed);
  EXPECT_DOUBLE_EQ(in().fingers[0].x, 1000);
  EXPECT_DOUBLE_EQ(in().fingers[0].y, 250);
  EXPECT_TRUE(in().fingers[1].held);
  // The move is matched by finger id 78, not by order, and lands in slot 1: 0.2 * 2000 = 400, with
  // a tolerance because 0.2f is not exact.
  send(finger(SDL_FINGERMOTION, 78, 0.2f, 0.1f));
  EXPECT_NEAR(in().fingers[1].x, 400, 1e-3);
  send(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
  EXPECT_TRUE(in().fingers[0].released);
  EXPECT_FALSE(in().fingers[0].held);
  // Ending the frame clears the pressed and released marks, so the next checks see only new
  // events.
  engine.frame();
  send(finger(SDL_FINGERDOWN, 79, 0.3f, 0.3f));
  EXPECT_TRUE(in().fingers[0].pressed) << "a freed slot is taken again";
  send(finger(SDL_FINGERUP, 79, 0.3f, 0.3f));
  send(finger(SDL_FINGERUP, 78, 0.3f, 0.3f));
  engine.frame();

  // SDL's mouse copies of touches are dropped: the touch counts once.
  send(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(in().fingers[0].pressed);
  send(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  EXPECT_TRUE(in().fingers[0].pressed);
  EXPECT_DOUBLE_EQ(in().fingers[0].y, 20);
  send(finger(SDL_FINGERDOWN, 80, 0.5f, 0.5f));
  EXPECT_TRUE(in().fingers[1].pressed) << "a touch while the mouse is down takes the next slot";
  send(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0));
  EXPECT_TRUE(in().right_held);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // A turn of two steps is reported as -1, so the sign counts here and not the distance.
  wheel.wheel.y = -2;
  send(wheel);
  EXPECT_EQ(in().wheel, -1);

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The matching up events may never arrive once focus is gone, so the mouse in slot 0, the touch
  // in slot 1 and the right button must all be let go here.
  send(focus);
  for (int f : {0, 1}) {
    EXPECT_TRUE(in().fingers[f].released) << f;
    EXPECT_FALSE(in().fingers[f].held) << f;
  }
  EXPECT_FALSE(in().right_held);
}

TEST_F(Input, BackKeysOtherKeysAndClose) {
  for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_ESCAPE, SDLK_AC_BACK}) {
    send(key(SDL_KEYDOWN, k));
    EXPECT_TRUE(in().keys_pressed.count(plat::kKeyBack)) << k;
    send(key(SDL_KEYUP, k));
    // Clears keys_pressed, so each of the three keys has to set kKeyBack by itself.
    in().end_frame();
  }
  SDL_Event repeat = key(SDL_KEYDOWN, SDLK_f);
  send(repeat);
  in().end_frame();
  repeat.key.repeat = 1;
  send(repeat);
  EXPECT_TRUE(in().keys_held.count(SDLK_f));
  EXPECT_FALSE(in().keys_pressed.count(SDLK_f)) << "a held key's repeats are not presses";
  SDL_Event quit{};
  // For a quit event handle returns false, which is how its caller learns that the program should
  // end.
  quit.type = SDL_QUIT;
  EXPECT_FALSE(send(quit));
}

TEST_F(Input, TouchMapsThroughAViewWiderThanTheRoom) {
  // A 1024 x 575 room fitted to a 2000 x 1000 display: 1150 x 575 from x -63.
  plat::View& v = engine.view();
  v.x = -63;
  v.y = 0;
  v.w = 1150;
  v.h = 575;
  struct Case {
    int port_w, port_h;
  };
  // Whatever the port, the surface it fills is stretched over the display.
  for (Case c : {Case{2000, 1000}, Case{1000, 500}}) {
    v.port_w = c.port_w;
    v.port_h = c.port_h;
    send(finger(SDL_FINGERDOWN, 1, 0, 0));
    send(finger(SDL_FINGERDOWN, 2, 1, 1));
    send(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    EXPECT_DOUBLE_EQ(engine.finger_room_x(0), -63) << c.port_w;
    EXPECT_DOUBLE_EQ(engine.finger_room_y(0), 0) << c.port_w;
    EXPECT_DOUBLE_EQ(engine.finger_room_x(1), 1087) << c.port_w;
    EXPECT_DOUBLE_EQ(engine.finger_room_y(1), 575) << c.port_w;
    EXPECT_DOUBLE_EQ(engine.finger_room_x(2), 512) << c.port_w;
    EXPECT_DOUBLE_EQ(engine.finger_room_y(2), 287.5) << c.port_w;
    // Lifting all three fingers frees their slots, so the next case gets slots 0, 1 and 2 in the
    // same order.
    for (SDL_FingerID id : {1, 2, 3}) send(finger(SDL_FINGERUP, id, 0, 0));
    in().end_frame();
  }
}

}  // namespace
