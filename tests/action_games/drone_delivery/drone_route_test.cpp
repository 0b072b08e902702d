// Route drawing, a gesture at a time, on parcels set out in rows (drone_fixture.h).
#include "platform/gfx/collision.h"
#include "shell/game_over/button_back.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "tests/action_games/drone_delivery/drone_fixture.h"

namespace {

// Draws routes by hand and checks what becomes of the drone, its phantom and the collected
// parcels. The tests share fx and fy as the finger's place: press_top() sets them, drag() carries
// them along and let_go() releases there, so the gestures must come in that order. A route that
// fails after a right parcel is cut back to that parcel and its phantom waits to be picked up
// again; one that fails before any is thrown away. A complete route ends at the office and turns
// into the drone's flight.
struct Route : dronet::DroneTest {
  double fx = 0, fy = 0;
  void SetUp() override {
    DroneTest::SetUp();
    dronet::enter(game, {"en", 1, false});
    game.step(2);
    arrange();
  }
  void press_top() {
    fx = top().x;
    fy = top().y;
    game.press_room(0, fx, fy);
    game.step();
  }
  void let_go() {
    game.release_room(0, fx, fy);
    game.step();
  }
  // Taken from the start height, so the row stays the same whatever the drone's own y does later.
  double row_y() { return top().ystart; }
  phantom_drone* phantom() { return game.find<phantom_drone>(); }
};

TEST_F(Route, APressMakesAPhantomOverTheDroneAndRecordsTenPixelPoints) {
  press_top();
  drone& d = top();
  ASSERT_TRUE(d.md);
  phantom_drone* p = phantom();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->parent, d.id());
  EXPECT_DOUBLE_EQ(p->image_alpha, 0.5);
  EXPECT_DOUBLE_EQ(p->depth, -11);
  // The press itself records the drone's place as the first point.
  EXPECT_EQ(route_points(d), 1);
  drag(fx, fy, d.x + 100, fy, 10);
  // A point only while the finger is more than 10 px ahead: 9 after the drone's own.
  EXPECT_EQ(route_points(d), 10);
  const plat::Path* r = plat::path_get(d.path);
  // The points lie 0, 10, and so on up to 90 px from the drone. With the finger 100 px out, its
  // lead over the last one is exactly 10, which is not more than 10, so no point is added there,
  // while the phantom does stand at the finger.
  EXPECT_NEAR(r->point(9).x - r->point(8).x, 10, 1e-9);
  EXPECT_NEAR(p->x, fx, 1e-9);
}

TEST_F(Route, AWrongParcelFirstDiscardsTheRouteAndThePhantom) {
  press_top();
  drag(fx, fy, 350, 300);
  drone& d = top();
  EXPECT_FALSE(d.md);
  EXPECT_EQ(d.path, -1);
  EXPECT_FALSE(phantom());
  EXPECT_TRUE(playing(ctl().snd_drone_phantom_fail));
  // The two failure sounds are kept apart: this one belongs to letting go, the other to a route
  // that goes wrong.
  EXPECT_FALSE(playing(sound_named("gc_drag_fail")));
}

TEST_F(Route, AWrongParcelAfterARightOneCutsBackToTheMark) {
  press_top();
  drag(fx, fy, 350, row_y());
  drone& d = top();
  ASSERT_EQ(collected(), 1);
  const int mark = d.last_right_package_points_count;
  // More than the drone's own point, so cutting back to the mark differs from starting over.
  ASSERT_GT(mark, 1);
  drag(fx, fy, 350, 300);
  // Drawing stops but the phantom stays, which is the state a later press can resume from.
  EXPECT_FALSE(d.md);
  ASSERT_TRUE(phantom());
  EXPECT_EQ(route_points(d), mark);
  EXPECT_DOUBLE_EQ(phantom()->x, d.last_right_package_x);
  EXPECT_DOUBLE_EQ(phantom()->y, d.last_right_package_y);
  EXPECT_EQ(collected(), 1) << "the parcels collected so far stay so";
  EXPECT_TRUE(playing(ctl().snd_drone_phantom_fail));
}

