// The new main menu: the room's entry from a fresh boot, the button table, presses
// about the base line, the missing pack, the attention cycle, the first-run overlay
// with its hand, and the guards.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "action_games/birds_attack/g14_globals.h"
#include "front_end/gate/background_cap.h"
#include "front_end/menu_music.h"
#include "front_end/menu_old/block_everything.h"
#include "front_end/menu_old/button_parent_controll.h"
#include "front_end/packs/downloader.h"
#include "front_end/packs/progress_bar.h"
#include "platform/files/ini_file.h"
#include "services/analytics/analytics.h"
#include "services/promo/ipromo_control_new.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/dialogs/fake_progress_bar.h"
#include "shell/dialogs/no_internet.h"
#include "shell/globals.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "tests/front_end/menu_new/menu_new_fixture.h"

namespace {

using menu_new::Boot;
using menu_new::MenuGame;

// Each test boots a MenuGame, sends presses as fingers in room coordinates and reads the results
// from the live instances. The first entry after a fresh boot raises an overlay under which only
// game 1 takes a press, so tests of the ordinary menu call revisit() first, which leaves the room
// and enters it again without the overlay. Buttons are addressed by table row counted from zero,
// so row 3 is the one with the image "spr_menu4".
constexpr double kTol = 1e-6;

// Adds up the playing state of "btn_1" to "btn_5", so a caller can tell silence (0) from one sound
// (1) or several at once, without knowing which of the five was picked.
int playing_btn_sounds() {
  int n = 0;
  for (int i = 1; i <= 5; ++i) n += game_audio().is_playing(sound_named("btn_" + std::to_string(i)));
  return n;
}

// Matches only at the start of a recorded call, so the arguments after the prefix don't matter.
// The cast to a reference throws when the engine draws with anything but the recording graphics.
bool called(plat::Engine& e, const std::string& prefix) {
  for (const std::string& c : dynamic_cast<plat::RecordingGraphics&>(e.gfx()).calls) {
    if (c.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

TEST(MenuNew, AFreshBootPickedByRemoteConfigEndsHereWithTheOldMenusEntry) {
  MenuGame m;
  plat::Engine& e = m.e;
  EXPECT_EQ(services_globals().main_menu_room, "room_menu_new");
  EXPECT_TRUE(e.exists<main_menu_controller_new>());
  EXPECT_TRUE(e.exists<ipromo_control_new>());
  EXPECT_EQ(e.count<button_parent_controll>(), 1);
  EXPECT_TRUE(shell_globals().hello) << "the corner button's greeting";
  EXPECT_TRUE(game_audio().is_playing(sound_named("snd_music")));
  const ShellGlobals& g = shell_globals();
  EXPECT_EQ(g.g6, 1);
  EXPECT_TRUE(g.key_block);
  EXPECT_EQ(g.sn4, sound_named("snd_click"));
  EXPECT_EQ(hint_globals().good_x, 224);
  EXPECT_GE(g.col_numb, 0);
  EXPECT_LE(g.col_numb, 19);
  // A second entry must not leave duplicates behind: the corner button and the controller are
  // still one each.
  m.revisit();
  EXPECT_EQ(e.count<button_parent_controll>(), 1);
  EXPECT_EQ(e.count<main_menu_controller_new>(), 1);
}

TEST(MenuNew, EveryRowAtItsPlaceWithItsRoomAndPack) {
  struct Row {
    std::string image, room, res;
    double x, y, offset;
  };
  // Image and room numbers don't run in step: "spr_menu5" leads to "room_g6" and "spr_menu6" to
  // "room_g5". The offset is the distance from y down to the base line, so the first row stands on
  // 199 + 21 = 220.
  const Row rows[] = {
      {"spr_menu1", "room_g1", "none", 187, 199, 21},       {"spr_menu2", "room_g2", "none", 94, 330, 50},
      {"spr_menu3", "room_g3", "none", 159, 495, 35},       {"spr_menu4", "room_g4", "none", 309, 435, 66},
      {"spr_menu5", "room_g6", "apple_game", 274, 352, 19}, {"spr_menu6", "room_g5", "none", 323, 141, 62},
      {"spr_menu7", "room_g11", "sd/birds", 457, 259, 1},   {"spr_menu8", "room_g8", "sd/g-8", 424, 339, 52},
      {"spr_menu9", "room_g7", "none", 530, 448, 55},       {"spr_menu10", "room_g9", "race_game", 652, 332, 68},
      {"spr_menu11", "room_g10", "none", 596, 186, 55},     {"spr_menu12", "room_g12", "sd/radio", 814, 200, 0},
      {"spr_menu13", "room_g13", "none", 944, 190, 93},     {"spr_menu14", "room_g14", "none", 801, 285, 37},
      {"spr_menu_pombly_house", "", "none", 818, 441, 65},  {"spr_menu_coming_soon", "", "none", 976, 475, 4},
  };
  MenuGame m;
  plat::Engine& e = m.e;
  m.revisit();  // the first run lifts game 1 above its layer
  ASSERT_EQ(e.count<menu_button_new>(), 16);
  const std::vector<PackEntry>& packs = downloader_globals().for_load;
  for (int i = 0; i < 16; ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.image);
    const menu_button_new* b = m.button(i);
    EXPECT_EQ(e.gfx().image_name(b->sprite_index), r.image);
    EXPECT_NEAR(b->x, r.x, kTol);
    EXPECT_NEAR(b->y, r.y, kTol);
    EXPECT_EQ(b->base_line, r.y + r.offset);
    EXPECT_EQ(b->my_room, r.room);
    EXPECT_EQ(b->res, r.res);
    EXPECT_TRUE(b->active);
    EXPECT_EQ(b->house, i == 14);
    EXPECT_EQ(b->depth, 0) << "on the layer \"Instances\"";
    // A button without a pack keeps -1; any other value indexes for_load, and the entry found
    // there must agree with the button on both path and room.
    if (r.res == "none") {
      EXPECT_EQ(b->pack_index, -1);
    } else {
      ASSERT_GE(b->pack_index, 0);
      EXPECT_EQ(packs[b->pack_index].path, r.res);
      EXPECT_EQ(packs[b->pack_index].room, r.room);
    }
  }
}

TEST(MenuNew, TheHouseAndTheSignTakeNoPress) {
  MenuGame m;
  m.revisit();  // past the first-run overlay
  for (int row : {14, 15}) {
    SCOPED_TRACE(row);
    menu_button_new* b = m.button(row);
    m.press(b);
    // Ten steps are long enough for a shrink to show if the press had been taken.
    m.game.step(10);
    EXPECT_FALSE(b->mouse_down);
    EXPECT_EQ(b->image_xscale, 1) << "not even the shrink";
    m.release(b);
    m.game.step();
    EXPECT_EQ(m.e.room_name(), "room_menu_new");
    EXPECT_EQ(playing_btn_sounds(), 0);
  }
}

TEST(MenuNew, APressShrinksAboutTheBaseLineWithoutAClickAndTheReleaseGoesToTheGame) {
  MenuGame m;
  plat::Engine& e = m.e;
  m.revisit();
  menu_button_new* b = m.button(3);  // "spr_menu4", game 4
  m.press(b);
  // The relation is checked on every frame of the shrink, not just at its end. The base line is
  // 435 + 66 = 501, so at a scale of 0.9 the origin sits at 501 - 59.4 = 441.6, below its resting
  // 435.
  for (int f = 0; f < 20; ++f) {
    m.game.step();
    EXPECT_NEAR(b->y, b->base_line - 66 * b->image_yscale, kTol);
  }
  EXPECT_NEAR(b->image_xscale, 0.9, 0.01);
  EXPECT_GT(b->y, 435) << "shrunk toward its base line";
  EXPECT_FALSE(game_audio().is_playing(sound_named("snd_click")));
  // The game is entered on the release, and only then does one of the button sounds play; the
  // press itself stays silent.
  m.release(b);
  m.game.step();
  EXPECT_FALSE(game_audio().is_playing(sound_named("snd_click")));
  EXPECT_EQ(playing_btn_sounds(), 1);
  EXPECT_EQ(e.room_name(), "room_g4");

  // The colouring book is image 6; image 5 feeds the animals. The book says its start
  // voice for the flag the menu set, and takes the flag back.
  struct Case {
    int row;
    std::string room;
    bool start_voice;
  };
  // The flag reads 0 after both taps, so it can't show by itself whether the menu set it. The
  // start voice tells the two cases apart.
  for (const Case& c : {Case{5, "room_g5", true}, Case{4, "room_g6", false}}) {
    SCOPED_TRACE(c.room);
    e.room_goto("room_menu_new");
    m.game.step(2);
    shell_globals().say_paint = 0;
    m.tap(m.button(c.row));
    EXPECT_EQ(shell_globals().say_paint, 0);
    EXPECT_EQ(game_audio().is_playing(sound_named("en_g5_start_lets_color")), c.start_voice);
    EXPECT_EQ(e.room_name(), c.room);
  }
}

TEST(MenuNew, TheRadioWithoutItsPack) {
  Boot boot;
  boot.missing_packs = {"sd/radio"};
  MenuGame m(boot);
  plat::Engine& e = m.e;
  m.revisit();
  menu_button_new* radio = m.button(11);
  ASSERT_FALSE(radio->active);
  EXPECT_EQ(radio->res, "sd/radio");
  m.game.step();
  // The connection state is read here, not assumed: the spinner is expected exactly when the game
  // believes it is online, while the grey shader is expected either way.
  const bool online = downloader_globals().internet_state;
  EXPECT_TRUE(called(e, "set_shader shd_desaturateL"));
  EXPECT_EQ(called(e, "draw_image spr_logo_loading"), online);
  const double turned = radio->loading_rotation;
  m.game.step();
  EXPECT_EQ(radio->loading_rotation, turned + 5);

  // Its turn passes to the next button in the same frame.
  main_menu_controller_new* c = e.first<main_menu_controller_new>();
  // All buttons are stopped first, so any that plays afterwards was started by the event below.
  e.with<menu_button_new>([](menu_button_new& b) { b.image_speed = 0; });
  // Row 11 is the radio, which can't play while its pack is missing. A single advance would leave
  // the position at 12 with nothing playing.
  c->attention_position = 11;
  c->user_event(0);
  int playing = 0;
  e.with<menu_button_new>([&](menu_button_new& b) { playing += b.image_speed != 0; });
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(radio->image_speed, 0);
  EXPECT_NE(c->attention_position, 12) << "advanced once more past the skipped turn";

  // Offline: the notice; online: the pack's overlay, once.
  e.global<plat::Settings>().set("network", "connected", "0");
  m.tap(radio);
  EXPECT_TRUE(e.exists<no_internet>());
  EXPECT_FALSE(e.exists<progress_bar>());
  EXPECT_EQ(e.room_name(), "room_menu_new");
  // The notice blocks presses on the menu, so the next tap would be lost if it were still up.
  ASSERT_TRUE(m.game.step_until([&] { return !e.exists<no_internet>(); }, 400));
  e.global<plat::Settings>().set("network", "connected", "1");
  m.tap(radio);
  ASSERT_EQ(e.count<progress_bar>(), 1);
  EXPECT_EQ(m.game.find<progress_bar>()->res, "sd/radio");
  // The overlay already keeps fingers off the button, so the action is called directly to prove
  // that it doesn't create a second overlay.
  radio->user_event(15);
  EXPECT_EQ(e.count<progress_bar>(), 1);
  EXPECT_EQ(e.room_name(), "room_menu_new");

  // The pack arrives: coloured, its overlay gone, the next tap plays.
  downloader_globals().for_load[radio->pack_index].ready = 1;
  // One step is enough for the button to notice the ready pack; no re-entry of the room is needed.
  m.game.step();
  EXPECT_TRUE(radio->active);
  EXPECT_FALSE(e.exists<progress_bar>());
  m.tap(radio);
  EXPECT_EQ(e.room_name(), "room_g12");
}

TEST(MenuNew, TheAttentionCycleOneButtonAtATime) {
  MenuGame m;
  plat::Engine& e = m.e;
  m.revisit();
  const main_menu_controller_new* c = e.first<main_menu_controller_new>();
  // The last position is an index, so 15 stands for sixteen buttons.
  EXPECT_EQ(c->last_position, 15);
  std::set<int> played;
  // The -1 means that no turn has ended yet, so the first turn, which has no turn before it, adds
  // no gap.
  int ended_at = -1, turns = 0;
  std::vector<int> gaps;
  // At 60 steps a second this watches the menu for 40 seconds, long enough for more than 20 turns.
  for (int f = 0; f < 60 * 40; ++f) {
    // Speeds are noted before the step and compared after it: a change from 0 to nonzero is a turn
    // starting, the reverse is one ending.
    std::vector<double> before;
    for (int i = 0; i < 16; ++i) before.push_back(m.button(i)->image_speed);
    m.game.step();
    ASSERT_GE(c->attention_position, 0);
    ASSERT_LE(c->attention_position, 15);
    int playing = 0;
    for (int i = 0; i < 16; ++i) {
      const menu_button_new* b = m.button(i);
      playing += b->image_speed != 0;
      if (before[i] == 0 && b->image_speed != 0) {
        played.insert(i);
        ++turns;
        // Counts frames from the end of one turn to the start of the next. A turn that ends at
        // frame 100 must be followed by one at frame 160.
        if (ended_at != -1) gaps.push_back(f - ended_at);
      }
      if (before[i] != 0 && b->image_speed == 0) {
        ended_at = f;
        EXPECT_EQ(b->image_index, 1) << "rests on frame 1";
      }
    }
    ASSERT_LE(playing, 1);
  }
  EXPECT_GT(turns, 20);
  EXPECT_GT(played.size(), 10u) << "the house and the sign take turns too";
  for (int gap : gaps) EXPECT_EQ(gap, 60);
}

TEST(MenuNew, FirstRunLiftsGameOneAndTheHandTapsItAgainAndAgain) {
  MenuGame m;
  plat::Engine& e = m.e;
  // The overlay belongs to the first session, so the counter is checked before anything that
  // depends on it.
  ASSERT_EQ(e.first<analytics>()->session_counter, 1);
  ASSERT_TRUE(e.exists<block_everything_except_g1>());
  plat::IniFile ini(m.game.data_dir() + "/settings.ini");
  // The flag is already cleared on disk while the overlay is still up. The fallback of 1 makes a
  // missing key fail the check too.
  EXPECT_EQ(ini.read_number("vars", "block_everything_except_g1", 1), 0);
  menu_button_new* g1 = m.button(0);
  // Lifted from the depth of 0 that the button has on later visits.
  EXPECT_EQ(g1->depth, -5001);

  // The hand taps game 1, and again 1 s after each gesture, touches or not.
  ASSERT_TRUE(m.game.step_until([&] { return e.exists<hand_help>(); }, 120));
  const hand_help* h = m.game.find<hand_help>();
  EXPECT_NEAR(h->x, g1->x, kTol);
  EXPECT_NEAR(h->y, g1->y, kTol);
  EXPECT_EQ(h->animation(), "action_1");
  ASSERT_TRUE(m.game.step_until([&] { return !e.exists<hand_help>(); }, 1200));
  // A touch on empty ground with another finger, to show that it neither cancels nor restarts the
  // wait for the next hand.
  m.game.press_room(3, 600, 100);
  m.game.step();
  m.game.release_room(3, 600, 100);
  int frames = 0;
  // The limit of 200 ends the loop if the hand never returns, and the count below then fails.
  while (!e.exists<hand_help>() && frames < 200) {
    m.game.step();
    ++frames;
  }
  // The step between the press and the release above isn't counted, which the tolerance of 3
  // absorbs.
  EXPECT_NEAR(frames, 60, 3);

  // Only game 1 takes a press.
  menu_button_new* g2 = m.button(1);
  m.press(g2);
  m.game.step();
  EXPECT_FALSE(g2->mouse_down);
  m.release(g2);
  m.game.step();
  m.press(g1);
  m.game.step();
  EXPECT_TRUE(g1->mouse_down);
  m.release(g1);
  m.game.step();
  EXPECT_EQ(e.room_name(), "room_g1");

  // A later launch with the flag set again shows none.
  ini.write_number("vars", "block_everything_except_g1", 1);
  // The flag is back at 1, so the session counter alone must keep the overlay away.
  e.first<analytics>()->session_counter = 2;
  m.revisit();
  EXPECT_FALSE(e.exists<block_everything_except_g1>());
  // Well past the 120 steps within which the first run has to show its hand.
  m.game.step(200);
  EXPECT_FALSE(e.exists<hand_help>());
}

TEST(MenuNew, TheGuardsAndTheCornerButtonAsInTheOldMenu) {
  struct Guard {
    std::string name;
    std::function<void(plat::Engine&)> raise;
  };
  const Guard cases[] = {
      {"gate", [](plat::Engine&) { open_parental_gate(); }},
      {"no_internet", [](plat::Engine& e) { e.create<no_internet>(900, 500, -1000); }},
      {"exit_dialog", [](plat::Engine& e) { e.create<exit_dialog>(0, 0, -1000); }},
      {"fake_progress_bar", [](plat::Engine& e) { e.create<fake_progress_bar>(900, 500, -1000); }},
      {"progress_bar", [](plat::Engine& e) { e.create<progress_bar>(0, 0, -1000); }},
  };
  MenuGame m;
  plat::Engine& e = m.e;
  for (const Guard& c : cases) {
    SCOPED_TRACE(c.name);
    m.revisit();
    c.raise(e);
    // Both instances are looked up after each re-entry, since pointers from an earlier visit may
    // no longer be valid.
    menu_button_new* b = m.button(2);
    const button_parent_controll* corner = m.game.find<button_parent_controll>();
    m.press(b);
    // A second finger presses the corner button in the same step, so one guard is tested against
    // both kinds of button at once.
    m.game.press_room(1, corner->x, corner->y);
    m.game.step();
    EXPECT_FALSE(b->mouse_down);
    EXPECT_FALSE(corner->mouse_down);
    // Both fingers are lifted before the next case, so none is carried over as held.
    m.release(b);
    m.game.release_room(1, corner->x, corner->y);
    m.game.step();
    EXPECT_EQ(e.room_name(), "room_menu_new");
  }
  // The action itself does nothing while the gate is up.
  m.revisit();
  ASSERT_TRUE(open_parental_gate());
  shell_globals().say_paint = 0;
  // Calling the action directly goes around the press guard. Row 5 is the colouring book, the
  // button that would set say_paint, so a flag still at 0 shows that the action stopped before
  // setting it.
  m.button(5)->user_event(15);
  m.game.step();
  EXPECT_EQ(e.room_name(), "room_menu_new");
  EXPECT_EQ(shell_globals().say_paint, 0);

  // The corner button opens the gate.
  m.revisit();
  const button_parent_controll* corner = m.game.find<button_parent_controll>();
  m.game.press_room(0, corner->x, corner->y);
  m.game.step();
  m.game.release_room(0, corner->x, corner->y);
  m.game.step();
  EXPECT_TRUE(e.exists<background_cap>());
  EXPECT_EQ(shell_globals().roome, "room_pc");
}

TEST(MenuNew, TheBirdsAttackButtonEntersItOnTheSavedLevel) {
  // The save is written by the hook that runs before the boot starts, so the game finds it from
  // its first frame.
  MenuGame m({}, [](MenuGame& g) { g.game.write_file("save.ini", "[birds_attack]\nmode = 0\ncur_level = 4\n"); });
  m.revisit();
  menu_button_new* b = m.button(13);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(m.e.gfx().image_name(b->sprite_index), "spr_menu14");
  m.tap(b);
  // Two more steps let the new room settle before its globals are read.
  m.game.step(2);
  EXPECT_EQ(m.e.room_name(), "room_g14");
  EXPECT_EQ(g14_globals().cur_level, 4);
}

TEST(MenuNew, TheBirdsButtonWithItsPackReadyEntersTheBirdsGame) {
  MenuGame m;
  m.revisit();
  menu_button_new* b = m.button(6);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(m.e.gfx().image_name(b->sprite_index), "spr_menu7");
  // A default Boot lists no missing packs, so "sd/birds" is on the device and the button is active
  // from the start.
  EXPECT_TRUE(b->active);
  m.tap(b);
  m.game.step(2);
  EXPECT_EQ(m.e.room_name(), "room_g11");
}

TEST(MenuNew, TheBoatsButtonEntersTheBoats) {
  MenuGame m;
  m.revisit();
  // Row 10 has the image "spr_menu11" but leads to "room_g10", and it needs no pack.
  menu_button_new* b = m.button(10);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(m.e.gfx().image_name(b->sprite_index), "spr_menu11");
  m.tap(b);
  m.game.step(2);
  EXPECT_EQ(m.e.room_name(), "room_g10");
}

}  // namespace
