/*
 * Turns engine callbacks into analytics events and keeps the counters behind them. Creation
 * restores the counters from the ini and the protected maps and starts the timers; entering a room
 * then resets the per-room counts, frames and timers advance them, and leaving the room reports
 * them. Games reach it in two ways: through custom events, answered at once according to the
 * current room, and through the g3_ and g5_ flags, which wait for the step handler. Counts that
 * must outlast the launch are written to storage when they change.
 */
#include "services/analytics/analytics.h"

#include <algorithm>
#include <cmath>

#include "platform/device/device.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "services/analytics/analytics_hooks.h"
#include "services/analytics/analytics_names.h"
#include "services/analytics/discovered_struct.h"
#include "services/analytics/send_event.h"
#include "shell/services_globals.h"
#include "shell/colours/cols.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/utilities/utilities.h"

namespace {

constexpr const char* kSessionTimer = "session_timer";
constexpr int kVisitedEnough = 3;  // a stored list this long stops the activity timer

// A frame counter's report is due at every whole multiple of ten seconds.
bool due(double frames) { return frames > 0 && std::fmod(frames, analytics::kTenSeconds) == 0; }

// Matches "rm_short_0_land" to "rm_short_19_land"; a short numbered 20 or above is not counted
// unless the bound is raised.
bool is_short_room(const std::string& room) {
  for (int s = 0; s < 20; ++s) {
    if (room == "rm_short_" + std::to_string(s) + "_land") return true;
  }
  return false;
}

// room_g1 .. room_g14 as their number; 0 for any other room.
int game_number(const std::string& room) {
  // Whole names are compared, so "room_g12" gives 12 and is not taken for "room_g1".
  for (int g = 1; g <= 14; ++g) {
    if (room == "room_g" + std::to_string(g)) return g;
  }
  return 0;
}

std::string ini_path() { return plat::data_path(analytics::kIni); }

}  // namespace

// Opens and closes the file around a single key, for changes made after on_create, which keeps its
// own handle open for many keys.
void analytics::write_ini(const std::string& key, double value) {
  plat::IniFile ini(ini_path());
  ini.write_number(kSection, key, value);
  ini.close();
}

void analytics::on_create() {
  persistent = true;
  plat::Engine& e = plat::eng();
  ServicesGlobals& g = services_globals();

  plat::IniFile ini(ini_path());
  session_counter = ini.read_number(kSection, "session_counter", 0);

  // The version of the first launch that wrote it; never changed afterwards.
  const std::string ver_path = plat::data_path("ver");
  std::string why;
  // A load that fails with a reason is logged first, one without a reason is silent; both end with
  // kFirstVersion being written.
  if (!plat::protected_map_load(ver_path, &why)) {
    if (!why.empty()) sd(std::string("analytics: ver ") + why + "; written anew with " + kFirstVersion);
    plat::Json ver = plat::Json::object();
    ver["ver"] = kFirstVersion;
    plat::protected_map_save(ver_path, ver);
  }

  // Raised before new_game_shorts is read below, whose default depends on this being 1 on the
  // first launch.
  session_counter += 1;
  ini.write_number(kSection, "session_counter", session_counter);

  room_session_counter = 0;
  user_flow_timer = 1;
  alarm[3] = kTenSeconds;
  room_counter = ini.read_number(kSection, "room_counter", 0);
  // Keys count from 1 and the array from 0: r[2] holds "r3", the mark of room_g3.
  for (int k = 0; k < 8; ++k) r[k] = ini.read_number(kSection, "r" + std::to_string(k + 1), 0);
  r_lang = ini.read_number(kSection, "r_lang", 0);
  auto& rooms = game_rooms();
  rooms.clear();
  for (int n = 1; n <= 14; ++n) {
    // Numbers without a room are skipped, so a place in this list need not match the game number.
    if (const plat::RoomDef* room = e.find_room("room_g" + std::to_string(n))) rooms.push_back(room);
  }
  minutes = 1;

  // A missing key reads as 1, so the first launch gets "1st_radio"; the 0 written next gives later
  // launches "radio".
  g.radio_prefix = ini.read_number(kSection, "first_radio_session", 1) == 1 ? "1st_radio" : "radio";
  ini.write_number(kSection, "first_radio_session", 0);
  shorts_first_play = ini.read_number(kSection, "shorts_first_play", 0);
  // The default counts while the key is missing: 0 on launch 1, but 1 if the key is first looked
  // for on launch 5. Writing the value back fixes it for later launches.
  g.new_game_shorts = ini.read_number(kSection, "new_game_shorts", session_counter == 1 ? 0 : 1);
  ini.write_number(kSection, "new_game_shorts", g.new_game_shorts);
  ini.close();

  send_event("session_numb", session_counter);
  send_event("new_session");

  std::string timer_why;
  std::optional<plat::Json> timer = plat::protected_map_load(plat::data_path(kSessionTimer), &timer_why);
  if (timer && !(timer->contains("time") && (*timer)["time"].is_number())) timer_why = "holds no time";
  if (!timer_why.empty()) sd(std::string("analytics: ") + kSessionTimer + " " + timer_why + "; a new activity map");
  // Timer 0 adds to "time" as a number, so a stored map is taken over when it has one. A
  // "visited_rooms" that is missing or no array becomes an empty list, and the stored time is
  // kept.
  if (timer && timer->contains("time") && (*timer)["time"].is_number()) {
    session_timer_map = std::move(*timer);
    auto list = session_timer_map.find("visited_rooms");
    visited_rooms = list != session_timer_map.end() && list->is_array() ? *list : plat::Json::array();
    // Decided once per creation: two stored rooms leave the activity timer on, three leave it off.
    need_to_count = visited_rooms.size() < kVisitedEnough;
  } else {
    session_timer_map = plat::Json::object();
    session_timer_map["time"] = 1;
    session_timer_map["visited_rooms"] = plat::Json::array();
    visited_rooms = plat::Json::array();
    need_to_count = true;
  }

  // Timer 0 re-arms itself in its own handler, so without this first arming it does not run and
  // the stored time stays as it is.
  if (need_to_count) alarm[0] = kTenSeconds;
  alarm[1] = kTenSeconds;
  alarm[2] = kMinute;

  // Has to come before on_room_start asks for marks; without them known rooms would be reported as
  // discovered again.
  discovered_struct().load();

  _10sec_t_shorts = 0;
  _10sec_t_shorts_first_play = 0;
}

