#pragma once
// The passenger: grey until the route is accepted, then its colour comes back;
// "fail-1" twice after a failed route, "success-1" at acceptance and at the
// berth.
#include <string>

#include "platform/runtime/instance.h"

class g10_char : public plat::Instance {
  OBJECT(g10_char, plat::Instance)

 public:
  static constexpr double kDepth = -10;

  void on_step() override;
  void on_animation_end() override;
  void on_draw() override;
  void on_room_end() override;

  // Back on `start_sprite`, playing `name` from its start.
  void play(const std::string& name);
  std::string animation() const;
  // A placeholder's animations never end: callers then go on at once.
  bool animates() const;
  void fail();

  int start_sprite = -1;
  std::string start_name;  // the skeleton's name ("spr_g10_3")
  int aniCnt = 0;
  bool busy = false;
  double desv = 1;
  bool colour = false;
  bool compl_ = false;
  bool fade = false;
  int sound = -1;
};
