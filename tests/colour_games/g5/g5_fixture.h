#pragma once
// The colouring book inside the whole game, drawn by the headless OpenGL ES
// display (its images know their shapes, so regions are hit by their pixels):
// booted to the main menu, then room_g5 entered on a picture with the visit's
// settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "colour_games/g5/btn_next.h"
#include "colour_games/g5/g5_color.h"
#include "colour_games/g5/g5_globals.h"
#include "colour_games/g5/parts.h"
#include "colour_games/g5/picture.h"
#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace g5 {

struct Visit {
  int picture = 0;
  std::string language = "en";
  double say_paint = 0;
  double ad = 0;
  double voice = 1;
};

struct G5Test : ::testing::Test {
  std::unique_ptr<test::TestGame> owned;
  std::unique_ptr<plat::SdlDisplay> display;
  test::TestGame* game = nullptr;
  plat::Engine* e = nullptr;

  void SetUp() override { boot(1); }

  void boot(std::uint64_t seed) {
    display.reset();
    owned.reset();
    test::TestGameOptions o = test::returning_player_options(seed);
    owned = std::make_unique<test::TestGame>(o);
    game = owned.get();
    e = &game->engine();
    std::string error;
    display = test::open_gl_display(*e, 1024, 575, error);
    if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
    plat::use_graphics(*e, nullptr);
    ASSERT_TRUE(test::boot_to_menu(*game));
  }

  void enter(const Visit& v = {}) {
    ShellGlobals& s = shell_globals();
    s.col_numb = v.picture;
    s.say_paint = v.say_paint;
    s.current_mod = v.language;
    s.voice = v.voice;
    services_globals().ad = v.ad;
    e->room_goto("room_g5");
    game->step();
    ASSERT_EQ(e->room_name(), "room_g5");
    ASSERT_TRUE(pic());
  }

  picture* pic() { return game->find<picture>(); }
  std::vector<parts*> regions() { return game->all<parts>(); }
  parts* region(int k) {
    for (parts* p : regions()) {
      if (p->region() == k) return p;
    }
    return nullptr;
  }
  // A pixel of region k's frame, in frame (and saved image) pixels: the middle
  // solid one.
  std::pair<int, int> region_pixel(int k) {
    const plat::ImageInfo* info = e->gfx().image_info(pic()->sprr);
    const std::vector<std::uint8_t>& solid = info->solid.at(k);
    std::vector<int> on;
    for (int i = 0; i < static_cast<int>(solid.size()); ++i) {
      if (solid[i]) on.push_back(i);
    }
    const int i = on.at(on.size() / 2);
    return {i % info->width, i / info->width};
  }
  std::pair<double, double> region_point(int k) {
    const auto [px, py] = region_pixel(k);
    const plat::Box b = pic()->box();
    return {b.left + px + 0.5, b.top + py + 0.5};
  }
  void tap_at(double x, double y) {
    game->press_room(0, x, y);
    game->step();
    game->release_room(0, x, y);
    game->step();
  }
  void tap_region(int k) {
    const auto [x, y] = region_point(k);
    tap_at(x, y);
  }
  std::string file(const std::string& name) { return game->read_file(name); }
};

}  // namespace g5
