#pragma once
// The rainbow finish (depth -2), standing on the fourth piece of a finish segment. It
// fills band `lvl` (7 - the level at its creation) once the bear has braked before it:
// bottles fly from the jar to the arc's leading point and splash there, the arc strip
// follows 10 steps behind, and the filling sound rises. After levels 1 to 6 the next
// level begins; after level 7 the bear cheers and the game ends.
#include <array>
#include <vector>

#include "platform/particles/particles.h"
#include "platform/runtime/graphics.h"
#include "platform/runtime/instance.h"

class race_finish : public plat::Instance {
  OBJECT(race_finish, plat::Instance)

 public:
  static constexpr double kDepth = -2;
  static constexpr double kApproach = 550;  // the bear brakes this far before it
  static constexpr int kBands = 7;

  ~race_finish() override;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_destroy() override;

  // n splashes of the band's colour at a point.
  void splash(double px, double py, int n);
  // The band's colour (0 red to 6 violet).
  static plat::Colour band_colour(int b);

  int lvl = 6;
  bool start = false, passed = false;
  double ang = 180, ang_step = 2.5;
  int count = 0;
  std::vector<plat::Vertex> r_points;  // the arc strip, texture coordinates included
  std::array<int, kBands> arr_rainbow_wht{}, arr_rainbow_col{};
  int stepler = -1;
  plat::InstId cloud_id = plat::kNoInstance;
  plat::ParticleSystem system;
  plat::ParticleType splash_type;

 private:
  void end_filling();
  void release();
  double tex_left = 0, tex_top = 0, tex_iw = 0, tex_ih = 0;  // band lvl's image placement
  bool sounding = false;
};

// The finish approach: tested first in the bear's ride; true when the bear brakes.
bool race_finish_approach();
