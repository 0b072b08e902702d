#pragma once
// Behind the road: the sky fixed on the screen (depth 20), 24 clouds drifting
// at three depths (19, 17, 15) and 11 hills in three rows (depths 10, 11, 12)
// that slide at a share of the camera's speed. Clouds and hills jump ahead once
// they fall behind the bear; a hill then picks new decorations.
//
// race_hill custom event 0: dress the hill (its image, shifts and decorations).
#include <array>
#include <vector>

#include "platform/runtime/instance.h"

class race_sky : public plat::Instance {
  OBJECT(race_sky, plat::Instance)

 public:
  static constexpr double kDepth = 20;
  void on_end_step() override;
};

class race_cloud : public plat::Instance {
  OBJECT(race_cloud, plat::Instance)

 public:
  static constexpr int kPerLayer = 8, kLayers = 3;
  void on_create() override;
  void on_step() override;

  double spd = 0;   // drift, units per frame
  double step = 0;  // drift so far
  double ysh = 0;   // vertical shift, since the last jump ahead
  double ycof = 1;  // vertical parallax factor
};

struct HillItem {
  double x = 0, y = 0;  // relative to the hill
  int image = -1;
  double scale = 1;
};

class race_hill : public plat::Instance {
  OBJECT(race_hill, plat::Instance)

 public:
  static constexpr double kJump = 3300;  // spacing times the hills of a row
  void on_step() override;
  void on_user_event(int n) override;
  void on_draw() override;

  int h_type = 0;  // 0 to 3; 2 and 3 share a row and trade places at each dressing
  double y_offset = 0;
  double step = 1;  // parallax factor
  double x_sh = 0, y_sh = 0;
  std::vector<HillItem> back_items, front_items;
};

// A point of the decoration tables, relative to the hill.
struct HillPoint {
  double x, y;
};

// The controller's hill tables: the four hill images, and per type 0 to 2 the
// anchor points and images of the back (0) and front (1) decorations.
struct HillTables {
  std::array<int, 4> spr_hill_arr{-1, -1, -1, -1};
  std::array<std::array<std::vector<HillPoint>, 2>, 3> draw_hill_pnt_arr;
  std::array<std::array<std::vector<int>, 2>, 3> draw_hill_spr_arr;
};

// The anchor tables, fixed.
const std::array<std::array<std::vector<HillPoint>, 2>, 3>& hill_anchor_table();

// A shallow copy of an array; any other value comes back unchanged. Dressing
// works on copies so the anchor tables never change.
template <class T>
T copy_array(const T& v) {
  return v;
}

// The controller's creation: the sky at (cx, cy) and the 24 clouds above cy.
void create_sky_and_clouds(double cx, double cy);
// The controller's creation: loads the hill images into `t` and creates the 11
// hills at height cy, each dressed at once.
void create_hills(HillTables& t, double cy);
