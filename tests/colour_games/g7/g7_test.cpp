// The mix-colours game in room_g7: the recipes of a visit, the three paint cans, the
// pull-in and the two kinds of pour, the pick-up sound, the press locks, the keep-out
// corners, the voices, the idle hint and the way out.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "colour_games/g7/g7_recipes.h"
#include "platform/gfx/collision.h"
#include "platform/gfx/colour.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/ads/win_end.h"
#include "shell/colours/cols.h"
#include "shell/game_over/button_back.h"
#include "shell/game_over/game_over.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/snd_controller.h"
#include "shell/view/setup_view.h"
#include "tests/colour_games/g7/g7_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace {

using g7::G7Test;
using g7::Visit;

// Tolerance for positions and frames worked out in floating point; values that are set directly
// are compared exactly.
constexpr double kEps = 1e-5;

// Recipes and cans hold colour values and not rows of the table, so expected rows are turned into
// values here.
int value(int row) { return cols.row(row)->value; }

// The colour a code gave a slot.
int slot_colour(plat::Instance& i, const char* slot) {
  // A missing skeleton state or an unset slot gives -1, which matches no colour, so a comparison
  // fails instead of reading through a null pointer.
  plat::SkeletonState* s = plat::skeletons().state(i);
  return s && s->slot_colour(slot) ? s->slot_colour(slot)->first : -1;
}
double slot_alpha(plat::Instance& i, const char* slot) {
  plat::SkeletonState* s = plat::skeletons().state(i);
  return s && s->slot_colour(slot) ? s->slot_colour(slot)->second : -1;
}

// The "Let's make ..." voice of a recipe in English.
std::string target_voice(int recipe) {
  // Stands in recipe order, recipe 1 first, and takes 1 to 7; a caller with another number has to
  // map it first.
  static const char* const kNames[] = {"purple", "pink", "gray", "green", "orange", "brown", "turquoise"};
  return std::string("en_g7_lets_mix_") + kNames[recipe - 1];
}

// Goes through thirty visits of ten tasks each with the voice off. The start is random, so it is
// judged over all the visits, while the rest of the order and the swap are checked in each one.
TEST_F(G7Test, AVisitTakesARandomRecipeThenTheFixedOrderAndSwapsTheColoursFromTheEighthTask) {
  // The nine recipes after the drawn one: the seven in their fixed order, then the same order from
  // its beginning.
  const std::vector<int> later{4, 3, 5, 2, 6, 1, 7, 4, 3};
  std::set<int> firsts;
  bool four_twice = false;
  for (int visit = 0; visit < 30; ++visit) {
    enter({"en", 0, 0});
    const std::array<G7Recipe, 7>& map = g7_globals().map_col;
    std::vector<int> recipes;
    for (int task = 0; task < 10; ++task) {
      SCOPED_TRACE("visit " + std::to_string(visit) + " task " + std::to_string(task));
      if (task > 0) g7_restart();
      const banka* b = can();
      recipes.push_back(b->examplei);
      // Recipe numbers start at 1 and the map at 0, so recipe 4 is entry 3.
      const G7Recipe& r = map[static_cast<size_t>(b->examplei - 1)];
      EXPECT_EQ(b->example, r.target);
      // Tasks count from 0 here, so 7 is the eighth. From then on the can starts with the recipe's
      // second colour and the first is the one to add; the target stays the same.
      EXPECT_EQ(b->defaulte, task < 7 ? r.first : r.second);
      EXPECT_EQ(b->succes, task < 7 ? r.second : r.first);
      ASSERT_TRUE(right_can());
    }
    firsts.insert(recipes[0]);
    EXPECT_EQ(std::vector<int>(recipes.begin() + 1, recipes.end()), later);
    // The fixed order begins with 4 whatever was drawn, so a visit that drew 4 has it twice
    // running. This notes that it did happen.
    four_twice = four_twice || (recipes[0] == 4 && recipes[1] == 4);
  }
  EXPECT_GE(firsts.size(), 5u) << "the first recipe is drawn";
  EXPECT_TRUE(four_twice) << "a visit that began with 4 took it again";
}