TEST_F(Route, ReachingTheOfficeWithAParcelMissingFails) {
  press_top();
  drag(fx, fy, 350, row_y());
  drag(fx, fy, 500, row_y());
  // A way round by the top edge, so the third parcel at 650 is missed and the office is reached
  // with two.
  drag(fx, fy, 500, 60);
  drag(fx, fy, 800, 60);
  ASSERT_EQ(collected(), 2);
  drag(fx, fy, 996, 330);
  drone& d = top();
  EXPECT_FALSE(d.busy);
  EXPECT_FALSE(d.md);
  EXPECT_TRUE(phantom());
  EXPECT_TRUE(playing(ctl().snd_drone_phantom_fail));
  EXPECT_FALSE(arrow_shown());
}

TEST_F(Route, LettingGoPlaysOnlyTheDragFailAndCutsBack) {
  press_top();
  drag(fx, fy, 350, row_y());
  // 70 px past the parcel, so there is a loose end to cut off at the release.
  drag(fx, fy, 420, row_y());
  let_go();
  drone& d = top();
  EXPECT_FALSE(d.md);
  EXPECT_TRUE(playing(sound_named("gc_drag_fail")));
  EXPECT_FALSE(playing(ctl().snd_drone_phantom_fail));
  ASSERT_TRUE(phantom());
  EXPECT_EQ(route_points(d), d.last_right_package_points_count);

  // Without a parcel the route and the phantom go.
  drone& mid = *drones()[1];
  fx = mid.x;
  fy = mid.y;
  game.press_room(0, fx, fy);
  game.step();
  // Too short to reach a parcel, so there is no mark to fall back to.
  drag(fx, fy, fx + 60, fy);
  let_go();
  EXPECT_EQ(mid.path, -1);
  EXPECT_FALSE(phantom());
}

TEST_F(Route, DrawingResumesFromTheWaitingPhantomOrFromTheLastRightParcel) {
  for (bool from_parcel : {false, true}) {
    SCOPED_TRACE(from_parcel ? "from the parcel" : "from the phantom");
    // A new task clears the first round's route before the second begins.
    ctl().user_event(0);
    game.step();
    arrange();
    press_top();
    drag(fx, fy, 350, row_y());
    let_go();
    ASSERT_TRUE(phantom());
    drone& d = top();
    if (from_parcel) {
      box* first = e.find_as<box>(phantom()->last_box_id);
      ASSERT_TRUE(first);
      // Still on the parcel but outside the phantom, as the hit test below confirms, so the press
      // can resume only through the parcel.
      fx = first->x + 20;
      fy = first->y;
      ASSERT_FALSE(plat::hit_point(*phantom(), fx, fy));
    } else {
      fx = phantom()->x;
      fy = phantom()->y;
    }
    game.press_room(0, fx, fy);
    game.step();
    EXPECT_TRUE(d.md);
    EXPECT_TRUE(d.phantom_md);
    drag(fx, fy, 500, row_y());
    EXPECT_EQ(collected(), 2);
    drag(fx, fy, 650, row_y());
    EXPECT_EQ(collected(), 3) << "the finger still draws past the next parcel";
    EXPECT_NEAR(phantom()->x, fx, 1e-9);
    EXPECT_TRUE(d.md);
    let_go();
    EXPECT_FALSE(d.md);
  }
}

TEST_F(Route, PressingAnotherDroneThrowsTheRouteAwayAndUncollectsEveryParcel) {
  press_top();
  drag(fx, fy, 350, row_y());
  let_go();
  ASSERT_EQ(collected(), 1);
  drone& mid = *drones()[1];
  game.press_room(0, mid.x, mid.y);
  game.step();
  EXPECT_EQ(top().path, -1);
  // -1 stands for no mark, so a later failure cannot cut back to a point of the discarded route.
  EXPECT_EQ(top().last_right_package_points_count, -1);
  EXPECT_EQ(collected(), 0);
  for (box* b : game.all<box>()) EXPECT_DOUBLE_EQ(b->image_alpha, 1);
  ASSERT_TRUE(phantom());
  EXPECT_EQ(phantom()->parent, mid.id());
}

