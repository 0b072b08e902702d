// What the colour-of-things room says and paints: the object names and the Italian
// jeans, the brush's skin by language, repeated taps, what next and previous stop,
// and a silent game with the voice off.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "colour_games/g1/get_sound_of_sprite_g1.h"
#include "platform/skeleton/skeleton_state.h"
#include "tests/colour_games/g1/g1_fixture.h"

namespace {

using g1test::Room;
using g1test::Setup;

// Reads in binary so that audio bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string generated(const std::string& file) {
  std::ifstream in(std::string(COLOURS_TEST_ASSET_DIR) + "/" + file, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Matches the start of a recorded call, so callers may leave out the later arguments. The cast
// holds only with the recording backend, which Room expects unless told otherwise.
bool drew(plat::Engine& e, const std::string& call) {
  for (const std::string& c : static_cast<plat::RecordingGraphics&>(e.gfx()).calls) {
    if (c.rfind(call, 0) == 0) return true;
  }
  return false;
}

// The set chooses the object and the row chooses the colour, so one set names a strawberry in row
// 8 and a teapot in row 11.
TEST(G1Voices, TheObjectSetsNameTheirObjects) {
  struct Case {
    std::string set;
    int row;
    std::string clip;
  } cases[] = {
      {"spr_g1_item1", 8, "en_gd_red_strawberry"},
      {"spr_g1_item2", 8, "en_gd_red_tomatoe"},
      {"spr_g1_item3", 0, "en_gd_purple_eggplant"},
      {"spr_g1_item1", 4, "en_gd_brown_chokolate"},
      {"spr_g1_item2", 3, "en_gd_blue_wave"},
      {"spr_g1_item3", 12, "en_gd_turquoise_beads"},
      {"spr_g1_item1", 11, "en_gd_lightblue_teapot"},
      {"spr_jeans", 3, "it_gd_blue_jeans"},
      // The right-colour game's pictures show the same sets in another order.
      {"spr_g4_obj1", 10, "en_gd_yellow_chicken"},
      {"spr_g4_obj2", 10, "en_gd_yellow_lemon"},
      {"spr_g4_obj3", 10, "en_gd_yellow_sun"},
  };
  Room r;
  for (const Case& c : cases) {
    EXPECT_EQ(get_sound_of_sprite_g1(c.set, c.row), c.clip) << c.set << " " << c.row;
    // A well-formed name is not enough: the clip must also be registered, or the object would stay
    // silent.
    EXPECT_NE(sound_named(c.clip), -1) << c.clip;
  }
  EXPECT_FALSE(
      r.game->has_debug_line("========================================================================================="
                             "================ERROR!!!"));
  // An unknown set, the row just past 12 and a negative row must all fall back to a real clip
  // instead of reading outside the tables.
  for (const auto& [set, row] :
       {std::pair<std::string, int>{"spr_other", 3}, {"spr_g1_item1", 13}, {"spr_g1_item2", -1}}) {
    EXPECT_EQ(get_sound_of_sprite_g1(set, row), "en_gd_purple_eggplant");
  }
  std::string prefix;
  for (int i = 0; i < 10; ++i) prefix += "===========";
  EXPECT_TRUE(r.game->has_debug_line(prefix + "ERROR!!!"));
}

// Stored index 2 is blue, row 3. In Italian the second object changes its picture, its outline and
// its spoken name together.
TEST(G1Voices, BlueInItalianShowsTheJeans) {
  for (const std::string lang : {"it", "en"}) {
    SCOPED_TRACE(lang);
    Room r(g1test::setup("[progress]\ngame1 = 2\n", lang));
    // The clip has to be in place before the room is entered. It borrows the bytes of another
    // generated sound, because the test needs something playable and not the right words.
    r.game->write_file("it/gd_blue_jeans.ogg", generated("sounds/en_gd_blue_wave.ogg"));
    r.enter();
    r.until_open();
    r.step(30);
    const bool it = lang == "it";
    EXPECT_EQ(r.item(2)->image_set, it ? "spr_jeans" : "spr_g1_item2");
    // The two drawings exclude each other: Italian has the special outline and no circle, English
    // the circle and no special outline.
    EXPECT_EQ(drew(r.e(), "draw_image spr_new_contour 5 512 340"), it);
    EXPECT_EQ(drew(r.e(), "draw_image spr_circle 0 528 320"), !it);
    // Object 1 in blue draws the special outline whatever the language.
    EXPECT_TRUE(drew(r.e(), "draw_image spr_new_contour 4 183 340"));
    r.tap(r.item(2));
    EXPECT_TRUE(game_audio().is_playing(g1_globals().soundPrev));
  }
}

// Index 11 has two looks, turquoise in row 12 or cyan in row 11. Row, third outline and brush skin
// must agree, or the brush would paint in a colour other than the object's.
TEST(G1Voices, TheTwelfthColoursBrushByLanguage) {
  struct Case {
    std::string lang, skin;
    int row, outline3;
  } cases[] = {{"en", "turquoise", 12, 2}, {"fr", "turquoise", 12, 2}, {"de", "cyan", 11, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    Room r(g1test::setup("[progress]\ngame1 = 11\n", c.lang));
    r.enter();
    r.until_open();
    // One more step gives the third object a frame in which to be drawn.
    r.step();
    EXPECT_EQ(r.item(1)->image_index, c.row);
    EXPECT_TRUE(drew(r.e(), "draw_image spr_new_contour 0 183 340"));
    EXPECT_TRUE(drew(r.e(), "draw_image spr_new_contour 1 512 340"));
    EXPECT_TRUE(drew(r.e(), "draw_image spr_new_contour " + std::to_string(c.outline3) + " 841 340"));
    r.tap(r.item(1));
    const g1_brush* b = r.e().first<g1_brush>();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->skeleton);
    EXPECT_EQ(b->skeleton->skin(), c.skin);
    EXPECT_EQ(b->skeleton->animation(), "action_3");
    EXPECT_EQ(b->depth, -2000);
  }
}

TEST(G1Taps, ASecondTapSaysTheNameAgainAndPaintsNothing) {
  Room r;
  r.enter();
  r.until_open();
  r.tap(r.item(3));
  const int first = g1_globals().soundPrev;
  EXPECT_TRUE(game_audio().is_playing(first));
  // The brush has to be gone before the second tap; otherwise the count of 0 below could not show
  // that the tap made no new one.
  ASSERT_TRUE(r.game->step_until([&] { return !r.e().exists<g1_brush>(); }, 200));
  EXPECT_EQ(r.item(3)->image_alpha, 1);
  r.tap(r.item(3));
  EXPECT_EQ(r.e().count<g1_brush>(), 0);
  // A different handle shows that the name was started again, and not that the first voice was
  // still running.
  EXPECT_NE(g1_globals().soundPrev, first);
  EXPECT_TRUE(game_audio().is_playing(g1_globals().soundPrev));
}

// Before any object is tapped, soundPrev holds the click's sound, so stopping it silences every
// voice of the click. After a tap it holds the spoken name, and the clicks play on.
TEST(G1Taps, NextBeforeAnyTapStopsEveryClickItsOwnIncluded) {
  for (bool tapped_first : {false, true}) {
    SCOPED_TRACE(tapped_first);
    Room r;
    r.enter();
    r.until_open();
    if (tapped_first) r.tap(r.item(1));
    const int click = sound_named("snd_click");
    // The tap is split by hand so that a second click can be started between press and release,
    // where the button has yet to act.
    r.game->press_room(0, r.next()->x, r.next()->y);
    r.step();
    snd(click);  // another click still playing
    r.game->release_room(0, r.next()->x, r.next()->y);
    r.step();
    EXPECT_EQ(game_audio().is_playing(click), tapped_first);
  }
}

TEST(G1Taps, PreviousLetsTheColourNameGoOnAndNextCutsIt) {
  for (int step : {-1, 1}) {
    SCOPED_TRACE(step);
    Room r;
    r.enter();
    ASSERT_TRUE(r.game->step_until([&] { return shell_globals().sn5 != -1; }, 30));
    // Both buttons set sn5 back to -1, so the old name can be followed only through this copy.
    const int name = shell_globals().sn5;
    r.tap(step < 0 ? static_cast<plat::Instance*>(r.prev()) : r.next());
    EXPECT_EQ(game_audio().is_playing(name), step < 0);
    EXPECT_EQ(shell_globals().sn5, -1);
    // The name comes 24 frames into a task, so 30 are enough for the new one. By then the old name
    // must be silent after either button, so that two never overlap.
    ASSERT_TRUE(r.game->step_until([&] { return shell_globals().sn5 != -1; }, 30));
    EXPECT_FALSE(game_audio().is_playing(name));
    EXPECT_TRUE(game_audio().is_playing(shell_globals().sn5));
  }
}

TEST(G1Taps, WithTheVoiceOffNothingSoundsAndTheGameRunsOn) {
  Room r;
  shell_globals().voice = 0;
  r.enter();
  std::vector<int> sounds = {sound_named("snd_click")};
  for (int i = 1; i <= 5; ++i) sounds.push_back(sound_named("gc_item_appears_" + std::to_string(i)));
  // Both the effects and the colour name count: no listed sound may play and no name may have been
  // started.
  auto silent = [&] {
    for (int s : sounds) {
      if (game_audio().is_playing(s)) return false;
    }
    return shell_globals().sn5 == -1;
  };
  bool quiet = true;
  for (int f = 0; f < 130; ++f) {
    r.step();
    // The result is gathered over 130 frames, so one sound on a single frame during the arrival of
    // the three objects is enough to fail.
    quiet = quiet && silent();
  }
  EXPECT_TRUE(quiet);
  ASSERT_NE(r.item(3), nullptr);
  r.tap(r.item(2));
  EXPECT_TRUE(silent());
  // With the voice off, a tap leaves -1 here, yet the brush must still appear and paint, since the
  // game may not wait for a sound.
  EXPECT_EQ(g1_globals().soundPrev, -1);
  EXPECT_TRUE(r.item(2)->brushed);
  EXPECT_EQ(r.e().count<g1_brush>(), 1);
  r.step(60);
  EXPECT_GT(r.item(2)->image_alpha, 0.9);
  r.tap(r.swatch());
  EXPECT_EQ(g1_globals().soundPrev, -1);
}

}  // namespace
