// The parent corner: the switches and what they save and play, the links and
// the other-apps button with their waits and refusals, the frame group's move
// in the second frame, the texts' sizes, and the ways in and out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "front_end/gate/background_cap.h"
#include "front_end/menu_music.h"
#include "front_end/menu_old/button_parent_controll.h"
#include "front_end/parent_corner/pc_links.h"
#include "platform/device/device.h"
#include "platform/text/text_renderer.h"
#include "shell/dialogs/no_internet.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/game_over/button_back.h"
#include "shell/sound/snd.h"
#include "tests/front_end/parent_corner/pc_fixture.h"

namespace {

using pc::Corner;
using pc::CornerGame;

// Drives the parent corner by simulated presses and checks what each leaves behind: shared switch
// values, lines in the settings file, music, opened addresses, analytics lines and the current
// room. Each test boots its own game, sets the shared globals, then enters the room, because entry
// reads them to decide on the music. Entering runs two frames, after which the frame group is in
// place and the terms link exists. Actions delayed by the click are judged by counting frames from
// the release.
bool music_playing() {
  return game_audio().is_playing(sound_named("snd_music"));
}

// The "settings.ini" [main] keys in the order the file holds them, as
// "key=value".
std::vector<std::string> saved(test::TestGame &g) {
  std::vector<std::string> out;
  // No file means nothing was ever saved, which the refused presses rely on as an empty list.
  if (!g.file_exists("settings.ini"))
    return out;
  std::string text = g.read_file("settings.ini"), line;
  // Spaces go first, so "voice = 0" and "voice=0" compare alike.
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  // The added line break flushes a last line that has none of its own.
  for (char c : text + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    if (line.rfind("voice=", 0) == 0 || line.rfind("music=", 0) == 0)
      out.push_back(line);
    line.clear();
  }
  return out;
}

TEST(ParentCornerSwitches, TableOfPresses) {
  // The sound switch carries the music with it both ways, so two presses from voice 1, music 0 end
  // with both on: 1, 0 to 0, 0 to 1, 1. The music switch changes and saves its own key alone, and
  // with the voice off it does nothing, not even write the file.
  struct Case {
    double voice, music;
    bool playing;
    std::vector<const char *> presses; // "sound" or "music"
    double voice_after, music_after;
    bool playing_after;
    std::vector<std::string> file; // [main] after, in file order
  } cases[] = {
      {1, 1, true, {"sound"}, 0, 0, false, {"voice=0", "music=0"}},
      {0, 0, false, {"sound"}, 1, 1, true, {"voice=1", "music=1"}},
      {1, 0, false, {"sound", "sound"}, 1, 1, true, {"voice=1", "music=1"}},
      {1, 1, true, {"music"}, 1, 0, false, {"music=0"}},
      {0, 0, false, {"music"}, 0, 0, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.voice) + " " + std::to_string(c.music) + " " +
                 c.presses[0]);
    CornerGame g;
    shell_globals().voice = c.voice;
    shell_globals().music = c.music;
    // The menu's boot leaves the loop playing, so a silent case has to stop it before entering;
    // entry with music at 0 then leaves it stopped.
    if (!c.playing)
      menu_music_stop();
    g.enter();
    ASSERT_EQ(music_playing(), c.playing);
    for (const char *p : c.presses) {
      if (std::string(p) == "sound") {
        g.tap(g.find<btn_voice>());
      } else {
        g.tap(g.find<btn_music>());
      }
    }
    EXPECT_EQ(shell_globals().voice, c.voice_after);
    EXPECT_EQ(shell_globals().music, c.music_after);
    EXPECT_EQ(music_playing(), c.playing_after);
    EXPECT_EQ(saved(g.game), c.file);
    // The switch's picture index is its value, 0 for off and 1 for on.
    EXPECT_EQ(g.find<btn_voice>()->image_index, c.voice_after);
    EXPECT_EQ(g.find<btn_music>()->image_index, c.music_after);
  }
}

TEST(ParentCornerSwitches,
     EnteringStartsTheSilentMusicOnceAndKeepsAPlayingOne) {
  CornerGame g;
  menu_music_stop();
  g.enter();
  ASSERT_TRUE(music_playing());
  // The voice number identifies the running loop. An unchanged number shows that the same playback
  // went on, where "is playing" alone would also pass after a restart.
  const int voice = menu_music_voice();
  g.game.step(5);
  EXPECT_EQ(menu_music_voice(), voice);
  g.enter(); // again, with the loop playing
  EXPECT_EQ(menu_music_voice(), voice);
  EXPECT_TRUE(game_audio().is_playing(voice));

  // With the setting off, entry must not start the stopped loop.
  shell_globals().music = 0;
  menu_music_stop();
  g.enter();
  EXPECT_FALSE(music_playing());
}

