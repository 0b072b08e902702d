/*
 * Drives the analytics controller through launches of a bare test game and compares the events it
 * sends, and the files it saves, with exact expected values. A test builds a Launch, allows the
 * event names it wants to see, then changes rooms, steps frames or raises user events, and reads
 * the result with events_of. A name that is not allowed is dropped with a debug line, so allow has
 * to come before the action that reports. What must last across launches is tested by handing the
 * data files of one Launch to the next. Game state that ends up in event names sits in globals,
 * which the tests set directly.
 */
#include <gtest/gtest.h>

#include "colour_games/g1/g1_game.h"
#include "colour_games/g1/g1_register.h"
#include "colour_games/g8/g8_globals.h"
#include "colour_games/g8/g8_register.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/files/json_file.h"
#include "services/analytics/analytics.h"
#include "services/analytics/analytics_hooks.h"
#include "services/analytics/discovered_struct.h"
#include "services/analytics/save_struct.h"
#include "shell/services_globals.h"
#include "shell/utilities/utilities.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace {

using test::ev;
using test::events_of;
using Events = std::vector<test::Event>;

// Time is counted in frames, so a span in seconds times kSec is a number of steps.
constexpr int kSec = plat::kFps;

// One launch of the install: the data folder of the previous launch, the start room
// and a fresh analytics controller.
struct Launch {
  // The order matters: the controller sends reports while it is being created, so names wanted
  // from that moment must be allowed before create. Names allowed after the constructor returns
  // only catch later reports.
  explicit Launch(std::vector<std::pair<std::string, std::string>> files = {},
                  const std::vector<std::string>& allowed_at_creation = {}) {
    g = test::bare_game(std::move(files));
    g->start("room_start");
    test::allow(allowed_at_creation);
    a = g->engine().create<analytics>(0, 0, 100);
  }
  // Reads the file on disk, not the controller's fields, so it proves the value was saved. The
  // fallback of -99 makes a missing key fail a comparison with 0 or 1. data_path is not tied to
  // this object's game, so read the values before starting another Launch.
  double ini(const std::string& key, double fallback = -99) const {
    plat::IniFile f(plat::data_path("analytics"));
    return f.read_number("variable", key, fallback);
  }
  std::unique_ptr<test::TestGame> g;
  analytics* a = nullptr;
};

// Gives an empty string when there is no version file, so a missing file shows up as a failed
// comparison and not as a crash.
std::string saved_ver() {
  auto m = plat::protected_map_load(plat::data_path("ver"));
  return m ? (*m)["ver"].get<std::string>() : "";
}

// Three launches share one install. The counter runs 1, 2, 3 through the saved files, and the
// number is the key inside the session_numb report, {"2":""} at the second launch. The radio
// prefix loses its "1st_" at the second launch because the first one saved first_radio_session as
// 0.
TEST(AnalyticsController, LaunchCounterAndFirstLaunchState) {
  Launch first;
  EXPECT_EQ(first.a->session_counter, 1);
  EXPECT_EQ(first.ini("session_counter"), 1);
  EXPECT_EQ(first.ini("first_radio_session"), 0);
  EXPECT_EQ(first.ini("new_game_shorts"), 0);
  EXPECT_EQ(saved_ver(), "6.1.0");
  EXPECT_EQ(services_globals().radio_prefix, "1st_radio");
  EXPECT_EQ(services_globals().new_game_shorts, 0);
  // Created before any configuration: both creation reports meet the empty list.
  EXPECT_TRUE(test::events(*first.g).empty());
  EXPECT_TRUE(first.g->has_debug_line("$$ Didn't send metrica: session_numb"));
  EXPECT_TRUE(first.g->has_debug_line("$$ Didn't send metrica: new_session"));
  ASSERT_EQ(game_rooms().size(), 14u);
  EXPECT_TRUE(is_game_room(first.g->engine().find_room("room_g14")));
  EXPECT_FALSE(is_game_room(first.g->engine().find_room("room_galery")));

  Launch second(test::data_files(*first.g), {"session_numb", "new_session"});
  EXPECT_EQ(second.a->session_counter, 2);
  EXPECT_EQ(services_globals().radio_prefix, "radio");
  EXPECT_EQ(services_globals().new_game_shorts, 0) << "written back at the first launch";
  EXPECT_EQ(test::events(*second.g), (Events{ev("session_numb", R"({"2":""})"), ev("new_session")}));

  Launch third(test::data_files(*second.g));
  EXPECT_EQ(third.a->session_counter, 3);
  EXPECT_EQ(third.ini("session_counter"), 3);
}

