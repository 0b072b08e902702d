// The flight along the route, the pick-ups, the post office's queue and unloading, the
// belt, the end of the task, and what a visit leaves in the mixer.
#include <cmath>

#include "platform/gfx/collision.h"
#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "shell/view/fade.h"
#include "shell/game_over/game_over.h"
#include "tests/action_games/drone_delivery/drone_fixture.h"

namespace {

// Adds to the menu boot a room with English and the voice off, so that the end of a task waits for
// no speech, and parcels set in rows, so that a straight drag meets just those it aims at.
struct Flight : dronet::DroneTest {
  void SetUp() override {
    DroneTest::SetUp();
    dronet::enter(game, {"en", 0, false});
    game.step(2);
    arrange();
  }
};

TEST_F(Flight, SpeedStartsAtOneReachesTenAfter45FramesAndSlowsInTheLast150Px) {
  // Without parcels nothing interrupts the flight, and the speed depends on the route alone.
  for (box* b : game.all<box>()) e.destroy(b);
  drone& d = top();
  d.path = plat::path_add();
  for (double x = d.x; x <= 900; x += 10) plat::path_get(d.path)->add_point(x, d.y);
  d.busy = true;
  plat::path_start(d, d.path, 1);
  std::vector<double> speeds, left;
  // The 400-frame limit keeps a drone that never arrives from hanging the test.
  while (plat::path_following(d) && speeds.size() < 400) {
    game.step();
    speeds.push_back(d._speed);
    const plat::Path* r = plat::path_get(d.path);  // discarded at the office
    // The length still ahead, from the share of the path already covered: 600 px at position 0.75
    // leave 150. Once the path is gone it counts as 0.
    left.push_back(r ? r->length() * (1 - plat::path_position(d)) : 0);
  }
  ASSERT_GT(speeds.size(), 60u);
  EXPECT_DOUBLE_EQ(speeds[0], 1);
  // Index 0 is the first frame at speed 1, so index 45 is 45 frames later: from 1 to 10 is 0.2 a
  // frame on average.
  EXPECT_NEAR(speeds[45], 10, 1e-9);
  for (size_t i = 0; i < speeds.size(); ++i) {
    ASSERT_GE(speeds[i], 1);
    ASSERT_LE(speeds[i], 10);
    // Uses the distance left after the previous frame, which is where the drone stood when frame i
    // began.
    if (i > 0 && left[i - 1] <= 150) {
      EXPECT_LE(speeds[i], speeds[i - 1]) << "slowing in the last 150 px";
    }
  }
  EXPECT_LT(speeds.back(), 10);
  EXPECT_TRUE(d.unloading) << "handed to the office at the route's end";
}

TEST_F(Flight, TheParcelsOfItsColourAreFetchedOnceAndTheOthersIgnored) {
  // Three parcels have the top drone's colour; the rest must still be there after its flight.
  const int others = static_cast<int>(game.all<box>().size()) - 3;
  send_top();
  drone& d = top();
  ASSERT_TRUE(d.busy);
  const int row = d.color;
  double min_speed = 100, max_speed = 0;
  for (int frames = 0; !d.unloading && frames < 2000; ++frames) {
    game.step();
    // Sampled just while the drone flies its route or fetches a parcel, as the limits of 1 and 10
    // are checked for those phases. The starting values of 100 and 0 give way to the first sample.
    if (plat::path_following(d) || d.picking_up_box) {
      min_speed = std::min(min_speed, d._speed);
      max_speed = std::max(max_speed, d._speed);
    }
  }
  ASSERT_TRUE(d.unloading) << "reached the office";
  EXPECT_GE(min_speed, 1);
  EXPECT_LE(max_speed, 10);
  EXPECT_EQ(d.boxes.size(), 3u) << "each of its parcels once";
  EXPECT_TRUE(parcels(row).empty());
  EXPECT_EQ(static_cast<int>(game.all<box>().size()), others) << "the other colours stay";
}

TEST_F(Flight, ARouteLoopingRoundAParcelRejoinsWhereItLeavesTheCircle) {
  drone& d = top();
  box& b = *parcels(d.color)[0];
  for (box* o : game.all<box>()) {
    if (o != &b) e.destroy(o);
  }
  // The start position moves along with the current one, as it does when the fixture arranges the
  // parcels.
  b.x = b.xstart = 400;
  b.y = b.ystart = 300;
  // In toward the parcel, once round it at 60 px, then away to the right.
  d.path = plat::path_add();
  plat::Path& r = *plat::path_get(d.path);
  r.add_point(d.x, d.y);
  r.add_point(250, 300);
  // 37 points from (340, 300) over the top, as y grows downward and the sine is subtracted, and
  // back to the same place. The loop stays 60 px from the parcel throughout, so the drone has to
  // look beyond it for the way out.
  for (int a = 180; a >= -180; a -= 10) {
    const double rad = a * 3.14159265358979 / 180;
    r.add_point(400 + 60 * std::cos(rad), 300 - 60 * std::sin(rad));
  }
  r.add_point(340, 500);
  r.add_point(900, 500);
  d.busy = true;
  plat::path_start(d, d.path, 1);
  ASSERT_TRUE(game.step_until([&] { return d.picking_up_box; }, 600));
  const double spotted = std::hypot(d.x - b.x, d.y - b.y);
  EXPECT_LT(spotted, 80);
  // A share of the path's length from 0 to 1, which x_at and y_at turn back into a place.
  const double q = d.continue_path_from;
  // The last 1 % step inside the circle: within one step (about 14 px here) of its edge.
  const double out = std::hypot(r.x_at(q) - b.x, r.y_at(q) - b.y);
  EXPECT_LE(out, spotted);
  EXPECT_GT(out, spotted - 15);
  EXPECT_NEAR(r.x_at(q), 340, 1) << "past the loop, on the way out";
  // The way out runs down x 340, 60 px beside the parcel. A circle of 80 px would be left about 53
  // px below its centre, near y 353, so a rejoin point under 330 fits the way out and not the
  // start of the loop at y 300.
  EXPECT_GT(r.y_at(q), 330);
  EXPECT_GT(d.draw_path_from_temp, 30);
  ASSERT_TRUE(game.step_until([&] { return plat::path_following(d); }, 600));
  EXPECT_EQ(d.boxes.size(), 1u);
  // The flight resumes at that point or after it; going back would fly the loop again.
  EXPECT_GE(plat::path_position(d), q - 1e-9);
}

TEST_F(Flight, ThreeDronesQueueBelowTheOfficeAndMoveUpInTurn) {
  std::vector<drone*> ds = drones();
  // The order of these calls sets the order of the queue: the first drone gets the office, the
  // others wait 40 px apart.
  for (drone* d : ds) arrive(*d, {1});
  const double oy = office().y;
  EXPECT_EQ(ds[0]->state, 0);
  EXPECT_EQ(ds[1]->state, 1);
  EXPECT_DOUBLE_EQ(ds[1]->queue_y, oy + 40);
  EXPECT_EQ(ds[2]->state, 1);
  EXPECT_DOUBLE_EQ(ds[2]->queue_y, oy + 80);
  // State 3 is the first drone on its way out. By then the second has left the queue and the third
  // has moved up from 80 to 40 px below the office.
  ASSERT_TRUE(game.step_until([&] { return ds[0]->state == 3; }, 600));
  // Already small from waiting, the next one goes straight on to unloading.
  EXPECT_TRUE(ds[1]->state == 0 || ds[1]->state == 2);
  EXPECT_EQ(ds[2]->state, 1);
  EXPECT_DOUBLE_EQ(ds[2]->queue_y, oy + 40);
  EXPECT_TRUE(office().queue.size() == 1u);
}

TEST_F(Flight, ParcelsDropOneAtATimeRideTheBeltAndEndTheTask) {
  std::vector<drone*> ds = drones();
  // With one drone left, the end of the task depends on it and its parcels alone.
  e.destroy(ds[1]);
  e.destroy(ds[2]);
  drone& d = *ds[0];
  arrive(d, {2, 0, 1});
  lane& belt = *game.find<lane>();
  EXPECT_DOUBLE_EQ(belt.offset, 0);
  game.step(5);
  EXPECT_DOUBLE_EQ(belt.offset, 0) << "still while no parcel rides";
  std::vector<double> gaps;
  int seen = 0;
  (void)d;
  plat::InstId newest = plat::kNoInstance;
  for (int f = 0; f < 1200 && game.find<drone>(); ++f) {
    const plat::InstId before = newest;
    game.step();
    const std::vector<box_unloaded*> now = game.all<box_unloaded>();
    // A new drop shows as a different id at the end of the list; frames without one, or with an
    // empty belt, are skipped.
    if (now.empty() || now.back()->id() == before) continue;
    newest = now.back()->id();
    ++seen;
    if (now.size() >= 2) {
      const box_unloaded& last = *now[now.size() - 2];
      // The free space between the parcel dropped before and the office when the next one appears:
      // an image 40 px high lying 50 px above the office's y leaves 10.
      gaps.push_back(office().y - last.y - e.gfx().image_height(last.sprite_index));
    }
  }
  EXPECT_EQ(seen, 3);
  // One pixel of slack below the 10 px spacing.
  for (double g : gaps) EXPECT_GE(g, 10 - 1);
  EXPECT_LT(belt.offset, 0) << "ran while parcels rode";
  // The drone went before its last parcel went in: the task waits for the parcel.
  EXPECT_FALSE(game.find<drone>());
  EXPECT_TRUE(game.find<box_unloaded>());
  ASSERT_TRUE(game.step_until([&] { return !game.find<box_unloaded>(); }, 400));
  // One more frame lets the game notice that the last parcel has gone.
  game.step();
  // Either object counts as the end, so the test does not depend on how far the closing sequence
  // has come.
  EXPECT_TRUE(e.exists<fade>() || e.exists<game_over>()) << "voice off: the end at once";
  const double rest = belt.offset;
  game.step(3);
  EXPECT_DOUBLE_EQ(belt.offset, rest) << "stops with no parcel on it";
}

TEST_F(Flight, ADroneWithoutParcelsDropsOneOfTypeZeroInItsColour) {
  drone& d = top();
  arrive(d, {});
  // An empty drone still unloads something: one parcel of type 0 tinted with the drone's own
  // blend, after which it is already leaving.
  ASSERT_TRUE(game.step_until([&] { return game.find<box_unloaded>() != nullptr; }, 300));
  const box_unloaded& u = *game.find<box_unloaded>();
  EXPECT_EQ(u.sprite_index, ctl().spr_box_top_0);
  EXPECT_EQ(u.color_blend, d.color_blend);
  EXPECT_EQ(d.state, 3);
  EXPECT_EQ(game.all<box_unloaded>().size(), 1u);
}

TEST_F(Flight, TheEndWaitsForTheLastDroneWhenItsParcelIsInFirst) {
  std::vector<drone*> ds = drones();
  e.destroy(ds[1]);
  e.destroy(ds[2]);
  drone& d = *ds[0];
  arrive(d, {0});
  ASSERT_TRUE(game.step_until([&] { return d.state == 3; }, 300));
  // Lengthens the way out, so that the parcel is certain to go in while the drone is still in the
  // room, the reverse of the order in the belt test.
  d.x = 500;  // a long way out
  ASSERT_TRUE(game.step_until([&] { return !game.find<box_unloaded>(); }, 300));
  ASSERT_TRUE(game.find<drone>()) << "the drone is still on its way out";
  game.step();
  // The parcel is in but the drone is not gone, so the end must not come yet; it takes both.
  EXPECT_FALSE(e.exists<fade>() || e.exists<game_over>());
  ASSERT_TRUE(game.step_until([&] { return !game.find<drone>(); }, 600));
  game.step();
  EXPECT_TRUE(e.exists<fade>() || e.exists<game_over>());
}

// A visit here means entering with the voice on, ten frames of play and a return to the menu.
TEST(DroneVisits, TenVisitsLeaveTheMixerAsTheFirst) {
  auto owned = dronet::booted_game();
  test::TestGame& game = *owned;
  test::boot_to_menu(game);
  size_t after_first = 0;
  for (int visit = 0; visit < 10; ++visit) {
    dronet::enter(game, {"en", 1, false});
    game.step(10);
    game.engine().room_goto("room_menu_old");
    game.step(3);
    // Counted after leaving, so the sounds the menu itself holds are part of the baseline; if each
    // visit left one behind, the tenth count would be nine higher.
    if (visit == 0) after_first = game_audio().held_sounds();
  }
  EXPECT_EQ(game_audio().held_sounds(), after_first);
}

}  // namespace
