#pragma once
// The race controller (no image, depth 0), created by room_g9's creation code
// at the centre of the fitted view. It lays the endless road in segments,
// places the lamps, obstacles and bottles on it, arms the idle hint and ends
// the game.
//
// Custom events: 1 lay an obstacle segment, 2 lay the finish segment, 3 choose
// the button colours `col_arr` and rebuild the fan (filled by the buttons'
// work; nothing until then). No timers: `timer_help` is counted down by the
// per-frame handler and fires at exactly 0.
#include <cstdint>
#include <vector>

#include "action_games/race/race_scenery.h"
#include "platform/runtime/instance.h"
#include "platform/runtime/random.h"

class race_road;

class race_control : public plat::Instance {
  OBJECT(race_control, plat::Instance)

 public:
  static constexpr double kPiece = 192;
  static constexpr int kMinPieces = 11;
  static constexpr std::int64_t kSeedMax = 99999999999;
  static constexpr int kHelpDelay = 30;  // frames from an armed segment to the hint

  void on_create() override;
  void on_step() override;
  void on_user_event(int n) override;
  void on_room_end() override;
  void on_destroy() override;

  // Lays road piece n from the noise, or flat at the current height.
  void create_road(int n);
  void create_road_flat(int n);
  // The bushes due at piece n (x, y: where on the piece).
  void generate_bush(double x, double y, int n);
  // A lamp of race colour `colour`, recorded on the piece laid last.
  plat::Instance* generate_indicator(double x, double y, double depth, int colour);
  // A paint bottle at depth -7, recorded on the piece laid last.
  plat::Instance* generate_item(double x, double y);
  // The level of the progress bar (1 when there is none).
  int level() const;
  // Custom event 1 with its type drawn: an obstacle segment of type 0 (barrier)
  // to 5 (ramp).
  void lay_obstacle_segment(int type);

  std::uint64_t seed = 0;
  std::int64_t gx = 0;  // next noise lattice step
  double rv = 0;        // road height at the right end of the piece laid last
  int h1 = 15, h2 = 10, h3 = 4;
  int plat = 0;  // number of the next piece
  plat::InstId part = plat::kNoInstance;
  double angle = 0;  // slope of the piece laid last, degrees
  bool start = false;
  int enter_vo = -1;
  int vo_counter = 0;
  int task_voice = -1;
  int theme_voice = -1;
  double adding_portion = 0.04;
  std::vector<int> col_arr;
  int correct_col = 0, prev_correct_col = -1;
  int correct_col_match_count = 0;
  bool prev_passed = false;
  int timer_help = -1;
  int end_game = 0;
  bool exiting = false;
  int bush_road_counter = 0, bush_bg_counter = 0;
  HillTables hills;

 private:
  race_road* last_piece() const;
  void record(plat::Instance* inst);
  void lay_finish_segment();
  void pick_target();
  void show_hint();
  void build_fan();
  double height(std::int64_t g) const;
};

// The button colours of a level: 2 to 4 of the race colours, never the level's band
// colour (7 - level); a missing colour is added with the debug line "Add color".
std::vector<int> race_button_colours(int level, plat::Random& r);
// The obstacle types a level lays, each at equal chance.
std::vector<int> race_obstacle_types(int level);
// Pieces of an obstacle segment of a type (0 barrier to 5 ramp).
int race_segment_length(int type);