TEST_F(Route, TheArrowShowsAtTheThirdParcelAndACompleteRouteStartsTheFlight) {
  press_top();
  drag(fx, fy, 350, row_y());
  drag(fx, fy, 500, row_y());
  EXPECT_FALSE(arrow_shown());
  drag(fx, fy, 650, row_y());
  EXPECT_TRUE(arrow_shown());
  let_go();
  EXPECT_FALSE(arrow_shown()) << "hidden by the release";
  // No frame runs between this press and the two lines after it, so fx and fy take the very place
  // that was pressed.
  game.press_room(0, phantom()->x, phantom()->y);
  fx = phantom()->x;
  fy = phantom()->y;
  game.step();
  EXPECT_TRUE(arrow_shown()) << "resumed with the colour complete";

  controller_hand_help* hints = game.find<controller_hand_help>();
  drag(fx, fy, 800, 60);
  // A running timer, so that the -1 read below must come from the start of the flight.
  hints->alarm[0] = 100;
  drag(fx, fy, 996, 330);
  drone& d = top();
  EXPECT_TRUE(d.busy);
  EXPECT_FALSE(arrow_shown());
  EXPECT_FALSE(phantom());
  EXPECT_EQ(collected(), 0);
  EXPECT_EQ(hints->alarm[0], -1);
  // The other drones are locked too while one flies.
  for (drone* o : drones()) EXPECT_FALSE(o->mt_enable);
  const plat::Path* r = plat::path_get(d.path);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->smooth());
  // The end may miss the office's centre by up to 10 px, the spacing of the recorded points.
  EXPECT_NEAR(r->point(r->count() - 1).x, office().x, 10);
  EXPECT_NEAR(r->point(r->count() - 1).y, office().y, 10);
  // The finger is still down when the flight starts, and lifting it then must not count as a
  // failed drag.
  let_go();
  EXPECT_FALSE(playing(sound_named("gc_drag_fail")));
}

TEST_F(Route, ThePhantomKeepsOutOfTheBackButtonsCorner) {
  press_top();
  drag(fx, fy, 1020, 4, 40);
  phantom_drone* p = phantom();
  ASSERT_TRUE(p);
  const auto back = plat::mask_box(*game.find<button_back>());
  ASSERT_TRUE(back);
  // The phantom is in the corner only if it is both past the button's left edge and above its
  // lower edge; one of the two alone is allowed.
  EXPECT_FALSE(p->x + p->sprite_radius > back->left && p->y - p->sprite_radius < back->bottom);
}

TEST(RouteAds, ThePhantomKeepsOutOfTheBannersCorner) {
  auto owned = dronet::booted_game();
  test::TestGame& game = *owned;
  test::boot_to_menu(game);
  dronet::enter(game, {"en", 0, true});
  game.step(2);
  dronet::arrange_parcels(game);
  std::vector<drone*> ds = game.all<drone>();
  // Sorted by height, so that the last is the lowest drone, nearest the banner.
  std::sort(ds.begin(), ds.end(), [](const drone* a, const drone* b) { return a->ystart < b->ystart; });
  drone& low = *ds[2];
  const ViewGlobals& v = view_globals();
  // Away from the parcels: down the left edge into the corner.
  double fx = low.x, fy = low.y;
  game.press_room(0, fx, fy);
  game.step();
  for (int i = 1; i <= 30; ++i) {
    // Thirty small moves, 80 px to the left and 200 down in total, with a frame after each so the
    // phantom can follow.
    game.move_room(0, low.x - 80 * i / 30.0, low.y + 200 * i / 30.0);
    game.step();
  }
  phantom_drone* p = game.find<phantom_drone>();
  ASSERT_TRUE(p);
  const double bottom = 575 - v.view_y - v.banner_h;
  EXPECT_FALSE(p->x - p->sprite_radius < v.view_x + v.banner_w && p->y + p->sprite_radius > bottom)
      << p->x << "," << p->y;
}

}  // namespace
