#pragma once
// One piece of road, 192 units wide (depth -5). Its x is 192 x `dig`, its y the
// surface height at its left end; `py` holds the heights at its left end,
// middle and right end. Its collision box is the road image's box (origin at
// its left end and bottom edge), turned by the slope angle; it draws two frozen
// strips instead of its image.
//
// Custom event 0: set the slope from `py` and build the strips (once).
// Every frame: hidden while its left edge is more than 1400 ahead of the bear;
// once the bear is more than 960 past it, it goes with everything recorded in
// `dest`.
#include <array>
#include <vector>

#include "platform/runtime/instance.h"

// The grass image's texture column (share of its width) at column k (0 to 2) of
// piece n: even pieces take its left half, odd pieces (negative ones too) its
// right half.
double race_grass_column(int n, int k);

class race_road : public plat::Instance {
  OBJECT(race_road, plat::Instance)

 public:
  static constexpr double kDepth = -5;
  static constexpr double kWidth = 192;
  static constexpr double kShowAhead = 1400;
  static constexpr double kDropBehind = 960;

  ~race_road() override;
  void on_step() override;
  void on_user_event(int n) override;
  void on_draw() override;
  void on_destroy() override;

  int dig = 0;                            // piece number
  std::array<double, 3> py{};             // surface heights at x, x + 96, x + 192
  double dy = 0;                          // y change per unit of x: -sin(slope angle)
  std::vector<plat::InstId> dest;         // what was laid on this piece
  bool start = false;                     // first piece of a finish: draws the finish line
  int road_strip = -1, grass_strip = -1;  // frozen vertex buffers

 private:
  void free_strips();
};