// Asks the recipe builder directly after setting the language, with no need to enter the room, and
// then checks the names the colour values get.
TEST_F(G7Test, RecipeSevenIsTurquoiseInEnglishAndFrenchAndLightBlueElsewhere) {
  struct Case {
    const char* language;
    int target, first, second;
    const char* name;
  } cases[] = {{"en", 12, 6, 3, "turquoise"}, {"fr", 12, 6, 3, "turquoise"}, {"de", 11, 9, 3, "lightblue"},
               {"ru", 11, 9, 3, "lightblue"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    shell_globals().current_mod = c.language;
    // Entry 6 is the seventh recipe. Its target and its first colour change with the language; its
    // second colour is row 3 in both forms.
    const G7Recipe seven = build_map_col()[6];
    EXPECT_EQ(seven.target, value(c.target));
    EXPECT_EQ(seven.first, value(c.first));
    EXPECT_EQ(seven.second, value(c.second));
    EXPECT_EQ(color_for_g7(seven.target), c.name);
  }
  struct Name {
    int row;
    const char* name;
  } names[] = {{6, "green"}, {1, "orange"}, {0, "purple"}, {4, "brown"}, {7, "pink"}, {5, "grey"}, {8, ""}};
  // The last pair is a colour without a name in this game, for which the answer is an empty text.
  for (const Name& n : names) EXPECT_EQ(color_for_g7(value(n.row)), n.name);
}

// Calls the voice function itself, so the two numbers outside 1 to 7 can be tried as well; no task
// would bring them.
TEST_F(G7Test, EachRecipeSaysItsOwnVoiceAndAnyOtherValueThePurpleOne) {
  enter({"en", 1, 0});
  snd_controller* voices = e.first<snd_controller>();
  for (int recipe : {1, 2, 3, 4, 5, 6, 7, 0, 8}) {
    SCOPED_TRACE(recipe);
    game_audio().stop_all();
    // Stopping the sounds and allowing new ones gives each recipe the same start, so a voice heard
    // afterwards belongs to this call.
    voices->allow_sound = true;
    ASSERT_NE(get_sound_g7(recipe), -1);
    EXPECT_TRUE(playing(target_voice(recipe >= 1 && recipe <= 7 ? recipe : 1)));
  }
  // Russian voices ship as files; recipe 7 is light blue there.
  shell_globals().current_mod = "ru";
  for (int recipe = 1; recipe <= 7; ++recipe) {
    game_audio().stop_all();
    voices->allow_sound = true;
    EXPECT_NE(get_sound_g7(recipe), -1) << recipe;
  }
}

// The wrong colours are drawn, so 400 tasks in each of two languages give an unwanted one many
// chances to turn up.
TEST_F(G7Test, ThreeCansAtTheRightEdgeOneRightAndTheWrongOnesNeverPartOfTheTask) {
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    enter({language, 0, 0});
    // The two possible targets of recipe 7, light blue and turquoise. Neither may be on a wrong
    // can in either language, even when the other one is in use.
    const std::set<int> never{value(11), value(12)};
    for (int task = 0; task < 400; ++task) {
      if (task > 0) g7_restart();
      banka* b = can();
      const std::vector<banka_idle*> c = cans();
      ASSERT_EQ(c.size(), 3u);
      std::vector<int> wrong;
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(c[k]->x, 1024 - 150);
        // The cans stand in a fixed order from top to bottom, 170 px apart, and the right one may
        // be at any of the three places.
        EXPECT_EQ(c[k]->y, (std::vector<double>{100, 270, 440})[k]);
        EXPECT_EQ(c[k]->depth, banka_idle::kDepth);
        EXPECT_EQ(slot_colour(*c[k], "col_2_1"), c[k]->col);
        EXPECT_EQ(slot_colour(*c[k], "col_2_3"), c[k]->col);
        // The right can is also where the hint starts, so its position has to be the stored one.
        if (c[k]->col == b->succes) {
          EXPECT_EQ(hint_globals().good_x, c[k]->x);
          EXPECT_EQ(hint_globals().good_y, c[k]->y);
        } else {
          wrong.push_back(c[k]->col);
        }
      }
      // Two wrong cans out of three leave exactly one right one.
      ASSERT_EQ(wrong.size(), 2u) << "task " << task;
      EXPECT_NE(wrong[0], wrong[1]);
      for (int w : wrong) {
        EXPECT_NE(w, b->example);
        EXPECT_NE(w, b->defaulte);
        EXPECT_FALSE(never.count(w)) << "task " << task;
      }
      // The mixing can shows the colour it starts with in one slot and the wanted colour in
      // another.
      EXPECT_EQ(slot_colour(*b, "col_1_1"), b->defaulte);
      EXPECT_EQ(slot_colour(*b, "col_3_4"), b->example);
    }
  }
}

