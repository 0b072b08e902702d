// A headless picture of the race's start: sky, clouds, three rows of hills, the
// road with grass and bushes, the camera where the bear's follow rule puts it.
// Written to the build folder.
#include <gtest/gtest.h>

#include "shell/view/setup_view.h"
#include "platform/skeleton/skeleton_library.h"
#include "tests/action_games/race/race_fixture.h"

namespace race {
namespace {

TEST_F(RaceTest, ScreenshotOfTheStart) {
  boot(true);
  if (!display) return;
  enter();
  race_bear* b = bear();
  b->y = ctrl()->rv;
  plat::View& v = e->view();
  RaceGlobals& r = race_globals();
  r.cam0x = b->x - v.w / 2 + 300;
  r.cam0y = b->y - v.h / 2 - 80;
  v.x = r.cam0x;
  v.y = r.cam0y;
  view_globals().view_x = v.x;
  view_globals().view_y = v.y;
  game->step(3);
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  std::string error;
  ASSERT_TRUE(display->screenshot((dir / "race_start.png").string(), error)) << error;

  // Further on, at the first finish line.
  race_control* c = ctrl();
  b->x = -100000;
  c->user_event(2);
  const race_road* line = nullptr;
  for (race_road* p : game->all<race_road>()) {
    if (p->start) line = p;
  }
  ASSERT_NE(line, nullptr);
  b->x = line->x - 200;
  b->y = line->py[0];
  r.cam0x = b->x - v.w / 2 + 300;
  v.x = r.cam0x;
  view_globals().view_x = v.x;
  game->step(20);  // the buttons faded in
  ASSERT_TRUE(display->screenshot((dir / "race_finish_line.png").string(), error)) << error;

  // The bear rides up to the rainbow, brakes and pours: the band half filled.
  plat::skeletons().load(e->gfx(), std::string(COLOURS_TEST_ASSET_DIR) + "/skeletons/spr_bear.json", "spr_bear", true);
  b->sprite_index = e->gfx().find_image("spr_bear");
  b->set_color(2);
  const race_finish* f = game->find<race_finish>();
  ASSERT_NE(f, nullptr);
  b->move = 15;
  b->camTrace = 0.4;
  b->cam_x = r.cam0x;
  b->cam_y = r.cam0y;
  ASSERT_TRUE(game->step_until([&] { return f->start; }, 600));
  ASSERT_TRUE(game->step_until([&] { return f->ang < 90 - 10 * f->ang_step; }, 300));
  ASSERT_TRUE(display->screenshot((dir / "race_rainbow.png").string(), error)) << error;

  // Around an active loop, past its top: the front half over the bear.
  e->destroy_all<race_finish>();
  c->col_arr = {4};
  c->lay_obstacle_segment(4);
  race_loop* loop = game->find<race_loop>();
  ASSERT_NE(loop, nullptr);
  loop->active = true;
  b->state = 0;
  b->x = loop->x - 500;
  b->y = c->rv + 20;
  b->move = 15;
  b->rise = false;
  ASSERT_TRUE(game->step_until([&] { return b->poehali && b->loop_ang > 215; }, 300));
  ASSERT_TRUE(display->screenshot((dir / "race_loop.png").string(), error)) << error;
}

}  // namespace
}  // namespace race