// The saved counter of 4 and the existing version file mark an install that was used before. Such
// an install keeps 5.4.9, where a fresh one writes 6.1.0, and gets new_game_shorts 1 where a fresh
// one gets 0.
TEST(AnalyticsController, AnUpdatedInstallKeepsItsVersionAndGetsTheShortsMark) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"analytics", "[variable]\nsession_counter = 4\nshorts_first_play = 1\n"}};
  // The version file is in the protected map format and cannot be typed in as text like the ini
  // above. This launch only serves to write it. Just that one file is carried over, so the counter
  // goes from the 4 given above to 5 and not on from this launch's own.
  Launch seed;
  plat::Json ver = plat::Json::object();
  ver["ver"] = "5.4.9";
  ASSERT_TRUE(plat::protected_map_save(plat::data_path("ver"), ver));
  files.emplace_back("ver", seed.g->read_file("ver"));

  Launch l(files);
  EXPECT_EQ(l.a->session_counter, 5);
  EXPECT_EQ(saved_ver(), "5.4.9");
  EXPECT_EQ(services_globals().new_game_shorts, 1);
  EXPECT_EQ(l.ini("new_game_shorts"), 1);
  EXPECT_EQ(l.a->shorts_first_play, 1);
  EXPECT_EQ(services_globals().radio_prefix, "1st_radio") << "the first launch that reads the key";
}

// The beat comes on the exact frame that completes 10 s, and the timer file does not exist before
// the first one. After 30 s there are three events and the saved time is 1 + 3 = 4.
TEST(AnalyticsController, HeartbeatAndActivityTime) {
  Launch l;
  test::allow({"session"});
  l.g->step(10 * kSec - 1);
  EXPECT_TRUE(events_of(*l.g, "session").empty());
  EXPECT_FALSE(l.g->file_exists("session_timer"));
  l.g->step(1);
  EXPECT_EQ(events_of(*l.g, "session"), Events{ev("session")});
  l.g->step(20 * kSec);
  EXPECT_EQ(events_of(*l.g, "session").size(), 3u);
  auto timer = plat::protected_map_load(plat::data_path("session_timer"));
  ASSERT_TRUE(timer);
  EXPECT_EQ((*timer)["time"], 4);  // from 1, +1 every 10 s
  EXPECT_TRUE((*timer)["visited_rooms"].is_array());

  // The time goes on across launches.
  Launch next(test::data_files(*l.g));
  // Starts from the saved 4, so one more beat gives 5.
  next.g->step(10 * kSec);
  EXPECT_EQ((*plat::protected_map_load(plat::data_path("session_timer")))["time"], 5);
}

// With three rooms already stored, counting is off from creation. 30 s would otherwise take the
// time from 7 to 10.
TEST(AnalyticsController, ThreeVisitedRoomsStopTheActivityTimer) {
  Launch seed;
  plat::Json m = plat::Json::object();
  m["time"] = 7;
  m["visited_rooms"] = plat::Json::array({"a", "b", "c"});
  ASSERT_TRUE(plat::protected_map_save(plat::data_path("session_timer"), m));
  Launch l(test::data_files(*seed.g));
  EXPECT_FALSE(l.a->need_to_count);
  l.g->step(30 * kSec);
  EXPECT_EQ((*plat::protected_map_load(plat::data_path("session_timer")))["time"], 7);
}

// The report goes out on a room change and names the room just left, with an index that grows by
// one each time: 0, 1, 2. Time is given in started units of ten seconds, so a stay of no length
// gives 1, 25 s gives 3 and 9 s gives 1.
TEST(AnalyticsController, UserFlowCountsTenSecondUnitsPerRoom) {
  Launch l;
  test::allow({"user_flow"});
  test::go(*l.g, "room_menu_old");
  EXPECT_EQ(events_of(*l.g, "user_flow"), Events{ev("user_flow", R"({"1":{"0":{"start":"1"}}})")});
  l.g->step(25 * kSec);
  test::go(*l.g, "room_g1");
  EXPECT_EQ(events_of(*l.g, "user_flow").back(), ev("user_flow", R"({"1":{"1":{"menu":"3"}}})"));
  l.g->step(9 * kSec);
  test::go(*l.g, "rm_short_2_land");
  EXPECT_EQ(events_of(*l.g, "user_flow").back(), ev("user_flow", R"({"1":{"2":{"inrroduce_colors":"1"}}})"));
}

