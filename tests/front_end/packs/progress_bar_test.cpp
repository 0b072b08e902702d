// The pack progress overlay and the progress blend.
#include <gtest/gtest.h>

#include <filesystem>

#include "front_end/packs/downloader.h"
#include "front_end/packs/progress_bar.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/graphics.h"
#include "platform/runtime/settings.h"
#include "shell/dialogs/no_internet.h"
#include "shell/game.h"
#include "shell/touch/mtPool.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

// Exercises the progress figures at three depths: the share arithmetic called directly, the
// overlay in a headless game, and a bar drawn by a real OpenGL ES display. The blend mixes a fake
// share that creeps up by itself with the real share of bytes done. The overlay tests feed it
// through the downloader's counters and the shared downloader globals, then step frames and read
// what the bar shows. The downloader must exist before a test sets its counters.
TEST(ProgressBlend, SharesBeforeAndAfterTheFakeShareReaches09) {
  // A total of 0 gives 0 rather than a division, and counts outside the total are clamped: 150 of
  // 100 is 1, -5 of 100 is 0.
  EXPECT_EQ(real_share(50, 0), 0);
  EXPECT_EQ(real_share(150, 100), 1);
  EXPECT_EQ(real_share(-5, 100), 0);
  EXPECT_DOUBLE_EQ(real_share(25, 100), 0.25);
  struct Case {
    double fake, real;
    double lo, hi;  // the shown share
    double fake_after_lo, fake_after_hi;
  };
  // Below 0.9 the larger share is shown and the fake one gains 0.0017 to 0.0025 a step. From 0.9
  // on it stands still and the real share fills the last tenth: a real 0.5 gives 0.9 + 0.1 * 0.5 =
  // 0.95.
  const Case cases[] = {
      {0.50, 0.30, 0.5017, 0.5025, 0.5017, 0.5025},  // the fake share leads
      {0.50, 0.70, 0.70, 0.70, 0.5017, 0.5025},      // the real share leads
      {0.899, 0.0, 0.90, 0.90, 0.90, 0.90},          // reaches 0.9 this frame, never above
      {0.90, 0.50, 0.95, 0.95, 0.90, 0.90},          // the last tenth is the real one
      {0.95, 1.00, 1.00, 1.00, 0.90, 0.90},          // held at 0.9
      {0.90, 0.00, 0.90, 0.90, 0.90, 0.90},          // a total of 0: stops at 0.9
  };
  plat::Random rng;
  rng.seed(3);
  for (const Case& c : cases) {
    ProgressBlend b;
    b.fake = c.fake;
    const double p = b.step(rng, c.real);
    EXPECT_GE(p, c.lo - 1e-9) << c.fake << " " << c.real;
    EXPECT_LE(p, c.hi + 1e-9) << c.fake << " " << c.real;
    EXPECT_GE(b.fake, c.fake_after_lo - 1e-9);
    EXPECT_LE(b.fake, c.fake_after_hi + 1e-9);
  }
  // A fresh start draws its fake share at random, so many draws are checked against the range
  // instead of one value.
  for (int i = 0; i < 50; ++i) {
    ProgressBlend b;
    b.start(rng);
    EXPECT_GE(b.fake, 0.1);
    EXPECT_LE(b.fake, 0.2);
  }
}

// Opens the overlay from a release, as a menu button does.
class opener : public mtObj {
  OBJECT(opener, mtObj)

 public:
  void on_create() override {
    mtObj::on_create();
    // The opener stands at 0, 0 and the test taps at 100, 100, so it must hear releases that are
    // not over it.
    mt_global = true;
  }
  void on_global_release() override {
    // The opener outlives the first release; without this check another release would stack a
    // second overlay.
    if (!plat::eng().exists<progress_bar>()) {
      plat::eng().create<progress_bar>(0, 0, -1000, [](progress_bar& p) { p.res = "sd/radio"; });
    }
  }
};

struct OverlayTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();

  void SetUp() override {
    // The position checks rest on these sizes: a 500 x 85 bar centred in 1024 x 575 has its corner
    // at 262, 245.
    if (auto* rg = dynamic_cast<plat::RecordingGraphics*>(&e.gfx())) {
      rg->add_image("spr_progress_bar", 500, 85, 2, 0, 0);
      rg->add_image("spr_no_internet", 700, 300, 1, 350, 150);
      rg->add_image("spr_banner", 800, 300, 2, 400, 150);
    }
    declare_rooms(e);
    game.start("room_menu_old");
    e.create<mtPool>(0, 0, 100);
    e.create<downloader>(0, 0, 100);
  }
  void tap(double x, double y) {
    game.press_room(0, x, y);
    game.step();
    game.release_room(0, x, y);
    game.step();
  }
};

