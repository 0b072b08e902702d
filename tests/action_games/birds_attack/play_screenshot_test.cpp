// Headless pictures of the play at 1280 x 720: the cannon pulled with its row of dots,
// a ball in flight with its trail, and a block breaking in splinters. Written to the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "action_games/birds_attack/g14_dev.h"
#include "tests/action_games/birds_attack/play_fixture.h"

namespace {

// Makes the folder on first use; one that already exists is no error.
std::string shot_path(const std::string& name) {
  const std::filesystem::path dir = COLOURS_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

TEST(BirdsAttackPlayScreenshot, ThePulledCannonAndABreakingBlock) {
  g14play::Play p(5, "", 0, 0, true);
  if (!p.display) GTEST_SKIP() << "no OpenGL ES display here: " << p.gl_error;
  ASSERT_TRUE(p.until_turn_2());
  gun* g = p.cannon();
  const double cx = g->pull_centre().x, cy = g->pull_centre().y;
  p.game->press_room(0, cx, cy);
  // The finger goes in two stages: 3 px for two steps to take up the pull near the centre, then
  // far out, with 30 steps for the cannon to follow before the picture.
  p.game->move_room(0, cx - 3, cy);
  p.step(2);
  p.game->move_room(0, cx - 110, cy + 12);
  p.step(30);
  std::string error;
  ASSERT_TRUE(p.display->screenshot(shot_path("g14_pull.png"), error)) << error;
  p.game->release_room(0, cx - 110, cy + 12);
  p.step(14);
  ASSERT_TRUE(p.display->screenshot(shot_path("g14_flight.png"), error)) << error;

  // The highest block breaks, as a ball of its colour breaks it.
  parentBlock* target = nullptr;
  // y grows downwards, so the smallest y is the highest block.
  p.e->with<parentBlock>([&](parentBlock& b) {
    if (!target || b.y < target->y) target = &b;
  });
  ASSERT_TRUE(target);
  // Centres the view on the block but keeps it inside the room's width of 2880.
  p.view().x = std::clamp(target->x - p.view().w / 2, 0.0, 2880 - p.view().w);
  // The balls go first, so that none is left to strike the tower in the steps before the picture.
  p.e->destroy_all<ball>();
  p.e->destroy(target);
  p.step(5);
  ASSERT_TRUE(p.display->screenshot(shot_path("g14_break.png"), error)) << error;
}

}  // namespace

namespace {

TEST(BirdsAttackDevScreenshot, TheLobbyTheEditorAndItsHelp) {
  g14play::Play p(1, "", 0, 0, true);
  if (!p.display) GTEST_SKIP() << "no OpenGL ES display here: " << p.gl_error;
  plat::Engine& e = *p.e;
  e.room_goto("room_g14_dev");
  p.step(2);
  std::string error;
  ASSERT_TRUE(p.display->screenshot(shot_path("g14_dev_lobby.png"), error)) << error;
  const plat::View& v = e.view();
  // Clicks are given in lobby cells from the view's corner. The middle of column 7 in row 1, both
  // counted from zero, is level 17 with ten levels to a row.
  const double cell = e.first<g14_lobby>()->cell;
  auto click = [&](double x, double y) {
    p.game->press_room(0, x, y);
    p.step();
    p.game->release_room(0, x, y);
    p.step();
  };
  click(v.x + 7.5 * cell, v.y + 1.5 * cell);  // level 17
  // The click near the lower right corner leads to the editor, whose controller is looked up after
  // the steps below.
  click(v.x + v.w - 50, v.y + v.h - 75);
  p.step(20);
  g14_dev_controller* dev = e.first<g14_dev_controller>();
  ASSERT_TRUE(dev);
  dev->sel = e.first<parentBlock>()->id();
  p.game->move_room(0, 900, 200);
  // Shift stays down through the picture and is let go before F1, so the two keys never act
  // together.
  e.input().key_down(plat::kKeyLeftShift);
  p.step(2);
  ASSERT_TRUE(p.display->screenshot(shot_path("g14_dev_editor.png"), error)) << error;
  e.input().key_up(plat::kKeyLeftShift);
  e.input().key_down(plat::kKeyF1);
  p.step();
  e.input().key_up(plat::kKeyF1);
  p.step();
  ASSERT_TRUE(p.display->screenshot(shot_path("g14_dev_help.png"), error)) << error;
}

}  // namespace
