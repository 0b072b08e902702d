// The radio game in room_g12: the palette, the bag of asked colours, the stations'
// layout, the zones of a station, the voices and what the room's end frees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "shell/colours/cols.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/sound/snd_controller.h"
#include "shell/view/setup_view.h"
#include "tests/action_games/radio/radio_fixture.h"

namespace {

using radiot::RadioTest;
using radiot::Visit;

// Each index must give the same entry in both tables, so a colour and its spoken name cannot drift
// apart; an index outside 0 to 9 gets 0 and an empty clip name instead of a read past the table.
TEST(RadioPalette, TenColoursWithTheirVoicesAndBlackOutside) {
  // The values hold blue, green and red from the high byte down: entry 0, whose clip is en_gc_red,
  // is 0x0320FF with FF in the low byte. An ordinary RGB literal put here would swap red and blue.
  const int want[] = {0x0320FF, 0x00CC81, 0x04F2FF, 0xEC4C41, 0x835CFF, 0xBD37B2, 0xFFFFFF, 0x043F8C, 0x0497FF, 0x89898D};
  const char* clips[] = {"en_gc_red",    "en_gc_green", "en_gc_yellow", "en_gc_blue",   "en_gc_pink",
                         "en_gc_purple", "en_gc_white", "en_gc_brown",  "en_gc_orange", "en_gc_grey"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(get_radio_color(i), want[i]) << i;
    EXPECT_EQ(radio_color_clip(i), clips[i]) << i;
  }
  // 10 is the first index past the end and -1 the last one before the start, so both edges of the
  // range check are met.
  for (int i : {-1, 10, 11}) {
    EXPECT_EQ(get_radio_color(i), 0);
    EXPECT_EQ(radio_color_clip(i), "");
  }
}

TEST_F(RadioTest, TheFirstTaskComesAFrameAfterTheRoomWithEveryPieceInPlace) {
  enter();
  radio& r = ctl();
  EXPECT_EQ(r.color_num, 1);
  EXPECT_EQ(r.wave_panel_width, 420);
  EXPECT_EQ(r.wave_panel_height, 60);
  EXPECT_EQ(r.eq_peaks.size(), 20u);
  EXPECT_EQ(e.count<eq_column>(), 15);
  EXPECT_EQ(game.find<required_color>()->color, get_radio_color(r.required_color));
  const wheel_drag& w = strip();
  EXPECT_EQ(w.x, wheel_drag::kLeft);
  EXPECT_EQ(w.depth, -10);
  const ViewGlobals& v = view_globals();
  // The strip's scales are compared directly with room lengths: from kLeft it must reach the
  // view's right edge exactly, and its height must be the view's.
  EXPECT_DOUBLE_EQ(w.x + w.image_xscale, v.view_x + v.view_width);
  EXPECT_DOUBLE_EQ(w.image_yscale, v.view_height);
  for (int* s : {&r.snd_radio_sound1, &r.snd_radio_sound10_0, &r.snd_radio_sound_opera, &r.snd_radio_noise})
    EXPECT_NE(*s, -1);
  // The gear picture is what a failed load leaves in spr_table, so a different image here means
  // that the table's own picture was loaded.
  EXPECT_NE(r.spr_table, e.gfx().gear());
}

// A set drops duplicates, so ten colours in it after ten tasks prove that none was asked twice.
TEST_F(RadioTest, TenTasksAskEachColourOnceAndTheEleventhRefillsTheBag) {
  enter();
  radio& r = ctl();
  std::set<int> asked{r.required_color};
  // Entering the room made task 1, so this loop starts at 2 and draws nine more colours, which
  // empties the bag.
  for (int task = 2; task <= 10; ++task) {
    r.user_event(0);
    asked.insert(r.required_color);
    EXPECT_EQ(r.game_count, 0) << "the bag filled at creation is not counted";
  }
  EXPECT_EQ(asked.size(), 10u);
  EXPECT_TRUE(r.required_colors_list.empty());
  r.user_event(0);
  EXPECT_EQ(r.game_count, 1);
  // The refill puts ten colours in and the eleventh task takes one at once, which leaves nine.
  // color_num began at 1 and rose with each of the ten events, hence 11.
  EXPECT_EQ(r.required_colors_list.size(), 9u);
  EXPECT_EQ(r.color_num, 11);
}

// Layouts are random, so the rules are checked over 300 of them, and the trace names the task that
// broke one.
TEST_F(RadioTest, LayoutsOverManyTasksKeepTheirRules) {
  enter();
  radio& r = ctl();
  const wave_panel& panel = *game.find<wave_panel>();
  bool some_opera = false, some_without = false;
  for (int task = 0; task < 300; ++task) {
    SCOPED_TRACE(task);
    // Task 0 checks the layout that entering the room made; the later ones are laid out by the
    // event.
    if (task) r.user_event(0);
    const std::vector<colorwave*> s = stations();
    ASSERT_GE(s.size(), 6u);
    ASSERT_LE(s.size(), 10u);
    const int want = get_radio_color(r.required_color);
    int asked = 0, opera = 0;
    // A running left edge: every station must start where the one before it ended, beginning 7 to
    // the right of the panel's x. Widths are summed as doubles, hence the small tolerance.
    double edge = panel.x + 7;
    for (size_t i = 0; i < s.size(); ++i) {
      // Neighbours must differ in colour, or two stations would look like one wide one.
      if (i) EXPECT_NE(s[i]->color, s[i - 1]->color);
      EXPECT_NEAR(s[i]->x, edge, 1e-9);
      edge += s[i]->width;
      EXPECT_DOUBLE_EQ(s[i]->side_zone_width, 0.3 * s[i]->width);
      EXPECT_EQ(s[i]->y, panel.y + 6);
      if (s[i]->sound == r.snd_radio_sound_opera) {
        ++opera;
        EXPECT_EQ(s[i]->sound_name, "snd_radio_sound_opera");
      }
      if (s[i]->color == want) {
        ++asked;
        EXPECT_EQ(s[i]->sound, r.stream_of(r.required_color, true));
        // Colour indices start at 0 and stream names at 1, so colour 0 has snd_radio_sound1 and
        // colour 9 has snd_radio_sound10. The stations of other colours, opera apart, use the
        // variant whose name ends in _0.
        EXPECT_EQ(s[i]->sound_name, "snd_radio_sound" + std::to_string(r.required_color + 1));
        EXPECT_EQ(e.first<controller_hand_help>()->target, s[i]->id());
      } else if (s[i]->sound != r.snd_radio_sound_opera) {
        EXPECT_EQ(r.stream_name(s[i]->sound), s[i]->sound_name);
        EXPECT_EQ(s[i]->sound_name.substr(s[i]->sound_name.size() - 2), "_0");
      }
    }
    EXPECT_NEAR(edge, panel.x + 7 + r.wave_panel_width, 1e-9) << "the stations fill the window exactly";
    EXPECT_EQ(asked, 1);
    EXPECT_LE(opera, 1);
    (opera ? some_opera : some_without) = true;
    const colorwave* a = RadioTest::asked();
    const double nx = needle().x;
    // The distance runs from the needle to the nearer edge of the asked station. A needle inside
    // the station takes the second branch and gives a negative gap, so the next check also rejects
    // a task that starts already tuned.
    const double gap = nx < a->x ? a->x - nx : nx - (a->x + a->width);
    EXPECT_GT(gap, 100);
    EXPECT_EQ(r.distance_to_target_color, std::round(gap));
    EXPECT_GE(r.distance_to_target_color, 100) << "rounded, a gap of 100.3 reads 100";
    EXPECT_EQ(needle().x, std::floor(needle().x)) << "a whole x";
  }
  // Without these two, the limit of one opera station would also pass if opera never appeared, or
  // if it appeared in every layout.
  EXPECT_TRUE(some_opera);
  EXPECT_TRUE(some_without);
}

// The needle's place within a station sets two levels: music rises and noise falls towards the
// centre, and the centre of the asked station alone starts the count to success.
TEST_F(RadioTest, ZonesOfAStationSetTheMixAndOnlyTheAskedCentreTunes) {
  enter();
  radio& r = ctl();
  colorwave* s = asked();
  ASSERT_TRUE(s);
  // Alone and at whole numbers, so that the boundary points are exact.
  s->x = 2000;
  s->width = 100;
  // The side zone is derived from the width, so the station's event has to run again after the
  // width is changed: 0.3 * 100 gives 30.
  s->user_event(0);
  const double w = s->width, z = s->side_zone_width;
  ASSERT_EQ(z, 30);
  // u is the needle's distance from the station's left edge. At 15 the music is 15/39 + 0.3, about
  // 0.685, and at 30 the same sum would be 1.069, so it is capped at 1. On the right, 100 would
  // give 1 - 30/39, about 0.231, and is held at 0.3. Noise is linear over the 30: half way in, it
  // is 0.5.
  struct Case {
    double u;
    double music, noise;
    bool tuned;
  } cases[] = {
      {0, 0.3, 1, false},
      {15, 15 / 39.0 + 0.3, 0.5, false},
      {30, 1, 0, false},  // the boundary belongs to the left zone: its music is full, its noise gone
      {30.5, 1, 0, true},
      {50, 1, 0, true},
      {70, 1, 0, true},  // and this one to the centre
      {85, 1 - 15 / 39.0, 0.5, false},
      {100, 0.3, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u);
    needle_at(s->x + c.u);
    EXPECT_NEAR(r.sound_percent, c.music, 1e-9);
    EXPECT_NEAR(r.white_noise_percent, c.noise, 1e-9);
    EXPECT_EQ(r.bol, c.tuned);
    EXPECT_EQ(r.sound, s->sound);
    EXPECT_EQ(game.find<note_emitter>()->streaming(), c.tuned);
  }
  // Leaving the centre and coming back starts the 2-s count again.
  needle_at(s->x + w / 2);
  game.step(radio::kSuccessDelay - 10);
  needle_at(s->x + 1);
  // Leaving the centre must disarm the alarm, not just pause it.
  EXPECT_EQ(r.alarm[0], -1);
  needle_at(s->x + w / 2);
  // Had the first count gone on, its last 10 frames would have run out during these steps and the
  // lock would be open already.
  game.step(radio::kSuccessDelay - 2);
  EXPECT_TRUE(eq().lock);
  game.step(2);
  EXPECT_FALSE(eq().lock);
  // Another station's centre plays clean but does not tune.
  for (colorwave* other : stations()) {
    if (other == s) continue;
    r.user_event(0);
    break;
  }
  colorwave* other = nullptr;
  for (colorwave* c : stations())
    if (c->color != get_radio_color(r.required_color)) other = c;
  ASSERT_TRUE(other);
  needle_at(other->x + other->width / 2);
  EXPECT_EQ(r.sound_percent, 1);
  EXPECT_FALSE(r.bol);
}

TEST_F(RadioTest, TheMixSetsTheGainsAtOnceAndRestartsTheStationUnlessLeaving) {
  enter({"en", 1});
  radio& r = ctl();
  colorwave* s = asked();
  // Half way into the left zone the noise is 0.5 whatever the station's random width, so the gain
  // below can be a fixed number.
  needle_at(s->x + s->side_zone_width / 2);
  game.step();
  plat::Audio& a = game_audio();
  ASSERT_NE(r.sound_voice, -1);
  EXPECT_TRUE(a.is_playing(r.sound_voice));
  EXPECT_NEAR(a.gain(r.sound_voice), r.sound_percent * 0.8, 1e-6);
  EXPECT_NEAR(a.gain(r.noise_voice), 0.5, 1e-6);
  // Stopping the voice from outside imitates a stream that ran out. The handle is read from the
  // room again after the step, because a restart may give a new one.
  a.stop(r.sound_voice);
  game.step();
  EXPECT_TRUE(a.is_playing(r.sound_voice)) << "started again";
  r.exiting = true;
  a.stop(r.sound_voice);
  game.step();
  EXPECT_FALSE(a.is_playing(r.sound_voice));
}

// With no opening line to wait for, the permission to say names must be there from the start;
// otherwise it would wait for a voice that never ends.
TEST_F(RadioTest, WithTheVoiceOffNothingSoundsAndNamesAreAllowedAtOnce) {
  enter({"en", 0});
  radio& r = ctl();
  EXPECT_EQ(r.noise_voice, -1);
  EXPECT_EQ(r.start_sound, -1);
  EXPECT_TRUE(r.allow_play_sound);
  colorwave* s = asked();
  needle_at(s->x + 1);
  game.step();
  EXPECT_EQ(r.sound_voice, -1);
}

TEST_F(RadioTest, TheColourNameWaitsForTheOpeningAndControlVoices) {
  enter({"en", 1});
  radio& r = ctl();
  ASSERT_NE(r.start_sound, -1);
  EXPECT_FALSE(r.allow_play_sound);
  // The waits are bounded by the clips' own lengths in frames, with two frames to spare, so a step
  // that comes late fails here.
  const int opening = hold_frames(r.start_sound);
  EXPECT_EQ(r.alarm[2], -1);
  ASSERT_TRUE(game.step_until([&] { return r.control_sound != -1; }, opening + 2));
  EXPECT_FALSE(r.allow_play_sound);
  ASSERT_TRUE(game.step_until([&] { return r.allow_play_sound; }, hold_frames(r.control_sound) + 2));
  EXPECT_EQ(r.alarm[2], radio::kNameDelay);
  ASSERT_TRUE(game.step_until([&] { return r.color_sound != -1; }, radio::kNameDelay + 2));
  EXPECT_TRUE(game_audio().is_playing(r.color_sound));
  // The next task stops the name and says the new one half a second later.
  const int said = r.color_sound;
  r.user_event(0);
  EXPECT_FALSE(game_audio().is_playing(said));
  EXPECT_EQ(r.alarm[2], radio::kNameDelay);
}

TEST_F(RadioTest, AMissingControlVoiceStillLetsTheColourNamesCome) {
  // A language whose folder has the opening line and the names, but not the control line.
  namespace fs = std::filesystem;
  const fs::path ru = fs::path(COLOURS_TEST_ASSET_DIR) / "ru";
  fs::create_directories(fs::path(game.data_dir()) / "de");
  for (const auto& entry : fs::directory_iterator(ru)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("gc_", 0) == 0 || name == "colors_game_radio_start.ogg")
      fs::copy_file(entry.path(), fs::path(game.data_dir()) / "de" / name);
  }
  // Proves that the control line is missing from the new folder because the loop left it out, and
  // not because the source lacks it.
  ASSERT_TRUE(fs::exists(ru / "colors_game_radio_control.ogg"));
  enter({"de", 1});
  radio& r = ctl();
  ASSERT_NE(r.start_sound, -1);
  ASSERT_TRUE(game.step_until([&] { return r.allow_play_sound; }, 600));
  EXPECT_EQ(r.control_sound, -1);
  ASSERT_TRUE(game.step_until([&] { return r.color_sound != -1; }, radio::kNameDelay + 2));
}

