// Headless pictures of the duck scene on the OpenGL ES display at 1280 x 720: the pond
// with the mother in the target colour and the seven ducklings, and a bubble's pop.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/scenes/duck/duck.h"
#include "tests/shorts/core/scene_shots.h"
#include "tests/support/test_game.h"

namespace {

TEST(DuckScreenshot, ThePondAndABubblesPop) {
  shorts_test::SceneShots s;
  if (!s.open(1, kShortsRed, "red")) GTEST_SKIP() << "no OpenGL ES display here: " << s.error;
  s.game.step(5);
  plat::Engine& e = s.game.engine();
  s.game.step(60);
  s.shot("short_1_pond.png");
  // One duckling held and lifted over the water.
  short_1_duckling* held = nullptr;
  e.with<short_1_duckling>([&](short_1_duckling& d) {
    if (!held && d.col == kShortsRed) held = &d;
  });
  ASSERT_TRUE(held);
  short_1_foam* f = e.first<short_1_foam>();
  ASSERT_TRUE(f);
  f->pop_next_frame();
  s.game.step(4);
  s.shot("short_1_foam_pop.png");
  held->md = true;
  held->mt_mouse_x = held->x;
  held->mt_mouse_y = held->y - 120;
  held->md_x = held->md_y = 0;
  s.game.step(8);
  s.shot("short_1_duckling_held.png");
  // Three at their places beside the mother, between her halves.
  auto* c = e.first<short_1_contr>();
  int n = 0;
  e.with<short_1_duckling>([&](short_1_duckling& d) {
    if (d.col != kShortsRed || n >= 3) return;
    d.md = false;
    d.move = false;
    d.done = true;
    d.x = c->targ_coords[static_cast<std::size_t>(n)][0];
    d.y = c->targ_coords[static_cast<std::size_t>(n)][1];
    d.depth = -2;
    d.image_xscale = -shorts_globals().g_scale;
    ++n;
  });
  s.game.step(2);
  s.shot("short_1_at_mother.png");
}

}  // namespace