// Tries the pull-in just outside and just inside 200 px, using a wrong can because that one comes
// back and can be dragged again.
TEST_F(G7Test, ACanLet201PxAwayFliesHomeAndOne199PxAwayIsPulledInAndPoursAtOnce) {
  enter({"en", 0, 0});
  until_unlocked();
  banka_idle* c = wrong_can();
  // The fixture's drag() leaves the finger down, so the can is still held when the next lines look
  // at it.
  drag(c, can()->x + 201, can()->y);
  EXPECT_EQ(c->drag, 1);
  EXPECT_EQ(c->depth, banka_idle::kHeldDepth);
  EXPECT_NEAR(c->x, can()->x + 201, kEps);
  game.release_room(0, c->x, c->y);
  game.step();
  // Back home in the frame of the release. Its depth takes one frame more: first the one for
  // flying home, then the one for resting.
  EXPECT_EQ(c->x, c->xstart);
  EXPECT_EQ(c->y, c->ystart);
  EXPECT_EQ(c->depth, banka_idle::kFlyingHomeDepth);
  EXPECT_FALSE(c->may_pull);
  game.step();
  EXPECT_EQ(c->depth, banka_idle::kHomeDepth);
  EXPECT_EQ(anim(), "idle");

  drag(c, can()->x + 199, can()->y);
  // At 199 px the can sits on the mixing can's x though the finger is still 199 px away.
  EXPECT_TRUE(c->pulled);
  EXPECT_EQ(c->drag, 0) << "the pull-in ends the hold";
  EXPECT_EQ(c->depth, banka_idle::kPulledDepth);
  EXPECT_NEAR(c->x, can()->x, kEps);
  game.step();
  EXPECT_EQ(anim(), "action") << "it pours with the finger still down";
  // While it pours the can takes no part in the game; it is active again once the mixing can is
  // idle.
  EXPECT_FALSE(c->active());
  ASSERT_TRUE(game.step_until([&] { return anim() == "idle"; }, 200));
  // Lifts the finger that was down all through the pour, so that the next drag begins with a new
  // press.
  game.release_room(0, 0, 0);
  game.step(2);

  // Let go while it flies in: the pulled-in branch of the release, and it pours all the same.
  drag(c, can()->x + 150, can()->y);
  game.release_room(0, can()->x, can()->y);
  game.step();
  EXPECT_EQ(c->depth, banka_idle::kDroppedDepth);
  EXPECT_FALSE(c->pulled);
  EXPECT_EQ(anim(), "action");
}