// The timer armed at the release (in its frame's begin step) counts that
// frame's timer phase first: the click's length with voice on, a timer of 1
// with it off.
TEST(ParentCornerLinks, OnlineTheAddressOpensAfterTheClickOrOneFrame) {
  for (double voice : {1.0, 0.0}) {
    SCOPED_TRACE(voice);
    CornerGame g;
    shell_globals().voice = voice;
    g.enter();
    const link_privacy_policy *link = g.find<link_privacy_policy>();
    ASSERT_NE(link, nullptr);
    g.game.press_room(0, link->x, link->y);
    g.game.step();
    EXPECT_TRUE(link->held);
    g.game.release_room(0, link->x, link->y);
    g.game.step(); // the release's frame
    const int wait = voice == 1 ? click_frames() : 1;
    // Without this, a click of one frame would make the voice-on and voice-off cases
    // indistinguishable.
    EXPECT_GT(click_frames(), 1);
    // The release's frame has already run, hence the minus one. With the voice off the wait is 1
    // and the result 0: the address was open before the helper took a step.
    EXPECT_EQ(g.frames_to_open(), wait - 1);
    ASSERT_EQ(plat::opened_urls().size(), 1u);
    EXPECT_EQ(plat::opened_urls()[0], "https://example.org/privacy");
    EXPECT_EQ(services_globals().privacy_policy_link,
              "https://example.org/privacy");
    EXPECT_EQ(g.reports({"new_mnt", "press", "privacy_policy", "room_pc_new"}),
              1);
  }
}

TEST(ParentCornerLinks, TheTermsLinkOpensItsOwnAddress) {
  CornerGame g;
  g.enter();
  g.tap(g.find<link_terms_of_use>());
  // The tap has already run the release's frame, so this many further frames outlast the click.
  g.game.step(click_frames());
  ASSERT_EQ(plat::opened_urls().size(), 1u);
  EXPECT_EQ(plat::opened_urls()[0], "https://example.org/terms");
  EXPECT_EQ(g.reports({"new_mnt", "press", "terms_of_use", "room_pc_new"}), 1);
}

TEST(ParentCornerLinks, OfflineANoticeAtTheCentreAndNothingOpens) {
  CornerGame g(pc::offline());
  g.enter();
  g.tap(g.find<link_privacy_policy>());
  const no_internet *n = g.find<no_internet>();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->x, 512);
  EXPECT_EQ(n->y, 287.5);
  EXPECT_EQ(n->depth, -1000);
  // Waiting past the click's length shows that the refused press left no timer to open the address
  // later.
  g.game.step(click_frames() + 2);
  EXPECT_TRUE(plat::opened_urls().empty());
}

// A press outside the notice closes it a frame later, so each press meets a
// fresh one.
TEST(ParentCornerLinks, WithTheNoticeOrTheGateUpPressesAreRefused) {
  CornerGame g;
  g.enter();
  // Presses and releases over the target with exactly one new notice up.
  auto refused = [&](plat::Instance *target) {
    g.e.destroy_all<no_internet>();
    g.e.create<no_internet>(512, 287.5, -1000);
    g.game.press_room(0, target->x, target->y);
    g.game.step();
    g.game.release_room(0, target->x, target->y);
    g.game.step();
  };
  link_privacy_policy *link = g.find<link_privacy_policy>();
  refused(link);
  EXPECT_FALSE(link->held);
  for (pc_btn_parent *b : g.game.all<pc_btn_parent>()) {
    SCOPED_TRACE(b->object_name());
    refused(b);
    EXPECT_FALSE(b->mouse_down);
  }
  // Long enough for a delayed action to come through. The room would betray the language or
  // roadmap button, an opened address the links or other apps, and the voice or the saved file the
  // switches.
  g.game.step(click_frames() + 2);
  EXPECT_EQ(g.e.room_name(), "room_pc_new");
  EXPECT_TRUE(plat::opened_urls().empty());
  EXPECT_EQ(shell_globals().voice, 1);
  EXPECT_TRUE(saved(g.game).empty());

  // The notice has to go first, so that the gate alone accounts for the refusal. The handler is
  // then called directly, which tests its own check whatever the touch handling lets through.
  g.e.destroy_all<no_internet>();
  ASSERT_TRUE(open_parental_gate());
  link->on_touch_press();
  EXPECT_FALSE(link->held);
}

