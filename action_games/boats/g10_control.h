#pragma once
// The boats game's controller in room_g10, covering the whole room so that
// every press reaches it. Each task it makes the passenger, the boat and three
// berths; the child's finger draws a polyline from the boat that a walker turns
// into the route (kept in the drawing band, bent round the stones, tested
// against the berths), drawn as a dashed trail on an off-screen image; the
// right berth sends the boat along the route.
//
// Timers (frames): 1 task setup (1 frame after creation or the next task); 2
// adds 100 to `drag_timer` every 6 frames while drawing; 3 the hint, every 8 s.
// Custom event 1: the task's pieces. Custom event 2: the next task (the restart
// row's).
//
// At room end it stops the sea, deletes the trail's copy and reports "exit".
#include <functional>
#include <string>
#include <vector>

#include "action_games/shared_palette.h"
#include "shell/touch/mtObj.h"

// What the boats game's pieces and reports share.
struct BoatsGlobals {
  int desf = -1;               // the passenger shader's uniform "f_amount"
  int ind = 1;                 // the analytics boat number: -1, -2, ... on the first launch
  int is_helper_appeared = 0;  // a hint boat has shown for this boat
  int drag_timer = 0;          // ms of the current drawing, in steps of 100
};
BoatsGlobals& boats_globals();
// The folder of this boat's reports: "boat_" + ind.
std::string boat_folder();

class g10_boat;
class g10_br;
class g10_char;

class g10_control : public mtObj {
  OBJECT(g10_control, mtObj)

 public:
  static constexpr double kDepth = -5;  // under the boat, over the berths and the sea
  static constexpr double kLeft = 95, kRight = 950;
  static constexpr double kBandTop = 190, kBandBottom = 575;
  static constexpr double kStartZone = 85;
  static constexpr double kPointGap = 20;
  static constexpr double kWalkStep = 10;
  static constexpr int kHintDelay = 8 * 60;
  static constexpr int kTasks = 11;
  static constexpr const char* kShader = "shd_g10_desaturate";

  ~g10_control() override;
  void on_create() override;
  void on_step() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;
  void on_draw() override;
  void on_room_end() override;
  void on_touch_press() override;
  void on_global_release() override;

  // The trail's off-screen image, made again when it was lost.
  int trail();
  // Draws one dash and appends the probe's place when it is more than 20 px
  // from the last point.
  void addBpoint();

  std::vector<int> colors, types;
  int task = 0;
  int color = 0;
  int type_ = 0;  // the passenger variant of the task (`type`)
  bool md = false;
  std::vector<CurvePoint> points;
  int curPoint = 0;
  double lax = 0, lay = 0;
  int pth = -1;
  double paAng = 180;
  double min_drag_y = kBandTop, max_drag_y = kBandBottom;
  bool fade = false;
  double trail_alpha = 1;
  int trail_copy = -1;
  bool hint = false;
  int seaSnd = -1, greetings_sound = -1;

 private:
  void setup_task();
  void pieces();
  void next_task();
  void start_drawing(double px, double py);
  void walk_segment();
  // One walker step at (sx, sy); true when the route ended there.
  bool walk_step(double sx, double sy);
  void accept(const g10_br& berth);
  void fail(const std::string& what);
  void clear_trail();
  int trail_ = -1;
  std::vector<std::pair<double, double>> placed_;  // the backdrop, sea and stones' placed y
};

// Takes the probe round the stone it overlaps, as the walker and the hint do:
// out to the escape radius along the direction from the stone's centre, then
// along the arc from the entry direction (toward (lx, ly)), 1 degree at a time
// the short way, calling `each` after every turn; y is clamped to min_y..max_y.
// Nothing when it overlaps no stone.
class g10_cboat;
void round_stone(g10_cboat& probe, double lx, double ly, double min_y, double max_y, const std::function<void()>& each);
