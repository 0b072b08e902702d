// A headless picture of the promo video's offer: the darkened, blurred still of the
// green second, the phone, the install and the close button at their end places.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "services/promo/qb_btn.h"
#include "services/promo/qb_promo_control.h"
#include "services/promo/register.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/sound/snd_controller.h"
#include "shell/touch/mtPool.h"
#include "shell/view/bg.h"
#include "shell/view/setup_view.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

// The test plays the screen on a GL display, drives it from the video to the offer, saves a PNG
// and judges it by single pixels. The two button samples are computed from the positions held by
// the install button and the controller, so they follow the layout. A machine without a display
// skips the test instead of failing it.
TEST(QbPromoScreenshot, TheOfferOverTheDarkenedStillOfTheGreenSecond) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 720, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  declare_rooms(e);
  register_promo(e);
  e.define_room("room_start").on_create([] { setup_view(); });
  shell_globals().current_mod = "en";
  game.start("room_start");
  e.create<mtPool>(0, 0, 0);
  e.create<snd_controller>(0, 0, 0);
  e.create<bg>(0, 0, 1000);
  e.room_goto("rm_qb_promo");
  game.step();
  qb_promo_control* c = game.find<qb_promo_control>();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(game.step_until([&] { return game.has_debug_line("ready"); }, 10));
  game.step(90);  // inside the green second
  // The press handler is called directly, without a finger, so touch hit-testing plays no part
  // here. The press ends the video, after which the controller's move counter runs up to 33.
  for (qb_btn* b : game.all<qb_btn>()) b->on_touch_press();
  ASSERT_TRUE(game.step_until([&] { return c->move >= 33; }, 60));
  // The close button starts to fade in at move 33 and gains 0.1 of alpha a step, so 12 further
  // steps are enough for full opacity.
  game.step(12);  // the close button fully in

  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string path = (dir / "qb_promo_offer.png").string();
  ASSERT_TRUE(display->screenshot(path, error)) << error;
  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(path, w, h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  // The still: green darkened by 0.3, away from the buttons and the phone.
  const auto still = test::rgba_at(px, w, 120, 400);
  // A full green of 255 darkened by 0.3 comes to about 178. The upper bound rejects an undarkened
  // still, and the low red and blue reject a still taken from another second.
  EXPECT_GT(still[1], 140);
  EXPECT_LT(still[1], 200);
  EXPECT_LT(still[0], 30);
  EXPECT_LT(still[2], 30);
  // The install button's green, low in the middle; the close button's white disc top right.
  const qb_btn* install = nullptr;
  for (qb_btn* b : game.all<qb_btn>())
    if (b->ev == 4) install = b;
  ASSERT_NE(install, nullptr);
  // Pixels per room unit. One factor serves both axes, and the view's origin is subtracted first
  // because it need not be 0.
  const double k = 1280 / e.view().w;
  const auto btn = test::rgba_at(px, w, static_cast<int>((install->x - 120 - e.view().x) * k),
                                 static_cast<int>((install->y - e.view().y) * k));
  EXPECT_GT(btn[1], btn[0] + 40);
  // The sample lies 38 units above the button's centre, which keeps it off the middle of the disc.
  // Taking the smallest channel demands that red, green and blue are all high.
  const auto close = test::rgba_at(px, w, static_cast<int>((c->view_x_end - 67 - e.view().x) * k),
                                   static_cast<int>((c->view_y + 52 - 38 - e.view().y) * k));
  EXPECT_GT(std::min({close[0], close[1], close[2]}), 200);
}

TEST(QbPromoScreenshot, AWindowWiderThanTheRangeShowsThePortCentredWithBars) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1500, 500, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  e.set_display(1500, 500);
  declare_rooms(e);
  register_promo(e);
  e.define_room("room_start").on_create([] { setup_view(); });
  game.start("room_start");
  e.create<bg>(0, 0, 1000);
  e.room_goto("rm_qb_promo");
  ASSERT_TRUE(game.step_until([&] { return game.has_debug_line("ready"); }, 10));
  game.step(30);  // the red second
  // The view is held at a ratio of 1440 / 575, so a height of 500 gives 500 * 1440 / 575 =
  // 1252.17, kept as 1252. The remaining 248 pixels make two bars of 124.
  EXPECT_EQ(e.view().port_w, 1252);
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string path = (dir / "qb_promo_bars.png").string();
  ASSERT_TRUE(display->screenshot(path, error)) << error;
  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(path, w, h);
  ASSERT_EQ(w, 1500);
  // With the port running from x 124 to 1376, the samples at 60 and 1440 fall in the bars, and 124
  // + 30 falls just inside the port.
  const auto corner = test::rgba_at(px, w, 60, 10);
  EXPECT_LT(std::max({corner[0], corner[1], corner[2]}), 10) << "the ad marker stands inside the port";
  const auto mark = test::rgba_at(px, w, 124 + 30, 10);
  EXPECT_GT(mark[0], 200) << "the ad marker's yellow at the port's corner";
  const auto bar = test::rgba_at(px, w, 60, 250);
  EXPECT_LT(std::max({bar[0], bar[1], bar[2]}), 10) << "a black bar left of the port";
  const auto right_bar = test::rgba_at(px, w, 1440, 250);
  EXPECT_LT(std::max({right_bar[0], right_bar[1], right_bar[2]}), 10);
  const auto video = test::rgba_at(px, w, 750, 250);
  EXPECT_GT(video[0], 200);
  EXPECT_LT(video[1], 40);
}

}  // namespace
