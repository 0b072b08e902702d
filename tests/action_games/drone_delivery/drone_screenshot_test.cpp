// Headless pictures drawn by the OpenGL ES display at 1280 x 720: a route half drawn,
// its phantom over the second parcel picked; the hint's dashed route with the hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "tests/action_games/drone_delivery/drone_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

// Takes three pictures in one run of the game, each part going on from the state the last one
// left: a route half drawn, the hint under way, and a drone unloading at the office. This helper
// writes a picture and fails the test if the file can't be written. The pictures are not compared
// with anything here; the checks between them only make sure that the scene to be shown has come
// about. Without an OpenGL ES display the test is skipped.
std::string shot(plat::SdlDisplay& display, const char* name) {
  const std::string path = (fs::path(COLOURS_SCREENSHOT_DIR) / name).string();
  std::string error;
  EXPECT_TRUE(display.screenshot(path, error)) << error;
  return path;
}

TEST(DroneShots, HalfDrawnRouteAndTheHintsRoute) {
  auto owned = dronet::booted_game(false, 3);
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 720, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(e, nullptr);
  test::boot_to_menu(game);
  fs::create_directories(COLOURS_SCREENSHOT_DIR);
  dronet::enter(game);
  game.step(30);
  std::vector<drone*> ds;
  for (drone* d : game.all<drone>()) ds.push_back(d);
  std::sort(ds.begin(), ds.end(), [](const drone* a, const drone* b) { return a->ystart < b->ystart; });
  ASSERT_EQ(ds.size(), 3u);
  dronet::arrange_parcels(game);
  drone& d = *ds[0];
  double fx = d.x, fy = d.y;
  game.press_room(0, fx, fy);
  game.step();
  // The last stop, 560, lies past the second parcel at 500 and short of the third at 650, which
  // gives the two collected parcels counted below.
  for (double tx : {350.0, 500.0, 560.0}) {
    const double sx = fx;
    for (int i = 1; i <= 20; ++i) {
      fx = sx + (tx - sx) * i / 20;
      game.move_room(0, fx, fy);
      game.step();
    }
  }
  ASSERT_TRUE(game.find<phantom_drone>());
  int collected = 0;
  for (box* b : game.all<box>()) collected += b->collected ? 1 : 0;
  EXPECT_EQ(collected, 2);
  shot(*display, "drone_route_half.png");
  game.release_room(0, fx, fy);
  game.step();

  // The hint, once nothing is drawn: planned and flown by the help drone.
  e.destroy_all<phantom_drone>();
  game.step();
  hint_globals().help = true;
  game.step(2);
  ASSERT_TRUE(game.find<help_drone>());
  ASSERT_TRUE(game.find<hand_help>());
  // A second into the hint, so the picture shows it under way.
  game.step(60);
  shot(*display, "drone_hint_route.png");

  // The first drone sent: at the office it drops its parcels up the belt.
  e.destroy_all<hand_help>();
  game.step();
  // Gathered and sorted again, because the order in which the game lists its drones is not relied
  // on.
  ds.clear();
  for (drone* d : game.all<drone>()) ds.push_back(d);
  std::sort(ds.begin(), ds.end(), [](const drone* a, const drone* b) { return a->ystart < b->ystart; });
  fx = ds[0]->x;
  fy = ds[0]->y;
  game.press_room(0, fx, fy);
  game.step();
  auto drag = [&](double tx, double ty) {
    const double sx = fx, sy = fy;
    for (int i = 1; i <= 20; ++i) {
      fx = sx + (tx - sx) * i / 20;
      fy = sy + (ty - sy) * i / 20;
      game.move_room(0, fx, fy);
      game.step();
    }
  };
  for (double tx : {350.0, 500.0, 650.0}) drag(tx, ds[0]->ystart);
  // By the top edge and then down to the office, clear of the other colours' parcels.
  drag(800, 60);
  drag(996, 330);
  game.release_room(0, fx, fy);
  game.step();
  ASSERT_TRUE(ds[0]->busy);
  drone* first = ds[0];
  // Waits for both conditions, so the picture is not taken before a parcel has left the drone.
  ASSERT_TRUE(game.step_until([&] { return first->state == 2 && e.exists<box_unloaded>(); }, 2000));
  game.step(30);
  shot(*display, "drone_unloading.png");
}

}  // namespace