// Covers two right pours because their endings differ: the first goes straight to the next task,
// the second waits for the celebration. The same mixing can serves both tasks, and its fields
// change from one to the next.
TEST_F(G7Test, ARightPourReportsPlaysCorrectHoldsThePourAndEndsTheTaskOnce) {
  test::allow({"mini_games"});
  enter({"en", 1, 0});
  until_unlocked();
  banka* b = can();
  // Taken before the pour, as example belongs to the next task by the time the reports are
  // compared.
  const int target = b->example;
  const std::string name = color_for_g7(target);
  // The first round end of a run restarts at once.
  pour(right_can());
  EXPECT_EQ(anim(), "action");
  // A right pour fills the can with the target colour itself, while the stream has the colour of
  // the can that was poured.
  EXPECT_EQ(slot_colour(*b, "col_0_9"), target);
  EXPECT_EQ(slot_colour(*b, "col_2_1"), b->succes);
  // The right can is destroyed, unlike a wrong one, which is hidden and comes back.
  EXPECT_EQ(e.count<banka_idle>(), 2) << "the right can is gone";
  ASSERT_TRUE(game.step_until([&] { return anim() == "correct"; }, 60));
  EXPECT_NE(playing_of("gc_right_", 3), "");
  ASSERT_TRUE(game.step_until([&] { return shell_globals().lvl == 2; }, 120));
  EXPECT_EQ(shell_globals().inter_game_ctn, 1);
  EXPECT_EQ(anim(), "idle");
  EXPECT_EQ(b->image_speed, 1);
  // Read when the second task has been built and before it is solved, since the reports below need
  // its name.
  const std::string second = color_for_g7(b->example);

  // The second brings the celebration: the pour stays on its last frame until it is tapped.
  until_unlocked();
  pour(right_can());
  ASSERT_TRUE(game.step_until([&] { return e.exists<game_over>(); }, 200));
  EXPECT_EQ(anim(), "action");
  EXPECT_EQ(b->image_speed, 0);
  // Stopped on the last frame, whose index is one less than the frame count.
  EXPECT_NEAR(b->skeleton->frame(), b->skeleton->frame_count("action") - 1, kEps);
  EXPECT_EQ(slot_colour(*b, "col_0_10"), b->example);
  game.step(100);
  // A hundred frames without a tap bring no second celebration and no new task.
  EXPECT_EQ(e.count<game_over>(), 1);
  EXPECT_EQ(anim(), "action");
  EXPECT_EQ(shell_globals().lvl, 2);
  // The tap is made once the bear has reached its idle animation.
  ASSERT_TRUE(game.step_until([&] { return e.first<game_over>()->skeleton->animation() == "idle"; }, 300));
  game.press_room(0, 500, 300);
  game.step();
  game.release_room(0, 500, 300);
  ASSERT_TRUE(game.step_until([&] { return shell_globals().lvl == 3; }, 300));
  EXPECT_EQ(anim(), "idle");
  EXPECT_EQ(b->image_speed, 1);

  std::vector<test::Event> success;
  const std::vector<test::Event> all = test::events_of(game, "mini_games");
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0], test::ev("mini_games", R"({"mix_colors":{")" + name + R"(":"show"}})"));
  // Keeps the reports of success and progress and leaves out the "show" of each task, so the list
  // holds what the two pours caused.
  for (const test::Event& ev : all) {
    if (ev.json && ev.json->find("success") != std::string::npos) success.push_back(ev);
    if (ev.json && ev.json->find("progress") != std::string::npos) success.push_back(ev);
  }
  // Each right pour gives its success first and then the two counts, session and game, which go on
  // from 1 to 2.
  const std::vector<test::Event> want{
      test::ev("mini_games", R"({"mix_colors":{")" + name + R"(":"success"}})"),
      test::ev("mini_games", R"({"mix_colors":{"progress":{"session":"1"}}})"),
      test::ev("mini_games", R"({"mix_colors":{"progress":{"game":"1"}}})"),
      test::ev("mini_games", R"({"mix_colors":{")" + second + R"(":"success"}})"),
      test::ev("mini_games", R"({"mix_colors":{"progress":{"session":"2"}}})"),
      test::ev("mini_games", R"({"mix_colors":{"progress":{"game":"2"}}})")};
  EXPECT_EQ(success, want);
}

