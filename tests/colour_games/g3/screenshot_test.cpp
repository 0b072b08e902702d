// Headless pictures of the ocean game drawn by the OpenGL ES display: a five-frame task
// with a creature held between its frames, and its creatures swimming out. Written to
// the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "colour_games/g3/buble.h"
#include "platform/gfx/sdl_display.h"
#include "tests/colour_games/g3/g3_fixture.h"
#include "tests/support/gl_display.h"

namespace {

namespace fs = std::filesystem;

bool near(const std::array<int, 4>& p, int value, int tolerance) {
  // Colour values carry red in the low byte.
  const int r = value & 0xFF, g = (value >> 8) & 0xFF, b = (value >> 16) & 0xFF;
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
}

TEST(G3Screenshot, AFiveFrameTaskWithACreatureHeldBetweenItsFrames) {
  auto owned = g3::booted_game(false, 5);
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  test::boot_to_menu(game);
  shell_globals().current_mod = "en";
  shell_globals().voice = 0;
  services_globals().ad = 1;
  e.room_goto("room_g3");
  game.step();
  ASSERT_EQ(e.room_name(), "room_g3");
  g3_control* c = e.first<g3_control>();
  ASSERT_TRUE(c);
  c->lvl_count = 6;
  c->user_event(g3_control::kNewTask);
  ASSERT_EQ(e.count<g3_frame>(), 5);
  game.step(400);  // bubbles on their way up

  // Held on its way to a frame of another colour, over none of its own.
  g3_drag* d = e.first<g3_drag>();
  ASSERT_TRUE(d);
  const g3_frame* other = nullptr;
  for (const g3_frame* f : game.all<g3_frame>()) {
    if (f->image_blend != d->image_blend && (!other || std::hypot(f->x - d->x, f->y - d->y) <
                                                          std::hypot(other->x - d->x, other->y - d->y))) {
      other = f;
    }
  }
  ASSERT_TRUE(other);
  const double tx = d->x + (other->x - d->x) * 0.6, ty = d->y + (other->y - d->y) * 0.6;
  double fx = d->x, fy = d->y;
  game.press_room(0, fx, fy);
  game.step();
  for (int i = 0; i < 20; ++i) {
    fx += (tx - d->xstart) / 20;
    fy += (ty - d->ystart) / 20;
    game.move_room(0, fx, fy);
    game.step();
  }
  ASSERT_EQ(d->drag, 1);
  ASSERT_FALSE(d->sel);

  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string path = (dir / "g3_five_frames_held.png").string();
  ASSERT_TRUE(display->screenshot(path, error)) << error;

  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(path, w, h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 575);
  // Each frame's white border shows in its colour (the view is the room here).
  for (const g3_frame* f : game.all<g3_frame>()) {
    const double half = 100 * c->scale;
    EXPECT_TRUE(near(test::rgba_at(px, w, static_cast<int>(f->x), static_cast<int>(f->y - half + 4)), f->image_blend, 40))
        << f->color;
  }
  EXPECT_GT(e.first<buble>()->system.count(), 25);
  game.release_room(0, fx, fy);

  // Each creature kind once, its frames faded in, in the next tasks.
  for (int set = 0; set < 4; ++set) {
    for (int n = 0; n < 200 && c->set != set; ++n) c->user_event(g3_control::kNewTask);
    ASSERT_EQ(c->set, set);
    game.step(30);
    ASSERT_TRUE(display->screenshot((dir / ("g3_set_" + std::to_string(set) + ".png")).string(), error)) << error;
  }
}

}  // namespace
