// The laundry: the draw of each task, the slots, the timeline of a task, releases,
// reports, the outfit, the keep-out corners, the bear's images and the hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/files/json_file.h"
#include "platform/gfx/collision.h"
#include "services/analytics/analytics_hooks.h"
#include "shell/colours/cols.h"
#include "shell/game_over/button_back.h"
#include "shell/game_over/game_over.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/view/setup_view.h"
#include "tests/colour_games/g8/g8_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace g8 {
namespace {

using G8 = G8Test;

// The next task as the game-over cycle starts it.
void next_task(plat::Engine& e) { e.user_event_all<control_g8>(1); }

// Plays sixty tasks within one visit, restarting through next_task() rather than re-entering the
// room, so the list of targets spans the whole visit and can be checked for repeats at the end.
TEST_F(G8, EveryTaskDrawsTwoTargetGarmentsAndDifferentPictures) {
  enter();
  std::vector<int> visit_targets;
  for (int task = 0; task < 60; ++task) {
    if (task > 0) next_task(*e);
    const control_g8* c = controller();
    ASSERT_TRUE(c);
    visit_targets.push_back(c->target);
    std::set<int> pictures, others, target_slots;
    for (item_g8* i : items()) {
      pictures.insert(i->picture);
      if (i->target) {
        EXPECT_EQ(i->colour, c->target);
        // Folds a slot position into one integer: a garment at (160, 485) gives 160485. Two
        // garments sharing a slot would give the same key and shrink the set.
        target_slots.insert(static_cast<int>(i->slot_x * 1000 + i->slot_y));
      } else {
        EXPECT_NE(i->colour, c->target);
        others.insert(i->colour);
      }
    }
    EXPECT_EQ(items().size(), 5u);
    // Size 2 covers two rules at once: at least two garments have the target colour, and they lie
    // in two different slots.
    EXPECT_EQ(target_slots.size(), 2u) << "task " << task;
    // With five garments and two targets, size 3 means the remaining three differ from one another
    // in colour as well as from the target.
    EXPECT_EQ(others.size(), 3u) << "task " << task;
    EXPECT_EQ(pictures.size(), 5u) << "task " << task;
  }
  // Every run of eleven targets after a clearing differs: the first eleven of the visit.
  const std::set<int> first(visit_targets.begin(), visit_targets.begin() + 11);
  EXPECT_EQ(first.size(), 11u);
}

TEST_F(G8, TheTwelfthColourIsSaidByLanguage) {
  for (const auto& [lang, name] : std::vector<std::pair<std::string, std::string>>{
           {"en", "turquoise"}, {"fr", "turquoise"}, {"de", "lightblue"}}) {
    // The language is written straight to the globals with no room entered, as the name is looked
    // up at the moment of the call. Index 11 is the twelfth colour, counting from zero.
    shell_globals().current_mod = lang;
    EXPECT_EQ(plat::value_text(g8_get_col(get_colored(11))), name) << lang;
  }
}

TEST_F(G8, SlotsFollowTheViewAndTheBanner) {
  struct Case {
    double ad, view_x;
    std::vector<std::pair<double, double>> at;  // bottom = 575 - view_y; view_y 0 here
  };
  enter();
  ViewGlobals& v = view_globals();
  // Taken from the live view, so the expected heights follow the banner's size instead of
  // repeating it as a number.
  const double bh = v.banner_h;
  // With the banner on, the first two slots move 40 px left and rise by its height, while the
  // other three gather at the right. A view_x of -100 then moves the left pair from 120 to 20 and
  // the right group from 684 to 784, so both groups stay by their own edge of the widened view.
  for (const Case& c : std::vector<Case>{
           {0, 0, {{160, 485}, {340, 485}, {520, 485}, {700, 485}, {880, 485}}},
           {1, 0, {{120, 485 - bh}, {300, 485 - bh}, {684, 485}, {844, 485}, {904, 345}}},
           {1, -100, {{20, 485 - bh}, {200, 485 - bh}, {784, 485}, {944, 485}, {1004, 345}}},
       }) {
    // The globals are set and read back through g8_slot() without a step between, so the room's
    // own code has no chance to change them.
    services_globals().ad = c.ad;
    v.view_x = c.view_x;
    v.view_y = 0;
    for (int i = 0; i < 5; ++i) {
      const SlotPos p = g8_slot(i);
      EXPECT_DOUBLE_EQ(p.x, c.at[static_cast<size_t>(i)].first) << "slot " << i << " ad " << c.ad << " vx " << c.view_x;
      EXPECT_DOUBLE_EQ(p.y, c.at[static_cast<size_t>(i)].second) << "slot " << i;
    }
  }
}

TEST_F(G8, ATaskFromTheIntroToTheGameOver) {
  enter({"en", 1, 0});
  // The intro plays: the bear and the machine are neither seen nor found.
  EXPECT_FALSE(machine());
  EXPECT_FALSE(bear());
  // Garments already lie in their slots during the intro, but a press must not pick one up: drag
  // stays 0.
  item_g8* first = targets().front();
  game->step(5);
  game->press_room(0, first->x, first->y);
  game->step();
  EXPECT_EQ(first->drag, 0);
  release_at(first->x, first->y);
  ASSERT_TRUE(game->step_until([&] { return machine() != nullptr; }, 1200));
  const double alpha = machine()->image_alpha;
  EXPECT_LT(alpha, 1);
  game->step();
  // The machine fades in by 0.1 a step and stops at 1; from 0.95 the next value is 1.0, not 1.05.
  EXPECT_NEAR(machine()->image_alpha, std::min(1.0, alpha + 0.1), 1e-9);
  EXPECT_EQ(anim(bear()), "idle0");

  // The wave ends in the colour voice and bear_idle1, and the machine's "idle1".
  ASSERT_TRUE(game->step_until([&] { return anim(bear()) != "idle0"; }, 400));
  EXPECT_EQ(anim(bear()), "idle1");
  EXPECT_TRUE(playing("bear_idle1"));
  EXPECT_GE(bear()->voice, 0);  // the colour voice, queued behind the intro if it still plays
  EXPECT_EQ(anim(machine()), "idle1");

  // The hint is armed when "idle1" ends; presses are refused until "idle4".
  ASSERT_TRUE(game->step_until([&] { return anim(machine()) == "idle2"; }, 400));
  // step_until() stops on the step where "idle2" appears, so the alarm still holds its full delay
  // here.
  EXPECT_EQ(e->first<controller_hand_help>()->alarm[0], stiralka::kHintDelay);
  game->press_room(0, first->x, first->y);
  game->step();
  EXPECT_EQ(first->drag, 0);
  // Lifts finger 0 after the refused press, so that the later drags start with a fresh press.
  release_at(first->x, first->y);
  until_ready();
  EXPECT_EQ(anim(machine()), "idle4");

  // A right garment goes in while still held.
  const DrumPoint d = g8_drum_point();
  std::vector<item_g8*> t = targets();
  drag_to(t[0], d.x + 100, d.y + 20);  // 102 px from the drum point
  EXPECT_EQ(anim(machine()), "idle5");
  // The garment was taken during drag_to(), before any release. The list is asked for again
  // because t still holds the old pointers.
  EXPECT_EQ(targets().size(), 1u);
  EXPECT_TRUE(anim(bear()) == "idle2_0" || anim(bear()) == "idle2_1");
  release_at(d.x + 100, d.y + 20);
  item_g8* second = targets().front();
  drag_to(second, d.x, d.y);
  release_at(d.x, d.y);
  EXPECT_EQ(anim(machine()), "idle6");
  // Both targets are in, so these are the leftover garments; they must not be picked up during the
  // wash.
  for (item_g8* i : items()) EXPECT_TRUE(i->blocked);
  shell_globals().game_over_show = true;  // the celebration is due: no praise of the bear's own

  // The wash: drum clothes at 82 frames, the bear's dance, the praise timer.
  ASSERT_TRUE(game->step_until([&] { return anim(machine()) == "idle7"; }, 200));
  EXPECT_EQ(anim(bear()), "idle4");
  EXPECT_TRUE(playing("bear_idle4_0"));
  EXPECT_EQ(bear()->alarm[0], -1);
  // slot() gives -1 when the slot or skeleton state is missing, so an opacity of exactly 0 also
  // proves that the slot exists and is merely hidden.
  EXPECT_DOUBLE_EQ(slot(machine(), "clothes_1_2").second, 0);
  // Pins the change to one frame: after 81 steps the clothes are still hidden, and the 82nd shows
  // them in the target colour.
  game->step(81);
  EXPECT_DOUBLE_EQ(slot(machine(), "clothes_1_2").second, 0);
  game->step();
  EXPECT_EQ(slot(machine(), "clothes_1_2").first, controller()->target);
  EXPECT_DOUBLE_EQ(slot(machine(), "clothes_1_2").second, 1);
  EXPECT_DOUBLE_EQ(slot(machine(), "clothes_2__2_teni").second, 1);

  // The last frame is held and the game-over cycle starts once.
  ASSERT_TRUE(game->step_until([&] { return e->exists<game_over>(); }, 200));
  EXPECT_EQ(e->count<game_over>(), 1);
  EXPECT_DOUBLE_EQ(machine()->image_speed, 0);
  game->step(20);
  EXPECT_EQ(anim(machine()), "idle7");
}

TEST_F(G8, ReleasesAsATable) {
  enter({"en", 1, 0});  // sounds play only with the voice switch on
  until_ready();
  // Offsets in the table are measured from the room centre, which is a different point from the
  // drum point used for loading.
  const DrumPoint c = g8_room_centre();
  // dx and dy give the release point relative to the centre; sad expects one of the bear's "idle3"
  // animations, and back expects the fail sound and a return to the slot.
  struct Case {
    const char* what;
    bool right;
    double dx, dy;
    bool sad, back;
  };
  // The first two rows sit on either side of the 125 px limit. The third scales the direction (25,
  // 75), about 79.06 long, to a length of 48, giving roughly (15.2, 45.5); such a right garment
  // stays where it is dropped.
  for (const Case& k : std::vector<Case>{
           {"wrong, within 125 px of the centre", false, 0, 120, true, true},
           {"wrong, 126 px from the centre", false, 0, 126, false, true},
           {"right, 48 px from the centre away from the drum point", true, 48 * 25 / std::hypot(25, 75),
            48 * 75 / std::hypot(25, 75), false, false},
       }) {
    item_g8* i = k.right ? targets().front() : wrong_item();
    const double sx = i->slot_x, sy = i->slot_y;
    bear()->skin = "x";
    // Puts the bear in a known animation, so a sad one left from the previous row can't be taken
    // for this row's result.
    set_anim(*bear(), "idle5");
    drag_to(i, c.x + k.dx, c.y + k.dy);
    ASSERT_TRUE(e->exists(i->id())) << k.what;
    release_at(c.x + k.dx, c.y + k.dy);
    const std::string a = anim(bear());
    EXPECT_EQ(a == "idle3_0" || a == "idle3_1", k.sad) << k.what;
    EXPECT_EQ(playing("gc_drag_fail"), k.back) << k.what;
    // The position is read one step after the release has been handled, when a returned garment is
    // back in its slot.
    game->step();
    if (k.back) {
      EXPECT_DOUBLE_EQ(i->x, sx) << k.what;
      EXPECT_DOUBLE_EQ(i->y, sy) << k.what;
    } else {
      EXPECT_NEAR(std::hypot(i->x - c.x, i->y - c.y), 48, 1e-6) << k.what;
      game->press_room(0, i->x, i->y);
      game->step();
      EXPECT_EQ(i->drag, 1) << k.what << ": can be taken again";
      release_at(i->x, i->y);
    }
    // Silences the sound so that playing() in the next row can't see this row's failure.
    game_audio().stop(sound_named("gc_drag_fail"));
  }
}

TEST_F(G8, ReportsInTheFirstThreeTasks) {
  test::allow({"mini_games"});
  enter();
  for (int task = 1; task <= 4; ++task) {
    until_ready();
    for (int k = 0; k < 2; ++k) {
      const DrumPoint d = g8_drum_point();
      // targets() is read afresh for each garment, as the first one leaves the list once it is
      // loaded.
      drag_to(targets().front(), d.x, d.y);
      release_at(d.x, d.y);
    }
    EXPECT_EQ(g8_globals().countMetrica, task);
    EXPECT_EQ(bear()->alarm[0], -1);
    ASSERT_TRUE(game->step_until([&] { return anim(machine()) == "idle7"; }, 400));
    // The praise comes 90 frames into the wash unless the celebration follows.
    EXPECT_EQ(bear()->alarm[0], shell_globals().game_over_show ? -1 : 90);
    // The id tells this task's machine from the next one. A task ends either with the machine
    // replaced or with game_over appearing; in the second case the test removes it and starts the
    // next task itself.
    const plat::InstId washing = machine()->id();
    ASSERT_TRUE(game->step_until([&] { return !e->exists(washing) || e->exists<game_over>(); }, 400));
    if (e->exists<game_over>()) {
      e->destroy_all<game_over>();
      next_task(*e);
    }
    game->step();
  }
  std::vector<std::string> got;
  for (const test::Event& ev : test::events_of(*game, "mini_games")) got.push_back(ev.json.value_or(""));
  // Compares whole strings, so key order and spacing count. Task 1 gives
  // {"laundry":{"task_1":"match_1"}}.
  auto has = [&](const std::string& json) { return std::count(got.begin(), got.end(), json); };
  for (int task = 1; task <= 3; ++task) {
    const std::string t = "task_" + std::to_string(task);
    EXPECT_EQ(has(R"({"laundry":{")" + t + R"(":"match_1"}})"), 1) << t;
    EXPECT_EQ(has(R"({"laundry":{")" + t + R"(":"match_2"}})"), 1) << t;
  }
  // Five shows for four finished tasks: the last pass of the loop has already opened the fifth.
  // Unlike the match reports, shows go on past the third task.
  for (int task = 1; task <= 5; ++task) {
    EXPECT_EQ(has(R"({"laundry":{"task_)" + std::to_string(task) + R"(":"show"}})"), 1) << task;
  }
  EXPECT_EQ(has(R"({"laundry":{"task_4":"match_1"}})"), 0);
  EXPECT_EQ(hook_countMetrica(), 4);
  int progress = 0;
  for (const std::string& j : got) progress += j.find("progress") != std::string::npos;
  EXPECT_GT(progress, 0);
}

TEST_F(G8, TheOutfitIsWornUntilTheWaveEnds) {
  for (const auto& [skin, first] : std::vector<std::pair<plat::Json, std::string>>{{2, "skin_2"}, {"2", "skin_2"},
                                                                                    {"default", "default"}}) {
    // Set before enter(), since the bear takes its outfit when it is created. The number 2 and the
    // text "2" must both lead to "skin_2".
    shell_globals().pombly_skin_map = plat::Json{{"skin", skin}};
    enter();
    EXPECT_EQ(skeleton_hook::skin(*bear()), first) << skin.dump();
    ASSERT_TRUE(game->step_until([&] { return anim(bear()) == "idle1"; }, 400));
    EXPECT_EQ(skeleton_hook::skin(*bear()), bear()->numbered_skin);
    // Leaves the room so that the next enter() creates a new bear with the next outfit.
    e->room_goto("room_menu_old");
    game->step();
  }
}

TEST_F(G8, DraggedGarmentsKeepOutOfTheCornersAndTheView) {
  enter({"en", 0, 1});
  until_ready();
  const ViewGlobals& v = view_globals();
  const button_back* back = e->first<button_back>();
  ASSERT_TRUE(back);
  const plat::Box bb = *plat::mask_box(*back);
  struct Case {
    const char* what;
    double x, y;
  };
  for (const Case& c : std::vector<Case>{{"banner", 30, 570}, {"back button", bb.left + 10, bb.bottom - 10},
                                         {"past the left edge", -200, 300}, {"past the bottom", 500, 900}}) {
    item_g8* i = wrong_item();
    drag_to(i, c.x, c.y);
    const plat::Box b = *plat::mask_box(*i);
    // The banner fills the bottom left corner. A box overlaps it when both conditions hold, so
    // being clear on one side is enough.
    EXPECT_FALSE(b.left < v.view_x + v.banner_w && b.bottom > 575 - v.view_y - v.banner_h) << c.what;
    // The button's corner is taken as everything right of its left edge and above its bottom edge,
    // y growing downwards.
    EXPECT_FALSE(b.right > bb.left && b.top < bb.bottom) << c.what;
    EXPECT_GE(b.left, v.view_x - 1) << c.what;
    EXPECT_LE(b.bottom, 575 - v.view_y + 1) << c.what;
    release_at(c.x, c.y);
    game->step();
  }
}

TEST_F(G8, EachBearDeletesItsImages) {
  enter();
  std::vector<int> earlier;
  // Counts the listed images that still exist; ids of deleted ones may stay in the list.
  auto live = [&] {
    int n = 0;
    for (int image : shell_globals().loaded_resources) n += e->gfx().image_exists(image);
    return n;
  };
  game->step(2);
  const int before = live();
  for (int task = 0; task < 10; ++task) {
    // Noted before next_task() replaces the bear, as its image can't be asked for afterwards.
    earlier.push_back(bear()->attachment);
    next_task(*e);
    game->step(2);
  }
  for (int image : earlier) EXPECT_FALSE(e->gfx().image_exists(image));
  // Ten bears have come and gone, so a leak of one image per task would exceed the margin of two.
  EXPECT_LE(live(), before + 2);
}

TEST_F(G8, TheHintDragsTheLastTargetGarmentToTheMachine) {
  enter();
  ASSERT_TRUE(game->step_until([&] { return anim(machine()) == "idle2"; }, 600));
  const item_g8* last = targets().back();
  // Stops one step short of the delay to show that the hand doesn't come early; the next wait
  // allows a few steps for it to appear.
  game->step(stiralka::kHintDelay - 1);
  EXPECT_FALSE(e->exists<hand_help>());
  ASSERT_TRUE(game->step_until([&] { return e->exists<hand_help>(); }, 5));
  const hand_help* hand = e->first<hand_help>();
  EXPECT_DOUBLE_EQ(hand->image_yscale, -1);
  EXPECT_DOUBLE_EQ(hint_globals().good_x, last->x);
  ASSERT_TRUE(game->step_until([&] { return hand->moving(); }, 200));
  const double x0 = hand->x, y0 = hand->y;
  game->step();
  // The distance covered in one step is the hand's speed, 15 px, whatever its direction.
  EXPECT_NEAR(std::hypot(hand->x - x0, hand->y - y0), 15, 0.5);

  // With both target garments in there is none to show.
  e->destroy_all<hand_help>();
  // targets() returns its own vector, so destroying garments doesn't alter the list being walked.
  for (item_g8* i : targets()) e->destroy(i);
  controller_hand_help* c = e->first<controller_hand_help>();
  // Cuts the wait to one step instead of running the whole delay again.
  c->alarm[0] = 1;
  game->step(3);
  EXPECT_FALSE(e->exists<hand_help>());
}

}  // namespace
}  // namespace g8