// Pours a wrong can twice: first let go after the pull-in, then dropped on the centre with the
// finger kept down. Both times the can has to be home again and the task unchanged.
TEST_F(G7Test, AWrongPourShowsTheMixShakesAndBringsTheHiddenCanBack) {
  test::allow({"mini_games"});
  enter({"en", 1, 0});
  until_unlocked();
  banka* b = can();
  banka_idle* c = wrong_can();
  // The wrong colour and the starting colour mixed half and half, worked out apart from the game
  // so that the slots can be compared with it.
  const int mix = plat::merge_colour(c->col, b->defaulte, 0.5);
  pour(c);
  EXPECT_EQ(anim(), "action");
  EXPECT_EQ(b->coler, mix);
  EXPECT_EQ(slot_colour(*b, "col_0_9"), mix);
  EXPECT_EQ(slot_colour(*b, "col_2_3"), c->col);
  // Hidden and inactive, yet already at its starting place, so it needs no flight when it is shown
  // again.
  EXPECT_FALSE(c->visible);
  EXPECT_FALSE(c->active());
  EXPECT_EQ(c->x, c->xstart);
  ASSERT_TRUE(game.step_until([&] { return anim() == "wrong"; }, 60));
  EXPECT_NE(playing_of("gc_wrong_", 3), "");
  EXPECT_EQ(slot_colour(*b, "col_0_10"), mix);
  // Still out of play during "wrong"; it returns when the mixing can goes back to "idle".
  EXPECT_FALSE(c->active());
  ASSERT_TRUE(game.step_until([&] { return anim() == "idle"; }, 120));
  EXPECT_TRUE(c->active());
  EXPECT_TRUE(c->visible);
  EXPECT_EQ(c->x, c->xstart);
  EXPECT_EQ(c->y, c->ystart);
  EXPECT_EQ(cans().size(), 3u);
  // A wrong pour does not end the task: the level stays and the three cans are the same number as
  // before.
  EXPECT_EQ(shell_globals().lvl, 1) << "the task goes on";

  // Dropped straight on the mixing can's centre, with the finger kept down through "wrong".
  drag(c, b->x, b->y);
  // On the centre the pour starts within the drag itself; from 199 px away it takes one frame
  // more.
  EXPECT_EQ(anim(), "action");
  ASSERT_TRUE(game.step_until([&] { return anim() == "idle"; }, 200));
  game.step(5);
  EXPECT_EQ(anim(), "idle");
  // The finger has been down since before the can returned, and a can that comes back under these
  // conditions is not picked up by it.
  EXPECT_EQ(c->drag, 0);
  EXPECT_EQ(c->x, c->xstart);
  game.release_room(0, b->x, b->y);
  game.step(2);
  EXPECT_EQ(c->x, c->xstart);
  // Neither pour was right, so no report of the visit may speak of a success.
  for (const test::Event& ev : test::events_of(game, "mini_games")) EXPECT_EQ(ev.json->find("success"), std::string::npos);
}

// Follows the pick-up sound through three stages: heard in the first task, silent in the task
// after a right mix, and heard again when a wrong pour there has ended.
TEST_F(G7Test, ThePickUpSoundsWhileTheMixingCanRestsAndNotAfterARightMixUntilAWrongPourHasEnded) {
  enter({"en", 1, 0});
  until_unlocked();
  auto pick_up = [&](banka_idle* c) {
    game.press_room(0, c->x, c->y);
    game.step();
    // Asked in the frame of the press. The release and ten more frames then leave the can at rest
    // before the next one is tried.
    const bool heard = playing("gc_drag_start");
    game.release_room(0, c->x, c->y);
    game.step(10);
    return heard;
  };
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(pick_up(cans()[static_cast<size_t>(k)])) << "pick-up " << k;
  pour(right_can());
  ASSERT_TRUE(game.step_until([&] { return shell_globals().lvl == 2; }, 200));
  until_unlocked();
  // The flag is already false here and the pick-ups are silent all the same, so it alone does not
  // tell whether the sound will be heard.
  EXPECT_FALSE(can()->sndoff);
  EXPECT_FALSE(pick_up(cans()[0]));
  EXPECT_FALSE(pick_up(wrong_can()));
  pour(wrong_can());
  game.step(5);
  // The pick-up that led to this wrong pour was silent too; the sound returns only after the pour.
  EXPECT_FALSE(playing("gc_drag_start"));
  ASSERT_TRUE(game.step_until([&] { return anim() == "idle"; }, 200));
  EXPECT_TRUE(pick_up(cans()[1]));
}