// 150 s are 2.5 minutes and are reported as 3. Entering and leaving room_g3 both report, while the
// menu and the gallery send nothing of their own. The few room changes take too little time to
// reach the next minute.
TEST(AnalyticsController, FunnelCarriesTheMinutesSinceLaunch) {
  Launch l;
  test::allow({"funnel"});
  l.g->step(150 * kSec);
  test::go(*l.g, "room_g3");
  test::go(*l.g, "room_menu_old");
  test::go(*l.g, "room_galery");
  test::go(*l.g, "room_g14");
  EXPECT_EQ(events_of(*l.g, "funnel"),
            (Events{ev("funnel", R"({"ocean":{"enter":"3"}})"), ev("funnel", R"({"ocean":{"end":"3"}})"),
                    ev("funnel", R"({"angry_bear":{"enter":"3"}})")}));
}

// The second visit to the menu stays silent, and so does the visit in the next launch, because the
// mark is stored under "rooms" in the discovery file. Only room_g3 is new there.
TEST(AnalyticsController, RoomsAreDiscoveredOncePerInstall) {
  Launch l;
  test::allow({"discovered"});
  test::go(*l.g, "room_menu_old");
  test::go(*l.g, "room_g2");
  test::go(*l.g, "room_menu_old");
  EXPECT_EQ(events_of(*l.g, "discovered"),
            (Events{ev("discovered", R"({"room_menu_old":""})"), ev("discovered", R"({"room_g2":""})")}));
  auto stored = load_struct(DiscoveredStruct::kFile);
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["rooms"]["room_g2"], 1);
  EXPECT_EQ((*stored)["file_name"], "discovered_rooms.map");

  Launch next(test::data_files(*l.g), {"discovered"});
  test::go(*next.g, "room_menu_old");
  test::go(*next.g, "room_g3");
  EXPECT_EQ(events_of(*next.g, "discovered"), Events{ev("discovered", R"({"room_g3":""})")});
}

// The text under "me" is broken in three ways: no JSON at all, JSON that is not an object, and an
// object whose "rooms" is a number. Each must be read as an empty set of marks, so that room_g1 is
// reported as new.
TEST(AnalyticsController, AnUnreadableDiscoveryFileMeansNoMarks) {
  for (const std::string& me : {std::string("not json"), std::string("[1]"), std::string(R"({"rooms":5})")}) {
    Launch seed;
    plat::Json m = plat::Json::object();
    m["me"] = me;
    ASSERT_TRUE(plat::protected_map_save(plat::data_path(DiscoveredStruct::kFile), m));
    Launch l(test::data_files(*seed.g), {"discovered"});
    test::go(*l.g, "room_g1");
    EXPECT_EQ(events_of(*l.g, "discovered").size(), 1u) << me;
  }
}

// While current_mod is "xx" the menu reports nothing, and that visit does not use up the report
// either. With "en" set it is sent once, however many menu rooms follow, and r_lang in the ini
// file keeps the next launch silent.
TEST(AnalyticsController, FirstStepOnceALanguageIsChosen) {
  Launch l;
  test::allow({"first_step"});
  shell_globals().current_mod = "xx";
  test::go(*l.g, "room_menu_old");
  EXPECT_TRUE(events_of(*l.g, "first_step").empty());
  shell_globals().current_mod = "en";
  test::go(*l.g, "room_language");
  test::go(*l.g, "room_menu_new");
  test::go(*l.g, "room_menu_old");
  EXPECT_EQ(events_of(*l.g, "first_step"), Events{ev("first_step", R"({"main_menu":""})")});
  EXPECT_EQ(l.ini("r_lang"), 1);

  Launch next(test::data_files(*l.g), {"first_step"});
  shell_globals().current_mod = "en";
  test::go(*next.g, "room_menu_old");
  EXPECT_TRUE(events_of(*next.g, "first_step").empty());
}

// Only the gate itself sends the captcha "enter". Each arrival in room_pc_new sends "solve_right"
// and then "enter", also the second time, when no gate event was raised.
TEST(AnalyticsController, ParentCorner) {
  Launch l;
  test::allow({"parent_corner"});
  test::go(*l.g, "room_menu_old");
  l.a->user_event(0);  // the parental gate opens in the menu in force
  test::go(*l.g, "room_pc_new");
  test::go(*l.g, "room_roadmap");
  test::go(*l.g, "room_pc_new");
  const test::Event solve = ev("parent_corner", R"({"captcha":"solve_right"})");
  const test::Event enter = ev("parent_corner", R"({"pc":"enter"})");
  EXPECT_EQ(events_of(*l.g, "parent_corner"),
            (Events{ev("parent_corner", R"({"captcha":"enter"})"), solve, enter, solve, enter}));
}

