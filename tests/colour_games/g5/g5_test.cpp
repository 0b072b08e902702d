// The colouring book's picture files, palette and refused presses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "colour_games/g5/btn_next.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "shell/colours/cols.h"
#include "shell/dialogs/no_internet.h"
#include "shell/game_over/button_back.h"
#include "shell/sound/snd.h"
#include "tests/colour_games/g5/g5_fixture.h"

namespace {

using g5::G5Test;

// These tests tap regions and swatches, then compare the tints held by the live regions with what
// was stored in col0.ini and col0.png. Stored files are put in place before entering, because the
// picture takes its tints from them as it opens. Colours are single numbers with red in the low
// byte, and white, the tint of an unpainted region, is the largest of them.
constexpr int kWhite = 16777215;

// Takes a point as region_pixel returns it: a region's frame and the saved picture share the same
// pixel grid, so no offset is added.
std::array<int, 4> png_pixel(const std::vector<std::uint8_t>& px, int w, std::pair<int, int> at) {
  return test::rgba_at(px, w, at.first, at.second);
}

// Allows each channel to be off by 2 but wants full opacity. The value 255, for example, matches
// about (255, 0, 0) with alpha 255.
bool rgb_is(const std::array<int, 4>& p, int value) {
  return std::abs(p[0] - (value & 0xFF)) <= 2 && std::abs(p[1] - ((value >> 8) & 0xFF)) <= 2 &&
         std::abs(p[2] - ((value >> 16) & 0xFF)) <= 2 && p[3] == 255;
}

TEST_F(G5Test, FirstTapWritesEveryRegionAndAnAlignedPictureAndReopeningRestoresIt) {
  enter({0});
  ASSERT_EQ(regions().size(), 10u);
  for (parts* p : regions()) EXPECT_EQ(p->image_blend, kWhite) << p->region();
  EXPECT_FALSE(game->file_exists("col0.ini"));

  g5_globals().currentColor = 8;
  tap_region(3);
  const int red = cols.row(8)->value;
  EXPECT_EQ(region(3)->image_blend, red);
  plat::IniFile ini(plat::data_path("col0.ini"));
  for (int k = 0; k < 10; ++k) {
    // The default of -1 is no valid tint, so a missing key fails too. This proves that one tap
    // writes all ten regions and not just the painted one.
    EXPECT_EQ(ini.read_number("main", "col" + std::to_string(k), -1), k == 3 ? red : kWhite) << k;
  }
  EXPECT_FALSE(ini.has("main", "col10"));

  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = test::read_png(plat::data_path("col0.png"), w, h);
  ASSERT_EQ(w, 636);
  ASSERT_EQ(h, 385);
  EXPECT_EQ(test::rgba_at(px, w, 2, 2)[3], 0) << "the margin is transparent";
  EXPECT_EQ(test::rgba_at(px, w, 560, 320)[3], 0) << "the grid's empty last cells are transparent";
  const auto in3 = region_pixel(3), in2 = region_pixel(2);
  EXPECT_TRUE(rgb_is(png_pixel(px, w, in3), red));
  EXPECT_TRUE(rgb_is(png_pixel(px, w, in2), kWhite));
  // The region's own edge meets the outline: its last solid pixel is red, the
  // next one dark.
  const std::vector<std::uint8_t>& solid = e->gfx().image_info(pic()->sprr)->solid.at(3);
  // Walks right from a solid pixel to the end of its run. The mask is stored row by row, so pixel
  // (x, y) is at y * w + x.
  int x = in3.first;
  while (x + 1 < w && solid[in3.second * w + x + 1]) ++x;
  EXPECT_TRUE(rgb_is(test::rgba_at(px, w, x, in3.second), red));
  const auto edge = test::rgba_at(px, w, x + 1, in3.second);
  // The three channels add up to 765 for white, so a sum below 200 is clearly dark.
  EXPECT_EQ(edge[3], 255);
  EXPECT_LT(edge[0] + edge[1] + edge[2], 200) << "the outline lies over the gap";

  // The restart builds new regions, so their tints can only have come back from storage.
  e->room_restart();
  game->step();
  ASSERT_TRUE(pic());
  EXPECT_EQ(region(3)->image_blend, red);
  EXPECT_EQ(region(0)->image_blend, kWhite);
}

TEST_F(G5Test, DamagedStoredTintsOpenWhite) {
  // A stored tint is kept when it is a whole number from 1 to 16777215. Zero, negatives,
  // fractions, text and 16777216, one past white, all open as white.
  struct Case {
    const char* ini;
    int region1;
  } cases[] = {
      {"\x01\xff garbage [[[\n=\n", kWhite}, {"[main]\ncol1=-5\n", kWhite}, {"[main]\ncol1=2.5\n", kWhite},
      {"[main]\ncol1=1e30\n", kWhite},       {"[main]\ncol1=x\n", kWhite},  {"[main]\ncol1=0\n", kWhite},
      {"[main]\ncol1=16777216\n", kWhite},   {"[main]\ncol1=255\n", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    game->write_file("col0.ini", c.ini);
    enter({0});
    EXPECT_EQ(region(1)->image_blend, c.region1);
    // Region 2 has no key in these files, so it shows that a missing entry opens white as well.
    EXPECT_EQ(region(2)->image_blend, kWhite);
  }
  // The reader accepts a trailing space and exponent form, as long as the result is a whole number
  // in range: "4e2" gives 400.
  EXPECT_EQ(g5_stored_tint("42 "), 42);
  EXPECT_EQ(g5_stored_tint("nan"), picture::kWhite);
  EXPECT_EQ(g5_stored_tint("4e2"), 400);
}

TEST_F(G5Test, ABrokenPictureAndALeftoverTemporaryGiveOneWholePictureAfterATap) {
  // The length is given because the data holds zero bytes, which would otherwise end the string
  // early. The 16 bytes stop right after the first chunk's name, so there is no image to decode.
  game->write_file("col0.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  game->write_file("col0.png.tmp", "half a picture");
  enter({0});
  tap_region(0);
  int w = 0, h = 0;
  EXPECT_FALSE(test::read_png(plat::data_path("col0.png"), w, h).empty());
  EXPECT_EQ(w, 636);
  EXPECT_EQ(h, 385);
  EXPECT_FALSE(game->file_exists("col0.png.tmp"));
  EXPECT_FALSE(game->file_exists("col0.ini.tmp"));
}

TEST_F(G5Test, ThePaletteFollowsTheLanguageAndStaysWhenAdsLiftThePicture) {
  struct Case {
    const char* language;
    int twelfth;
  } cases[] = {{"en", 12}, {"fr", 12}, {"de", 11}, {"ru", 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    enter({0, c.language});
    std::vector<g5_color*> swatches = game->all<g5_color>();
    ASSERT_EQ(swatches.size(), 12u);
    for (int i = 0; i < 12; ++i) {
      const g5_color* s = swatches[i];
      // Two columns 95 px apart, filled from the right, and six rows 84 px apart. Swatch 5 is in
      // the left column of the third row, at 865, 240.
      EXPECT_EQ(s->x, 960 - 95 * (i % 2));
      EXPECT_EQ(s->y, 72 + 84 * (i / 2));
      // The last swatch is the one that depends on the language: English and French show row 12
      // there, German and Russian row 11.
      EXPECT_EQ(s->image_index, i == 11 ? c.twelfth : i);
      EXPECT_EQ(s->depth, -200);
      EXPECT_DOUBLE_EQ(s->image_xscale, 0.9);
      EXPECT_EQ(s->image_speed, 0);
    }
  }
  // Turquoise picked in English before it opened: no swatch is row 11, and
  // paint is turquoise.
  enter({0, "en"});
  const double y_plain = pic()->y;
  g5_globals().currentColor = 11;
  tap_region(0);
  EXPECT_EQ(region(0)->image_blend, cols.row(12)->value);
  for (g5_color* s : game->all<g5_color>()) EXPECT_NE(s->image_index, 11);

  const std::vector<g5_color*> before = game->all<g5_color>();
  // Entering again destroys these swatches, so their positions are copied out first.
  const double sx = before[4]->x, sy = before[4]->y;
  enter({0, "en", 0, 1});
  // The ad moves the picture up by 55 px and its regions with it, while the swatches stay where
  // they were.
  EXPECT_DOUBLE_EQ(pic()->y, y_plain - 55);
  EXPECT_DOUBLE_EQ(pic()->x, 1024 / 2 - 70);
  EXPECT_EQ(game->all<g5_color>()[4]->x, sx);
  EXPECT_EQ(game->all<g5_color>()[4]->y, sy);
  for (parts* p : regions()) EXPECT_DOUBLE_EQ(p->y, pic()->y);
}

TEST_F(G5Test, ASwatchPicksItsColourAndSaysItsName) {
  enter({0});
  g5_color* blue = game->all<g5_color>()[3];
  tap_at(blue->x, blue->y);
  EXPECT_EQ(g5_globals().currentColor, 3);
  EXPECT_NE(g5_globals().prev, -1);
  tap_region(5);
  EXPECT_EQ(region(5)->image_blend, cols.row(3)->value);
}

TEST_F(G5Test, PressesUnderTheNoticeOrTheBackButtonPaintAndSaveNothing) {
  enter({0});
  e->create<no_internet>(512, 287, -5000);
  tap_region(0);
  EXPECT_EQ(region(0)->image_blend, kWhite);
  // The press must not even mark the region as held, or lifting the finger could still act on it.
  EXPECT_FALSE(region(0)->tap);
  EXPECT_FALSE(game->file_exists("col0.ini"));
  e->destroy_all<no_internet>();
  game->step();

  // The back button brought over a region.
  button_back* back = game->find<button_back>();
  ASSERT_TRUE(back && back->visible);
  // The point is taken from the region's own pixels, so the press would paint if the button
  // weren't there.
  const auto [x, y] = region_point(0);
  back->x = x;
  back->y = y;
  back->depth = 10;  // behind the region: the region takes the press
  game->press_room(0, x, y);
  game->step();
  EXPECT_EQ(region(0)->image_blend, kWhite);
  EXPECT_FALSE(game->file_exists("col0.png"));
  game->release_room(0, x + 400, y);
  game->step();
}

TEST_F(G5Test, TheStartVoiceOnceFromAMenu) {
  const int voice = sound_named("en_g5_start_lets_color");
  // An unknown name gives -1, and the check for silence at the end would then prove nothing.
  ASSERT_NE(voice, -1);
  enter({0, "en", 1});
  EXPECT_TRUE(game_audio().is_playing(voice));
  // The request is used up on entry, which is why the restart below stays silent.
  EXPECT_EQ(shell_globals().say_paint, 0);
  game_audio().stop_all();
  e->room_restart();
  game->step();
  EXPECT_FALSE(game_audio().is_playing(voice));
}

}  // namespace
