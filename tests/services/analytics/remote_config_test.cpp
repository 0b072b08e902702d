/*
 * Follows remote settings from their source (a JSON file, a local server or values kept by an
 * earlier launch) through the fetch and the controller's apply to the globals, reports and debug
 * lines they change. A test prepares the data folder and the source first, then starts a room,
 * creates the controller and steps frames, because the apply runs some frames after creation.
 * Globals and services are reached through the current engine, so checks concern the game made
 * last. Launches are chained by copying one game's data files into the next.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "platform/runtime/settings.h"
#include "platform/services/remote_config.h"
#include "services/analytics/analytics.h"
#include "services/remote_config/remote_config_control.h"
#include "services/analytics/send_event.h"
#include "shell/services_globals.h"
#include "tests/services/analytics/analytics_fixture.h"
#include "tests/support/local_http_server.h"

namespace {

using test::ev;
using test::events_of;

// The backslashes stay in the text: it is spliced into a JSON string whose own content is a JSON
// list, so the quotes lose their escape at the first parse.
constexpr const char* kAllReports = R"(\"Received_remote\",\"Received_remote_first_launch\")";

// A game whose remote source is a JSON file with the given text (none when empty).
struct RemoteGame {
  // The source is set once the game exists, as its path lies in that game's data folder, and
  // before any room starts. With empty text no source is set and the fetch fails.
  explicit RemoteGame(const std::string& source_text, const std::string& ini = "",
                      std::vector<std::pair<std::string, std::string>> files = {}) {
    g = test::bare_game(std::move(files), ini);
    if (!source_text.empty()) {
      g->write_file("remote.json", source_text);
      settings().set("remote_config", "source", g->data_dir() + "/remote.json");
    }
  }
  plat::Settings& settings() { return g->engine().global<plat::Settings>(); }
  // Writes the installed version where the menu choice reads it. data_path follows the current
  // engine, so call this on the newest game and before run().
  void save_ver(const std::string& ver) {
    plat::Json m = plat::Json::object();
    m["ver"] = ver;
    ASSERT_TRUE(plat::protected_map_save(plat::data_path("ver"), m));
  }
  // Starts `room`, creates the controller and runs until its applies are done.
  void run(const std::string& room = "room_start", int frames = 10) {
    // The apply comes 2 frames after creation, so the default 10 frames leave it ample time.
    g->start(room);
    g->engine().create<remote_config_control>(1, 1, 0);
    g->step(frames);
  }
  std::unique_ptr<test::TestGame> g;
};

// Puts Received_remote on the allow list so that the apply's own reports reach the log. For the
// members "a":1 the result is {"enable_metrica":"[\"Received_remote\"]","a":1}; with no members
// the comma is left out too.
std::string remote_with(const std::string& members) {
  return std::string(R"({"enable_metrica":"[)") + "\\\"Received_remote\\\"" + R"(]")" +
         (members.empty() ? "" : "," + members) + "}";
}

// Keys and values alternate in one text. Other tests lean on these defaults: the empty list lets
// no report through, and inter_timeout 5 stands for 30 seconds.
TEST(RemoteConfig, DefaultsTextListsEveryKey) {
  EXPECT_EQ(remote_config_control::defaults_text(),
            "policy_change;0;snow_new_menu;0;show_new_menu;0;first_inter_timeout;0;inter_timeout;5;"
            "enable_metrica;[];shorts_bar;2");
}

TEST(RemoteConfig, StartValuesBeforeTheFirstApply) {
  RemoteGame r("", "[links]\nprivacy_a = https://a.example/p\nprivacy_b = https://b.example/p\n");
  r.g->start("room_start");
  r.g->engine().create<remote_config_control>(1, 1, 0);
  const ServicesGlobals& g = services_globals();
  // These values are set when the controller is created, before any key is applied; 60 and 30 are
  // already seconds, not the raw key values.
  EXPECT_EQ(g.ad, 1);
  EXPECT_EQ(g.room_pre, "");
  EXPECT_EQ(g.privacy_policy_link, "https://a.example/p");
  EXPECT_EQ(g.main_menu_room, "room_menu_old");
  EXPECT_EQ(g.first_inter_timeout, 60);
  EXPECT_EQ(g.inter_timeout, 30);
  EXPECT_FALSE(g.shorts_game_end.has_value());
  r.g->step(1);
  EXPECT_FALSE(g.shorts_game_end.has_value()) << "the apply comes 2 frames after creation";
  r.g->step(1);
  // No source exists here, so this apply worked from the defaults, where shorts_bar is 2.
  EXPECT_EQ(g.shorts_game_end, 1);
}

// The list comes first, so the same apply's reports already pass it; then the keys
// in their order, "inter_timeout" under its report name.
TEST(RemoteConfig, ApplyOrderAndReports) {
  // Numbers and numeric texts are mixed on purpose, as both must be applied and reported alike.
  RemoteGame r(remote_with(R"("policy_change":1,"snow_new_menu":"1","show_new_menu":0,)"
                           R"("first_inter_timeout":45,"inter_timeout":0.5,"shorts_bar":9)"),
               "[links]\nprivacy_a = https://a.example/p\nprivacy_b = https://b.example/p\n");
  r.run();
  // Whole numbers are reported without decimals and 0.5 as "0.50". shorts_bar is applied but sends
  // no report, hence five events for six keys.
  EXPECT_EQ(events_of(*r.g, "Received_remote"),
            (std::vector<test::Event>{ev("Received_remote", R"({"policy_change":"1"})"),
                                      ev("Received_remote", R"({"snow_new_menu":"1"})"),
                                      ev("Received_remote", R"({"show_new_menu":"0"})"),
                                      ev("Received_remote", R"({"first_inter_timeout":"45"})"),
                                      ev("Received_remote", R"({"abtest_inter_timeout":"0.50"})")}));
  EXPECT_TRUE(r.g->has_debug_line(R"(enable_metrica: ["Received_remote"])"));
  const ServicesGlobals& g = services_globals();
  EXPECT_EQ(g.privacy_policy_link, "https://b.example/p");
  EXPECT_EQ(g.first_inter_timeout, 45);
  // 0.5 gives (0.5 + 1) * 5 = 7.5 seconds, which is raised to the minimum of 10.
  EXPECT_EQ(g.inter_timeout, 10);
  EXPECT_EQ(g.shorts_game_end, 1);
  EXPECT_TRUE(shell_globals().remote_init);
}

TEST(RemoteConfig, AKeyWithoutANumberIsSkipped) {
  // A word, a boolean and a list have no numeric reading; true does not count as 1. Such a key
  // sends no report and leaves its global at the start value instead of falling back to the key's
  // default. The two menu keys are absent from the answer, so their default 0 is applied and
  // reported.
  RemoteGame r(remote_with(R"("policy_change":"one","inter_timeout":true,"first_inter_timeout":[1])"),
               "[links]\nprivacy_a = A\nprivacy_b = B\n");
  r.run();
  const auto got = events_of(*r.g, "Received_remote");
  EXPECT_EQ(got, (std::vector<test::Event>{ev("Received_remote", R"({"snow_new_menu":"0"})"),
                                           ev("Received_remote", R"({"show_new_menu":"0"})")}));
  EXPECT_EQ(services_globals().privacy_policy_link, "A");
  EXPECT_EQ(services_globals().inter_timeout, 30);
  EXPECT_EQ(services_globals().first_inter_timeout, 60);
}

TEST(RemoteConfig, PolicyChangeChoosesThePage) {
  // Just the value 1 selects the second page; 2 and 3 behave like 0. Each pass makes a new game,
  // so no link carries over from the pass before.
  for (const auto& [value, link] : std::vector<std::pair<std::string, std::string>>{
           {"0", "A"}, {"1", "B"}, {"2", "A"}, {"3", "A"}}) {
    RemoteGame r(R"({"policy_change":)" + value + "}", "[links]\nprivacy_a = A\nprivacy_b = B\n");
    r.run();
    EXPECT_EQ(services_globals().privacy_policy_link, link) << value;
  }
}

TEST(RemoteConfig, InterTimeoutIsClamped) {
  // The seconds are (value + 1) * 5, held between 10 and 40: 5 gives 30, 3.5 gives 22.5, 100 would
  // give 505 and is cut to 40, and -3 would give -10 and is raised to 10. Fractions are kept, and
  // a numeric text counts as its number.
  const std::vector<std::pair<std::string, double>> cases = {
      {"0", 10}, {"1", 10}, {"5", 30}, {"7", 40}, {"100", 40}, {"-3", 10}, {"3.5", 22.5}, {"\"6\"", 35}};
  for (const auto& [v, seconds] : cases) {
    RemoteGame r(R"({"inter_timeout":)" + v + "}");
    r.run();
    EXPECT_EQ(services_globals().inter_timeout, seconds) << v;
  }
}

TEST(RemoteConfig, NewMenuOnlyWhileComingUpAndNotForOldInstalls) {
  struct Case {
    std::string room, ver, value, menu;
  };
  // The new menu needs all three: the value 1, room_start or room_language as the current room,
  // and a saved version of at least 5.6.15. The pair 5.6.15 and 5.6.14 marks the boundary. An
  // empty ver means that no version was saved, which counts as old.
  const std::vector<Case> cases = {
      {"room_start", "6.1.0", "1", "room_menu_new"},   {"room_language", "6.1.0", "1", "room_menu_new"},
      {"room_start", "5.6.15", "1", "room_menu_new"},  {"room_start", "5.6.14", "1", "room_menu_old"},
      {"room_start", "5.4.9", "1", "room_menu_old"},   {"room_start", "", "1", "room_menu_old"},
      {"room_g3", "6.1.0", "1", "room_menu_old"},      {"room_menu_old", "6.1.0", "1", "room_menu_old"},
      {"room_start", "6.1.0", "0", "room_menu_old"},   {"room_start", "6.1.0", "2", "room_menu_old"},
  };
  for (const Case& c : cases) {
    RemoteGame r(R"({"show_new_menu":)" + c.value + "}");
    // Saved between construction and run(), so the version is in place when the apply reads it.
    if (!c.ver.empty()) r.save_ver(c.ver);
    r.run(c.room);
    EXPECT_EQ(services_globals().main_menu_room, c.menu) << c.room << " " << c.ver << " " << c.value;
  }
}

TEST(RemoteConfig, ALaterApplyInAGameRoomKeepsTheMenu) {
  RemoteGame r(R"({"show_new_menu":1})");
  r.save_ver("6.1.0");
  r.run("room_start");
  ASSERT_EQ(services_globals().main_menu_room, "room_menu_new");
  r.g->write_file("remote.json", R"({"show_new_menu":0})");
  test::go(*r.g, "room_g3");
  // Plays the service's answer by hand: this id with fetch 1 sets off another apply, this time
  // while the room is room_g3. The menu chosen during start-up must survive it.
  r.g->async("remote_config", {{"id", std::string("remote_config")}, {"fetch", 1.0}});
  r.g->step(5);
  EXPECT_EQ(services_globals().main_menu_room, "room_menu_new");
}

TEST(RemoteConfig, MetricaListMustBeAJsonArrayOfTexts) {
  struct Case {
    std::string remote;
    std::vector<std::string> list;
    bool error;  // the parse error's debug line
  };
  // Entries that are not texts are skipped without an error, so ["a",1,null] leaves "a". Text that
  // does not parse, an object and an empty text each give an empty list and the debug line.
  const std::vector<Case> cases = {
      {R"({"enable_metrica":"[\"session\",\"funnel\"]"})", {"session", "funnel"}, false},
      {R"({"enable_metrica":"[\"a\",1,null]"})", {"a"}, false},
      {R"({"enable_metrica":["session"]})", {"session"}, false},  // a JSON value's text is its JSON
      {R"({"enable_metrica":"{\"session\":1}"})", {}, true},
      {R"({"enable_metrica":"session"})", {}, true},
      {R"({"enable_metrica":""})", {}, true},
  };
  for (const Case& c : cases) {
    RemoteGame r(c.remote);
    r.run();
    EXPECT_EQ(shell_globals().allowed_metrica_folders, c.list) << c.remote;
    EXPECT_EQ(r.g->has_debug_line("Error parsing 'enable_metrica' json. Defaulting to empty array."), c.error)
        << c.remote;
  }
}

TEST(RemoteConfig, ListOfTwoLetsOnlyThoseThrough) {
  RemoteGame r(R"({"enable_metrica":"[\"session\",\"funnel\"]"})");
  r.run();
  send_event("session");
  send_event("funnel", "ocean", "enter", 1);
  send_event("user_flow", "1", "0", "start", 1);
  // Counts events of every folder. Received_remote is not on the list either, so the apply's own
  // reports are held back and only the two allowed sends remain.
  EXPECT_EQ(test::events(*r.g).size(), 2u);
}

// Broken, missing or absent sources are failed fetches: the defaults stand.
TEST(RemoteConfig, AFailedFetchLeavesTheDefaults) {
  struct Case {
    std::string name, body;  // body "" with name "": no source at all
  };
  // The body "-" marks a source path whose file is not written. The "empty" case is a single
  // space, because a truly empty body would mean no source. The array and the text are valid JSON,
  // yet fail because the answer must be an object.
  const std::vector<Case> cases = {
      {"no source", ""},          {"missing file", "-"},       {"not json", "{enable_metrica"},
      {"an array", R"([1,2])"},   {"a text", R"("x")"},         {"empty", " "},
      // Deep enough to overflow the stack if it were copied or written.
      {"nested too deep", R"({"k":)" + std::string(100000, '[') + std::string(100000, ']') + "}"},
  };
  for (const Case& c : cases) {
    RemoteGame r("");
    if (c.body == "-") {
      r.settings().set("remote_config", "source", r.g->data_dir() + "/nowhere.json");
    } else if (!c.body.empty()) {
      r.g->write_file("remote.json", c.body);
      r.settings().set("remote_config", "source", r.g->data_dir() + "/remote.json");
    }
    r.run();
    EXPECT_FALSE(shell_globals().remote_init) << c.name;
    EXPECT_TRUE(shell_globals().allowed_metrica_folders.empty()) << c.name;
    // The default 5 gives the same 30 seconds as the start value, so this holds whichever of the
    // two is in force.
    EXPECT_EQ(services_globals().inter_timeout, 30) << c.name;
    EXPECT_EQ(plat::eng().global<plat::RemoteConfig>().text("shorts_bar"), "2") << c.name;
    EXPECT_FALSE(r.g->file_exists(plat::RemoteConfig::kKeptFile)) << c.name;
    bool logged = false;
    // Matches the beginning only, as the reason after it differs from case to case.
    for (const std::string& l : r.g->debug_lines()) logged |= l.rfind("remote_config: fetch failed: ", 0) == 0;
    EXPECT_TRUE(logged) << c.name;
  }
}

TEST(RemoteConfig, ServiceReadsTextsAndNumbers) {
  // One key for each kind of JSON value. A text is read as a number when it is decimal, spaces
  // around it allowed, but not when it is hexadecimal; booleans and objects have a text and no
  // number.
  RemoteGame r(R"({"a":"5","b":2.5,"c":"x","d":{"k":[1]},"e":true,"f":" 7 ","g":"0x10"})");
  r.run();
  const plat::RemoteConfig& s = plat::eng().global<plat::RemoteConfig>();
  EXPECT_EQ(s.text("a"), "5");
  EXPECT_EQ(s.number("a"), 5);
  EXPECT_EQ(s.text("b"), "2.5");
  EXPECT_EQ(s.number("b"), 2.5);
  EXPECT_EQ(s.text("c"), "x");
  EXPECT_FALSE(s.number("c"));
  EXPECT_EQ(s.text("d"), R"({"k":[1]})");
  EXPECT_FALSE(s.number("d"));
  EXPECT_EQ(s.text("e"), "true");
  EXPECT_FALSE(s.number("e"));
  EXPECT_EQ(s.number("f"), 7);
  EXPECT_FALSE(s.number("g"));
  EXPECT_EQ(s.text("inter_timeout"), "5") << "keys the fetch lacks keep their defaults";
  EXPECT_EQ(s.number("inter_timeout"), 5);
  EXPECT_FALSE(s.number("enable_metrica"));
  // A key found neither in the fetch nor in the defaults reads as empty text with no number.
  EXPECT_EQ(s.text("no_such_key"), "");
  EXPECT_FALSE(s.number("no_such_key"));
}

// The last good fetch serves the next launch until that launch's own fetch answers.
TEST(RemoteConfig, KeptValuesServeTheNextLaunch) {
  std::vector<std::pair<std::string, std::string>> files;
  {
    // The inner block ends this game before the next one starts; its files must be collected while
    // its data folder is still there.
    RemoteGame first(R"({"enable_metrica":"[\"session\"]","inter_timeout":7})");
    first.run();
    ASSERT_TRUE(first.g->file_exists(plat::RemoteConfig::kKeptFile));
    files = test::data_files(*first.g);
  }
  // With no source this launch's own fetch fails, so the list and the 40 seconds, from (7 + 1) *
  // 5, can come only from the kept file.
  RemoteGame second("", "", files);
  second.run();
  EXPECT_EQ(shell_globals().allowed_metrica_folders, std::vector<std::string>{"session"});
  EXPECT_EQ(services_globals().inter_timeout, 40);
  EXPECT_FALSE(shell_globals().remote_init) << "the second launch's own fetch failed";
}

TEST(RemoteConfig, AFailedAnswerChangesNothing) {
  RemoteGame r("");
  r.run();
  // Counted after the first run, whose own failure line is therefore included. An apply would log
  // its list again, so an unchanged count shows that none ran.
  const size_t lines = r.g->debug_lines().size();
  // Three answers that must be ignored: a failed fetch, a success under another id, and an event
  // without a map.
  r.g->async("remote_config", {{"id", std::string("remote_config")}, {"fetch", 0.0}});
  r.g->async("remote_config", {{"id", std::string("other")}, {"fetch", 1.0}});
  r.g->async_without_map("remote_config");
  r.g->step(5);
  EXPECT_FALSE(shell_globals().remote_init);
  EXPECT_EQ(r.g->debug_lines().size(), lines) << "no apply ran";
}

// First launch: before any fetch the reports carry the level "default"; after a
// successful fetch they do not. Later launches send no first-launch reports.
TEST(RemoteConfig, FirstLaunchReportsDiffer) {
  const std::string allow = std::string(R"({"enable_metrica":"[)") + kAllReports + R"(]"})";
  // The list must already be in force at the first apply: kept from an earlier fetch.
  std::vector<std::pair<std::string, std::string>> kept;
  {
    RemoteGame seed(allow);
    seed.run();
    ASSERT_TRUE(seed.g->file_exists(plat::RemoteConfig::kKeptFile));
    // Only the kept file is carried over, not the whole folder, so the new launch still counts as
    // session 1.
    kept = {{plat::RemoteConfig::kKeptFile, seed.g->read_file(plat::RemoteConfig::kKeptFile)}};
  }
  RemoteGame r("", "", kept);
  r.g->start("room_start");
  // Created ahead of the controller, because the session counter decides whether the apply also
  // sends first-launch reports.
  auto* a = r.g->engine().create<analytics>(0, 0, 0);
  ASSERT_EQ(a->session_counter, 1);
  r.g->engine().create<remote_config_control>(1, 1, 0);
  r.g->step(5);
  // The kept answer holds nothing but the list, so the reported values are the defaults, wrapped
  // in "default" because this launch has had no successful fetch.
  EXPECT_EQ(events_of(*r.g, "Received_remote_first_launch"),
            (std::vector<test::Event>{ev("Received_remote_first_launch", R"({"policy_change":{"default":"0"}})"),
                                      ev("Received_remote_first_launch", R"({"snow_new_menu":{"default":"0"}})"),
                                      ev("Received_remote_first_launch", R"({"show_new_menu":{"default":"0"}})"),
                                      ev("Received_remote_first_launch", R"({"first_inter_timeout":{"default":"0"}})"),
                                      ev("Received_remote_first_launch", R"({"abtest_inter_timeout":{"default":"5"}})")}));
  // The plain report goes out beside each first-launch one.
  EXPECT_EQ(events_of(*r.g, "Received_remote").size(), 5u);

  r.g->async("remote_config", {{"id", std::string("remote_config")}, {"fetch", 1.0}});
  r.g->step(5);
  const auto first = events_of(*r.g, "Received_remote_first_launch");
  ASSERT_EQ(first.size(), 10u);
  // Indexes 5 to 9 belong to the second apply. The fetch has now succeeded, so the value stands
  // directly under its key.
  EXPECT_EQ(first[5], ev("Received_remote_first_launch", R"({"policy_change":"0"})"));
  EXPECT_EQ(first[9], ev("Received_remote_first_launch", R"({"abtest_inter_timeout":"5"})"));

  // Poses as a later session: the next apply adds five plain reports, making 15, while the
  // first-launch count stays at 10.
  a->session_counter = 2;
  r.g->async("remote_config", {{"id", std::string("remote_config")}, {"fetch", 1.0}});
  r.g->step(5);
  EXPECT_EQ(events_of(*r.g, "Received_remote_first_launch").size(), 10u);
  EXPECT_EQ(events_of(*r.g, "Received_remote").size(), 15u);
}

// Served by a local server; the frames run until the worker's answer has come back
// through the frame loop (bounded in wall time).
bool step_until_answer(test::TestGame& g, int max_ms = 30000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
  while (std::chrono::steady_clock::now() < until) {
    g.step();
    // Failure ends the wait as well as success, so true means "answered" and callers check
    // remote_init themselves. All debug lines so far are scanned, so an older failure line would
    // end the wait at once; use it on a new game.
    for (const std::string& l : g.debug_lines()) {
      if (l.rfind("remote_config: fetch failed", 0) == 0) return true;
    }
    if (shell_globals().remote_init) return true;
    // Gives the fetching thread real time, since frames alone can pass faster than the network
    // answers.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(RemoteConfig, FetchedOverHttpChangesTheAllowList) {
  // Declared before the game, so it is destroyed after it and stays up for the game's whole life.
  test::LocalHttpServer server(200, R"({"enable_metrica":"[\"session\",\"Received_remote\"]","inter_timeout":7})");
  ASSERT_NE(server.port(), 0);
  RemoteGame r("");
  r.settings().set("remote_config", "source", server.address("/config.json"));
  r.g->start("room_start");
  r.g->engine().create<remote_config_control>(1, 1, 0);
  ASSERT_TRUE(step_until_answer(*r.g));
  // Frames for the apply, which may still be due when the answer arrives.
  r.g->step(3);
  EXPECT_TRUE(shell_globals().remote_init);
  EXPECT_EQ(shell_globals().allowed_metrica_folders, (std::vector<std::string>{"session", "Received_remote"}));
  EXPECT_EQ(services_globals().inter_timeout, 40);
  send_event("session");
  EXPECT_EQ(events_of(*r.g, "session").size(), 1u);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].rfind("GET /config.json ", 0), 0u);
  // The file appears because the answer has been applied, not merely received.
  EXPECT_TRUE(r.g->file_exists(plat::RemoteConfig::kKeptFile));
}

TEST(RemoteConfig, AnHttpErrorOrABadBodyIsAFailedFetch) {
  // The 404 carries a body that would be valid, so the status alone must reject it. The other two
  // have a good status but a body that is not JSON, or not an object.
  for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{
           {404, R"({"enable_metrica":"[\"session\"]"})"}, {200, "<html>"}, {200, "[]"}}) {
    test::LocalHttpServer server(status, body);
    RemoteGame r("");
    r.settings().set("remote_config", "source", server.address());
    r.g->start("room_start");
    r.g->engine().create<remote_config_control>(1, 1, 0);
    ASSERT_TRUE(step_until_answer(*r.g)) << status << body;
    r.g->step(3);
    EXPECT_FALSE(shell_globals().remote_init) << status << body;
    EXPECT_TRUE(shell_globals().allowed_metrica_folders.empty()) << status << body;
  }
}

TEST(RemoteConfig, AnAnswerOverTheSizeLimitIsAFailedFetch) {
  // The wrapping {"k":""} adds 8 bytes to the kMaxBody letters, so the answer is valid JSON just 8
  // bytes over the limit.
  const std::string big = R"({"k":")" + std::string(plat::RemoteConfig::kMaxBody, 'x') + R"("})";
  test::LocalHttpServer server(200, big);
  RemoteGame r("");
  r.settings().set("remote_config", "source", server.address());
  r.g->start("room_start");
  r.g->engine().create<remote_config_control>(1, 1, 0);
  ASSERT_TRUE(step_until_answer(*r.g));
  EXPECT_FALSE(shell_globals().remote_init);
  // The key has no default, so empty text shows that no part of the oversized answer was taken in.
  EXPECT_EQ(plat::eng().global<plat::RemoteConfig>().text("k"), "");
}

TEST(IsOldVersion, ComparesPieceByPiece) {
  struct Case {
    const char* a;
    const char* b;
    bool older;
  };
  const std::vector<Case> cases = {
      {"5.4.9", "5.5.22", true},  {"6.1.0", "5.6.15", false}, {"5.6.15", "5.6.15", false},
      {"5.6", "5.6.15", false},   {"5.6.15.1", "5.6.15", false}, {"5.6.14", "5.6.15", true},
      {"5.10.0", "5.9.9", false}, {"4", "5.6.15", true},      {"", "5.6.15", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_old_version(c.a, c.b), c.older) << c.a << " vs " << c.b;
}

}  // namespace

namespace {

// A depth of 2 gives [[]], which is valid JSON at any depth from 1 up.
std::string deep_list(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// For lines whose ending carries details the test does not pin down.
bool has_line_starting(const test::TestGame& g, const std::string& start) {
  for (const std::string& l : g.debug_lines()) {
    if (l.rfind(start, 0) == 0) return true;
  }
  return false;
}

// An answer that breaks the apply is never kept; a good one later is, and serves
// the launch after it.
TEST(RemoteConfig, AnAnswerIsKeptOnlyOnceItHasApplied) {
  // The deep list sits inside the text of enable_metrica. The answer itself is shallow and its
  // fetch succeeds; the depth shows only when the apply parses that text.
  const std::string deep = R"({"enable_metrica":")" + std::string(R"({\"m\":{\"k\":)") + deep_list(100000) +
                           R"(},\"s\":0})" + R"(","inter_timeout":7})";
  // Two brackets for each of 100000 levels, plus the wrapping; confirms that the nested text was
  // really built.
  ASSERT_GT(deep.size(), 200000u);
  std::vector<std::pair<std::string, std::string>> files;
  {
    RemoteGame bad(deep);
    bad.run();
    EXPECT_TRUE(bad.g->has_debug_line("Error parsing 'enable_metrica' json. Defaulting to empty array."));
    EXPECT_TRUE(has_line_starting(*bad.g, "remote_config: fetched values not kept: \"enable_metrica\" nested deeper"));
    EXPECT_FALSE(bad.g->file_exists(plat::RemoteConfig::kKeptFile));
    EXPECT_EQ(services_globals().inter_timeout, 40) << "the answer itself is in force for this launch";
    files = test::data_files(*bad.g);
  }
  {
    // Starts from the bad launch's files, so a leftover from the rejected answer would show up
    // here.
    RemoteGame good(R"({"enable_metrica":"[\"session\"]","inter_timeout":0})", "", files);
    good.run();
    EXPECT_TRUE(good.g->file_exists(plat::RemoteConfig::kKeptFile));
    files = test::data_files(*good.g);
  }
  RemoteGame offline("", "", files);
  offline.run();
  EXPECT_EQ(shell_globals().allowed_metrica_folders, std::vector<std::string>{"session"});
  // The kept 0 gives 5 seconds, raised to 10. The default would give 30, so this value proves that
  // the kept answer was used.
  EXPECT_EQ(services_globals().inter_timeout, 10);
}

// Kept values that cannot be read or applied go at launch: the defaults stand, and
// the launch after is clean.
TEST(RemoteConfig, KeptValuesThatFailAreDropped) {
  plat::Json unparsable = plat::Json::object();
  // One opening bracket more than closing ones. Stored as plain text it leaves the file shallow
  // and its checksum right, so the failure comes from checking the key's own content.
  unparsable["enable_metrica"] = "[" + deep_list(100000);
  // Would give 40 seconds if it were used; the 30 expected below shows that one bad key discards
  // the whole kept set.
  unparsable["inter_timeout"] = 7;
  const struct {
    const char* name;
    std::function<void(test::TestGame&)> place;
    const char* reason;
  } cases[] = {
      {"nested 100000 deep",
       [](test::TestGame& g) {
         // Here the file itself is too deep, and the nesting is reported rather than the sum.
         g.write_file(plat::RemoteConfig::kKeptFile, R"({"map":{"k":)" + deep_list(100000) + R"(},"sum":"0"})");
       },
       "is damaged (nested deeper than 64 levels)"},
      {"failing its check",
       [](test::TestGame& g) { g.write_file(plat::RemoteConfig::kKeptFile, R"({"map":{"inter_timeout":7},"sum":"0"})"); },
       "fails its check"},
      {"a value the apply cannot parse",
       [&](test::TestGame& g) { ASSERT_TRUE(plat::protected_map_save(plat::data_path(plat::RemoteConfig::kKeptFile), unparsable)); },
       "\"enable_metrica\" nested deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    RemoteGame r("");
    // Placed before run(), so that the controller's launch finds the file.
    c.place(*r.g);
    r.run();
    EXPECT_TRUE(r.g->has_debug_line(std::string("remote_config: kept values dropped: ") + c.reason)) << c.name;
    EXPECT_FALSE(r.g->file_exists(plat::RemoteConfig::kKeptFile)) << c.name;
    EXPECT_EQ(services_globals().inter_timeout, 30) << c.name << ": the defaults stand";
    EXPECT_TRUE(shell_globals().allowed_metrica_folders.empty()) << c.name;
    // Takes over the folder as the failed launch left it; a second drop line would mean that the
    // bad file had survived.
    RemoteGame next("", "", test::data_files(*r.g));
    next.run();
    EXPECT_FALSE(has_line_starting(*next.g, "remote_config: kept values dropped")) << c.name;
  }
}

}  // namespace