TEST(AnalyticsController, TenSecondCounterFiresOnWholeMultiples) {
  Launch l;
  test::allow({"10_counter"});
  test::go(*l.g, "room_g10");
  l.g->step(10 * kSec - 1);
  EXPECT_TRUE(events_of(*l.g, "10_counter").empty());
  l.g->step(1);
  EXPECT_EQ(events_of(*l.g, "10_counter"), Events{ev("10_counter", R"({"boats":""})")});
  // One frame short of 35 s in total. The marks at 20 s and 30 s add two reports to the first one,
  // and the rest of almost 5 s must not carry over into room_g11.
  l.g->step(25 * kSec - 1);  // 35 s in the room
  EXPECT_EQ(events_of(*l.g, "10_counter").size(), 3u);
  // A new room starts its counter again.
  test::go(*l.g, "room_g11");
  l.g->step(10 * kSec - 1);
  EXPECT_EQ(events_of(*l.g, "10_counter").size(), 3u);
  l.g->step(1);
  EXPECT_EQ(events_of(*l.g, "10_counter").back(), ev("10_counter", R"({"birds":""})"));
}

TEST(AnalyticsController, TenSecondCounterNamesByRoom) {
  struct Case {
    std::string room;
    std::optional<std::string> json;  // nothing: no report
  };
  const std::vector<Case> cases = {
      {"room_g5", R"({"coloring_book":"цветы"})"}, {"room_language", R"({"room_language":"de"})"},
      {"rm_short_7_land", R"({"rm_shorts":""})"},  {"room_galery", R"({"galery":""})"},
      {"room_g1", R"({"inrroduce_colors":""})"},   {"room_menu_old", std::nullopt},
      {"room_pc_new", std::nullopt},
  };
  for (const Case& c : cases) {
    // Launch has no parameter for the device language, so its start sequence is repeated here by
    // hand. The language matters for room_language, which reports "de", and col_numb 3 selects the
    // picture name reported for room_g5.
    test::TestGameOptions o = test::bare_options();
    o.device_language = "de";
    test::TestGame g(o);
    declare_rooms(g.engine());
    g.start("room_start");
    g.engine().create<analytics>(0, 0, 100);
    test::allow({"10_counter"});
    shell_globals().col_numb = 3;
    test::go(g, c.room);
    g.step(10 * kSec);
    const auto got = events_of(g, "10_counter");
    if (c.json) {
      EXPECT_EQ(got, Events{ev("10_counter", *c.json)}) << c.room;
    } else {
      EXPECT_TRUE(got.empty()) << c.room;
    }
  }
}

// Time in short rooms adds up across rooms; the per-room counter never reaches 10 s.
TEST(AnalyticsController, ShortsTimeAddsUpAcrossRooms) {
  // Three stays of 7 s make 21 s, so the shared time passes 10 s and 20 s and gives two rounds of
  // four reports. 10_counter is allowed as well, so that its absence shows it never fired and was
  // not merely blocked.
  Launch l;
  test::allow({"ab_tests", "10_counter"});
  l.a->shorts_first_play = 1;
  for (int s : {0, 5, 9}) {
    test::go(*l.g, "rm_short_" + std::to_string(s) + "_land");
    l.g->step(7 * kSec);
  }
  EXPECT_TRUE(events_of(*l.g, "10_counter").empty());
  const test::Event shorts = ev("ab_tests", R"({"shorts":{"game_time":"10_counter"}})");
  const test::Event bar = ev("ab_tests", R"({"ab_test_bar_on":{"game_time":"10_counter"}})");
  const test::Event first = ev("ab_tests", R"({"shorts":{"game_time":"first_play_10_counter"}})");
  const test::Event first_bar = ev("ab_tests", R"({"ab_test_bar_on":{"game_time":"first_play_10_counter"}})");
  EXPECT_EQ(events_of(*l.g, "ab_tests"), (Events{shorts, bar, first, first_bar, shorts, bar, first, first_bar}));
}

