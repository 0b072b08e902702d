// The colour-of-things room: the colour it opens with, the task's arrival to the
// frame, the buttons and the cycle they enter, and the idle hint.
#include <gtest/gtest.h>

#include "colour_games/g1/g1_game.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "services/ads/inter_transition.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "tests/colour_games/g1/g1_fixture.h"

namespace {

using g1test::Room;
using g1test::Setup;

// Opens the file anew on each call, so it reports what has reached the disk and not a value kept
// in memory. The default of -99 is an index no test stores, which tells a missing key from a
// stored -1 or 0.
double stored_game1(double fallback = -99) {
  plat::IniFile f(plat::data_path("save_progress"));
  return f.read_number("progress", "game1", fallback);
}

// The stored number is a place in the colour cycle and the row is the picture's frame, so the two
// differ: 5 opens row 0. -1 wraps to the last place, whose row depends on the language, and 12
// wraps to the first, which is red.
TEST(G1Entry, TheStoredColourAndTheLanguageOpenTheirRow) {
  struct Case {
    std::string save, lang;
    int row;
    std::string report;
  } cases[] = {
      {"", "en", 8, "red"},
      {"[progress]\ngame1 = 12\n", "en", 8, "red"},
      {"[progress]\ngame1 = -1\n", "en", 12, "turquoise"},
      {"[progress]\ngame1 = -1\n", "ru", 11, "cyan"},
      {"[progress]\ngame1 = 5\n", "en", 0, "purple"},
      {"[progress]\ngame1 = 2.5\n", "en", 8, "red"},
      // Bad input reads as red too: a word, a number beyond every colour, another key only.
      {"[progress]\ngame1 = blue\n", "en", 8, "red"},
      {"[progress]\ngame1 = 1e300\n", "en", 8, "red"},
      {"[progress]\ngame2 = 4\n", "en", 8, "red"},
      {"\x01\xff[[progress\n=\n", "en", 8, "red"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save + " / " + c.lang);
    Room r(g1test::setup(c.save, c.lang));
    r.enter();
    // Objects 2 and 3 come later than the first, so they must exist before the loop below reads
    // them.
    r.until_open();
    EXPECT_EQ(r.swatch()->image_index, c.row);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(r.item(k)->image_index, c.row) << k;
      EXPECT_EQ(r.outline(k)->image_index, c.row) << k;
    }
    // Opening the room must not write the save, not even to repair bad content. With no file the
    // helper gives an empty string, so the first case also checks that none was made.
    EXPECT_EQ(r.stored(), c.save);
    // Calling back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(r.reports().empty());
    EXPECT_EQ(r.reports().back(), c.report);
  }
}

TEST(G1Buttons, NextAndPreviousStoreTheUnwrappedIndexAndShowTheWrappedColour) {
  {
    Room r(g1test::setup("[progress]\ngame1 = 11\ngame2 = 7\n"));
    r.enter();
    EXPECT_EQ(r.swatch()->image_index, 12);
    r.tap(r.next());  // the buttons work while the task is still arriving
    // From 11, next stores 12 as it is, while the running index wraps to 0 and shows row 8. The
    // other key in the section must survive the write.
    EXPECT_EQ(stored_game1(), 12);
    plat::IniFile f(plat::data_path("save_progress"));
    EXPECT_EQ(f.read_number("progress", "game2", -99), 7);
    EXPECT_EQ(g1_globals().g1, 0);
    EXPECT_EQ(r.swatch()->image_index, 8);
    EXPECT_EQ(r.item(1)->image_index, 8);
    EXPECT_EQ(r.reports().back(), "red");
  }
  {
    Room r;
    r.enter();
    r.tap(r.prev());
    // From 0, previous stores -1 and the running index becomes 11, the same colour that a stored
    // -1 opens with.
    EXPECT_EQ(stored_game1(), -1);
    EXPECT_EQ(g1_globals().g1, 11);
    EXPECT_EQ(r.swatch()->image_index, 12);
    EXPECT_EQ(r.reports().back(), "turquoise");
    EXPECT_EQ(shell_globals().lvl, 0);
  }
}

// Frames are counted after the one that enter() has already run, so 24, 60 and 120 are steps of
// this loop. An ad setting other than 0 moves the whole row up from 340 to 320.
TEST(G1Task, ArrivesToTheFrameAtItsPlaces) {
  for (double ad : {0.0, 1.0}) {
    SCOPED_TRACE(ad);
    const double y = ad != 0 ? 320 : 340;
    Room r(g1test::setup("", "en", ad));
    r.enter();
    ASSERT_NE(r.item(1), nullptr);
    ASSERT_NE(r.outline(1), nullptr);
    EXPECT_EQ(r.item(2), nullptr);
    EXPECT_LT(r.item(1)->depth, r.outline(1)->depth);  // the outline lies behind
    int name_at = -1, second_at = -1, third_at = -1;
    for (int f = 1; f <= 130; ++f) {
      r.step();
      // Only the first frame on which each thing is seen is kept, and the loop runs ten frames
      // past the last arrival.
      if (name_at < 0 && shell_globals().sn5 != -1) {
        name_at = f;
        EXPECT_TRUE(game_audio().is_playing(shell_globals().sn5));
        EXPECT_EQ(game_audio().gain(shell_globals().sn5), 1);  // said plainly, not at the swatch's gain
      }
      if (second_at < 0 && r.item(2)) second_at = f;
      if (third_at < 0 && r.item(3)) third_at = f;
    }
    EXPECT_EQ(name_at, 24);
    EXPECT_EQ(second_at, 60);
    EXPECT_EQ(third_at, 120);
    const double xs[] = {183, 512, 841};
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(r.item(k)->x, xs[k - 1]) << k;
      EXPECT_EQ(r.item(k)->y, y) << k;
      EXPECT_EQ(r.outline(k)->x, xs[k - 1]) << k;
      EXPECT_EQ(r.item(k)->image_speed, 0) << k;
      EXPECT_FALSE(r.item(k)->block_after_restart) << k;
    }
    // Equal depths draw in creation order: each later outline under its object.
    EXPECT_EQ(r.item(2)->depth, r.item(1)->depth);
    EXPECT_EQ(r.outline(3)->depth, r.item(3)->depth);
  }
}

