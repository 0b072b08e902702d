#pragma once
// The birds-feeding game's controller, placed in room_g11. It loads the pack's
// images, skeletons and 15 streams, makes the background, the bushes, the big
// bird, six small birds, the wire and the feathers, sends the seeds along the
// conveyor, bends the wire under the bird's weight every frame and runs the
// snap after the fourth seed.
//
// Timers (frames): 0 the next seed (every `seed_time_gap` s); 1 the small birds
// slide in (2 s after the fourth seed). Custom event 1: the next bird (once at
// creation, then the restart row's).
//
// At room end it stops the greeting and removes itself; the removal releases
// the feathers, its lists, the images it loaded and the streams.
#include <string>
#include <vector>

#include "action_games/shared_palette.h"
#include "platform/particles/particles.h"
#include "platform/runtime/instance.h"

class birds_controller : public plat::Instance {
  OBJECT(birds_controller, plat::Instance)

 public:
  static constexpr int kColours = 10;
  static constexpr int kFullSeeds = 4;
  static constexpr int kHintDelay = 8 * 60;
  static constexpr int kSlideDelay = 2 * 60;
  static constexpr double kFeatherDepth = -1000;  // in front of every piece of the room
  static constexpr const char* kCurve = "sd/birds/wire_snap.json";

  struct Bush {
    const char* key;
    const char* file;
    double x, y, depth;
    double xo, yo;  // load_sprite origin codes
    std::vector<CurvePoint> spots;
  };
  static const std::vector<Bush>& bush_table();

  // The level by the offered set: {2} 2, {2, 4} 4, anything else 8.
  static int multisample_level(const std::vector<int>& offered);

  ~birds_controller() override;
  void on_create() override;
  void on_destroy() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_user_event(int n) override;
  void on_room_end() override;

  // The snap starts (the bird's "down", or its fallback).
  void start_snap();
  // Reports one event of the current bird: ("bird_" + bird_num, its colour
  // name, value).
  void report(const std::string& value) const;
  // The stream of that name (one of the 15); -1 when it did not open.
  int stream(const std::string& name) const;

  std::vector<int> all_colors, colors;
  std::vector<CurvePoint> birds_targets;
  double ystart = 0;
  double bird_x = 0, bird_y = 0, curve_y = 0;
  std::vector<CurvePoint> curve;
  double dist_from_main_bird = 130;
  std::vector<double> side_birds_start_x;
  bool side_birds_slide = false;
  double seed_time_gap = 1, seed_speed = 5;
  int wrong_seeds_spawned = 0;
  bool free_wire_seq = false;
  double free_wire_anim_x = 0;
  bool bol_feathers = true, bol_game_over = true;
  int bird_num = 0;
  int greeting_sound = -1;
  int multisample = 0;  // the level asked of the display

  // Images (load_sprite handles).
  int spr_g11_bg = -1, spr_feather = -1, spr_bird = -1, spr_mini_bird = -1, spr_seed = -1;
  std::vector<int> spr_bushes;
  // The 15 streams by their names; -1 for one that did not open.
  std::vector<std::pair<std::string, int>> sounds;

  plat::ParticleSystem feathers;
  plat::ParticleType feather;

 private:
  void load_assets();
  void next_bird();
  void spawn_seed();
  void snap_step();
  void release();
  bool released_ = false;
};

// Six x values: 0-2 right of the bird (bird_x + offset + d, + 2d, + 3d), 3-5
// left of it, d being `dist_from_main_bird`.
std::vector<double> get_bird_x(double offset);
// The y of the first sample (the last excluded) whose x is above x - 10;
// `ystart` when none.
double get_bird_y(double x, const std::vector<CurvePoint>& curve);
