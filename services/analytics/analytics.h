#pragma once
// The persistent analytics controller: counts the install's launches, keeps the
// version of the first install, the analytics state (ini "analytics", section
// "variable") and the protected map files "ver", "session_timer" and
// "discovered_rooms.map", and reports launch, screen, time and per-game metrics
// through send_event. It also fills game_rooms() and sets `radio_prefix` and
// `new_game_shorts`.
//
// Timers (frames, each re-arms itself): 0 every 10 s adds one to the stored activity
// time (only while `need_to_count`); 1 every 10 s reports "session"; 2 every 60 s
// adds one to `minutes`; 3 every 10 s adds one to `user_flow_timer`.
// Custom events: 0 a task was shown, 1 a task was solved (the current room tells
// which game). The games also set the g3_ and g5_ flags below, which the every-frame
// handler reports and clears while their room is current.
#include <array>
#include <string>
#include <vector>

#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/instance.h"

class analytics : public plat::Instance {
  OBJECT(analytics, plat::Instance)

 public:
  static constexpr int kTenSeconds = 10 * plat::kFps;  // frames
  static constexpr int kMinute = 60 * plat::kFps;      // frames
  static constexpr int kProgressCap = 20;              // most tasks counted per game
  static constexpr const char* kIni = "analytics";
  static constexpr const char* kSection = "variable";
  static constexpr const char* kFirstVersion = "6.1.0";  // written to "ver" by a fresh install

  void on_create() override;
  void on_destroy() override;
  void on_timer(int n) override;
  void on_step() override;
  void on_room_start() override;
  void on_room_end() override;
  void on_user_event(int n) override;

  // --- Launch, screens and time ---
  double session_counter = 0;       // this launch's number, 1 on the install's first
  double room_session_counter = 0;  // rooms entered in this launch
  double user_flow_timer = 1;       // 10-s units in the current room, from 1
  double minutes = 1;               // minutes since creation, from 1
  bool need_to_count = true;        // the activity timer runs
  plat::Json session_timer_map = plat::Json::object();  // "session_timer": "time", "visited_rooms"
  plat::Json visited_rooms = plat::Json::array();       // room asset names
  double room_counter = 0;          // games g1 to g8 ever entered
  std::array<double, 8> r{};        // "r1" to "r8": 1 once room_g1 to room_g8 was entered
  double r_lang = 0;                // 1 once a main menu was entered with a language chosen

  // --- Per-game counters ---
  double _10sec_timer = 0;                // frames in the current room
  double _10sec_t_shorts = 0;             // frames in short rooms this launch
  double _10sec_t_shorts_first_play = 0;  // frames in short rooms while shorts_first_play is 1
  double shorts_first_play = 0;           // 0 never launched, 1 first time, -1 after
  double count_pictures = 0;              // g4 tasks shown this launch
  double g2_progress_session = 0, g4_progress_session = 0, g6_progress_session = 0;
  double g7_progress_session = 0, g8_progress_session = 0;
  double g2_progress_1game = 0, g3_progress_1game = 0, g4_progress_1game = 0;
  double g6_progress_1game = 0, g7_progress_1game = 0, g8_progress_1game = 0;

  // --- Set by the ocean game (room_g3) ---
  bool g3_show = false;         // a new task's objects are shown
  bool g3_match = false;        // a piece matched its frame
  double g3_match_counter = 0;  // matches in the current task
  bool g3_task = false;         // a task was completed
  double g3_task_counter = 0;   // tasks begun since the room was entered

  // --- Set by the colouring book (room_g5) ---
  bool g5_next = false;          // left by its next button
  bool g5_gallery = false;       // left to the gallery
  bool g5_start_paint = false;   // a region was painted
  std::vector<double> g5_progress;  // pictures reported as started this launch

 private:
  void ten_second_counters(const std::string& room);
  void ocean_flags();
  void colouring_book_flags();
  void shorts_counters();
  void game_room_start(const std::string& room);
  void first_entry(int game);
  // Adds one solved task to both counts (capped) and reports them.
  void progress(const std::string& game, double& session, double& visit);
  void report_progress(const std::string& game, double session, double visit);
  void write_ini(const std::string& key, double value);
};