// Three reasons to refuse a press, tried in turn with different fingers so that one refused press
// does not stand in the way of the next.
TEST_F(G7Test, PressesAreRefusedInACansFirst18FramesWhileTheMixingCanPoursAndWhileAnotherIsHeld) {
  enter({"en", 0, 0});
  game.step(30);
  // A restart gives new cans, so their age is known from here; they are fetched after it for the
  // same reason.
  g7_restart();
  const std::vector<banka_idle*> c = cans();
  // Seventeen frames here and the one after the press make 18, the last that refuses. The next
  // press falls in frame 19 and is taken.
  game.step(17);
  game.press_room(0, c[0]->x, c[0]->y);
  game.step();
  EXPECT_EQ(c[0]->drag, 0) << "frame 18";
  EXPECT_FALSE(c[0]->may_pull);
  // A second finger is used because the first is still down from the refused press.
  game.press_room(1, c[1]->x, c[1]->y);
  game.step();
  EXPECT_EQ(c[1]->drag, 1) << "frame 19";
  EXPECT_EQ(c[1]->depth, banka_idle::kHeldDepth);
  game.release_room(0, c[0]->x, c[0]->y);
  game.press_room(2, c[2]->x, c[2]->y);
  game.step();
  EXPECT_EQ(c[2]->drag, 0) << "another can is held";
  game.release_room(1, c[1]->x, c[1]->y);
  game.release_room(2, c[2]->x, c[2]->y);
  game.step(2);

  banka_idle* w = wrong_can();
  pour(w);
  ASSERT_EQ(anim(), "action");
  // The cans are asked for again while the mixing can pours. A refused press changes neither the
  // hold nor the resting depth.
  for (banka_idle* other : cans()) {
    game.press_room(0, other->x, other->y);
    game.step();
    EXPECT_EQ(other->drag, 0);
    EXPECT_EQ(other->depth, banka_idle::kHomeDepth);
    game.release_room(0, other->x, other->y);
    game.step();
  }
}

// Drags cans at the banner, the back button and three room edges. What counts is the can's whole
// box, its centre plus or minus half its size, and not only the centre.
TEST_F(G7Test, AHeldCanKeepsOutOfTheBannerAndTheBackButtonAndInsideTheRoom) {
  enter({"en", 0, 1});
  until_unlocked();
  const ViewGlobals& v = view_globals();
  // With ads chosen the banner has a size. Were it empty, the checks below would hold without
  // proving anything.
  ASSERT_GT(v.banner_w, 0);
  ASSERT_GT(v.banner_h, 0);
  auto box_left = [](const banka_idle* c) { return c->x - banka_idle::kHalfWidth; };
  banka_idle* c = cans()[2];
  drag(c, v.view_x + 30, v.view_y + v.view_height - 30);
  EXPECT_EQ(c->drag, 1);
  // Two boxes are apart as soon as one direction separates them, so it is enough to be right of
  // the banner or above it.
  EXPECT_TRUE(box_left(c) >= v.view_x + v.banner_w ||
              c->y + banka_idle::kHalfHeight <= v.view_y + v.view_height - v.banner_h)
      << c->x << ", " << c->y;
  // The finger stays still for another frame, in which the can must not slip into the banner
  // either.
  game.step();
  EXPECT_TRUE(box_left(c) >= v.view_x + v.banner_w ||
              c->y + banka_idle::kHalfHeight <= v.view_y + v.view_height - v.banner_h);
  game.release_room(0, 0, 0);
  game.step(3);

  c = cans()[0];
  const plat::Box back = *plat::mask_box(*e.first<button_back>());
  // The finger goes 10 px inside the button's lower right corner, so a can that simply followed it
  // would cover the button.
  drag(c, back.right - 10, back.bottom - 10);
  EXPECT_EQ(c->drag, 1);
  EXPECT_TRUE(box_left(c) >= back.right || c->y - banka_idle::kHalfHeight >= back.bottom) << c->x << ", " << c->y;
  game.release_room(0, 0, 0);
  game.step(3);

  const plat::RoomDef& room = *e.room();
  c = cans()[1];
  struct Edge {
    double dx, dy;
  } edges[] = {{300, 0}, {0, -300}, {0, 300}};
  // Right, up and down from the middle can. Upwards, for example, its centre would go from 270 to
  // -30.
  for (const Edge& edge : edges) {
    game.press_room(0, c->x, c->y);
    game.step();
    // Taken after the pick-up and before the move, as the place to which the can has to return.
    const double x0 = c->x, y0 = c->y;
    game.move_room(0, x0 + edge.dx, y0 + edge.dy);
    game.step();
    EXPECT_GE(box_left(c), 0);
    EXPECT_LE(c->x + banka_idle::kHalfWidth, room.width);
    EXPECT_GE(c->y - banka_idle::kHalfHeight, 0);
    EXPECT_LE(c->y + banka_idle::kHalfHeight, room.height);
    // The can is put back where it was and not set against the edge, and this is checked in the
    // direction of the move.
    EXPECT_EQ(edge.dx != 0 ? c->x : c->y, edge.dx != 0 ? x0 : y0) << "the offending move is undone";
    game.release_room(0, 0, 0);
    game.step(3);
  }
}