TEST_F(RadioTest, TheRoomsEndFreesTheStreamsImagesAndTarget) {
  plat::Audio& a = game_audio();
  enter({"en", 1});
  game.step(5);
  e.room_goto("room_menu_new");
  game.step(2);
  // The level after one full visit is the baseline, not zero, since sounds that outlive the room
  // may be held too. One stream leaked per visit would end nine above it.
  const std::size_t after_first = a.held_sounds();
  for (int visit = 0; visit < 9; ++visit) {
    enter({"en", 1});
    colorwave* s = asked();
    needle_at(s->x + s->width / 2);
    game.step(3);
    e.room_goto("room_menu_new");
    game.step(2);
  }
  EXPECT_EQ(a.held_sounds(), after_first);
  EXPECT_FALSE(e.exists<radio>());
}

TEST_F(RadioTest, MissingPackFilesGiveThePlaceholderAndSilentStations) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(game.data_dir()) / "packs/sd/radio";
  fs::remove(dir / "table.png");
  // The file's spelling differs from the field's. Removing a path that does not exist raises no
  // error, so a corrected spelling here would leave the file in place and the check for -1 would
  // fail.
  fs::remove(dir / "sounds/snd_radio_saund3.ogg");
  {
    // The inner scope closes the stream, so the broken bytes are on disk before the room loads.
    // They begin with the Ogg page mark, so a look at the first four bytes alone would accept
    // them.
    std::ofstream broken(dir / "sounds/snd_radio_saund4.ogg", std::ios::binary | std::ios::trunc);
    broken << "OggS not really";
  }
  enter({"en", 1});
  radio& r = ctl();
  EXPECT_EQ(r.spr_table, e.gfx().gear());
  EXPECT_TRUE(game.has_debug_line("SPRITE LOAD FATAL ERROR! spr_table file: sd/radio/table.png"));
  EXPECT_EQ(r.snd_radio_sound3, -1);
  EXPECT_EQ(r.snd_radio_sound4, -1);
  // Thirty draws from a bag of ten ask every colour at least twice, so both stations without a
  // stream are surely tuned to.
  for (int task = 0; task < 30; ++task) {
    r.user_event(0);
    colorwave* s = asked();
    needle_at(s->x + s->width / 2);
  }
  EXPECT_EQ(e.room_name(), "room_g12");
}

}  // namespace
