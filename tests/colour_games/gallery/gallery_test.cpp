// The gallery's list (scrolling, fling, spring back, spread at the ends), its
// thumbnails' taps, and the gallery button's roads in and out.
#include "colour_games/gallery/gallery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "colour_games/g5/picture.h"
#include "services/ads/Mediation.h"
#include "services/ads/inter_transition.h"
#include "shell/sound/snd.h"
#include "tests/colour_games/gallery/gallery_fixture.h"

namespace {

using gal::GalleryTest;

// The fixture starts with no saved pictures, so writing col5.png alone makes picture 5 the one
// thumbnail whose `painted` is not -1. The file has to be there before open(), because the images
// are expected after the gallery's first frames.
TEST_F(GalleryTest, FiveRowsOfFourInRowOrderLoadedInTheFirstFrame) {
  game.write_file("col5.png", gal::painted_png(0x0000FF));
  open();
  ASSERT_EQ(rows().size(), 5u);
  ASSERT_EQ(thumbs().size(), 20u);
  for (gal_color_item* t : thumbs()) {
    // Four pictures to a row: picture 6 gives row 1 and column 2, so its x is 80 + 128 * (1 + 3.6)
    // = 668.8.
    const int r = t->numb / 4, i = t->numb % 4;
    EXPECT_DOUBLE_EQ(t->x, 80 + 1024 / 8.0 * (1 + 1.8 * i));
    const plat::Instance* row = e.find(t->owner);
    ASSERT_TRUE(row);
    EXPECT_EQ(static_cast<const gallery_list_item*>(row)->numb, r);
    EXPECT_EQ(t->depth, row->depth - 1);
    EXPECT_DOUBLE_EQ(t->y, row->y + 280);
    EXPECT_EQ(t->painted != -1, t->numb == 5);
  }
  for (gallery_list_item* r : rows()) {
    EXPECT_DOUBLE_EQ(r->x, 0.2 * 1024);
    EXPECT_EQ(r->image_index, r->numb);
  }
  // Every thumbnail draws through the top fade.
  const auto& rec = static_cast<plat::RecordingGraphics&>(e.gfx());
  // Twenty settings of the shader for twenty thumbnails; a thumbnail drawn without it would show
  // at full strength above the band.
  int faded = 0;
  for (const std::string& c : rec.calls) faded += c == "set_shader shd_fade_top";
  EXPECT_EQ(faded, 20);
  EXPECT_EQ(rec.uniforms.at("shd_fade_top.top_start"), std::vector<float>{105});
  EXPECT_EQ(rec.uniforms.at("shd_fade_top.top_end"), std::vector<float>{135});
  // At rest the first row's thumbnails stand whole below the fade band.
  const gal_color_item* first = thumb(0);
  // 210 is half the frame's height, so the left side is the top edge of a first-row thumbnail. It
  // must not reach above 135, the lower end of the fade, or the row would look cut off before any
  // scrolling.
  EXPECT_GE(first->y - 210 * gal_color_item::kScale, 135);
}

TEST_F(GalleryTest, APulledListSpringsBackOverSixFrames) {
  open();
  gallery_list_placer* l = list();
  game.press_room(0, gal::GalleryTest::kFreeX, 300);
  game.step();
  // The finger travels 200 px, twice what the list allows, so the check below meets the limit and
  // not the length of the drag.
  for (int y = 320; y <= 500; y += 20) {
    game.move_room(0, gal::GalleryTest::kFreeX, y);
    game.step();
  }
  EXPECT_DOUBLE_EQ(l->dy, 100) << "a drag stops 100 past the start";
  game.step(4);  // held still: no fling
  game.release_room(0, gal::GalleryTest::kFreeX, 500);
  // The values fit a step of three times the square root of what is left: 100 - 30 = 70, then 70 -
  // 25.1 = 44.9. At 0.44 the step would be about 2, more than the distance, so the list lands on 0
  // and does not swing past it.
  const double want[] = {70, 44.9, 24.8, 9.86, 0.44, 0};
  for (double w : want) {
    game.step();
    EXPECT_NEAR(l->dy, w, 0.01);
  }
  EXPECT_EQ(l->spee, 0);
}

TEST_F(GalleryTest, TheFastestFlingAndItsBounds) {
  open();
  // On its fields alone: a list low enough that no end stops it.
  gallery_list_placer* far = e.create<gallery_list_placer>(0, 4000, 0);
  far->spee = -900;
  int frames = 0;
  const double from = far->dy;
  double first = 0;
  // scroll() is called by hand, one call for one frame. The limit of 100 ends the loop if the
  // speed never reaches exactly 0.
  while (far->spee != 0 && frames < 100) {
    const double before = far->dy;
    far->scroll();
    if (frames == 0) first = before - far->dy;
    ++frames;
  }
  EXPECT_DOUBLE_EQ(first, 130);
  EXPECT_EQ(frames, 40);
  // The speed is held to 130 and falls to 0.9 of itself each frame, so 40 frames cover 1300 * (1 -
  // 0.9^40), about 1280.8. By then the speed is about 1.9, and the list stops.
  EXPECT_NEAR(from - far->dy, 1280.8, 0.05);

  // The real list: a fling into its end stops at the bound and springs back.
  gallery_list_placer* l = list();
  // `dy` runs from 0 at the start down to `her` at the end. From 60 past the end, a step of 130
  // would reach her - 190; the bound holds it at her - 100 and clears the speed, so the next
  // scroll() can pull it back.
  l->dy = l->her - 60;
  l->spee = -130;
  l->scroll();
  EXPECT_DOUBLE_EQ(l->dy, l->her - 100);
  EXPECT_EQ(l->spee, 0);
  l->scroll();
  EXPECT_GT(l->dy, l->her - 100);
  // A drag up never takes it more than 100 past the end.
  l->dy = 0;
  game.step();
  game.press_room(0, gal::GalleryTest::kFreeX, 560);
  game.step();
  for (int y = 500; y >= -600; y -= 100) {
    game.move_room(0, gal::GalleryTest::kFreeX, y);
    game.step();
  }
  EXPECT_DOUBLE_EQ(l->dy, l->her - 100);
  game.release_room(0, gal::GalleryTest::kFreeX, -600);
  game.step();
}

TEST_F(GalleryTest, ShortDragsKeepTheirSamplesAndAShortTouchLetsAFlingGoOn) {
  open();
  gallery_list_placer* l = list();
  const double x = gal::GalleryTest::kFreeX;
  // Moves the finger once per frame, so each move gives the list one frame's sample of speed. The
  // frame after the release is run too, since the fling is decided there.
  auto drag = [&](double y0, double step, int moves) {
    game.press_room(0, x, y0);
    game.step();
    for (int i = 1; i <= moves; ++i) {
      game.move_room(0, x, y0 + step * i);
      game.step();
    }
    game.release_room(0, x, y0 + step * moves);
    game.step();
  };
  drag(400, -10, 1);  // samples of two frames
  EXPECT_EQ(l->spee, 0);
  EXPECT_EQ(l->sp1, 0);
  // The same drag that gave no fling alone gives one now, because the release of the first did not
  // throw its samples away.
  drag(400, -10, 1);
  EXPECT_NE(l->spee, 0) << "two short drags together";

  // A fling under way, held by a short touch, goes on at its speed.
  l->spee = 0;
  game.step(80);
  drag(500, -30, 6);
  const double fling = l->spee;
  ASSERT_LT(fling, -2);
  game.press_room(0, x, 300);
  game.step();
  game.step();
  const double held = l->dy;
  game.step();
  EXPECT_DOUBLE_EQ(l->dy, held);
  game.release_room(0, x, 300);
  game.step();
  // The frames under the finger cost no speed. Only the frame of the release applies the 0.9, so a
  // fling of -20 would go on at -18.
  EXPECT_NEAR(l->spee, fling * 0.9, 1e-9) << "held, then on from the speed it had";

  // A second finger going down during a drag does not take the list.
  game.step(120);
  game.press_room(0, x, 400);
  game.step();
  game.move_room(0, x, 380);
  game.step();
  game.press_room(1, x, 100);
  game.step();
  EXPECT_EQ(l->drag_by, 0);
  game.move_room(1, x, 50);
  game.step();
  // Taken after the second finger has moved, so the comparison below is about its release: that
  // must neither end the first finger's drag nor shift the list.
  const double dy = l->dy;
  game.release_room(1, x, 50);
  game.step();
  EXPECT_EQ(l->drag, 1);
  EXPECT_DOUBLE_EQ(l->dy, dy);
  game.release_room(0, x, 380);
  game.step();
  EXPECT_EQ(l->drag, 0);
}

TEST_F(GalleryTest, RowsSpreadAtAnOverscrolledEnd) {
  open();
  gallery_list_placer* l = list();
  const double over = 60;
  // row_y() works from the fields, so no frame is needed between setting `dy` and reading the
  // rows.
  l->dy = over;
  // With 60 px of overscroll row 0 moves 26 px and row 1 moves 46, so their gap grows from 160 to
  // 180. Rows 3 and 4 move the full 60 and keep their gap. The far end mirrors this.
  const double share_top[] = {0.4333, 0.7667, 0.9667, 1, 1};
  for (int n = 0; n < 5; ++n) EXPECT_NEAR(l->row_y(n) - (l->y + 160 * n), share_top[n] * over, 0.01) << n;
  l->dy = l->her - over;
  const double share_end[] = {1, 1, 0.9667, 0.7667, 0.4333};
  for (int n = 0; n < 5; ++n) {
    EXPECT_NEAR((l->y + l->her + 160 * n) - l->row_y(n), share_end[n] * over, 0.01) << n;
  }
}

TEST_F(GalleryTest, ATapOpensItsPictureAndOnlyATap) {
  open();
  gallery_list_placer* l = list();
  // Scrolled so that row 0 stands in the top band: a press there scrolls, never
  // opens.
  l->dy = -130;
  game.step();
  gal_color_item* top = thumb(1);
  ASSERT_LT(top->y, 100);
  game.press_room(0, top->x, 60);
  game.step();
  game.release_room(0, top->x, 60);
  game.step();
  EXPECT_EQ(e.room_name(), "room_galery");
  EXPECT_EQ(l->drag, 0);

  l->dy = 0;
  game.step(2);
  gal_color_item* t = thumb(6);
  game.press_room(0, t->x, t->y);
  game.step();
  // The finger goes 21 px aside and returns to where it began before it lifts. The distance at
  // release is then 0, so the tap must be refused for how far the finger strayed in between.
  game.move_room(0, t->x + 21, t->y);
  game.step();
  game.move_room(0, t->x, t->y);
  game.step();
  game.release_room(0, t->x, t->y);
  game.step();
  EXPECT_EQ(e.room_name(), "room_galery") << "moved 21 px";

  game.step(60);
  shell_globals().say_paint = 0;
  t = thumb(6);
  game.press_room(0, t->x, t->y);
  game.step();
  game.release_room(0, t->x, t->y);
  game.step();
  game.step();
  EXPECT_EQ(e.room_name(), "room_g5");
  EXPECT_EQ(shell_globals().col_numb, 6);
  ASSERT_TRUE(game.find<picture>());
  EXPECT_EQ(game.find<picture>()->number(), 6);
  EXPECT_FALSE(game_audio().is_playing(sound_named("en_g5_start_lets_color")));
}

TEST_F(GalleryTest, TheButtonOpensTheGalleryOnBothRoadsAndBackShowsThePictureLeft) {
  shell_globals().allowed_metrica_folders = {"mini_games"};
  // Without an ad the button changes the room directly. With one due it stays in room_g5 behind an
  // inter_transition first, and the room changes some frames later.
  for (bool gate : {false, true}) {
    SCOPED_TRACE(gate);
    shell_globals().col_numb = 11;
    services_globals().ad = gate ? 1 : 0;
    e.room_goto("room_g5");
    game.step();
    ASSERT_EQ(e.room_name(), "room_g5");
    gallery* b = game.find<gallery>();
    ASSERT_TRUE(b);
    EXPECT_DOUBLE_EQ(b->y - b->ystart, 0);
    EXPECT_EQ(b->depth, -1000);
    if (gate) {
      // An interstitial has to be both due and loaded; setting the two flags spares the test the
      // wait for a timer and a load.
      Mediation* m = game.find<Mediation>();
      m->time_inter = true;
      m->int_load = true;
    }
    // Lines pile up over the game, so the count starts here and the second pass does not find the
    // first one's tap.
    const size_t before = game.analytics_lines().size();
    game.press_room(0, b->x, b->y);
    game.step();
    game.release_room(0, b->x, b->y);
    game.step();
    if (gate) {
      EXPECT_EQ(e.room_name(), "room_g5");
      EXPECT_TRUE(e.exists<inter_transition>());
      ASSERT_TRUE(game.step_until([&] { return e.room_name() == "room_galery"; }, 600));
    } else {
      game.step();
      EXPECT_EQ(e.room_name(), "room_galery");
    }
    game.step(3);
    int taps = 0;
    const std::vector<std::string> lines = game.analytics_lines();
    for (size_t i = before; i < lines.size(); ++i) {
      if (lines[i].find("gallery_tap") != std::string::npos) {
        ++taps;
        // Picture 11 is reported as 12, counted from one. The backslashes belong to the text
        // searched for: the report is JSON held as a string inside the line's own JSON.
        EXPECT_NE(lines[i].find(R"(12\":{\"exit\":\"gallery_tap)"), std::string::npos) << lines[i];
      }
    }
    EXPECT_EQ(taps, 1);
    game.back();
    ASSERT_TRUE(game.step_until([&] { return e.room_name() == "room_g5"; }, 10));
    game.step();
    ASSERT_TRUE(game.find<picture>());
    EXPECT_EQ(game.find<picture>()->number(), 11);
  }
}

TEST_F(GalleryTest, NoPaintedImageOutlivesTheGallery) {
  for (int n : {0, 3, 9}) game.write_file("col" + std::to_string(n) + ".png", gal::painted_png(0x00FF00));
  game.write_file("col4.png", "not a picture");
  open();
  std::vector<int> loaded;
  for (gal_color_item* t : thumbs()) {
    // The placeholder is shared, not loaded by a thumbnail, so it is left out of the images that
    // must be gone later.
    if (t->painted != -1 && t->painted != e.gfx().gear()) loaded.push_back(t->painted);
  }
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(thumb(4)->painted, e.gfx().gear()) << "damaged: the placeholder";
  e.room_goto("room_g5");
  game.step();
  for (int img : loaded) EXPECT_FALSE(e.gfx().image_exists(img));
  EXPECT_TRUE(e.gfx().image_exists(e.gfx().gear()));
}

}  // namespace