// On the first task the wait is as long as the start voice; after a restart it is 60 frames. Each
// wait is checked one frame before its end and again at its end.
TEST_F(G7Test, TheTargetVoiceFollowsTheStartVoiceOnTheFirstTaskAnd60FramesAfterEveryOther) {
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    enter({language, 1, 0});
    const int start = shell_globals().last_sound;
    ASSERT_TRUE(game_audio().is_playing(start));
    // Seconds become frames, rounded up: 1.51 s is 90.6 and so 91 frames. The small amount taken
    // off keeps a product a hair above a whole number from costing an extra frame.
    const int wait = static_cast<int>(std::ceil(game_audio().length(start) * 60 - 1e-6));
    EXPECT_EQ(can()->alarm[0], wait);
    game.step(wait - 1);
    // -1 means that no target voice has been started in this visit yet.
    EXPECT_EQ(can()->voice, -1);
    game.step();
    ASSERT_NE(can()->voice, -1);
    EXPECT_TRUE(game_audio().is_playing(can()->voice));
    if (std::string(language) == "en") EXPECT_TRUE(playing(target_voice(can()->examplei)));
    ASSERT_TRUE(game.step_until([&] { return !game_audio().is_playing(can()->voice); }, 300));
    game.step(2);

    g7_restart();
    // The field keeps the number of the last voice after it has ended, so a changed number marks
    // the new one.
    const int first_voice = can()->voice;
    game.step(59);
    EXPECT_EQ(can()->voice, first_voice);
    game.step();
    EXPECT_NE(can()->voice, first_voice);
    EXPECT_TRUE(game_audio().is_playing(can()->voice));
  }
}