// Progress rises only on the first entry of a colour game: g2, g5 and g7 give 1, 2, 3, while the
// second g2 and room_g9 add nothing. The mini_games "enter" report is different, as room_g2 sends
// it on both visits. The next launch goes on from the saved counter, so room_g1 gives 4.
TEST(AnalyticsController, FirstEntryOfEachColourGame) {
  Launch l;
  test::allow({"custom_metrics", "mini_games"});
  for (const char* room : {"room_g2", "room_g5", "room_g2", "room_g9", "room_g7"}) test::go(*l.g, room);
  EXPECT_EQ(events_of(*l.g, "custom_metrics"),
            (Events{ev("custom_metrics", R"({"game_progress":"1"})"), ev("custom_metrics", R"({"game_progress":"2"})"),
                    ev("custom_metrics", R"({"game_progress":"3"})")}));
  EXPECT_EQ(l.ini("r2"), 1);
  EXPECT_EQ(l.ini("r5"), 1);
  EXPECT_EQ(l.ini("r7"), 1);
  EXPECT_EQ(l.ini("r3", 0), 0);
  EXPECT_EQ(l.ini("room_counter"), 3);
  EXPECT_EQ(events_of(*l.g, "mini_games"),
            (Events{ev("mini_games", R"({"right_picture":"enter"})"), ev("mini_games", R"({"right_picture":"enter"})"),
                    ev("mini_games", R"({"mix_colors":"enter"})")}));

  Launch next(test::data_files(*l.g), {"custom_metrics"});
  test::go(*next.g, "room_g5");
  test::go(*next.g, "room_g1");
  EXPECT_EQ(events_of(*next.g, "custom_metrics"), Events{ev("custom_metrics", R"({"game_progress":"4"})")});
}

// Picks the progress reports out of the mini_games events by a plain text search and keeps their
// order. Events without a JSON part are skipped before the pointer is read.
std::vector<std::string> progress_of(const test::TestGame& g) {
  std::vector<std::string> out;
  for (const test::Event& e : events_of(g, "mini_games")) {
    if (e.json && e.json->find("progress") != std::string::npos) out.push_back(*e.json);
  }
  return out;
}

// Each solved task sends two progress reports, first for the launch ("session"), then for the
// visit ("game"). The value stops at 20 but the reports do not: 21 tasks still give 42 of them,
// and the last pair says 20 again.
TEST(AnalyticsController, SolvedTasksCountPerLaunchAndPerVisitUpToTwenty) {
  Launch l;
  test::allow({"mini_games"});
  install_hook_g2_current_level(l.g->engine(), [] { return 8.0; });  // red
  test::go(*l.g, "room_g2");
  for (int i = 0; i < 21; ++i) l.a->user_event(1);
  const auto p = progress_of(*l.g);
  ASSERT_EQ(p.size(), 42u);
  EXPECT_EQ(p[0], R"({"right_picture":{"progress":{"session":"1"}}})");
  EXPECT_EQ(p[1], R"({"right_picture":{"progress":{"game":"1"}}})");
  EXPECT_EQ(p[40], R"({"right_picture":{"progress":{"session":"20"}}})");
  EXPECT_EQ(p[41], R"({"right_picture":{"progress":{"game":"20"}}})");
  EXPECT_EQ(events_of(*l.g, "mini_games")[1], ev("mini_games", R"({"right_picture":{"red":"success"}})"));

  // Re-entering starts the visit's count again; the launch's goes on.
  test::go(*l.g, "room_g8");
  // The launch's count is kept per game: laundry starts at 1 although right_picture already stood
  // at 20. After the second entry it is 2, and the visit's count is back at 1.
  l.a->user_event(1);
  test::go(*l.g, "room_g8");
  l.a->user_event(1);
  const auto q = progress_of(*l.g);
  EXPECT_EQ(q[q.size() - 2], R"({"laundry":{"progress":{"session":"2"}}})");
  EXPECT_EQ(q.back(), R"({"laundry":{"progress":{"game":"1"}}})");

  // Outside the games both task events are ignored.
  test::go(*l.g, "room_galery");
  const size_t before = test::events(*l.g).size();
  l.a->user_event(1);
  l.a->user_event(0);
  EXPECT_EQ(test::events(*l.g).size(), before);
}

