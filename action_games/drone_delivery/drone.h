#pragma once
// A drone of the task (depth -10; -8 while shrunk). Pressed, it starts a route that its
// phantom records; with its route complete it is `busy`: it flies the route, fetches the
// parcels of its colour that come within reach, queues at the post office, unloads one
// parcel at a time onto the belt, says its colour and flies off to the right.
//
// Custom event 0: cut the unfinished route back to the last right parcel.
#include <deque>
#include <map>
#include <string>

#include "shell/touch/mtObj.h"

class drone : public mtObj {
  OBJECT(drone, mtObj)

 public:
  static constexpr double kDepth = -10;
  static constexpr double kSmallDepth = -8;
  static constexpr double kSpeedMax = 10;
  static constexpr double kReach = 80;
  static constexpr double kSlowDown = 150;
  static constexpr double kQueueGap = 40;

  ~drone() override;
  void on_create() override;
  void on_destroy() override;
  void on_step() override;
  void on_path_end() override;
  void on_user_event(int n) override;
  void on_touch_press() override;
  void on_global_release() override;
  void on_room_end() override;

  // Colours the nine slots "color_0" to "color_8" (any skeleton instance).
  static void paint(plat::Instance& inst, int colour, double alpha = 1);
  // The release of the finger that draws the route.
  void let_go();
  // The route is cut: marks off, cut back, the fail sound, the arrow hidden.
  void fail();
  // Discards the route (and its mark).
  void drop_route();
  bool off_start() const;

  int color = 0;
  int color_blend = 0xFFFFFF;
  bool md = false, phantom_md = false;
  int path = -1;
  int last_right_package_points_count = -1;
  double last_right_package_x = 0, last_right_package_y = 0;
  bool busy = false;
  double draw_path_from = 1, draw_path_from_temp = 1;

  double initial_image_scale = 1, min_image_scale = 0.7, unloading_image_scale = 0.5;
  double _speed = 0, _speed_max = kSpeedMax;
  bool picking_up_box = false;
  plat::InstId target_box = plat::kNoInstance;
  double continue_path_from = -1;
  std::deque<int> boxes;
  bool unloading = false;
  int state = -1;
  double queue_y = 0;
  std::map<std::string, double> spine;  // the bone "spine" as the skeleton has it

 private:
  void follow_route();
  void fly_to_box();
  void return_to_route();
  void at_office();
  void fly_sound();
  void set_scale(double s);
  void ease_scale(double to, double share);
  void release();
};

// The colour row's parcels still not collected.
int uncollected(int color);
