#pragma once
// The one back button, created by the boot and kept for the whole run. At every room
// start it moves to the corner that the room's row gives, or hides (depth 99999);
// its action (custom event 15) runs the room's back action in the next frame (timer 0),
// whether a tap, the back key or the race's round end raised it. It also takes the
// device back key: in the main menu that opens the exit dialog, elsewhere it acts like
// a tap on the button. At the end of the race and the birds-attack game it goes back
// to where it was made, at rest size and frame 0.
//
// The rows that need only the shell are built in (every room of the menus, the parent
// corner, the language screen and the mini-games); a game adds what needs its own code
// through back_row(): the radio its exit flag, the race its camera offset.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "shell/touch/button_parent.h"

enum class BackPlace {
  Hidden,    // not shown, depth 99999
  TopRight,  // (view_x + view_width - 56, view_y + 56)
  TopLeft,   // (view_x + 56, view_y + 56)
  Inset,     // (view_x + 60, view_y + 60)
};

struct BackRow {
  BackPlace place = BackPlace::Hidden;
  double scale = 1;  // times default_scale
  int frame = 0;     // image frame
  std::function<void()> prepare;  // with the button action, before the one-frame wait
  std::function<void()> action;   // the back action; none: nothing
  // End of every frame: the camera offset (cam0x, cam0y) that the button follows, at
  // (view_width - 56 + x, 56 + y).
  std::function<std::pair<double, double>()> camera_offset;
  bool follow_view = false;  // end of every frame: 91 x default_scale in from the view's top-right corner
  bool draw_late = false;    // drawn at the end of the room's drawing
};

// The room's row, made (hidden, no action) when missing.
BackRow& back_row(const std::string& room);
// The row in force for the room; nullptr for a room without one.
const BackRow* find_back_row(const std::string& room);

// The mini-games' back action: stops the game's sound group and leaves for the main
// menu through the exit transition `win_end`, unless one runs already.
void back_leave_game();
// The colouring book's back action: now and then the promo video of the companion
// colouring app instead (every second counted visit, ads on, the app not installed).
void back_leave_colouring_book();

class button_back : public button_parent {
  OBJECT(button_back, button_parent)

 public:
  void on_create() override;
  void on_step() override;
  void on_end_step() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;
  void on_key_press(int key) override;
  void on_room_start() override;
  void on_room_end() override;
  void on_draw() override;
  void on_draw_end() override;
  void on_touch_press() override;
  void on_touch_release_over() override;

  double initial_depth = -2000;  // depth restored at every room start
  double default_scale = 0.8;    // scale at rest

 private:
  bool refuses_touch() const;
  std::uint64_t action_frame_ = 0;  // the frame of the last button action
};