void analytics::on_destroy() {
  session_timer_map = plat::Json::object();
  visited_rooms = plat::Json::array();
  // The shared list holds room pointers obtained from the engine, so it is emptied with the
  // controller that filled it.
  game_rooms().clear();
}

void analytics::on_timer(int n) {
  switch (n) {
    case 0:
      // One unit is ten seconds, and on_create made sure "time" is a number. The whole map is
      // saved at each tick, so an abrupt end loses about one unit at most.
      session_timer_map["time"] = session_timer_map["time"].get<double>() + 1;
      session_timer_map["visited_rooms"] = visited_rooms;
      plat::protected_map_save(plat::data_path(kSessionTimer), session_timer_map);
      alarm[0] = kTenSeconds;
      break;
    case 1:
      send_event("session");
      alarm[1] = kTenSeconds;
      break;
    case 2:
      minutes += 1;
      alarm[2] = kMinute;
      break;
    case 3:
      user_flow_timer += 1;
      alarm[3] = kTenSeconds;
      break;
    default:
      break;
  }
}

// --- Every frame ---

void analytics::on_step() {
  const std::string room = plat::eng().room_name();
  ten_second_counters(room);
  // Flags are looked at while their game's room is current; one raised elsewhere stays set until
  // that room runs again.
  if (room == "room_g3") ocean_flags();
  if (room == "room_g5") colouring_book_flags();
  if (is_short_room(room)) shorts_counters();
}

void analytics::ten_second_counters(const std::string& room) {
  // on_room_start zeroes this count, so a visit of 25 seconds gives two reports.
  _10sec_timer += 1;
  if (!due(_10sec_timer)) return;
  const int game = game_number(room);
  // The gallery and the games other than the colouring book go by screen name alone; the book adds
  // its current picture. A room that fits no branch, such as a menu, sends nothing.
  if (room == "room_galery" || (game != 0 && game != 5)) {
    send_event("10_counter", get_room_name(room));
  } else if (game == 5) {
    send_event("10_counter", "coloring_book", name_for_coloring_book(shell_globals().col_numb));
  } else if (room == "room_language") {
    send_event("10_counter", "room_language", plat::device_language());
  } else if (is_short_room(room)) {
    send_event("10_counter", "rm_shorts");
  }
}

