#pragma once
// A scene room on the OpenGL ES display at 1280 x 720 for headless pictures: entered from
// the old menu with its target colour, once its shutters stand open.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "platform/runtime/engine.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/touch/mtPool.h"
#include "shell/view/setup_view.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_shutters.h"
#include "shorts/register.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace shorts_test {

struct SceneShots {
  test::TestGame game{test::bare_options()};
  std::unique_ptr<plat::SdlDisplay> display;
  std::string error;

  // False when there is no display here; a room whose shutters never open fails the test.
  bool open(int scene, int colour, const std::string& name, std::optional<int> second = {}) {
    plat::Engine& e = game.engine();
    display = test::open_gl_display(e, 1280, 720, error);
    if (!display) return false;
    plat::use_graphics(e, nullptr);
    declare_rooms(e);
    register_shorts(e);
    game.start("room_menu_old");
    e.create<mtPool>(0, 0, 100);  // the boot makes it in the game
    shell_globals().current_mod = "en";
    setup_view();
    prepare_shorts();
    ShortsGlobals& g = shorts_globals();
    g.short_color = colour;
    g.short_color_name = name;
    if (second) g.short_second_color = *second;
    e.room_goto(short_room_name(scene));
    game.step(2);
    shorts_shutters* sh = game.find<shorts_shutters>();
    EXPECT_TRUE(sh);
    EXPECT_TRUE(sh && game.step_until([&] { return short_get_anim(*sh) == "idle_open"; }, 200));
    return true;
  }
  // The target by its place in the shorts' palette.
  bool open_palette(int scene, std::size_t index) {
    return open(scene, kShortsPalette[index], std::string(kShortsNameColors[index]));
  }

  // Saves the display under the test's screenshot folder.
  void shot(const std::string& name) {
    const std::filesystem::path dir = COLOURS_SCREENSHOT_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(display->screenshot((dir / name).string(), error)) << error;
  }
};

}  // namespace shorts_test