TEST(G1Task, TapsWaitForTheThirdObjectWhileTheButtonsWork) {
  Room r;
  r.enter();
  // 62 lies just after the second object's arrival at 60, and the three taps of two frames each
  // end well before the third comes at 120.
  r.step(62);
  const int click = sound_named("snd_click");
  r.tap(r.item(1));
  r.tap(r.item(2));
  r.tap(r.swatch());
  EXPECT_FALSE(r.item(1)->brushed);
  EXPECT_EQ(r.e().count<g1_brush>(), 0);
  // soundPrev still holds the click's own sound, which shows that no tap replaced it with a spoken
  // name.
  EXPECT_EQ(g1_globals().soundPrev, click);
  r.tap(r.next());
  EXPECT_EQ(g1_globals().g1, 1);
  EXPECT_EQ(r.swatch()->image_index, 10);
  EXPECT_EQ(r.item(2), nullptr);  // the task came again
  r.until_open();
  r.tap(r.swatch());
  EXPECT_NE(g1_globals().soundPrev, click);
  EXPECT_TRUE(game_audio().is_playing(g1_globals().soundPrev));
  r.tap(r.item(1));
  EXPECT_TRUE(r.item(1)->brushed);
  EXPECT_EQ(r.e().count<g1_brush>(), 1);
}

// The hand points at the first object not yet brushed and, once all three are, at the next button.
TEST(G1Hint, DueAfterTheThirdObjectOnTheFirstUnbrushedThenOnNext) {
  Room r;
  r.enter();
  r.until_open();
  EXPECT_FALSE(hint_globals().help);
  int hand_at = -1;
  // The count starts when the third object is there, so 600 frames is the idle time measured from
  // that moment.
  for (int f = 1; f <= 700 && hand_at < 0; ++f) {
    r.step();
    if (r.e().exists<hand_help>()) hand_at = f;
  }
  EXPECT_EQ(hand_at, 600);
  const hand_help* h = r.e().first<hand_help>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->x, 183);
  EXPECT_EQ(h->y, 340);
  r.step(120);  // its tap is over and the next one comes 6 s later
  // With object 1 brushed, the next hand must skip it and stand at 512, the second object's x.
  r.tap(r.item(1));
  ASSERT_TRUE(r.game->step_until([&] { return r.e().exists<hand_help>(); }, 20 * 60));
  EXPECT_EQ(r.e().first<hand_help>()->x, 512);
  r.tap(r.item(2));
  r.tap(r.item(3));
  ASSERT_TRUE(r.game->step_until([&] { return r.e().exists<hand_help>(); }, 20 * 60));
  EXPECT_EQ(r.e().first<hand_help>()->x, r.next()->x);
  EXPECT_EQ(r.e().first<hand_help>()->y, r.next()->y);
}

TEST(G1Cycle, ThePressesCountAndTheFifthShowsTheInterstitial) {
  Room r(g1test::setup("", "en", 1));
  r.enter();
  ShellGlobals& s = shell_globals();
  for (int n = 1; n <= 4; ++n) {
    // Presses alternate between next and previous, so the index goes 1, 0, 1, 0 and the fifth
    // press lands on 1. The cast gives both arms the base pointer that tap takes.
    r.tap(n % 2 ? static_cast<plat::Instance*>(r.next()) : r.prev());
    EXPECT_EQ(s.inter_game_ctn, n);
    EXPECT_TRUE(s.game_over_show);
    EXPECT_FALSE(r.e().exists<inter_transition>());
  }
  // The fifth press shows an ad only when one is due and loaded, so the test waits for both flags
  // before it presses.
  ASSERT_TRUE(r.game->step_until([&] { return r.med->time_inter && r.med->int_load; }, 70 * 60));
  // A new task puts an object with the same type and place here, so only the instance id can tell
  // the old one from its successor.
  const plat::InstId before = r.item(1)->id();
  r.tap(r.next());
  EXPECT_TRUE(r.e().exists<inter_transition>());
  EXPECT_EQ(s.inter_game_ctn, 0);
  ASSERT_NE(r.item(1), nullptr);
  EXPECT_EQ(r.item(1)->id(), before);  // the new task waits for the ad
  ASSERT_TRUE(r.game->step_until([&] { return r.item(1) && r.item(1)->id() != before; }, 20 * 60));
  EXPECT_EQ(g1_globals().g1, 1);
  // Index 1 shows row 10, so the colour changed by one step although the ad came between the press
  // and the new task.
  EXPECT_EQ(r.swatch()->image_index, 10);
  EXPECT_EQ(r.item(1)->y, 320);
}

}  // namespace