void analytics::ocean_flags() {
  const std::string task = "task_" + plat::num_text(g3_task_counter);
  if (g3_match) {
    // g3_show is examined inside the match branch, so "show_objects" goes out with the next match,
    // ahead of that match's own event.
    if (g3_show) {
      send_event("mini_games", "ocean", task, "show_objects");
      g3_show = false;
    }
    if (g3_task_counter < 3) {
      send_event("mini_games", "ocean", task, "match_subject_" + plat::num_text(g3_match_counter));
    }
    g3_match = false;
  }
  if (g3_task) {
    // Detail thins out as tasks go on: below 3 single matches are reported, from 3 to 5 the
    // finished task by name, and from 21 on no progress either.
    if (g3_task_counter == 3 || g3_task_counter == 4 || g3_task_counter == 5) {
      send_event("mini_games", "ocean", task);
    }
    if (g3_task_counter < 21) {
      g3_progress_1game += 1;
      send_event("mini_games", "ocean", "progress", "game", g3_progress_1game);
      send_event("mini_games", "ocean", "progress", "session", g3_task_counter);
    }
    g3_task = false;
  }
}

// Runs from both the step handler and on_room_end; clearing each flag after its report keeps the
// two from reporting it twice.
void analytics::colouring_book_flags() {
  const double col_numb = shell_globals().col_numb;
  if (g5_next) {
    send_event("mini_games", "coloring_book", col_numb + 1, "exit", "next_tap");
    g5_next = false;
  }
  if (g5_gallery) {
    send_event("mini_games", "coloring_book", col_numb + 1, "exit", "gallery_tap");
    g5_gallery = false;
  }
  if (g5_start_paint) {
    // The list is not emptied on leaving the room, so painting picture 4 again on a later visit in
    // the same launch sends no second "start_paint".
    if (std::find(g5_progress.begin(), g5_progress.end(), col_numb) == g5_progress.end()) {
      g5_progress.push_back(col_numb);
      send_event("mini_games", "coloring_book", col_numb, "start_paint");
    }
    g5_start_paint = false;
  }
}

void analytics::shorts_counters() {
  // Not reset on a room change: six seconds in one short and four in the next add up to one
  // report.
  _10sec_t_shorts += 1;
  if (due(_10sec_t_shorts)) {
    send_event("ab_tests", "shorts", "game_time", "10_counter");
    send_event("ab_tests", "ab_test_bar_on", "game_time", "10_counter");
  }
  if (shorts_first_play == 1) {
    // Has its own count, so these reports follow the short-room time spent since shorts_first_play
    // became 1, not the total above.
    _10sec_t_shorts_first_play += 1;
    if (due(_10sec_t_shorts_first_play)) {
      send_event("ab_tests", "shorts", "game_time", "first_play_10_counter");
      send_event("ab_tests", "ab_test_bar_on", "game_time", "first_play_10_counter");
    }
  }
}

// --- Rooms ---

void analytics::on_room_start() {
  plat::Engine& e = plat::eng();
  const std::string room = e.room_name();
  _10sec_timer = 0;
  room_session_counter += 1;
  user_flow_timer = 1;
  // Re-arming starts a full ten seconds at the entry; the rest of the previous room's interval
  // would raise the new count too early. A stay of 25 seconds ends with user_flow_timer at 3.
  alarm[3] = kTenSeconds;

  if (is_game_room(e.room())) send_event("funnel", get_room_name(room), "enter", minutes);

  DiscoveredStruct& found = discovered_struct();
  if (!found.check_discover(room)) found.discover_room(room);

  if (room == "room_menu_new" || room == "room_menu_old") {
    // While current_mod is "xx" the mark stays 0, so a later menu entry can still send the event;
    // the stored 1 then stops it in later launches too.
    if (shell_globals().current_mod != "xx" && r_lang == 0) {
      r_lang = 1;
      write_ini("r_lang", r_lang);
      send_event("first_step", "main_menu");
    }
  } else if (room == "room_pc_new") {
    send_event("parent_corner", "captcha", "solve_right");
    send_event("parent_corner", "pc", "enter");
  } else {
    game_room_start(room);
  }
}

// Zeroing the _1game counts makes them cover one visit, while the _progress_session counts run on
// through the launch.
void analytics::game_room_start(const std::string& room) {
  switch (game_number(room)) {
    case 1:
      first_entry(1);
      break;
    case 2:
      g2_progress_1game = 0;
      first_entry(2);
      send_event("mini_games", "right_picture", "enter");
      break;
    case 3:
      g3_progress_1game = 0;
      first_entry(3);
      g3_task_counter = 0;
      send_event("mini_games", "ocean", "enter");
      break;
    case 4:
      g4_progress_1game = 0;
      first_entry(4);
      break;
    case 5:
      first_entry(5);
      break;
    case 6:
      g6_progress_1game = 0;
      first_entry(6);
      send_event("mini_games", "feed_animals", "enter");
      break;
    case 7:
      send_event("mini_games", "mix_colors", "enter");
      g7_progress_1game = 0;
      first_entry(7);
      break;
    case 8:
      g8_progress_1game = 0;
      first_entry(8);
      break;
    default:
      break;
  }
}

