#pragma once
// The radio game's controller, placed first in room_g12 (the others take its images at
// their creation). It shows the radio body, loads the pack's 15 images and opens its 22
// streams, keeps the noise looping, lays out each task's stations, mixes the station
// under the needle with the noise, and says the opening, control and colour voices.
//
// Timers (frames): 0 success, 2 s after the needle became tuned; 1 the peaks, then the
// first task (1 frame after creation); 2 the asked colour's name; 3 the end of the
// opening voice (the control voice); 4 the end of the control voice (voices allowed);
// 5 `playtime` + 3 every 3 s; 6 `swipe_timing` + 1 every second.
// Custom event 0: a new task (its own timer 1, and the restart row after each end).
//
// At room end it stops the voices it started and removes itself; the removal stops
// its streams and frees them, its lists, the peak map and its images.
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/instance.h"

// The radio palette: colour values of indexes 0-9; black for any other index.
int get_radio_color(int index);
// The colour-name voice clip of a radio palette index ("en_gc_red"); "" outside 0-9.
std::string radio_color_clip(int index);

class radio : public plat::Instance {
  OBJECT(radio, plat::Instance)

 public:
  static constexpr int kColours = 10;
  static constexpr int kTaskTimer = 3 * 60;   // frames of a `playtime` step
  static constexpr int kNameDelay = 30;       // frames before the colour name
  static constexpr int kSuccessDelay = 2 * 60;
  static constexpr int kHintDelay = 8 * 60;
  static constexpr int kEqualizerHintDelay = 4 * 60;
  static constexpr int kNeedleTries = 1000;   // start draws before the far end is taken

  ~radio() override;
  void on_create() override;
  void on_destroy() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_user_event(int n) override;
  void on_room_end() override;

  // Base heights of the columns 1-15 for stream k (1-10), main or variant.
  void generate_peaks(int k, bool main);
  // The main (`main`) or variant stream of palette colour c, -1 when it did not open.
  int stream_of(int c, bool main) const;
  // The name of a stream field ("snd_radio_sound3_0"); "none" for none of ours.
  std::string stream_name(int stream) const;

  // Images (load_sprite handles).
  int spr_arrow_down = -1, spr_arrow_up = -1, spr_equalizer = -1, spr_indicator = -1, spr_note = -1,
      spr_radio = -1, spr_radio_bg = -1, spr_radio_wheel = -1, spr_radio_wheel_bg = -1,
      spr_radio_wheel_light = -1, spr_radio_wheel_side = -1, spr_required_color = -1, spr_glow = -1,
      spr_table = -1, spr_wave_panel = -1;
  // Streams (mixer sounds); -1 when the file is missing or does not open.
  int snd_radio_sound1 = -1, snd_radio_sound2 = -1, snd_radio_sound3 = -1, snd_radio_sound4 = -1,
      snd_radio_sound5 = -1, snd_radio_sound6 = -1, snd_radio_sound7 = -1, snd_radio_sound8 = -1,
      snd_radio_sound9 = -1, snd_radio_sound10 = -1;
  int snd_radio_sound1_0 = -1, snd_radio_sound2_0 = -1, snd_radio_sound3_0 = -1, snd_radio_sound4_0 = -1,
      snd_radio_sound5_0 = -1, snd_radio_sound6_0 = -1, snd_radio_sound7_0 = -1, snd_radio_sound8_0 = -1,
      snd_radio_sound9_0 = -1, snd_radio_sound10_0 = -1;
  int snd_radio_sound_opera = -1, snd_radio_noise = -1;

  double wave_panel_width = 0, wave_panel_height = 0;  // the scale's inner window, px
  std::vector<int> colors;                // palette indexes 0-9
  std::vector<int> required_colors_list;  // the bag of asked colours
  int required_color = -1;                // palette index asked; -1 before the first task
  int color_num = 0;                      // task of this visit, from 1
  int sound = -1;                         // stream of the station under the needle
  double sound_percent = 0, white_noise_percent = 0;
  bool bol = false;                       // tuned
  std::map<int, std::map<int, int>> eq_peaks;  // stream -> column (1-15) -> base height
  bool allow_play_sound = false;
  int start_sound = -1, control_sound = -1, color_sound = -1;  // voice handles
  bool exiting = false;
  double distance_to_target_color = 0, playtime = 0, swipe_timing = 0;
  int color_count = 0, game_count = 0;
  int sound_voice = -1;  // the playing voice of `sound`
  int noise_voice = -1;  // the noise's looping voice

 private:
  void load_assets();
  void new_task();
  void success();
  void place_needle(double sx, double sw);
  void release();
  std::vector<int*> streams();
  std::vector<int*> images();
  bool released_ = false;
};
