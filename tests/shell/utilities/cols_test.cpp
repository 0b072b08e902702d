/*
 * Checks the colour table and the functions that turn brush numbers, rows, short-list positions
 * and packed values into one another. These are separate numberings, so the same index can mean
 * different colours. The language in shell_globals().current_mod chooses the twelfth colour, row
 * 12 (turquoise) or row 11 (light blue), and most tests therefore repeat their checks for each
 * entry of kLangs. The fixture's engine supplies the current room, the captured log and a fixed
 * random seed.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/engine.h"
#include "shell/colours/cols.h"
#include "shell/globals.h"

namespace {

// Red is the lowest byte and blue the highest: orange 255, 151, 4 gives 255 + 38656 + 262144 =
// 301055.
constexpr int rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// The values of rows 11 and 12, the two candidates for the twelfth colour.
constexpr int kLightBlue = 15450238;
constexpr int kTurquoise = 15591314;
const std::string kErrorLine = std::string(11 * 10, '=') + "ERROR!!!";

struct ColsTest : ::testing::Test {
  // The fixed seed makes the counts of the random draws below repeatable.
  plat::Engine engine{plat::EngineConfig{.seed = 1, .seeded = true, .frame_clock = true}};
  void SetUp() override {
    engine.log().capture(true);
    engine.define_room("room_g1");
    engine.define_room("room_g13");
    engine.start("room_g1");
  }
};

// Languages: two where the twelfth colour is turquoise, three where it is light blue.
struct Lang {
  const char* code;
  bool turquoise;
};
// "xx" shows that an unknown language falls into the light blue group.
const Lang kLangs[] = {{"en", true}, {"fr", true}, {"ru", false}, {"es", false}, {"xx", false}};

TEST_F(ColsTest, TableHoldsEveryRowAsItsComponents) {
  struct Row {
    const char* name;
    const char* clip;
    int value;
    int r, g, b;
  };
  // The packed value is written out beside its components, so a slip in either fails the test. Row
  // 5 is named "gray", while its clip and the short list use "grey".
  const Row rows[] = {
      {"purple", "en_gc_purple", 12400562, 178, 55, 189},   {"orange", "en_gc_orange", 301055, 255, 151, 4},
      {"black", "en_gc_black", 1316116, 20, 21, 20},        {"blue", "en_gc_blue", 15486017, 65, 76, 236},
      {"brown", "en_gc_brown", 278412, 140, 63, 4},         {"gray", "en_gc_grey", 10790052, 164, 164, 164},
      {"green", "en_gc_green", 52628, 148, 205, 0},         {"pink", "en_gc_pink", 8609023, 255, 92, 131},
      {"red", "en_gc_red", 205055, 255, 32, 3},             {"white", "en_gc_white", 16777215, 255, 255, 255},
      {"yellow", "en_gc_yellow", 313599, 255, 200, 4},      {"lightblue", "en_gc_lightblue", 15450238, 126, 192, 235},
      {"turquoise", "en_gc_turquoise", 15591314, 146, 231, 237},
  };
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    auto row = cols.row(i);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, rows[i].name);
    EXPECT_EQ(row->clip, rows[i].clip);
    EXPECT_EQ(row->value, rows[i].value);
    EXPECT_EQ(row->value, rgb(rows[i].r, rows[i].g, rows[i].b));
  }
  // The short list has an order of its own: position 0 is red, but row 0 is purple. It holds no
  // twelfth colour.
  const std::pair<const char*, const char*> short_rows[] = {
      {"en_gc_red", "red"},     {"en_gc_green", "green"}, {"en_gc_yellow", "yellow"}, {"en_gc_blue", "blue"},
      {"en_gc_pink", "pink"},   {"en_gc_purple", "purple"}, {"en_gc_white", "white"}, {"en_gc_black", "black"},
      {"en_gc_brown", "brown"}, {"en_gc_orange", "orange"}, {"en_gc_grey", "grey"},
  };
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    auto s = cols.short_row(i);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->clip, short_rows[i].first);
    EXPECT_EQ(s->name, short_rows[i].second);
  }
  // 11 and 12 are valid rows but lie past the end of the short list.
  for (int i : {-1, 11, 12, 13}) EXPECT_FALSE(cols.short_row(i)) << i;
  for (int i : {-1, 13}) EXPECT_FALSE(cols.row(i)) << i;
}

TEST_F(ColsTest, BrushOrderRowsAndNames) {
  // The row for each brush: brush 0 is row 8, red, and brush 10 is row 5, grey.
  const int rows[] = {8, 10, 3, 6, 1, 0, 4, 7, 2, 9, 5};
  const char* names[] = {"red", "yellow", "blue", "green", "orange", "purple",
                         "brown", "pink", "black", "white", "grey"};
  for (const Lang& l : kLangs) {
    SCOPED_TRACE(l.code);
    shell_globals().current_mod = l.code;
    for (int i = 0; i < 11; ++i) {
      EXPECT_EQ(game_color(i), rows[i]) << i;
      EXPECT_EQ(color_for_brush(i), names[i]) << i;
    }
    EXPECT_EQ(game_color(11), l.turquoise ? 12 : 11);
    // As a brush, light blue is called "cyan"; the analytics name is "lightblue".
    EXPECT_EQ(color_for_brush(11), l.turquoise ? "turquoise" : "cyan");
    EXPECT_TRUE(engine.log().lines().empty());
    for (int i : {-1, 12, 13, 999}) {
      // Cleared on each pass, because exactly one error line is expected from the single
      // game_color call before the comparison.
      engine.log().clear();
      EXPECT_EQ(game_color(i), 0) << i;
      EXPECT_EQ(engine.log().lines(), std::vector<std::string>{kErrorLine}) << i;
      // The fallback name is white, although the fallback row 0 is purple.
      EXPECT_EQ(color_for_brush(i), "white") << i;
    }
    // The next language begins by expecting an empty log.
    engine.log().clear();
  }
}

TEST_F(ColsTest, AnalyticsNamesOfRowsAndValues) {
  const char* names[] = {"purple", "orange", "black", "blue", "brown", "grey",
                         "green",  "pink",   "red",   "white", "yellow"};
  for (const Lang& l : kLangs) {
    SCOPED_TRACE(l.code);
    shell_globals().current_mod = l.code;
    const std::string twelfth = l.turquoise ? "turquoise" : "lightblue";
    for (int r = 0; r < 13; ++r) {
      // Rows 11 and 12 both report the language's own twelfth colour, even by value: under "en"
      // the light blue value gives "turquoise".
      const std::string want = r < 11 ? names[r] : twelfth;
      EXPECT_EQ(color_for_g2(r), want) << r;
      EXPECT_EQ(g8_get_col(cols.row(r)->value), plat::Value(want)) << r;
    }
    EXPECT_EQ(color_for_g2(-1), std::nullopt);
    EXPECT_EQ(color_for_g2(13), std::nullopt);
    // An unknown value gives the number -10, not an empty result. Among these are the fallback
    // colour of get_colored and the darkened grey, neither of which is in the table.
    for (int v : {0, 65280, rgb(114, 114, 114), -1}) EXPECT_EQ(g8_get_col(v), plat::Value(-10.0)) << v;
  }
}

TEST_F(ColsTest, ShortListClips) {
  const char* clips[] = {"en_gc_red",   "en_gc_green", "en_gc_yellow", "en_gc_blue",  "en_gc_pink", "en_gc_purple",
                         "en_gc_white", "en_gc_black", "en_gc_brown",  "en_gc_orange", "en_gc_grey"};
  for (const Lang& l : kLangs) {
    SCOPED_TRACE(l.code);
    shell_globals().current_mod = l.code;
    for (int i = 0; i < 11; ++i) {
      EXPECT_EQ(name_col(i), clips[i]) << i;
      EXPECT_EQ(name_col(i), std::string(cols.short_row(i)->clip)) << i;
    }
    const std::string twelfth = l.turquoise ? "en_gc_turquoise" : "en_gc_lightblue";
    // Both positions after the short list lead to the language's twelfth clip; 13 is the first
    // that gives nothing.
    EXPECT_EQ(name_col(11), twelfth);
    EXPECT_EQ(name_col(12), twelfth);
    EXPECT_EQ(name_col(-1), std::nullopt);
    EXPECT_EQ(name_col(13), std::nullopt);
  }
}

TEST_F(ColsTest, ColouredValuesByRow) {
  for (const Lang& l : kLangs) {
    SCOPED_TRACE(l.code);
    shell_globals().current_mod = l.code;
    for (int r = 0; r < 11; ++r) EXPECT_EQ(get_colored(r), cols.row(r)->value) << r;
    const int twelfth = l.turquoise ? kTurquoise : kLightBlue;
    EXPECT_EQ(get_colored(11), twelfth);
    EXPECT_EQ(get_colored(12), twelfth);
    // 65280 is pure green, 255 * 256, and not the table's green. 999 is left out because it draws
    // a random colour.
    for (int r : {13, 100, 998, 1000, -1, -13}) EXPECT_EQ(get_colored(r), 65280) << r;
  }
}

TEST_F(ColsTest, DroneRoomDarkensOnlyTheGrey) {
  shell_globals().current_mod = "en";
  EXPECT_EQ(get_colored(5), 10790052);
  engine.room_goto("room_g13");
  // The requested room is entered only when a frame runs.
  engine.frame();
  ASSERT_EQ(engine.room_name(), "room_g13");
  EXPECT_EQ(get_colored(5), rgb(114, 114, 114));
  for (int r : {0, 4, 6, 12}) EXPECT_EQ(get_colored(r), cols.row(r)->value) << r;
}

TEST_F(ColsTest, RainbowBrushGivesTheTwelfthColourTwiceAsOften) {
  // Thirteen equal shares of 1000. The shares of rows 11 and 12 both give the twelfth colour,
  // which leaves 12 distinct values, one of them near 2000.
  constexpr int kDraws = 13000;
  for (const Lang& l : kLangs) {
    SCOPED_TRACE(l.code);
    shell_globals().current_mod = l.code;
    std::map<int, int> seen;
    for (int n = 0; n < kDraws; ++n) ++seen[get_colored(999)];
    const int twelfth = l.turquoise ? kTurquoise : kLightBlue;
    const int other = l.turquoise ? kLightBlue : kTurquoise;
    EXPECT_EQ(seen.count(other), 0u);
    ASSERT_EQ(seen.size(), 12u);
    for (auto [value, count] : seen) {
      const int expected = value == twelfth ? 2000 : 1000;
      EXPECT_NEAR(count, expected, expected * 0.15) << value;
    }
  }
}

TEST_F(ColsTest, ActiveColourDrawIsUniformOverTheLanguagesTwelve) {
  // Here the twelve shares are equal, 1000 each, and the result is a row, not a packed value.
  constexpr int kDraws = 12000;
  for (const Lang& l : kLangs) {
    SCOPED_TRACE(l.code);
    shell_globals().current_mod = l.code;
    std::map<int, int> seen;
    for (int n = 0; n < kDraws; ++n) ++seen[choose_active_colors_g2()];
    std::set<int> rows;
    for (auto [row, count] : seen) {
      rows.insert(row);
      EXPECT_NEAR(count, 1000, 150) << row;
    }
    std::set<int> want{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    want.insert(l.turquoise ? 12 : 11);
    // The loop above sees only rows that were drawn, so this comparison is what catches a missing
    // one.
    EXPECT_EQ(rows, want);
  }
}

TEST_F(ColsTest, LanguageIsReadAtEveryCall) {
  shell_globals().current_mod = "en";
  EXPECT_EQ(get_colored(11), kTurquoise);
  // Changed in the middle of a run, with no restart, so a result stored from the "en" call would
  // fail here.
  shell_globals().current_mod = "de";
  EXPECT_EQ(get_colored(11), kLightBlue);
  EXPECT_EQ(color_for_brush(11), "cyan");
  EXPECT_EQ(color_for_g2(11), "lightblue");
  shell_globals().current_mod = "fr";
  EXPECT_EQ(name_col(12), "en_gc_turquoise");
}

}  // namespace