void analytics::first_entry(int game) {
  // The array has slots for games 1 to 8; any other number would index outside it.
  double& mark = r[static_cast<size_t>(game - 1)];
  if (mark != 0) return;
  // Counts distinct games: entering 3, then 7, then 3 again gives 1, 2 and no change.
  room_counter += 1;
  mark = 1;
  plat::IniFile ini(ini_path());
  ini.write_number(kSection, "room_counter", room_counter);
  ini.write_number(kSection, "r" + std::to_string(game), mark);
  ini.close();
  send_event("custom_metrics", "game_progress", room_counter);
}

void analytics::on_room_end() {
  plat::Engine& e = plat::eng();
  const std::string room = e.room_name();
  // The gallery button acts in the touch phase and the room change skips the rest of
  // the frame: its exit is reported here, with the picture being left.
  if (room == "room_g5") colouring_book_flags();
  if (is_game_room(e.room())) send_event("funnel", get_room_name(room), "end", minutes);
  // These five values are the most send_event_values lets through. The third room of launch 2,
  // left after 25 seconds, sends 2, 3, its screen name and 3.
  send_event("user_flow", plat::num_text(session_counter), plat::num_text(room_session_counter), get_room_name(room),
             user_flow_timer);
}

// --- Tasks ---

void analytics::progress(const std::string& game, double& session, double& visit) {
  // Both references are the caller's members, changed in place. Reports go on at the cap: session
  // 20 and visit 4 become 20 and 5.
  session = std::min(session + 1, static_cast<double>(kProgressCap));
  visit = std::min(visit + 1, static_cast<double>(kProgressCap));
  report_progress(game, session, visit);
}

void analytics::report_progress(const std::string& game, double session, double visit) {
  send_event("mini_games", game, "progress", "session", session);
  send_event("mini_games", game, "progress", "game", visit);
}

void analytics::on_user_event(int n) {
  const std::string room = plat::eng().room_name();
  if (n == 0) {
    // Tested ahead of the games: in the main menu event 0 means the captcha, and no game is looked
    // up.
    if (room == services_globals().main_menu_room) {
      send_event("parent_corner", "captcha", "enter");
      return;
    }
    switch (game_number(room)) {
      case 1:
        send_event("mini_games", "inrroduce_colors", color_for_brush(static_cast<int>(hook_g1())));
        break;
      // The level is read at this moment, so the game must set it before raising the event; a
      // level without a colour sends an empty text.
      case 2:
        send_event("mini_games", "right_picture",
                   color_for_g2(static_cast<int>(hook_g2_current_level())).value_or(""), "show");
        break;
      case 4:
        // No room entry resets this, so the first five pictures of a launch are named, not the
        // first five of each visit.
        count_pictures += 1;
        if (count_pictures < 6) send_event("mini_games", "right_color", "picture_" + plat::num_text(count_pictures), "show");
        break;
      case 5:
        send_event("mini_games", "coloring_book", shell_globals().col_numb + 1, "enter");
        break;
      case 8:
        send_event("mini_games", "laundry", "task_" + plat::num_text(hook_countMetrica() + 1), "show");
        break;
      default:
        break;
    }
  } else if (n == 1) {
    switch (game_number(room)) {
      case 2:
        send_event("mini_games", "right_picture",
                   color_for_g2(static_cast<int>(hook_g2_current_level())).value_or(""), "success");
        progress("right_picture", g2_progress_session, g2_progress_1game);
        break;
      case 4:
        // The picture name needs the new count before progress is reported, so the steps of
        // progress() are spelled out here. The cap comes last: 20 goes to 21, names no picture,
        // and returns to 20.
        g4_progress_session += 1;
        g4_progress_1game += 1;
        if (g4_progress_session < 6) {
          send_event("mini_games", "right_color", "picture_" + plat::num_text(g4_progress_session), "success");
        }
        g4_progress_session = std::min(g4_progress_session, static_cast<double>(kProgressCap));
        g4_progress_1game = std::min(g4_progress_1game, static_cast<double>(kProgressCap));
        report_progress("right_color", g4_progress_session, g4_progress_1game);
        break;
      case 6:
        progress("feed_animals", g6_progress_session, g6_progress_1game);
        break;
      case 7:
        progress("mix_colors", g7_progress_session, g7_progress_1game);
        break;
      case 8:
        progress("laundry", g8_progress_session, g8_progress_1game);
        break;
      default:
        break;
    }
  }
}