TEST(ParentCornerOtherApps, OpensAfterTheClickEvenOfflineAndSilent) {
  CornerGame g(pc::offline());
  shell_globals().voice = 0;
  g.enter();
  const btn_other_games *b = g.find<btn_other_games>();
  g.game.press_room(0, b->x, b->y);
  g.game.step();
  g.game.release_room(0, b->x, b->y);
  g.game.step();
  // Unlike the links, this button waits the click's full length even with the voice off.
  EXPECT_EQ(g.frames_to_open(), click_frames() - 1);
  ASSERT_EQ(plat::opened_urls().size(), 1u);
  EXPECT_EQ(plat::opened_urls()[0], "https://example.org/apps");
  EXPECT_EQ(g.reports({"new_mnt", "press", "other_games"}), 1);
  EXPECT_FALSE(g.e.exists<no_internet>());
}

TEST(ParentCornerOtherApps, ANoticeThatCameUpMeanwhileStopsIt) {
  CornerGame g;
  g.enter();
  g.tap(g.find<btn_other_games>());
  // The notice arrives while the button's timer runs, so the check has to be repeated when it
  // ends. The report is missing as well: it goes with the opening, not with the press.
  g.e.create<no_internet>(512, 287.5, -1000);
  g.game.step(click_frames() + 2);
  EXPECT_TRUE(plat::opened_urls().empty());
  EXPECT_EQ(g.reports({"other_games"}), 0);
}

TEST(ParentCornerRoom, TheFrameGroupMovesInTheSecondFrameAndTheTermsLinkComes) {
  CornerGame g;
  // Entering the usual way would run the two frames this test has to watch one at a time.
  g.go("room_pc_new");
  frame_pc *frame = g.find<frame_pc>();
  ASSERT_NE(frame, nullptr);
  // Off its place by 112, so that the move to 512 can be seen; a text placed at 512 must end at
  // 624.
  frame->x = 400;
  struct Placed {
    const plat::Instance *i;
    double x;
  };
  std::vector<Placed> moved;
  moved.push_back({g.find<text_settings_pc>(), 512});
  for (pc_btn_parent *b : g.game.all<pc_btn_parent>())
    moved.push_back({b, b->x});
  // The settings text and the five buttons.
  ASSERT_EQ(moved.size(), 6u);
  g.game.step(); // the first frame
  EXPECT_FALSE(g.e.exists<link_terms_of_use>());
  EXPECT_EQ(frame->x, 400);
  g.game.step();
  EXPECT_EQ(frame->x, 512);
  for (const Placed &p : moved)
    EXPECT_EQ(p.i->x, p.x + 112) << p.i->object_name();
  // The privacy link does not belong to the group: it stands at 512 while the others shift.
  EXPECT_EQ(g.find<link_privacy_policy>()->x, 512);
  const link_terms_of_use *terms = g.find<link_terms_of_use>();
  ASSERT_NE(terms, nullptr);
  EXPECT_EQ(terms->x, 512);
  EXPECT_EQ(terms->y, 463);
  EXPECT_EQ(terms->depth, -1);
  // More frames must not make a second terms link.
  g.game.step(3);
  EXPECT_EQ(g.e.count<link_terms_of_use>(), 1);
}

int lines_of(const std::string &text, double size, int style, double wrap) {
  plat::TextRenderer r(text, static_cast<int>(size), style,
                       static_cast<int>(wrap),
                       text_render_globals().cur_render_lang);
  int lines = 0;
  // Line numbers count from 0, so the highest plus one is the count; a text without runs gives 0.
  for (const plat::TextRun &run : r.runs())
    lines = std::max(lines, run.line + 1);
  return lines;
}

