// The level builder on records of a level file, and the level file's failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "action_games/birds_attack/level_builder.h"
#include "platform/physics/physics.h"
#include "shell/view/setup_view.h"
#include "tests/action_games/birds_attack/fixture.h"

namespace {

bool has_line(test::TestGame& g, const std::string& line) {
  const auto& l = g.debug_lines();
  return std::find(l.begin(), l.end(), line) != l.end();
}

// Matches inside a line, for messages whose surrounding text the test does not fix; has_line needs
// the whole line.
bool has_part(test::TestGame& g, const std::string& part) {
  for (const auto& l : g.debug_lines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}

// Starts a game whose save and level file name the same level, so that the builder finds `record`
// under its key. The record must be JSON text on one line.
std::unique_ptr<test::TestGame> built(const std::string& record, int level = 3,
                                      const std::function<void()>& before_start = {}) {
  return g14test::game_on("[birds_attack]\ncur_level = " + std::to_string(level) + "\n", true,
                          "{\"" + std::to_string(level) + "\":" + record + "}\n", before_start);
}

TEST(BirdsAttackBuilder, Table) {
  {
    // Without an earth the plateau stands at its default place. Two balls are too few, so 0, 1, 2
    // replace them, and BALL_COLOR follows the first ball.
    auto g = built(R"({"balls":[4,5]})");
    const earth* e = g->find<earth>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->x, 1900);
    EXPECT_EQ(e->y, 450);
    EXPECT_EQ(g14_globals().balls, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(g14_globals().BALL_COLOR, 0);
    EXPECT_TRUE(has_line(*g, "Error generating balls. Default values are taken"));
  }
  {
    // A missing or unknown colour still gives a flask, in green and with a message, while a text
    // as x gives none: two flasks from three records. Of the four balls the first three are kept.
    auto g = built(R"({"earth":{"x":900,"y":400},"birds":[{"x":1000,"y":300},{"x":1100,"y":300,"color":"nope"},)"
                   R"({"x":"a","y":1}],"balls":[3,4,5,6]})");
    const auto flasks = g->all<flask>();
    ASSERT_EQ(flasks.size(), 2u);
    for (const flask* f : flasks) {
      EXPECT_EQ(f->image_blend, 0x00FF00);
      EXPECT_EQ(f->image_xscale, 0.8);
      EXPECT_TRUE(plat::has_body(*f));
    }
    EXPECT_TRUE(has_line(*g, "Error creating flask 0 - color is not assigned"));
    EXPECT_TRUE(has_line(*g, "Error creating flask 1 - color is not assigned"));
    EXPECT_TRUE(has_line(*g, "Error creating flask 2"));
    EXPECT_EQ(g14_globals().balls, (std::vector<double>{3, 4, 5}));
    EXPECT_EQ(g14_globals().BALL_COLOR, 3);
  }
  {
    // Rotation "90" is text, so block number 1 fails. The names b_flask and b_oNothing are passed
    // over without a message, which leaves one oHBlock and one oBlock.
    auto g = built(
        R"({"earth":{"x":900,"y":400},"blocks":{"b_oHBlock":[{"x":1000,"y":393,"color":1,"rotation":0},)"
        R"({"x":1000,"y":300,"color":1,"rotation":"90"}],"b_flask":[{"x":1,"y":1,"rotation":0}],)"
        R"("b_oNothing":[{"x":1,"y":1,"rotation":0}],"b_oBlock":[{"x":1200,"y":368,"color":12,"rotation":-810}]},)"
        R"("balls":[1,2,3]})");
    EXPECT_EQ(g->all<parentBlock>().size(), 2u);
    EXPECT_TRUE(has_line(*g, "=========== Error creating block b_oHBlock number 1") ||
                has_part(*g, "Error creating block b_oHBlock number 1"));
    EXPECT_FALSE(has_part(*g, "b_flask"));
    EXPECT_FALSE(has_part(*g, "b_oNothing"));
    EXPECT_EQ(g->all<flask>().size(), 0u);
    const oBlock* b = g->find<oBlock>();
    ASSERT_TRUE(b);
    // The angle is kept as written, two full turns and 90 more, and is not folded to -90.
    EXPECT_EQ(plat::body_rotation(*b), -810);
    g->step(2);
    EXPECT_EQ(b->image_blend, 0x00FF00);
    EXPECT_EQ(g->find<oHBlock>()->image_blend, 0x092571);
  }
}

TEST(BirdsAttackBuilder, FloorsAndTheLiftAboveTheBanner) {
  // 500 + 70 lies 85 below the banner's top at 485.
  auto g = built(R"({"earth":{"x":900,"y":500},"blocks":{"b_oBlock":[{"x":1000,"y":468,"color":0,"rotation":0}]},)"
                 R"("birds":[{"x":1000,"y":410.4,"color":"spr_flask_0"}],"balls":[0,1,2]})",
                 3, [] {
                   ViewGlobals& v = view_globals();
                   v.view_y = 0;
                   v.view_height = 575;
                   v.banner_h = 90;
                 });
  const earth* e = g->find<earth>();
  ASSERT_TRUE(e);
  // Everything rises by the same 85: the earth from 500 to 415, the block from 468 to 383 and the
  // flask from 410.4 to 325.4.
  EXPECT_DOUBLE_EQ(e->y, 415);
  const parentBlock* b = g->find<parentBlock>();
  EXPECT_DOUBLE_EQ(b->y, 383);
  // The physics body has to move along with the instance, or the two would disagree.
  EXPECT_DOUBLE_EQ(plat::body_y(*b), 383);
  EXPECT_DOUBLE_EQ(g->find<flask>()->y, 325.4);
  const auto floors = g->all<g14_floor>();
  ASSERT_EQ(floors.size(), 5u);
  // Rows are x, y, xscale and yscale, in the order the floors are created. The pieces join up: 489
  // + 411 = 900, where the second starts, and 290 + 163 = 453, the first one's top.
  const double want[5][4] = {
      {489, 453, 411, 16}, {900, 431, 16, 38}, {900, 415, 1980, 16}, {489, 290, 16, 163}, {0, 290, 489, 16}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(floors[i]->x, want[i][0]) << i;
    EXPECT_EQ(floors[i]->y, want[i][1]) << i;
    EXPECT_EQ(floors[i]->image_xscale, want[i][2]) << i;
    EXPECT_EQ(floors[i]->image_yscale, want[i][3]) << i;
    EXPECT_FALSE(floors[i]->visible);
  }
  g->step(2);
  for (const g14_floor* f : floors) EXPECT_TRUE(plat::has_body(*f));
}

TEST(BirdsAttackBuilder, LevelFile) {
  {
    auto g = built(R"({"earth":{"x":700,"y":400},"balls":[1,2,3]})", 7);
    // 700 can only come from the record under "7", as the default would be 1900.
    EXPECT_EQ(g->find<earth>()->x, 700);
  }
  // The brackets balance, yet 70 levels of nesting must be refused like broken text. In the broken
  // file a valid second line does not help: the failure is still logged and the default level
  // built.
  const std::string deep = std::string(70, '[') + std::string(70, ']');
  for (const std::string& file : {std::string(), std::string("{broken\n{\"3\":{}}"), deep}) {
    SCOPED_TRACE(file.substr(0, 20));
    auto g = g14test::game_on("[birds_attack]\ncur_level = 3\n", true, file.empty() ? "" : file + "\n");
    EXPECT_TRUE(has_part(*g, "wingtoss.json"));
    EXPECT_EQ(g->find<earth>()->x, 1900);
    EXPECT_EQ(g->all<parentBlock>().size(), 0u);
  }
}

TEST(BirdsAttackBuilder, StageTable) {
  auto g = g14test::level(0);
  const struct {
    // The rows sit on both sides of the changes, such as 15 and 16 or 31 and 32. Levels 50, -1 and
    // 2.5 are outside the table or not whole and fall back to 1 and 0.
    double level, scale, colour;
  } rows[] = {{0, 5, 0},   {4, 5, 0},   {5, 5, 8},   {15, 8, 7}, {16, 7, 6}, {25, 7, 4}, {31, 7, 5},
              {32, 11, 1}, {43, 15, 3}, {49, 16, 2}, {50, 1, 0}, {-1, 1, 0}, {2.5, 1, 0}};
  for (const auto& r : rows) {
    const auto d = get_g14_flask_data(r.level);
    EXPECT_EQ(d[0], r.scale) << r.level;
    EXPECT_EQ(d[1], r.colour) << r.level;
  }
}

}  // namespace
