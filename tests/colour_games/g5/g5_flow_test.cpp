// The colouring book's visit: the 70 % threshold, the next-picture button, the
// idle hint, the texture flush and a picture of a half-painted page.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "platform/files/files.h"
#include "platform/gfx/gl_graphics.h"
#include "services/ads/Mediation.h"
#include "services/ads/inter_transition.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/sound/snd.h"
#include "tests/colour_games/g5/g5_fixture.h"

namespace {

using g5::G5Test;

// Each test opens a picture in room_g5 through the fixture and steps the game frame by frame, with
// real presses, alarms set by hand or events called directly. Results are read back from live
// instances, sounds, analytics lines, files or pixels. Entering a picture rebuilds the room, so
// pointers to its instances are taken after entering. The helper here counts the ten English
// praise sounds that are playing, which tells one praise from none or several.
int praises_playing() {
  int n = 0;
  for (int i = 1; i <= 10; ++i) n += game_audio().is_playing(sound_named("en_gc_inspiration_" + std::to_string(i)));
  return n;
}

TEST_F(G5Test, SeventyPercentTappedInTheVisitBringsOnePraiseAndOneButton) {
  struct Case {
    // The needed count is 70 % rounded up: 11 regions give 7.7, so 8 must be painted, while 10 and
    // 20 regions give exactly 7 and 14.
    int picture, regions, needed;
  } cases[] = {{0, 10, 7}, {1, 11, 8}, {2, 20, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    enter({c.picture});
    ASSERT_EQ(static_cast<int>(regions().size()), c.regions);
    // Stops one region short of the threshold, so the repeated tap that follows would be the
    // deciding one if repeats were counted.
    for (int k = 0; k < c.needed - 1; ++k) tap_region(k);
    tap_region(0);  // a region tapped again counts once
    game->step(30);
    EXPECT_FALSE(e->exists<btn_next>());
    EXPECT_EQ(praises_playing(), 0);
    tap_region(c.needed - 1);
    ASSERT_TRUE(game->step_until([&] { return praises_playing() == 1; }, 11));
    const std::uint64_t praised = e->frame_number();
    ASSERT_TRUE(game->step_until([&] { return e->exists<btn_next>(); }, 12));
    // The button comes exactly ten frames after the first frame in which the praise was heard.
    EXPECT_EQ(e->frame_number() - praised, 10u);
    const btn_next* b = game->find<btn_next>();
    const plat::Box box = pic()->box();
    EXPECT_DOUBLE_EQ(b->x, box.right);
    EXPECT_DOUBLE_EQ(b->y, box.bottom - 370);
    EXPECT_EQ(b->depth, -9000);
    EXPECT_DOUBLE_EQ(b->image_xscale, -0.8);
    for (int k = c.needed; k < c.regions; ++k) tap_region(k);
    // The first praise may still be sounding, so it is silenced before checking that the regions
    // past the threshold bring no second one.
    game_audio().stop_all();
    game->step(60);
    EXPECT_EQ(e->count<btn_next>(), 1);
    EXPECT_EQ(praises_playing(), 0);
  }
  // Painted in an earlier visit: it counts again from nothing.
  enter({0});
  // Six taps are one short of picture 0's seven. The loop above painted all its regions, so
  // counting stored paint would bring the button here.
  for (int k = 0; k < 6; ++k) tap_region(k);
  game->step(30);
  EXPECT_FALSE(e->exists<btn_next>());
}

TEST_F(G5Test, TheNextButtonPrefersUnpaintedPictures) {
  for (int n = 0; n < 20; ++n) {
    // Leaves 3 and 7 as the unpainted pictures. The content is no real PNG: the file being there
    // is enough to mark a picture as painted.
    if (n != 3 && n != 7) game->write_file("col" + std::to_string(n) + ".png", "x");
  }
  std::set<int> opened;
  enter({0});
  for (int i = 0; i < 40; ++i) {
    // Runs the button's choice directly, without a press. The chosen number is in col_numb as soon
    // as the call returns, so it is read before the next step.
    e->create<btn_next>(100, 100, btn_next::kDepth)->user_event(15);
    opened.insert(static_cast<int>(shell_globals().col_numb));
    game->step();
  }
  EXPECT_EQ(opened, (std::set<int>{3, 7}));
  game->write_file("col3.png", "x");
  game->write_file("col7.png", "x");
  opened.clear();
  for (int i = 0; i < 200; ++i) {
    e->create<btn_next>(100, 100, btn_next::kDepth)->user_event(15);
    const int n = static_cast<int>(shell_globals().col_numb);
    EXPECT_TRUE(n >= 0 && n < 20);
    opened.insert(n);
    game->step();
  }
  // With all twenty painted, any of them may open. The choice is random, so 200 draws need to
  // reach only 15 different pictures.
  EXPECT_GE(opened.size(), 15u);
}

TEST_F(G5Test, TheNextButtonRestartsAtOnceOrAfterTheAdAndReportsItsPress) {
  shell_globals().allowed_metrica_folders = {"mini_games"};
  for (bool gate : {false, true}) {
    SCOPED_TRACE(gate);
    enter({4, "en", 1, gate ? 1.0 : 0.0});
    // The visit was entered with say_paint at 1, which starts the opening voice. Silencing it here
    // lets the last check show that the restart doesn't say it again.
    game_audio().stop_all();
    if (gate) {
      Mediation* m = game->find<Mediation>();
      ASSERT_TRUE(m);
      // Both flags are set by hand so that an ad counts as due and loaded when the button is
      // released.
      m->time_inter = true;
      m->int_load = true;
    }
    btn_next* b = e->create<btn_next>(600, 300, btn_next::kDepth);
    game->step(12);
    // Instance ids tell the pictures apart: a different id after the release means the room was
    // built anew.
    const plat::InstId before = pic()->id();
    game->press_room(0, b->x, b->y);
    game->step();
    game->step();
    bool reported = false;
    for (const std::string& l : game->analytics_lines()) reported |= l.find("next_tap") != std::string::npos;
    EXPECT_TRUE(reported);
    bool named = false;
    // The quotes are escaped inside the reported line, so the raw string includes the backslashes.
    // Picture 4 is reported as 5.
    for (const std::string& l : game->analytics_lines())
      named |= l.find(R"(5\":{\"exit\":\"next_tap)") != std::string::npos;
    EXPECT_TRUE(named) << "the picture's number + 1";
    game->release_room(0, b->x, b->y);
    game->step();
    game->step();
    if (gate) {
      EXPECT_TRUE(e->exists<inter_transition>());
      // With an ad the old picture stays while the transition runs, and the restart follows later,
      // within 600 frames.
      EXPECT_TRUE(pic() && pic()->id() == before);
      ASSERT_TRUE(game->step_until([&] { return pic() && pic()->id() != before; }, 600));
    } else {
      ASSERT_TRUE(pic());
      EXPECT_NE(pic()->id(), before);
    }
    EXPECT_FALSE(game_audio().is_playing(sound_named("en_g5_start_lets_color")));
  }
}

TEST_F(G5Test, TheHintGoesFromASwatchIntoThePictureOrOntoTheNextButton) {
  enter({0});
  controller_hand_help* c = game->find<controller_hand_help>();
  ASSERT_TRUE(c);
  // Brings the hint on almost at once instead of waiting out the idle time.
  c->alarm[0] = 1;
  ASSERT_TRUE(game->step_until([&] { return e->exists<hand_help>(); }, 5));
  hand_help* h = game->find<hand_help>();
  EXPECT_EQ(h->image_xscale, -1);
  bool on_swatch = false;
  for (g5_color* s : game->all<g5_color>()) on_swatch |= s->x == h->x && s->y == h->y;
  EXPECT_TRUE(on_swatch);
  ASSERT_TRUE(game->step_until([&] { return h->moving(); }, 120));
  EXPECT_GE(h->frame(), 30);
  EXPECT_LT(h->frame(), 32);
  double px = h->x, py = h->y;
  int moved = 0;
  const plat::InstId hid = h->id();
  // The bound keeps a hand that never arrives from hanging the test: 200 frames at 15 px are 3000
  // px, far more than the screen's width.
  while (h->moving() && moved < 200) {
    game->step();
    // The hand is looked up by id before h is read again, since the pointer is no longer valid
    // once the instance is gone.
    ASSERT_TRUE(e->find(hid)) << "frame " << moved;
    const double d = std::hypot(h->x - px, h->y - py);
    // The step that lands may be shorter than 15 px, so the distance is checked only while the
    // hand is still moving.
    if (h->moving()) EXPECT_NEAR(d, 15, 0.01);
    px = h->x, py = h->y;
    ++moved;
  }
  const plat::Box b = pic()->box();
  EXPECT_GE(h->x, b.left + 50);
  EXPECT_LE(h->x, b.right - 50);
  EXPECT_GE(h->y, b.top + 50);
  EXPECT_LE(h->y, b.bottom - 50);
  EXPECT_TRUE(h->back);
  EXPECT_NEAR(h->frame(), 13, 1.01);
  EXPECT_EQ(h->image_speed, 1);

  // The first hint has to be gone, or the next wait would be met by the old hand.
  ASSERT_TRUE(game->step_until([&] { return !e->exists<hand_help>(); }, 300));
  btn_next* next = e->create<btn_next>(700, 200, btn_next::kDepth);
  c->alarm[0] = 1;
  ASSERT_TRUE(game->step_until([&] { return e->exists<hand_help>(); }, 5));
  h = game->find<hand_help>();
  EXPECT_EQ(h->x, next->x);
  EXPECT_EQ(h->y, next->y);
  const plat::InstId on_button = h->id();
  // Ninety frames go well past frame 30, where the hand over a swatch set off, so a hand that
  // stays still here isn't merely waiting.
  for (int i = 0; i < 90 && e->find(on_button); ++i) {
    EXPECT_FALSE(h->moving());
    game->step();
  }
}

TEST_F(G5Test, FlushedTexturesComeBackFromTheirFiles) {
  enter({0});
  game->step(2);
  auto* gl = static_cast<plat::GlGraphics*>(&e->gfx());
  EXPECT_GT(gl->atlas_pages(), 0);
  gl->flush_textures();
  EXPECT_EQ(gl->atlas_pages(), 0);
  // Drawn again: the swatch shows its colour.
  const int swatches = gl->find_image("spr_g5_col");
  // A small target of its own keeps the rest of the room out of the pixel check. The swatch is
  // drawn at its centre, 40, 40, where the colour is read.
  const int target = gl->create_target(80, 80);
  ASSERT_TRUE(gl->set_target(target));
  gl->clear(plat::kBlack, 0);
  gl->draw_image(swatches, 8, 40, 40, 1, 1, 0, plat::kWhite, 1);
  gl->reset_target();
  const std::vector<std::uint8_t> px = gl->read_target(target);
  gl->free_target(target);
  EXPECT_GT(gl->atlas_pages(), 0);
  const auto p = test::rgba_at(px, 80, 40, 40);
  EXPECT_EQ(p[0], 0xFF);
  EXPECT_EQ(p[1], 0x20);
  EXPECT_EQ(p[2], 0x03);
  // Leaving the room flushes them too.
  e->room_goto("room_menu_old");
  game->step();
  EXPECT_EQ(e->room_name(), "room_menu_old");
}

TEST_F(G5Test, ScreenshotOfAHalfPaintedPicture) {
  enter({2, "en", 0, 1});
  const int colours[] = {8, 10, 3, 6, 1, 0, 7, 4, 11, 2};
  for (int k = 0; k < 10; ++k) {
    g5_globals().currentColor = colours[k];
    // Paints regions 0, 2, 4 up to 18, ten of the twenty. That is below the 14 needed, so no next
    // button gets into the picture.
    tap_region(k * 2);
  }
  g5_globals().currentColor = 6;
  game->step(10);
  const std::filesystem::path dir = COLOURS_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  std::string error;
  ASSERT_TRUE(display->screenshot((dir / "g5_half_painted.png").string(), error)) << error;
  // Keeps the picture file saved by the taps beside the screenshot, so that both can be compared
  // by eye.
  std::filesystem::copy_file(plat::data_path("col2.png"), dir / "g5_col2.png",
                             std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
