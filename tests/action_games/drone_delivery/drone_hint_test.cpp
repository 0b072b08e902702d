// The drone hint: when it waits, the planned route through the drone's parcels nearest
// first to the office, a boxed-in parcel, and the hand riding the help drone.
#include <cmath>

#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "shell/game_over/right_box.h"
#include "shell/game_over/wrong_box.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/snd_controller.h"
#include "tests/action_games/drone_delivery/drone_fixture.h"

namespace {

// Follows the drone hint from its trigger to its end on one prepared board. SetUp lines the
// parcels up and leaves a single drone, so a plan can only start from top(). due() then raises the
// global help flag and runs one frame, and what that frame leaves behind is the result: a help
// drone with its path and a hand, or neither of them and a new wait in the hint controller's alarm
// 0. The later tests run on from there, to the end of the ride, a loss of the render targets, a
// press and the spoken line.
struct Hint : dronet::DroneTest {
  void SetUp() override {
    DroneTest::SetUp();
    dronet::enter(game, {"en", 0, false});
    game.step(2);
    arrange();
    // Only the top drone: the hint's random choice falls on it.
    std::vector<drone*> ds = drones();
    e.destroy(ds[1]);
    e.destroy(ds[2]);
    game.step();
  }
  controller_hand_help& hints() { return *game.find<controller_hand_help>(); }
  void due() {
    hint_globals().help = true;
    game.step();
  }
};

TEST_F(Hint, ItWaitsWhileARouteIsDrawnOrADroneFlies) {
  drone& d = top();
  double fx = d.x, fy = d.y;
  game.press_room(0, fx, fy);
  game.step();
  drag(fx, fy, 350, d.y);
  game.release_room(0, fx, fy);
  game.step();
  ASSERT_TRUE(game.find<phantom_drone>());  // waits with its route cut back
  due();
  EXPECT_FALSE(game.find<hand_help>());
  // 480 frames, eight seconds at 60 a second, so a hint that comes at a bad moment is put off and
  // not dropped.
  EXPECT_EQ(hints().alarm[0], 8 * 60);
  // The phantom has to go first, or it would still hold the hint back and the busy flag would
  // prove nothing.
  e.destroy_all<phantom_drone>();
  d.busy = true;
  due();
  EXPECT_FALSE(game.find<hand_help>());
  EXPECT_EQ(hints().alarm[0], 8 * 60);
  d.busy = false;
  // With busy cleared, the 30 px shift is the one thing left that can stop the hint.
  d.x += 30;
  due();
  EXPECT_FALSE(game.find<hand_help>()) << "off its helipad";
}

TEST_F(Hint, TheRouteVisitsTheParcelsNearestFirstAndEndsAtTheOffice) {
  // The nearest first from the drone: put them out of order.
  std::vector<box*> mine = parcels(top().color);
  // The first parcel in the list now lies farthest and the third nearest, so a plan in list order
  // would give 0, 1, 2 where the distances ask for 2, 1, 0.
  mine[0]->x = 650;
  mine[2]->x = 350;
  due();
  help_drone* h = game.find<help_drone>();
  ASSERT_TRUE(h);
  ASSERT_TRUE(game.find<hand_help>());
  // Three parcels and the office.
  ASSERT_EQ(h->targets_list.size(), 4u);
  EXPECT_EQ(h->targets_list[0], mine[2]->id());
  EXPECT_EQ(h->targets_list[1], mine[1]->id());
  EXPECT_EQ(h->targets_list[2], mine[0]->id());
  EXPECT_EQ(h->targets_list[3], office().id());
  const plat::Path* r = plat::path_get(h->path);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->point(0).x, top().x, 1e-9);
  EXPECT_NEAR(r->point(r->count() - 1).x, office().x, 1e-9);
  EXPECT_NEAR(r->point(r->count() - 1).y, office().y, 1e-9);
  // The whole plan is made within the single frame of due(), so by now the help drone stands at
  // the real drone again, ready to fly the path.
  EXPECT_DOUBLE_EQ(h->x, top().x) << "back at its start";
  EXPECT_EQ(h->color_blend, top().color_blend);
  EXPECT_TRUE(game.all<right_box>().empty()) << "each marker goes once visited";
  // Nine parcels less the three of the drone's colour leave six to avoid, with one marker on each.
  EXPECT_EQ(game.all<wrong_box>().size(), 6u);
  for (wrong_box* w : game.all<wrong_box>()) EXPECT_DOUBLE_EQ(w->image_xscale, 1.5);
}

