#pragma once
// The drone game's controller, placed in room_g13. It loads the game's images and opens
// its six streams, places the post office, its arrow, the belt and the route layer,
// lays out each task (custom event 0) and ends it once every drone has left and every
// unloaded parcel has gone in (custom event 1).
//
// Timers (frames): 0 the next drifting cloud; 1 the end of the praise voice.
// At its removal it frees its streams and the run-time images (free_res).
#include <string>
#include <vector>

#include "platform/runtime/instance.h"

// The shown colour of a task row (0-11, 11 the language's twelfth colour): the table
// colour with its HSV value raised by 25, capped at 255.
int drone_colour(int row);
// The colour-name voice clip of a task row.
std::string drone_colour_clip(int row);

class mail_controller : public plat::Instance {
  OBJECT(mail_controller, plat::Instance)

 public:
  static constexpr int kStartHintDelay = 12 * 60;
  static constexpr int kHintDelay = 8 * 60;
  static constexpr int kFirstCloud = 15;
  static constexpr int kRows = 12;

  ~mail_controller() override;
  void on_create() override;
  void on_destroy() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;
  void on_room_end() override;

  // The lowest line of a parcel's centre.
  static double parcel_bottom();
  // The drones' three heights, top first.
  static std::vector<double> drone_heights();

  int spr_bg_clouds = -1, spr_cloud = -1, spr_drone = -1, spr_helipad = -1, spr_lane = -1, spr_mail = -1,
      spr_mail_bg = -1, spr_box_0 = -1, spr_box_1 = -1, spr_box_2 = -1, spr_box_top_0 = -1, spr_box_top_1 = -1,
      spr_box_top_2 = -1, spr_mail_arrow = -1;
  int snd_drone_background = -1, snd_drone_fly = -1, snd_drone_box_pickup = -1, snd_drone_box_unload = -1,
      snd_drone_phantom_box_pickup = -1, snd_drone_phantom_fail = -1;

  std::vector<int> all_colors;   // rows 0-11, shuffled
  std::vector<int> task_colors;  // the task's three rows, top drone first
  int praise = -1;               // the praise voice's handle

 private:
  void load_assets();
  void new_task();
  void end_check();
  void release();
  std::vector<int*> streams();
  bool released_ = false;
};

// The room's controller, nullptr outside room_g13.
mail_controller* mail_ctl();
