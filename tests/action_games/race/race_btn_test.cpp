// The colour buttons: the colours of each level, the fan's bands, the press and what it
// sets and says.
#include <set>

#include "shell/view/setup_view.h"
#include "tests/action_games/race/race_fixture.h"

namespace race {
namespace {

// Checks the colour buttons from the inside out: the colour draw is called directly with the
// engine's random source, the fan's hit mask is called as a plain function of button count,
// distance and angle, and the RaceFan tests then work the live fan in the room. Those tests share
// one boot in SetUp, and each calls enter() before it asks for the fan, because fan() and button()
// look up live instances. A tap is a press and a release with a frame after each.
TEST(RaceButtons, TheColoursOfEachLevel) {
  test::TestGame game(test::bare_options());
  plat::Random& r = game.engine().rng();
  bool added = false;
  for (int round = 0; round < 400; ++round) {
    for (int level = 1; level <= 7; ++level) {
      SCOPED_TRACE(level);
      const size_t before = game.debug_lines().size();
      const std::vector<int> c = race_button_colours(level, r);
      // Integer division pairs the levels up: 1 and 2 give two colours, 3 and 4 three, 5 and 6
      // four; level 7 works out at five and is clamped to four.
      ASSERT_EQ(static_cast<int>(c.size()), std::clamp(2 + (level - 1) / 2, 2, 4));
      EXPECT_EQ(std::set<int>(c.begin(), c.end()).size(), c.size());
      for (int k : c) {
        EXPECT_NE(k, 7 - level) << "never the band colour";
        EXPECT_GE(k, 0);
        EXPECT_LE(k, 6);
      }
      if (level == 1) {
        for (int k : c) EXPECT_NE(k, 6);
      }
      // The last line counts only if this call wrote one; otherwise an "Add color" from an earlier
      // round would be taken for this level's.
      const bool add =
          game.debug_lines().size() > before && game.debug_lines().back().find("Add color") != std::string::npos;
      if (add) {
        EXPECT_EQ(level, 6);
        EXPECT_EQ(c.back(), 0) << "red at the end";
        added = true;
      }
    }
  }
  // The extra colour is random, so this proves that the branch above ran at least once in the 400
  // rounds.
  EXPECT_TRUE(added);
}

TEST(RaceButtons, TheFansBands) {
  struct Case {
    int buttons;
    double d, a;
    // The index of the button hit, or -1 for a miss. Both ends of a band miss: with two buttons
    // 100 and 215 give -1, while 101 and 214 hit.
    int picked;
  } cases[] = {
      {2, 100, 350, -1}, {2, 101, 350, 0}, {2, 214, 350, 0},  {2, 215, 350, -1}, {2, 150, 315.5, 0}, {2, 150, 314, 1},
      {2, 150, 200, 1},  {2, 150, 10, 1},  {3, 162, 350, -1}, {3, 163, 350, 0},  {3, 277, 300, 2},   {3, 278, 300, -1},
      {3, 200, 329, 1},  {3, 200, 270, 2}, {4, 180, 350, -1}, {4, 181, 350, 0},  {4, 283, 330, 1},   {4, 284, 330, -1},
      {4, 200, 300, 2},  {4, 200, 280, 3}, {4, 200, 270, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.buttons << " " << c.d << " " << c.a);
    EXPECT_EQ(race_btn_mask::pick(c.buttons, c.d, c.a), c.picked);
  }
}

struct RaceFan : RaceTest {
  void SetUp() override { boot(); }
  race_btn_mask* fan() { return game->find<race_btn_mask>(); }
  race_btn* button(size_t i) { return e->find_as<race_btn>(fan()->btns_arr[i]); }
  // A tap through the touch pool on button i's middle.
  void tap(size_t i) {
    race_btn* b = button(i);
    game->press_room(0, b->x, b->y);
    game->step();
    game->release_room(0, b->x, b->y);
    game->step();
  }
};

TEST_F(RaceFan, TheFanStandsInTheCornerAndFadesIn) {
  enter();
  race_btn_mask* f = fan();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->col_arr, ctrl()->col_arr);
  ASSERT_EQ(f->btns_arr.size(), 2u);
  EXPECT_EQ(f->depth, -20);
  const double r = 154;
  for (size_t i = 0; i < 2; ++i) {
    race_btn* b = button(i);
    EXPECT_EQ(b->color, f->col_arr[i]);
    EXPECT_EQ(b->image_angle, -22.5 - 45.0 * static_cast<double>(i));
    // Button 0 works out at 157.5 degrees and button 1 at 112.5. The sine is subtracted because y
    // grows downwards, so both stand left of and above the fan's origin.
    const double dir = (b->image_angle + 180) * M_PI / 180;
    EXPECT_NEAR(b->xstart, f->xstart + r * std::cos(dir), 1e-9);
    EXPECT_NEAR(b->ystart, f->ystart - r * std::sin(dir), 1e-9);
  }
  EXPECT_GT(button(0)->ystart, button(1)->ystart) << "button 0 nearest the bottom edge";
}

TEST_F(RaceFan, APressTakesOnlyAShownButtonAndSetsTheHeadlight) {
  enter({1, 0});
  race_control* c = ctrl();
  race_btn* b = button(1);
  const int colour = b->color;
  // While fading in it takes no press.
  game->step(5);
  tap(1);
  EXPECT_FALSE(b->pressed);
  game->step(20);
  ASSERT_GE(b->image_alpha, 0.8);
  game->press_room(0, b->x, b->y);
  game->step();
  EXPECT_TRUE(b->pressed);
  game->release_room(0, b->x, b->y);
  // The button stays pressed for some frames after the release, so the wait comes before the
  // bear's colour is read.
  ASSERT_TRUE(game->step_until([&] { return !b->pressed; }, 10));
  EXPECT_EQ(bear()->color, colour);
  EXPECT_TRUE(playing("snd_flashlight_color_change"));
  // Checked first, because the silence expected below means something only while this voice plays.
  const bool entrance = game_audio().is_playing(c->enter_vo);
  EXPECT_TRUE(entrance) << "the entrance voice still plays";
  EXPECT_FALSE(playing("en_gc_" + race_colour_word(colour))) << "no colour name over the entrance voice";
  // Once it is over the colour's name is said.
  game_audio().stop(c->enter_vo);
  game->step(hold_frames(c->enter_vo) + 400);
  tap(0);
  game->step(6);
  EXPECT_EQ(bear()->color, button(0)->color);
}

TEST_F(RaceFan, ALevelChangeBuildsANewFan) {
  enter();
  const plat::InstId old = fan()->id();
  // A copy, since the old fan and its list are gone by the time the ids are checked.
  const std::vector<plat::InstId> buttons = fan()->btns_arr;
  game->find<race_progress>()->level = 5;
  ctrl()->user_event(3);
  EXPECT_FALSE(e->exists(old));
  for (plat::InstId id : buttons) EXPECT_FALSE(e->exists(id));
  EXPECT_EQ(fan()->btns_arr.size(), 4u);
  EXPECT_EQ(ctrl()->col_arr.size(), 4u);
}

}  // namespace
}  // namespace race