TEST(ParentCornerRoom, TheOtherAppsTextInIndonesianAndVietnamese) {
  struct Case {
    const char *lang;
    double size, offset;
  } cases[] = {{"id", 18, 12}, {"vi", 20, 20}, {"en", 20, 20}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lang);
    CornerGame g(pc::in_language(c.lang));
    g.enter();
    btn_other_games *b = g.find<btn_other_games>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->font_size, c.size);
    EXPECT_EQ(b->text_offset, c.offset);
    // -1 stands for no text image yet, and the image's name is needed below to find its draws.
    ASSERT_NE(b->text_img, -1);
    const std::string text = hash_to_line_breaks(render_pc_text("other_games"));
    EXPECT_EQ(lines_of(text, c.size, 14, 260),
              std::string(c.lang) == "en" ? 1 : 2);
    // The text drawn at the offset: its centre x, from the recording.
    g.game.step();
    const auto &calls = static_cast<plat::RecordingGraphics &>(g.e.gfx()).calls;
    const std::string name = g.e.gfx().image_name(b->text_img);
    int at_offset = 0;
    for (const std::string &call : calls) {
      // Matching the whole start, with the space after the name, keeps out images whose names
      // merely begin the same.
      if (call.rfind("draw_image " + name + " 0 ", 0) != 0)
        continue;
      // The number right after the prefix is the draw's x; a match adds 1.
      at_offset +=
          std::stod(call.substr(("draw_image " + name + " 0 ").size())) ==
          b->x + c.offset;
    }
    EXPECT_EQ(at_offset,
              2); // the first shadow and the image; the other shadows step left
  }
}

TEST(ParentCornerRoom,
     LanguageAndRoadmapLeadOutAndTheCornerIsBuiltAnewOnReturn) {
  CornerGame g;
  g.enter();
  // Entry writes this line even though the test goes straight to the room and no gate was solved,
  // so the count grows with every building of the corner.
  EXPECT_EQ(g.reports({"parent_corner", "captcha", "solve_right"}), 1);
  EXPECT_EQ(g.reports({"parent_corner", "pc", "enter"}), 1);
  // The id is kept, not the pointer, because the link does not survive the change of room.
  const plat::InstId first_terms = g.find<link_terms_of_use>()->id();

  g.tap(g.find<lang>());
  g.game.step();
  EXPECT_EQ(g.e.room_name(), "room_language");
  g.enter();
  EXPECT_EQ(g.reports({"parent_corner", "pc", "enter"}), 2);
  ASSERT_NE(g.find<link_terms_of_use>(), nullptr);
  EXPECT_NE(g.find<link_terms_of_use>()->id(), first_terms);

  g.tap(g.find<btn_roadmap>());
  g.game.step();
  EXPECT_EQ(g.e.room_name(), "room_roadmap");
  EXPECT_EQ(g.reports({"new_mnt", "press", "roadmap"}), 1);
  g.game.back();
  ASSERT_TRUE(
      g.game.step_until([&] { return g.e.room_name() == "room_pc_new"; }, 10));
  g.game.step(2);
  EXPECT_EQ(g.reports({"parent_corner", "captcha", "solve_right"}), 3);
  EXPECT_EQ(g.e.count<link_terms_of_use>(), 1);
}

TEST(ParentCornerRoom,
     TheBackButtonAndTheBackKeyLeaveForTheMenuWithoutAnInterstitial) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key);
    CornerGame g;
    g.enter();
    g.game.step(60);
    if (key) {
      g.game.back();
    } else {
      g.tap(g.find<button_back>());
    }
    // The room is noted after each frame, since an interstitial that came and went would not show
    // in the final name.
    std::vector<std::string> rooms;
    for (int i = 0; i < 30; ++i) {
      g.game.step();
      rooms.push_back(g.e.room_name());
    }
    EXPECT_EQ(g.e.room_name(), "room_menu_old");
    EXPECT_EQ(std::count(rooms.begin(), rooms.end(), "rm_universal_inter"), 0);
  }
}

TEST(ParentCornerRoom, TheGatesRoadLeadsIn) {
  CornerGame g;
  g.tap(g.find<button_parent_controll>());
  const background_cap *panel = g.find<background_cap>();
  ASSERT_NE(panel, nullptr);
  buton_cap *right = nullptr;
  // The right answer is the button whose digit equals the panel's sum; if none matches, the null
  // pointer fails inside the tap.
  for (buton_cap *b : g.game.all<buton_cap>()) {
    if (b->digit() == panel->sum)
      right = b;
  }
  g.tap(right);
  ASSERT_TRUE(
      g.game.step_until([&] { return g.e.room_name() == "room_pc_new"; }, 5));
  g.game.step(2);
  EXPECT_EQ(g.e.count<link_terms_of_use>(), 1);
  EXPECT_EQ(g.e.count<pc_btn_parent>(), 5);
}

} // namespace