TEST_F(OverlayTest, TheOpeningTapKeepsItAndOnlyATapOutsideClosesIt) {
  e.create<opener>(0, 0, 0);
  // This tap lies outside the bar, so an overlay that took its own opening release as a tap would
  // close at once.
  tap(100, 100);
  progress_bar* p = e.first<progress_bar>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->armed);
  EXPECT_DOUBLE_EQ(p->x, 1024 / 2.0 - 250);
  EXPECT_DOUBLE_EQ(p->y, 575 / 2.0 - 42.5);
  EXPECT_EQ(p->image_index, 1);
  e.destroy_all<opener>();
  game.step(5);
  EXPECT_TRUE(e.exists<progress_bar>());
  tap(512, 287);  // inside
  EXPECT_TRUE(e.exists<progress_bar>());
  tap(20, 20);  // outside
  EXPECT_FALSE(e.exists<progress_bar>());
}

TEST_F(OverlayTest, OfflineItTurnsIntoTheNoConnectionNoticeAtItsNext2sCheck) {
  e.create<progress_bar>(0, 0, -1000);
  // 60 frames online and 59 offline make 119 with no check that closes it; the 120th frame is the
  // 2 s check.
  game.step(60);
  e.global<plat::Settings>().set("network", "connected", "0");
  game.step(59);
  EXPECT_TRUE(e.exists<progress_bar>());
  game.step();
  EXPECT_FALSE(e.exists<progress_bar>());
  no_internet* n = e.first<no_internet>();
  ASSERT_NE(n, nullptr);
  EXPECT_DOUBLE_EQ(n->x, 512);
  EXPECT_DOUBLE_EQ(n->y, 287.5);
  EXPECT_DOUBLE_EQ(n->depth, -1000);
}

TEST_F(OverlayTest, AnotherPacksDownloadShowsOnlyTheFakeShare) {
  DownloaderGlobals& g = downloader_globals();
  g.resources_loading = true;
  g.resources_name = g.resources_toload = "apple_game";
  downloader* dl = e.first<downloader>();
  dl->pr_max = 100;
  dl->pr_cur = 100;
  auto* radio = e.create<progress_bar>(0, 0, -1000, [](progress_bar& p) { p.res = "sd/radio"; });
  auto* apple = e.create<progress_bar>(0, 0, -1000, [](progress_bar& p) { p.res = "apple_game"; });
  double last = 0;
  // 600 frames are enough for the slowest climb: from 0.1 to 0.9 at 0.0017 a frame takes about
  // 471. The finished pack shows 1 throughout, as the larger share first and as 0.9 + 0.1
  // afterwards.
  for (int i = 0; i < 600; ++i) {
    game.step();
    EXPECT_LE(radio->shown, 0.9 + 1e-9);
    EXPECT_GE(radio->shown, last);
    last = radio->shown;
    EXPECT_DOUBLE_EQ(apple->shown, 1.0);
  }
  EXPECT_DOUBLE_EQ(radio->shown, 0.9);
}

TEST(OverlayScreenshots, TheBarFillsOverTheMenu) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1024, 575, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  declare_rooms(e);
  game.start("room_menu_old");
  e.create<downloader>(0, 0, 100);
  DownloaderGlobals& g = downloader_globals();
  g.resources_loading = true;
  g.resources_name = g.resources_toload = "apple_game";
  e.first<downloader>()->pr_max = 1000;
  auto* p = e.create<progress_bar>(0, 0, -1000, [](progress_bar& b) { b.res = "apple_game"; });
  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  game.step();
  ASSERT_TRUE(display->screenshot((dir / "overlay_start.png").string(), error)) << error;
  // After these few frames the fake share is still near 0.2 at most, so the real 600 of 1000 leads
  // and the bar shows exactly 0.6.
  e.first<downloader>()->pr_cur = 600;
  game.step(2);
  EXPECT_NEAR(p->shown, 0.6, 1e-9);
  ASSERT_TRUE(display->screenshot((dir / "overlay_60.png").string(), error)) << error;
  int w = 0, h = 0;
  const auto px = test::read_png((dir / "overlay_60.png").string(), w, h);
  ASSERT_FALSE(px.empty());
  // Filled at 40 % of the bar's width, empty at 80 %.
  const auto filled = test::rgba_at(px, w, static_cast<int>(p->x + 200), static_cast<int>(p->y + 42));
  const auto empty = test::rgba_at(px, w, static_cast<int>(p->x + 400), static_cast<int>(p->y + 42));
  EXPECT_NE(filled, empty);
}

}  // namespace