// Rounds one to five send four reports each: show, success and the two progress values. The sixth
// sends the progress pair only, so there are 5 * 4 + 2 = 22, and indexes 20 and 21 belong to it.
TEST(AnalyticsController, RightColourReportsItsFirstFiveTasks) {
  Launch l;
  test::allow({"mini_games"});
  test::go(*l.g, "room_g4");
  for (int i = 0; i < 6; ++i) {
    l.a->user_event(0);
    l.a->user_event(1);
  }
  const auto got = events_of(*l.g, "mini_games");
  ASSERT_EQ(got.size(), 5 * 4 + 2u);
  EXPECT_EQ(got[0], ev("mini_games", R"({"right_color":{"picture_1":"show"}})"));
  EXPECT_EQ(got[1], ev("mini_games", R"({"right_color":{"picture_1":"success"}})"));
  EXPECT_EQ(got[2], ev("mini_games", R"({"right_color":{"progress":{"session":"1"}}})"));
  EXPECT_EQ(got[20], ev("mini_games", R"({"right_color":{"progress":{"session":"6"}}})"));
  EXPECT_EQ(got[21], ev("mini_games", R"({"right_color":{"progress":{"game":"6"}}})"));
}

// Names built from a number count from one: col_numb 4 is reported as picture 5, and countMetrica
// 2 as task_3. Only the last event is compared, since entering a room may send reports first.
TEST(AnalyticsController, TaskShownReportsByGame) {
  Launch l;
  test::allow({"mini_games"});
  struct Case {
    std::string room, json;
  };
  register_g1(l.g->engine());
  register_g8(l.g->engine());
  g1_globals().g1 = 0;                         // brush order 0: red
  shell_globals().col_numb = 4;
  const std::vector<Case> cases = {
      {"room_g1", R"({"inrroduce_colors":"red"})"},
      {"room_g5", R"({"coloring_book":{"5":"enter"}})"},
      {"room_g8", R"({"laundry":{"task_3":"show"}})"},
  };
  for (const Case& c : cases) {
    test::go(*l.g, c.room);
    g8_globals().countMetrica = 2;  // entering room_g8 starts the count afresh
    l.a->user_event(0);
    EXPECT_EQ(events_of(*l.g, "mini_games").back(), ev("mini_games", c.json)) << c.room;
  }
}

// The flags are requests that the next step takes and clears. Start of painting is raised twice
// and reported once, yet the second flag is cleared too. It carries col_numb as it is, 2, while
// both exits report 3.
TEST(AnalyticsController, ColouringBookFlags) {
  Launch l;
  test::allow({"mini_games"});
  test::go(*l.g, "room_g5");
  shell_globals().col_numb = 2;
  l.a->g5_start_paint = true;
  l.g->step();
  l.a->g5_start_paint = true;
  l.g->step();
  l.a->g5_next = true;
  l.g->step();
  l.a->g5_gallery = true;
  l.g->step();
  EXPECT_EQ(events_of(*l.g, "mini_games"),
            (Events{ev("mini_games", R"({"coloring_book":{"2":"start_paint"}})"),
                    ev("mini_games", R"({"coloring_book":{"3":{"exit":"next_tap"}}})"),
                    ev("mini_games", R"({"coloring_book":{"3":{"exit":"gallery_tap"}}})")}));
  EXPECT_FALSE(l.a->g5_start_paint || l.a->g5_next || l.a->g5_gallery);
}

TEST(AnalyticsController, OceanFlags) {
  Launch l;
  test::allow({"mini_games"});
  l.a->g3_task = true;  // set in another room: waits for room_g3
  l.g->step();
  EXPECT_TRUE(l.a->g3_task);
  test::go(*l.g, "room_g3");  // entering clears the task count
  // Cleared by hand before the first step here, so that the flag still waiting from the other room
  // does not report a finished task.
  l.a->g3_task = false;
  l.a->g3_task_counter = 1;
  l.a->g3_show = true;
  l.a->g3_match = true;
  l.a->g3_match_counter = 2;
  l.g->step();
  // The match raised along with task 4 leaves no report; only the finished task and its progress
  // do. In this game the "game" value comes before "session", the reverse of the others.
  l.a->g3_task_counter = 4;
  l.a->g3_match = true;
  l.a->g3_task = true;
  l.g->step();
  EXPECT_EQ(events_of(*l.g, "mini_games"),
            (Events{ev("mini_games", R"({"ocean":"enter"})"),
                    ev("mini_games", R"({"ocean":{"task_1":"show_objects"}})"),
                    ev("mini_games", R"({"ocean":{"task_1":"match_subject_2"}})"),
                    ev("mini_games", R"({"ocean":"task_4"})"),
                    ev("mini_games", R"({"ocean":{"progress":{"game":"1"}}})"),
                    ev("mini_games", R"({"ocean":{"progress":{"session":"4"}}})")}));
}

}  // namespace
