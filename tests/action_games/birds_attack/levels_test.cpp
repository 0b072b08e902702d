// The built-in table, the towers standing in the room, and the progression.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "action_games/birds_attack/level_builder.h"
#include "action_games/birds_attack/wingtoss_levels.h"
#include "platform/files/ini_file.h"
#include "platform/files/json_file.h"
#include "tests/action_games/birds_attack/fixture.h"

namespace {

using plat::Json;

// `wingtoss_levels()` runs first so that the level's text stands in the engine variables when it
// is read. It needs a live engine, so a test makes its `TestGame` before calling this.
Json record(int n) {
  wingtoss_levels();
  return *plat::json_parse(plat::value_text(plat::eng().vars().at("birds_attack_" + std::to_string(n))));
}

// The tolerance takes up binary rounding: 988.99 times 100 is 98899 give or take a tiny error and
// passes, while 460.865 gives 46086.5, half a unit from a whole number, and fails.
bool two_decimals(double v) { return std::abs(v * 100 - std::round(v * 100)) < 1e-6; }

// The limits start crossed over, so the first value added becomes both the lowest and the highest.
struct Extremes {
  double lo = 1e9, hi = -1e9;
  void add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// One walk over the fifty records checks each on its own and gathers sums and extremes, which are
// compared after the loop.
TEST(BirdsAttackTable, CountsStagesBoundsAndBalls) {
  test::TestGame game(test::bare_options());
  std::map<std::string, int> shapes;
  int blocks = 0, targets = 0;
  Extremes ex, ey, bx, by, tx, ty, rot;
  // Indexed by level number; the entries add up to the 80 targets checked at the end.
  const int stage_targets[50] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 1, 2, 1, 1, 2, 2, 2, 1, 1,
                                 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 3, 2, 1, 2, 3, 4, 3, 2, 3, 3, 3, 2, 3};
  const int block_range[9][2] = {{2, 5}, {6, 7}, {6, 8}, {5, 9}, {9, 11}, {9, 12}, {11, 15}, {11, 18}, {13, 26}};
  // The first level of each stage. It has to stay ascending, because the stage is found by a
  // binary search.
  const int stage_first[9] = {0, 5, 10, 16, 21, 26, 32, 38, 44};
  for (int n = 0; n < 50; ++n) {
    SCOPED_TRACE(n);
    const Json r = record(n);
    ASSERT_TRUE(r.contains("earth") && r.contains("blocks") && r.contains("birds") && r.contains("balls"));
    ex.add(r["earth"]["x"]);
    ey.add(r["earth"]["y"]);
    // Finds the last stage that starts at or before n. For n = 16 the first greater start is 21 at
    // index 4, so the stage is 3; for n = 49 there is none, the search ends at 9 and the stage is
    // 8.
    const int stage = static_cast<int>(std::upper_bound(stage_first, stage_first + 9, n) - stage_first) - 1;
    // A level has one target colour: every bird of the record must carry the flask image of this
    // number.
    const int colour = static_cast<int>(get_g14_flask_data(n)[1]);
    // The list and the set both holding three entries shows that no ball colour repeats. The set
    // is then asked for each block, so a block in a colour without a ball fails.
    const std::set<double> balls(r["balls"].begin(), r["balls"].end());
    EXPECT_EQ(r["balls"].size(), 3u);
    EXPECT_EQ(balls.size(), 3u);
    int count = 0;
    for (const auto& [key, list] : r["blocks"].items()) {
      shapes[key] += static_cast<int>(list.size());
      for (const Json& b : list) {
        ++count;
        EXPECT_TRUE(balls.count(b["color"].get<double>())) << key;
        bx.add(b["x"]);
        by.add(b["y"]);
        rot.add(b["rotation"]);
        for (const char* k : {"x", "y", "rotation"}) EXPECT_TRUE(two_decimals(b[k])) << key << " " << k;
      }
    }
    EXPECT_GE(count, block_range[stage][0]);
    EXPECT_LE(count, block_range[stage][1]);
    blocks += count;
    EXPECT_EQ(static_cast<int>(r["birds"].size()), stage_targets[n]);
    for (const Json& t : r["birds"]) {
      EXPECT_EQ(t["color"], "spr_flask_" + std::to_string(colour));
      tx.add(t["x"]);
      ty.add(t["y"]);
      EXPECT_TRUE(two_decimals(t["x"]) && two_decimals(t["y"]));
    }
    targets += static_cast<int>(r["birds"].size());
  }
  // The totals and the shape table check each other: the eleven shape counts below add up to 531.
  // As whole maps are compared, a shape under an unexpected name fails too.
  EXPECT_EQ(blocks, 531);
  EXPECT_EQ(targets, 80);
  const std::map<std::string, int> want = {{"b_oHBlock", 147},  {"b_oRectTriangle", 99}, {"b_oBlock", 84},
                                           {"b_oTBlock", 65},   {"b_oDoubleHBlock", 41}, {"b_oHalfPyramid", 22},
                                           {"b_oPlatform", 22}, {"b_oRectangle", 20},    {"b_oTrapezoid", 18},
                                           {"b_oLBlock", 8},    {"b_oParallelogram", 5}};
  EXPECT_EQ(shapes, want);
  // The extremes are copied into this table, so it has to come after the loop. Rotations are kept
  // as stored, not folded into one turn: -810 is two and a quarter turns. The lowest block y,
  // -3.38, lies just above the room's top edge.
  const struct {
    const char* what;
    Extremes e;
    double lo, hi;
  } bounds[] = {{"earth x", ex, 617, 1230},     {"earth y", ey, 327, 485},         {"block x", bx, 769, 1656.85},
                {"block y", by, -3.38, 462.75}, {"target x", tx, 849.47, 1555.48}, {"target y", ty, 35.06, 428.12},
                {"rotation", rot, -810, 855.06}};
  for (const auto& b : bounds) {
    EXPECT_DOUBLE_EQ(b.e.lo, b.lo) << b.what;
    EXPECT_DOUBLE_EQ(b.e.hi, b.hi) << b.what;
  }
}

// Levels 0 and 1 are compared as whole records, levels 42 and 47 by one feature each.
TEST(BirdsAttackTable, TellingRows) {
  test::TestGame game(test::bare_options());
  EXPECT_EQ(
      record(0),
      *plat::json_parse(R"({"earth":{"x":833,"y":468},"blocks":{"b_oDoubleHBlock":[{"x":988.99,"y":460.86,"color":0,)"
                        R"("rotation":0}],"b_oHBlock":[{"x":884,"y":403.84,"color":6,"rotation":-90.07}]},)"
                        R"("birds":[{"x":944.74,"y":428.12,"color":"spr_flask_0"}],"balls":[0,6,8]})"));
  EXPECT_EQ(
      record(1),
      *plat::json_parse(
          R"({"earth":{"x":727,"y":448},"blocks":{"b_oHBlock":[{"x":811,"y":383.82,"color":0,"rotation":-90.01},)"
          R"({"x":883.98,"y":440.87,"color":5,"rotation":-0.01}],"b_oRectTriangle":[{"x":769,"y":415.8,)"
          R"("color":7,"rotation":-90}]},"birds":[{"x":849.47,"y":408.14,"color":"spr_flask_0"}],"balls":[7,0,5]})"));
  // The birds are compared as a vector, so their order in the record counts as well as their
  // places.
  const Json r42 = record(42);
  std::vector<std::pair<double, double>> t42;
  for (const Json& t : r42["birds"]) t42.emplace_back(t["x"], t["y"]);
  EXPECT_EQ(t42, (std::vector<std::pair<double, double>>{
                     {1285.02, 186.5}, {1287.02, 296.69}, {1438.89, 104.81}, {1142.36, 105.05}}));
  // Level 47 is in the last stage, levels 44 to 49, and reaches that stage's upper limit of 26
  // blocks.
  int n47 = 0;
  const Json r47 = record(47);
  for (const auto& [k, list] : r47["blocks"].items()) n47 += static_cast<int>(list.size());
  EXPECT_EQ(n47, 26);
}

// Built in the room with the world running and no shot for 10 s, every level
// stands.
TEST(BirdsAttackLevels, EveryBuiltInLevelStands) {
  for (int n = 0; n < 50; ++n) {
    SCOPED_TRACE(n);
    auto game = g14test::level(n);
    // The room gets two steps to put the tower up before the starting places are noted.
    game->step(2);
    // Kept by instance id, so each block is later compared with its own start whatever order `all`
    // returns. `at.at` throws for a block that was not there at the beginning.
    std::map<plat::InstId, std::pair<double, double>> at;
    for (parentBlock* b : game->all<parentBlock>()) at[b->id()] = {b->x, b->y};
    const earth* ground = game->find<earth>();
    ASSERT_TRUE(ground);
    const double top = ground->y;
    // At 60 steps a second these are the ten seconds; a block may settle by up to 5 px in that
    // time.
    game->step(600);
    for (parentBlock* b : game->all<parentBlock>()) {
      const auto [x0, y0] = at.at(b->id());
      EXPECT_LE(std::hypot(b->x - x0, b->y - y0), 5) << b->object_name() << " at " << x0 << ", " << y0;
    }
    // No target may be lost while the tower stands untouched, and y grows downwards, so a flask
    // that slid down to the plateau fails the height check below even if it still exists.
    EXPECT_EQ(game->all<flask>().size(), record(n)["birds"].size());
    for (flask* f : game->all<flask>()) EXPECT_LT(f->y + 25.6, top - 1) << "a target on the plateau";
  }
}

struct Save {
  std::string ini;
  double progress = 0;  // the boot's colour progress
};

// A missing key comes back as empty text, so a test can tell a key that was never written from one
// written as "0".
std::map<std::string, std::string> saved(test::TestGame&) {
  plat::IniFile f(plat::data_path("save.ini"));
  std::map<std::string, std::string> out;
  for (const char* k : {"mode", "cur_level", "color_progress", "random_list"})
    out[k] = f.read_text("birds_attack", k, "");
  return out;
}

// A win adds one to the colour progress, except on the last level of a stage, where it returns to
// zero: 4 and 15 come just before the stage starts 5 and 16, while 48 is inside its stage and goes
// from 4 to 5. The mode stays unwritten as long as levels go in order.
TEST(BirdsAttackProgress, WinsAndSavedKeys) {
  const struct {
    int level;
    double progress;
    int next;
    std::string cur_level, color_progress;
  } rows[] = {{4, 4, 5, "5", "0"}, {15, 5, 16, "16", "0"}, {48, 4, 49, "49", "5"}, {0, 0, 1, "1", "1"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    auto game = g14test::game_on("[birds_attack]\ncur_level = " + std::to_string(r.level) + "\n");
    // The save of these rows has no colour progress, so it is put into the shell's global after
    // the start and before the win that reads it.
    shell_globals().g14_cur_progress = r.progress;
    EXPECT_EQ(g14_globals().cur_level, r.level);
    g14_next_level();
    EXPECT_EQ(g14_globals().cur_level, r.next);
    const auto s = saved(*game);
    EXPECT_EQ(s.at("cur_level"), r.cur_level);
    EXPECT_EQ(s.at("color_progress"), r.color_progress);
    EXPECT_EQ(s.at("mode"), "");
  }
}

// Text that is no list gives an empty vector, and numbers are cut to whole ones.
std::vector<int> list_of(const std::string& text) {
  std::vector<int> out;
  const auto list = plat::list_from_text(text);
  if (!list) return out;
  for (const plat::Value& v : *list) out.push_back(static_cast<int>(plat::value_number(v)));
  return out;
}

// Winning level 49 switches to mode 1 and draws a shuffle. The saved level and colour progress
// stay as they were, and the foreign section must survive the rewriting of the file.
TEST(BirdsAttackProgress, EndOfTheLevelsAndShuffles) {
  auto game = g14test::game_on("[birds_attack]\ncur_level = 49\ncolor_progress = 5\n[other]\nk = v\n");
  G14Globals& g = g14_globals();
  g14_next_level();
  auto s = saved(*game);
  EXPECT_EQ(s.at("mode"), "1");
  EXPECT_EQ(s.at("cur_level"), "49");
  EXPECT_EQ(s.at("color_progress"), "5");
  std::vector<int> list = list_of(s.at("random_list"));
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  // A sorted list with i at each place i holds every level from 0 to 49.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(sorted[i], i);
  // From here on the level comes from the front of the shuffle, although the saved `cur_level`
  // still says 49.
  EXPECT_EQ(g.cur_level, list.front());
  EXPECT_EQ(plat::IniFile(plat::data_path("save.ini")).read_text("other", "k", ""), "v");
  // Forty-nine more wins walk the shuffle; the fiftieth starts a new one of all
  // fifty.
  for (int i = 1; i < 50; ++i) {
    g14_next_level();
    EXPECT_EQ(g.cur_level, list[i]);
  }
  g14_next_level();
  list = list_of(saved(*game).at("random_list"));
  EXPECT_EQ(list.size(), 50u);
  EXPECT_EQ(g.cur_level, list.front());
}

// A mode other than 0 or 1 falls back to 0 but keeps a good level, and a level that is no whole
// number from 0 to 49 becomes 0. From a shuffle only the usable entries stay: [7,"x",60,2.5,3]
// leaves 7 and 3. With nothing usable left, a new list of fifty is drawn.
TEST(BirdsAttackProgress, FirstStartAndDamagedKeys) {
  const struct {
    std::string ini;
    int mode, level;
    std::size_t list;
  } rows[] = {
      {"", 0, 0, 0},
      {"[birds_attack]\nmode = 2\ncur_level = 7\n", 0, 7, 0},
      {"[birds_attack]\ncur_level = 50\n", 0, 0, 0},
      {"[birds_attack]\ncur_level = 3.5\n", 0, 0, 0},
      {"[birds_attack]\ncur_level = -1\n", 0, 0, 0},
      {"[birds_attack]\ncur_level = seven\n", 0, 0, 0},
      {"[birds_attack]\nmode = 1\nrandom_list = [7,\"x\",60,2.5,3]\n", 1, 7, 2},
      {"[birds_attack]\nmode = 1\nrandom_list = [99]\n", 1, -1, 50},
      {"[birds_attack]\nmode = 1\nrandom_list = {broken\n", 1, -1, 50},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.ini);
    auto game = g14test::game_on(r.ini);
    G14Globals& g = g14_globals();
    EXPECT_EQ(g.g14_mode, r.mode);
    // A level of -1 in the row marks a fresh shuffle, whose first entry can't be foretold; only
    // its range and its place at the front of the list are checked.
    if (r.level >= 0) {
      EXPECT_EQ(g.cur_level, r.level);
    }
    EXPECT_GE(g.cur_level, 0);
    EXPECT_LT(g.cur_level, 50);
    if (r.mode == 1) {
      EXPECT_EQ(g.g14_random_levels.size(), r.list);
      EXPECT_EQ(g.cur_level, g.g14_random_levels.front());
    }
    EXPECT_TRUE(game->find<g14_controller>());
  }
}

}  // namespace