TEST_F(Hint, ABoxedInParcelFailsThePlanAndTheHintComesAgainASecondLater) {
  box& target = *parcels(top().color)[0];
  std::vector<box*> others;
  for (box* b : game.all<box>()) {
    if (b->color != top().color) others.push_back(b);
  }
  ASSERT_EQ(others.size(), 6u);
  // Six parcels at 60 degree steps on a circle of 70 px close the target in: the first lies at
  // (+70, 0), the second at about (+35, +61), and neighbours are again 70 px apart.
  for (size_t i = 0; i < others.size(); ++i) {
    const double a = i * 60 * 3.14159265358979 / 180;
    others[i]->x = target.x + 70 * std::cos(a);
    others[i]->y = target.y + 70 * std::sin(a);
  }
  due();
  EXPECT_FALSE(game.find<help_drone>());
  EXPECT_FALSE(game.find<hand_help>());
  EXPECT_TRUE(game.all<wrong_box>().empty());
  EXPECT_TRUE(game.all<right_box>().empty());
  // A failed plan leaves no drone, hand or marker behind and tries again after 60 frames, not the
  // 480 of a hint that had to wait.
  EXPECT_EQ(hints().alarm[0], 60);
}

TEST_F(Hint, TheHandRidesTheHelpDroneAndPlaysItsWayOutAtTheEnd) {
  due();
  hand_help* hand = game.find<hand_help>();
  help_drone* h = game.find<help_drone>();
  ASSERT_TRUE(hand && h);
  EXPECT_EQ(hand->animation(), "action_2_0");
  ASSERT_TRUE(game.step_until([&] { return plat::path_following(*h); }, 300));
  EXPECT_EQ(hand->animation(), "action_2_1");
  EXPECT_FALSE(hand->animating());
  game.step(20);
  // Placed in its step, before the help drone's move of the frame.
  EXPECT_NEAR(hand->x, h->x, help_drone::kSpeed + 1e-9);
  EXPECT_NEAR(hand->y, h->y, help_drone::kSpeed + 1e-9);
  EXPECT_GT(h->x, top().x + 100);
  ASSERT_TRUE(game.step_until([&] { return !game.find<help_drone>(); }, 600));
  // Looked up afresh, since the hand has to outlive the help drone and the old pointer would not
  // show whether it did.
  hand = game.find<hand_help>();
  ASSERT_TRUE(hand);
  EXPECT_TRUE(hand->back);
  EXPECT_EQ(hand->animation(), "action_2_2");
  EXPECT_TRUE(game.all<wrong_box>().empty());
  ASSERT_TRUE(game.step_until([&] { return !game.find<hand_help>(); }, 600));
}

TEST_F(Hint, LostTargetsAreMadeAgain) {
  due();
  help_drone* h = game.find<help_drone>();
  ASSERT_TRUE(h);
  game.step();
  lane& belt = *game.find<lane>();
  plat::Graphics& g = e.gfx();
  ASSERT_TRUE(g.target_exists(h->surface));
  ASSERT_TRUE(g.target_exists(belt.target));
  g.lose_targets();
  // Shows that the loss took effect; without it the checks after the next frame could pass on the
  // old surface.
  EXPECT_FALSE(g.target_exists(h->surface));
  game.step();
  EXPECT_TRUE(g.target_exists(h->surface));
  EXPECT_TRUE(g.target_exists(belt.target));
}

TEST_F(Hint, APressRemovesTheHandAndTheHelpDrone) {
  due();
  ASSERT_TRUE(game.find<help_drone>());
  game.press_room(1, 600, 520);
  game.step();
  EXPECT_FALSE(game.find<hand_help>());
  EXPECT_FALSE(game.find<help_drone>());
  EXPECT_TRUE(game.all<wrong_box>().empty());
}

TEST(HintVoice, TheControllerSaysTheHint) {
  auto owned = dronet::booted_game();
  test::TestGame& game = *owned;
  test::boot_to_menu(game);
  dronet::enter(game, {"en", 1, false});
  game.step(2);
  dronet::arrange_parcels(game);
  snd_controller* s = game.find<snd_controller>();
  ASSERT_TRUE(s);
  // After the opening lines, which would hold the voice queue.
  game.find<controller_hand_help>()->alarm[0] = -1;
  game.step(900);
  hint_globals().help = true;
  game.step();
  ASSERT_TRUE(game.find<help_drone>());
  const int line = sound_named("en_drone_help_2");
  const bool queued = std::find(s->sound_queue.begin(), s->sound_queue.end(), line) != s->sound_queue.end();
  // One frame after the trigger the line may still be queued or may have started, and both count
  // as said.
  EXPECT_TRUE(queued || game_audio().is_playing(line));
}

}  // namespace
