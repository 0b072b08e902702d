#pragma once
// The gallery inside the whole game on the recording backend, which gets the
// stand-in sizes of the images it hit-tests: booted to the main menu, then
// room_galery entered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "colour_games/gallery/gal_color_item.h"
#include "colour_games/gallery/gallery_list_item.h"
#include "colour_games/gallery/gallery_list_placer.h"
#include "platform/gfx/gl_graphics.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "tests/support/test_game.h"

namespace gal {

// A 636 x 385 painted picture, one colour, as the colouring book saves it.
inline std::string painted_png(int rgb) {
  std::vector<std::uint8_t> px(636 * 385 * 4);
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = rgb & 0xFF, px[i + 1] = (rgb >> 8) & 0xFF, px[i + 2] = (rgb >> 16) & 0xFF, px[i + 3] = 255;
  }
  std::string out, error;
  plat::encode_png(px, 636, 385, out, error);
  return out;
}

inline std::unique_ptr<test::TestGame> booted(bool recording, std::uint64_t seed = 1) {
  test::TestGameOptions o = test::returning_player_options(seed);
  auto game = std::make_unique<test::TestGame>(o);
  if (recording) {
    auto& g = static_cast<plat::RecordingGraphics&>(game->engine().gfx());
    g.add_image("spr_gallery_frame", 660, 420, 1, 330, 210);
    g.add_image("spr_gallery_row", 1150, 36, 5, 137, -438);
    g.add_image("spr_gallery_button", 100, 100, 1, 50, 50);
    g.add_image("spr_contours", 636, 385, 20, 318, 192);
    g.add_image("spr_button_back", 100, 100, 2, 50, 50);
    g.add_image("spr_g5_col", 80, 80, 13, 40, 40);
    g.add_image("spr_btn_next", 120, 120, 1, 60, 60);
    for (int n = 0; n < 20; ++n) g.add_image("spr_col" + std::to_string(n), 636, 385, 10, 318, 192);
  }
  return game;
}

struct GalleryTest : ::testing::Test {
  std::unique_ptr<test::TestGame> owned = booted(true);
  test::TestGame& game = *owned;
  plat::Engine& e = game.engine();

  void SetUp() override {
    test::boot_to_menu(game);
    services_globals().ad = 0;
    shell_globals().current_mod = "en";
  }
  // Opens the gallery and runs its first frame.
  void open() {
    e.room_goto("room_galery");
    game.step();
    game.step();
    ASSERT_EQ(e.room_name(), "room_galery");
    ASSERT_TRUE(list());
  }
  gallery_list_placer* list() { return game.find<gallery_list_placer>(); }
  std::vector<gallery_list_item*> rows() { return game.all<gallery_list_item>(); }
  std::vector<gal_color_item*> thumbs() { return game.all<gal_color_item>(); }
  gal_color_item* thumb(int n) {
    for (gal_color_item* t : thumbs()) {
      if (t->numb == n) return t;
    }
    return nullptr;
  }
  // A finger on the list where no thumbnail stands.
  static constexpr double kFreeX = 1016;
};

}  // namespace gal
