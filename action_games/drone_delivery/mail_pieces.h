#pragma once
// The still and small pieces of room_g13: the post office `mail` with its queue, its
// arrow `mail_arrow`, the belt `lane`, the unloaded parcels `box_unloaded`, the drifting
// clouds `bg_cloud`, the `helipad`s, the background `g13_bg` and the route layer
// `g13_draw_path`.
#include <vector>

#include "platform/runtime/instance.h"

// The post office (depth -3). Custom event 0 gives it to the next drone of its queue.
class mail : public plat::Instance {
  OBJECT(mail, plat::Instance)

 public:
  void on_create() override;
  void on_user_event(int n) override;

  std::vector<plat::InstId> queue;  // drones waiting, in arrival order
};

// Over the post office: bobs once every parcel of the route's colour is collected.
class mail_arrow : public plat::Instance {
  OBJECT(mail_arrow, plat::Instance)

 public:
  static constexpr double kRise = 50;
  void on_create() override;
  void on_step() override;
  static void show(bool on);

  bool up = true;
};

// The belt under the post office: scrolls up while a parcel rides on it.
class lane : public plat::Instance {
  OBJECT(lane, plat::Instance)

 public:
  static constexpr int kHeight = 66;
  ~lane() override;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_room_end() override;

  double offset = 0;
  int target = -1;

 private:
  void release();
};

// A parcel dropped by a drone: rises into the post office, then counts for the end check.
class box_unloaded : public plat::Instance {
  OBJECT(box_unloaded, plat::Instance)

 public:
  static constexpr double kDepth = -2;
  static constexpr double kGoesIn = 64;
  void on_create() override;
  void on_step() override;
  void on_draw() override;

  int color_blend = 0xFFFFFF;
};

class bg_cloud : public plat::Instance {
  OBJECT(bg_cloud, plat::Instance)

 public:
  static constexpr double kDepth = -9;
  void on_create() override;
  void on_step() override;
};

class helipad : public plat::Instance {
  OBJECT(helipad, plat::Instance)

 public:
  void on_create() override;
};

class g13_bg : public plat::Instance {
  OBJECT(g13_bg, plat::Instance)

 public:
  void on_create() override;
};

// Each drone's unfinished or flown route as a dashed line in its colour (depth -7).
class g13_draw_path : public plat::Instance {
  OBJECT(g13_draw_path, plat::Instance)

 public:
  static constexpr double kWidth = 5;
  void on_draw() override;
  // Draws a route's dashes beyond point `from`, shifted by (dx, dy).
  static void draw_dashes(int path, double from, int colour, double dx = 0, double dy = 0);
};
