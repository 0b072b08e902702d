// A headless picture of the outfit cabinet at 1280 x 720: the open drawer, outfit 1
// dragged toward the bear over the veil.
#include <gtest/gtest.h>

#include <filesystem>

#include "front_end/outfit/cabinet_ui.h"
#include "front_end/outfit/outfit.h"
#include "front_end/outfit/outfit_cabinet_buttons_parent.h"
#include "front_end/outfit/outfit_register.h"
#include "front_end/outfit/pombly_open_outfit_button.h"
#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/touch/mtPool.h"
#include "shell/view/setup_view.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

// The test plays the scene with touches and takes the picture while the finger is still down, so
// the dress is caught in mid-carry. It is skipped where no display can be opened, and it checks a
// few pixels of the saved file instead of comparing whole pictures.
TEST(OutfitScreenshot, OutfitOneDraggedTowardTheBearOverTheVeil) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 720, error);
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(e, nullptr);  // the bear's skeleton
  declare_rooms(e);
  register_outfit(e);
  e.define_room("room_start").on_create([] { setup_view(); });
  shell_globals().pombly_skin_map = plat::Json{{"skin", "default"}};
  game.start("room_start");
  // The pool is created by hand before the first touch, since the bare start room sets up the view
  // and nothing else.
  e.create<mtPool>(0, 0, 0);
  e.room_goto("room_change_outfit");
  game.step();
  auto tap = [&](const plat::Instance* i) {
    game.press_room(0, i->x, i->y);
    game.step();
    game.release_room(0, i->x, i->y);
    game.step(12);
  };
  tap(game.find<pombly_open_outfit_button>());
  game.step(30);
  // The drawer opens on outfit 0, so one press of the right arrow brings the column of outfit 1
  // into the strip.
  tap(game.find<outfit_arrow_right>());
  game.step(40);
  outfit* dress = nullptr;
  for (outfit* p : game.all<outfit>())
    if (p->index == 1 && p->is_dress) dress = p;
  ASSERT_NE(dress, nullptr);
  game.press_room(0, dress->x, dress->y);
  game.step();
  game.move_room(0, 560, 260);
  game.step(6);

  const fs::path dir = COLOURS_SCREENSHOT_DIR;
  fs::create_directories(dir);
  const std::string path = (dir / "outfit_drag.png").string();
  ASSERT_TRUE(display->screenshot(path, error)) << error;
  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(path, w, h);
  ASSERT_EQ(w, 1280);
  // The dragged blue T-shirt, where the dress now stands.
  const double k = 1280 / e.view().w;
  const auto shirt = test::rgba_at(px, w, static_cast<int>((dress->x - e.view().x) * k),
                                   static_cast<int>((dress->y - e.view().y) * k));
  // Blue has to exceed red by more than 60, which a grey or white pixel cannot do.
  EXPECT_GT(shirt[2], shirt[0] + 60);
  // The veil: the view's far corner is white-washed grey, not black.
  const auto corner = test::rgba_at(px, w, 1270, 400);
  // Even the darkest of the three channels must be above 100.
  EXPECT_GT(std::min({corner[0], corner[1], corner[2]}), 100);
}

}  // namespace