// Uses no fixture, because the extra voice files have to be handed over before the game boots; so
// it boots and enters by itself.
TEST(G7Voices, WithoutTheStartVoiceTheFirstTaskSaysNoTargetAndTheSecondSaysItsOwn) {
  // German voices for the targets only: the start voice's clip is missing.
  std::vector<std::pair<std::string, std::string>> files;
  // Russian clips under German names, as the test asks whether a voice plays and not what it says.
  // Both names of recipe 7 are there.
  for (const char* name : {"purple", "pink", "gray", "green", "orange", "brown", "lightblue", "turquoise"}) {
    std::ifstream in(std::string(COLOURS_TEST_ASSET_DIR) + "/ru/g7_lets_mix_" + name + ".ogg", std::ios::binary);
    ASSERT_TRUE(in) << name;
    files.emplace_back(std::string("de/g7_lets_mix_") + name + ".ogg",
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  auto owned = g7::booted_game(true, 1, files);
  test::TestGame& game = *owned;
  test::boot_to_menu(game);
  g7::enter(game, {"de", 1, 0});
  plat::Engine& e = game.engine();
  banka* b = e.first<banka>();
  // The first wait is taken from the start voice. Without that voice the alarm stays off, and the
  // 300 frames that follow bring no target voice.
  EXPECT_EQ(b->alarm[0], -1);
  game.step(300);
  EXPECT_EQ(b->voice, -1);
  EXPECT_FALSE(game_audio().is_playing(shell_globals().last_sound));
  g7_restart();
  // From the second task on the wait is 60 frames and needs no start voice.
  game.step(60);
  ASSERT_NE(b->voice, -1);
  EXPECT_TRUE(game_audio().is_playing(b->voice));
}

// Lets the game stand idle until the hand comes, then measures its way frame by frame up to the
// mixing can.
TEST_F(G7Test, TheIdleHintDragsFromTheRightCanToTheMixingCanAt20PxAFrame) {
  enter({"en", 0, 0});
  // enter() has already run one frame, so these 598 end just short of the 600th; the hand then has
  // three frames to appear.
  game.step(598);
  EXPECT_FALSE(e.exists<hand_help>());
  ASSERT_TRUE(game.step_until([&] { return e.exists<hand_help>(); }, 3));
  hand_help* hand = game.find<hand_help>();
  EXPECT_EQ(hand->x, right_can()->x);
  EXPECT_EQ(hand->y, right_can()->y);
  EXPECT_EQ(hand->animation(), "action_2_0");
  EXPECT_EQ(hand->image_speed, 0.5);
  ASSERT_TRUE(game.step_until([&] { return hand->animation() == "action_2_1"; }, 300));
  std::vector<double> steps;
  double px = hand->x, py = hand->y;
  // Measures each step of the way; the limit of 100 ends the loop if the hand does not stop.
  while (hand->moving() && steps.size() < 100) {
    game.step();
    steps.push_back(std::hypot(hand->x - px, hand->y - py));
    px = hand->x;
    py = hand->y;
  }
  ASSERT_GT(steps.size(), 5u);
  // The last step is left out, as it covers only what remains: 610 px would be thirty steps of 20
  // and one of 10.
  for (size_t k = 0; k + 1 < steps.size(); ++k) EXPECT_NEAR(steps[k], 20, 1e-6) << k;
  EXPECT_NEAR(hand->x, can()->x, kEps);
  EXPECT_NEAR(hand->y, can()->y, kEps);
  EXPECT_EQ(hand->animation(), "action_2_2");
  // Set on arrival, together with the third animation.
  EXPECT_TRUE(hand->back);
}

// The mixing can lasts from task to task, so the restart needs the one in the room. Without it the
// visit ends, and the room changes in the step that follows.
TEST_F(G7Test, WithoutAMixingCanTheTaskGoesToTheMainMenu) {
  enter({"en", 0, 0});
  e.destroy(can());
  g7_restart();
  game.step();
  EXPECT_EQ(e.room_name(), services_globals().main_menu_room);
}

TEST_F(G7Test, ATapOnTheOldMenusButtonOpensTheGame) {
  ASSERT_EQ(e.room_name(), "room_menu_old");
  // The button's type is found by its name, so the test needs no header of that button.
  const plat::ObjectType* type = plat::TypeRegistry::get().find("btn_g7");
  ASSERT_TRUE(type);
  const plat::Instance* button = e.nth(*type, 0);
  ASSERT_TRUE(button);
  game.step(30);
  game.press_room(0, button->x, button->y);
  game.step();
  game.release_room(0, button->x, button->y);
  ASSERT_TRUE(game.step_until([&] { return e.room_name() == "room_g7"; }, 120));
  game.step();
  EXPECT_TRUE(can());
  EXPECT_EQ(cans().size(), 3u);
}

TEST_F(G7Test, TheBackButtonLeavesThroughTheExitTransitionForTheMenuInForce) {
  enter({"en", 1, 0});
  const ViewGlobals& v = view_globals();
  // Counted from the view's corner, where the button stands, so the press meets it wherever the
  // view lies in the room.
  game.press_room(0, v.view_x + 56, v.view_y + 56);
  game.step();
  game.release_room(0, v.view_x + 56, v.view_y + 56);
  game.step(2);
  EXPECT_TRUE(e.exists<win_end>());
  ASSERT_TRUE(game.step_until([&] { return e.room_name() != "room_g7"; }, 900));
  EXPECT_EQ(e.room_name(), services_globals().main_menu_room);
  // The voice is on in this visit, so a sound was started; whichever came last must not be heard
  // in the menu.
  EXPECT_FALSE(game_audio().is_playing(shell_globals().last_sound));
}

}  // namespace
