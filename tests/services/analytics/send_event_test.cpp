/*
 * Checks which analytics calls reach the recorded event list and what JSON text they carry, and
 * then the room names, picture names and text splitting. The SendEvent tests start a bare game,
 * name the allowed folders with test::allow, send, and read the events back from that game. The
 * first value of a call is the folder looked up in the allowed list; the values after it become
 * the nested JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/analytics/analytics_names.h"
#include "services/analytics/send_event.h"
#include "services/analytics/string_split.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace {

using plat::Value;
using test::ev;
using test::events;

TEST(SendEvent, NothingLeavesWhileTheFolderIsNotAllowed) {
  auto g = test::bare_game();
  send_event("session");
  send_event("mini_games", "ocean", "enter");
  EXPECT_TRUE(events(*g).empty());
  EXPECT_TRUE(g->has_debug_line("$$ Didn't send metrica: session"));
  EXPECT_TRUE(g->has_debug_line("$$ Didn't send metrica: mini_games"));

  // Calls refused before this point are dropped, not queued: the final list holds one "session"
  // event. The match is case-sensitive, so "Session" stays refused.
  test::allow({"session"});
  EXPECT_TRUE(can_send_event("session"));
  EXPECT_FALSE(can_send_event("Session"));
  send_event("session");
  send_event("funnel", "ocean", "enter", 1);
  EXPECT_EQ(events(*g), std::vector<test::Event>{ev("session")});
}

TEST(SendEvent, PartsNestWithTheLastInnermost) {
  auto g = test::bare_game();
  test::allow({"f"});
  struct Case {
    std::vector<Value> values;
    std::optional<std::string> json;  // nothing: a plain event
  };
  // One value gives a plain event, two give a key with an empty text, and from three on the last
  // value is the innermost text. Numbers become texts: 4.0 is written "4", while 0.5 is written
  // "0.50" with two decimals.
  const std::vector<Case> cases = {
      {{"f"}, std::nullopt},
      {{"f", "A"}, R"({"A":""})"},
      {{"f", "A", "B"}, R"({"A":"B"})"},
      {{"f", "A", "B", "C"}, R"({"A":{"B":"C"}})"},
      {{"f", "A", "B", "C", "D"}, R"({"A":{"B":{"C":"D"}}})"},
      {{"f", 4.0}, R"({"4":""})"},
      {{"f", "3", "2", "menu", 5.0}, R"({"3":{"2":{"menu":"5"}}})"},
      {{"f", "progress", 0.5}, R"({"progress":"0.50"})"},
      {{"f", "n", -2.25}, R"({"n":"-2.25"})"},
      {{"f", "", ""}, R"({"":""})"},
  };
  for (const Case& c : cases) {
    send_event_values(c.values);
    // Stops the test here, because back() on an empty list is undefined.
    ASSERT_FALSE(events(*g).empty());
    EXPECT_EQ(events(*g).back(), (test::Event{"f", c.json})) << c.values.size() << " values";
  }
  // Five values are the most that get through; six or seven add no event at all, not a shortened
  // one.
  const size_t before = events(*g).size();
  send_event("f", "A", "B", "C", "D", "E");
  send_event_values({"f", "A", "B", "C", "D", "E", "F"});
  EXPECT_EQ(events(*g).size(), before);
}

TEST(SendEvent, TheCallAcceptsTextsAndNumbersOfAnyKind) {
  auto g = test::bare_game();
  test::allow({"mini_games"});
  send_event("mini_games", std::string("ocean"), "task_" + std::to_string(2), 3, 1.5);
  EXPECT_EQ(events(*g).back(), ev("mini_games", R"({"ocean":{"task_2":{"3":"1.50"}}})"));
}

// A part from outside (an error text, a device value) must not break the JSON text.
TEST(SendEvent, QuotesBackslashesAndControlCharactersAreEscaped) {
  auto g = test::bare_game();
  test::allow({"other"});
  // The length 6 is given because the text holds a NUL, at which the plain constructor would stop.
  const std::vector<std::string> parts = {"say \"hi\"", "C:\\dir\\", "line\nbreak\ttab\r", std::string("nul\0x\x1f", 6),
                                          "тигр"};
  for (const std::string& p : parts) {
    send_event("other", "Catched_errors", p);
    const std::string json = *events(*g).back().json;
    // Parsing throws on broken JSON, and comparing the parsed text accepts whichever valid escape
    // was written.
    nlohmann::json parsed = nlohmann::json::parse(json);
    EXPECT_EQ(parsed.at("Catched_errors").get<std::string>(), p);
  }
  // Texts without such characters come out as written.
  EXPECT_EQ(*events(*g).back().json, R"({"Catched_errors":"тигр"})");
}

TEST(SendEvent, AListReplacedBetweenTwoCallsActsAtOnce) {
  auto g = test::bare_game();
  test::allow({"a"});
  send_event("a");
  // Replaces the list rather than adding to it, so the second "a" is dropped.
  test::allow({"b"});
  send_event("a");
  send_event("b");
  EXPECT_EQ(events(*g), (std::vector<test::Event>{ev("a"), ev("b")}));
}

TEST(AnalyticsNames, RoomScreenNames) {
  // Rooms without a name of their own come back unchanged, as room_g15 does.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"room_g1", "inrroduce_colors"}, {"room_g5", "coloring_book"}, {"room_g10", "boats"},
      {"room_g11", "birds"},           {"room_g14", "angry_bear"},   {"room_menu_new", "menu"},
      {"room_menu_old", "menu"},       {"room_pc_new", "parent_control"}, {"room_start", "start"},
      {"rm_qb_promo", "qb_promo"},     {"rm_short_3_land", "rm_short_3_land"}, {"room_g15", "room_g15"},
  };
  for (const auto& [room, name] : cases) EXPECT_EQ(get_room_name(room), name) << room;
}

TEST(AnalyticsNames, ColouringBookPictures) {
  EXPECT_EQ(name_for_coloring_book(0), "тигр");
  EXPECT_EQ(name_for_coloring_book(10), "ёлка и белка");
  EXPECT_EQ(name_for_coloring_book(19), "лимур");
  // Numbers past either end of 0 to 19, and fractions, get the fallback text.
  for (double n : {20.0, -1.0, 2.5}) EXPECT_EQ(name_for_coloring_book(n), "неопознанное животное") << n;
}

TEST(StringSplit, PiecesBetweenSeparators) {
  using V = std::vector<std::string>;
  EXPECT_EQ(string_split("5.5.22", "."), (V{"5", "5", "22"}));
  EXPECT_EQ(string_split("6", "."), (V{"6"}));
  // A separator at the end leaves an empty last piece, and an empty text is one empty piece, not
  // none.
  EXPECT_EQ(string_split("5.6.", "."), (V{"5", "6", ""}));
  EXPECT_EQ(string_split("a..b", "."), (V{"a", "", "b"}));
  EXPECT_EQ(string_split("", "."), (V{""}));
  EXPECT_EQ(string_split("a--b--", "--"), (V{"a", "b", ""}));
  // The number is turned into "1.50" before it is split.
  EXPECT_EQ(string_split(Value(1.5), "."), (V{"1", "50"}));
  EXPECT_EQ(string_split("abc", ""), (V{"abc"}));
}

}  // namespace
