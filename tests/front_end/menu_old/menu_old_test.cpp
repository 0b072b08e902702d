// The old main menu: the room's entry, the grid, the first-run overlays, the packs,
// a game's tap, the music, the greeting and the attention cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "action_games/birds_attack/g14_globals.h"
#include "front_end/menu_music.h"
#include "front_end/menu_old/block_everything.h"
#include "front_end/menu_old/button_parent_controll.h"
#include "front_end/menu_old/controller_old_menu.h"
#include "front_end/menu_old/new_game.h"
#include "front_end/packs/downloader.h"
#include "front_end/packs/progress_bar.h"
#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/runtime/settings.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/analytics/analytics.h"
#include "services/promo/ipromo_control_old.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/dialogs/no_internet.h"
#include "shell/game_over/cycle_hooks.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"
#include "shorts/launcher/btn_g15.h"
#include "tests/front_end/menu_old/menu_fixture.h"

namespace {

using menu::Boot;
using menu::MenuGame;

// Reads a first-run flag from settings.ini through a freshly opened IniFile instead of asking the
// menu what it holds in memory. A key that was never written reads as 1, so a result of 0 proves
// that the overlay has been shown and that its flag was stored.
double vars_flag(const MenuGame& m, const std::string& key) {
  plat::IniFile ini(m.game.data_dir() + "/settings.ini");
  return ini.read_number("vars", key, 1);
}

// Puts a flag back by hand, so that a later visit can be tested as if the overlay were still due.
// Writing 1 has the same meaning for vars_flag as a key that is absent.
void set_vars_flag(const MenuGame& m, const std::string& key, double v) {
  plat::IniFile ini(m.game.data_dir() + "/settings.ini");
  ini.write_number("vars", key, v);
}

// Positions in room units are compared within a hundredth, because some expected values below are
// rounded: the first row's y is written as 129.17 for 50 + 475 / 6 = 129.1666...
constexpr double kTol = 0.01;

TEST(MenuOld, AFreshBootInEnglishReachesTheMenuWithItsOverlayMusicGreetingAndHand) {
  MenuGame m;
  plat::Engine& e = m.e;
  // The launcher counts as a menu item too, so English has games 1 to 14 plus btn_g15, which
  // m.button(15) finds.
  EXPECT_EQ(e.count<btn_menu_item_parent_old>(), 15);
  EXPECT_TRUE(e.exists<btn_g15>());
  EXPECT_TRUE(e.exists<controller_old_menu>());
  EXPECT_TRUE(e.exists<ipromo_control_old>());
  EXPECT_EQ(e.count<button_parent_controll>(), 1);
  EXPECT_TRUE(game_audio().is_playing(sound_named("snd_music")));
  EXPECT_TRUE(shell_globals().hello);
  EXPECT_NE(shell_globals().hello_sound, -1);
  ASSERT_TRUE(e.exists<block_everything_except_g_shorts>());
  EXPECT_EQ(vars_flag(m, "block_everything_except_g_shorts"), 0);
  // The hand is not there when the menu opens. It comes some frames later, so the test waits up to
  // 120 frames and then checks that it points at the launcher.
  ASSERT_TRUE(m.game.step_until([&] { return e.exists<hand_help>(); }, 120));
  const hand_help* h = m.game.find<hand_help>();
  const btn_g15* launcher = m.game.find<btn_g15>();
  EXPECT_DOUBLE_EQ(h->x, launcher->x);
  EXPECT_DOUBLE_EQ(h->y, launcher->y);
  EXPECT_EQ(h->animation(), "action_1");
}


// The globals are first filled with values the menu would not leave behind, so a right value
// afterwards can only come from entering the room. Without that, a default left over from the
// start could pass for a written one.
TEST(MenuOld, EnteringSetsTheGlobalsTheGamesRead) {
  MenuGame m;
  ShellGlobals& g = shell_globals();
  g.g6 = 0;
  g.roome = "x";
  g.key_block = false;
  g.sn4 = g.sn5 = -1;
  no_internet_globals().previous_selected_lang = 77;
  std::set<double> pictures;
  // If all 20 values are equally likely, 40 visits bring about 17 different ones. Asking for more
  // than 8 leaves a wide margin for chance and still catches a number that is stuck or drawn from
  // a small part of the range.
  for (int i = 0; i < 40; ++i) {
    m.revisit();
    pictures.insert(g.col_numb);
  }
  EXPECT_EQ(g.g6, 1);
  EXPECT_EQ(g.roome, "");
  EXPECT_TRUE(g.key_block);
  EXPECT_EQ(g.sn4, sound_named("snd_click"));
  EXPECT_EQ(g.sn5, sound_named("snd_click"));
  EXPECT_EQ(hint_globals().good_x, 224);
  EXPECT_EQ(hint_globals().good_y, 160);
  EXPECT_EQ(no_internet_globals().previous_selected_lang, -1);
  // The set is sorted, so its first and last elements are the smallest and the largest number
  // drawn. Checking these two bounds all the values.
  EXPECT_GE(*pictures.begin(), 0);
  EXPECT_LE(*pictures.rbegin(), 19);
  EXPECT_GT(pictures.size(), 8u);
  for (double p : pictures) EXPECT_EQ(p, std::floor(p));
  // One corner button however often the menu is built.
  EXPECT_EQ(m.e.count<button_parent_controll>(), 1);
  const button_parent_controll* c = m.game.find<button_parent_controll>();
  EXPECT_NEAR(c->x, view_globals().view_x + 70, kTol);
  EXPECT_NEAR(c->y, view_globals().view_y + 70, kTol);
  EXPECT_EQ(c->depth, -2001);
}

struct GridCase {
  std::string language;
  std::vector<int> row_sizes;
  bool launcher;
};

// The view is made exactly as large as the room, so that the cell sizes can be worked out by hand.
// The middle row decides the layout: with the launcher it has five cells, without it four wider
// ones, while the first row keeps five in either case.
TEST(MenuOld, TheGridByLanguageOnARoomSizedView) {
  const GridCase cases[] = {{"en", {5, 5, 5}, true}, {"ru", {5, 5, 5}, true}, {"de", {5, 4, 5}, false}};
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.language);
    Boot b;
    b.language = c.language;
    b.display_w = 1024;
    b.display_h = 575;
    MenuGame m(b);
    m.revisit();  // the first-run overlay lifts a button
    const ViewGlobals& v = view_globals();
    // The literal positions below hold for this view alone, so the case stops here if the view
    // came out shifted or with another size.
    ASSERT_EQ(v.view_x, 0);
    ASSERT_EQ(v.view_width, 1024);
    ASSERT_EQ(v.view_height, 575);
    EXPECT_EQ(m.e.count<btn_menu_item_parent_old>(), c.launcher ? 15 : 14);
    EXPECT_EQ(m.e.exists<btn_g15>(), c.launcher);
    // The grid keeps 110 free on the left and right and 50 at the top and bottom. A cell is
    // therefore (1024 - 220) / 5 = 160.8 wide and (575 - 100) / 3 = 158.33 high, and the first
    // centre lies at 110 + 80.4 = 190.4 and 50 + 79.17 = 129.17.
    const btn_menu_item_parent_old* b1 = m.button(1);
    EXPECT_NEAR(b1->x, 190.4, kTol);
    EXPECT_NEAR(b1->y, 129.17, kTol);
    const double h = 475.0 / 3;
    EXPECT_NEAR(m.button(2)->x - b1->x, 160.8, kTol);
    EXPECT_NEAR(m.button(6)->y - b1->y, h, kTol);
    // Row 2: four cells of 201 without the launcher.
    if (c.launcher) {
      const btn_menu_item_parent_old* l = m.button(15);
      // The launcher takes the third cell of row 2, at x = 110 + 402 = 512, and stands 10 above
      // the row's centre line. Games 6 and 7 stay to its left and game 8 moves on to the fourth
      // cell.
      EXPECT_NEAR(l->x, 110 + 160.8 * 2.5, kTol);
      EXPECT_NEAR(l->y, 50 + h * 1.5 - 10, kTol);
      EXPECT_EQ(l->depth, -8);
      EXPECT_NEAR(m.button(8)->x, 110 + 160.8 * 3.5, kTol);
    } else {
      // Four cells share the same 804: 804 / 4 = 201, so game 6 is centred at 110 + 100.5 = 210.5.
      EXPECT_NEAR(m.button(6)->x, 110 + 100.5, kTol);
      EXPECT_NEAR(m.button(8)->x, 110 + 201 * 2.5, kTol);
      EXPECT_NEAR(m.button(9)->x, 110 + 201 * 3.5, kTol);
    }
    EXPECT_NEAR(m.button(14)->y, 50 + h * 2.5, kTol);
    for (int n = 1; n <= 14; ++n) {
      // A game's depth is its number negated. A button still lifted by a first-run overlay would
      // stand at -5001 and fail here, which is why the room is entered a second time before the
      // checks.
      EXPECT_EQ(m.button(n)->depth, -n);
      EXPECT_EQ(get_anim(*m.button(n)), "idle");
    }
  }
}

// On a display wider than the room the view starts left of x = 0. The margins of 110 must then be
// measured from the view's edges and not from the room's, and the five columns share the extra
// width, so a cell grows beyond the 160.8 of a view 1024 wide.
TEST(MenuOld, AWiderViewSpreadsTheGridOverIt) {
  Boot b;
  b.display_w = 2000;
  b.display_h = 720;
  MenuGame m(b);
  const ViewGlobals& v = view_globals();
  ASSERT_LT(v.view_x, 0);
  const double w = (v.view_width - 220) / 5;
  EXPECT_NEAR(m.button(1)->x, v.view_x + 110 + w / 2, kTol);
  EXPECT_NEAR(m.button(5)->x, v.view_x + v.view_width - 110 - w / 2, kTol);
  EXPECT_GT(w, 160.8);
}

TEST(MenuOld, TheBadgeSitsAtTheLaunchersLowerRightWhileShortsAreNew) {
  MenuGame m;
  // The flag is set before the visit and cleared before the next one, because the test looks for
  // the badge as the menu is built, not while it is already standing.
  services_globals().new_game_shorts = 1;
  m.revisit();
  const btn_g15* l = m.game.find<btn_g15>();
  const new_game* badge = m.game.find<new_game>();
  ASSERT_NE(badge, nullptr);
  const double w = m.e.gfx().image_width(l->sprite_index), h = m.e.gfx().image_height(l->sprite_index);
  // The badge's offset depends on the launcher's picture: half its width and height from its
  // position, then 10 back to the left and 20 back up. Its depth of -9 puts it one step in front
  // of the launcher's -8.
  EXPECT_NEAR(badge->x, l->x + w / 2 - 10, kTol);
  EXPECT_NEAR(badge->y, l->y + h / 2 - 20, kTol);
  EXPECT_EQ(badge->depth, -9);
  services_globals().new_game_shorts = 0;
  m.revisit();
  EXPECT_FALSE(m.e.exists<new_game>());
}

// The overlay works by depth: it covers the view at -5000 and the launcher is lifted to -5001,
// just in front of it. A press elsewhere meets the overlay before the button under it. The test
// tries a game, the back key and the launcher in turn, then comes back to see that the overlay is
// not repeated.
TEST(MenuOld, FirstLaunchInEnglishLetsOnlyTheLauncherBePressed) {
  MenuGame m;
  plat::Engine& e = m.e;
  const block_everything_except_g_shorts* o = m.game.find<block_everything_except_g_shorts>();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->depth, -5000);
  EXPECT_EQ(o->x, view_globals().view_x);
  EXPECT_EQ(o->image_xscale, view_globals().view_width);
  EXPECT_EQ(m.game.find<btn_g15>()->depth, -5001);
  EXPECT_FALSE(e.exists<new_game>()) << "no badge in the first run";
  ASSERT_TRUE(m.game.step_until([&] { return e.exists<hand_help>(); }, 120));

  // A press on another game goes to the overlay; the hand stays.
  m.game.press_room(0, m.button(3)->x, m.button(3)->y);
  m.game.step();
  EXPECT_FALSE(m.button(3)->mouse_down);
  EXPECT_TRUE(e.exists<hand_help>());
  // Finger 0 is lifted again before the next try, and the room is checked after the release as
  // well, since a game is entered on the release and not on the press.
  m.game.release_room(0, m.button(3)->x, m.button(3)->y);
  m.game.step();
  EXPECT_EQ(e.room_name(), "room_menu_old");

  // The back key does nothing while the overlay is up.
  m.game.back();
  m.game.step(2);
  EXPECT_FALSE(e.exists<exit_dialog>());

  // The launcher takes the tap: off to a short.
  m.tap(m.game.find<btn_g15>());
  m.game.step();
  // rfind with position 0 tests for a prefix, so any room whose name starts with rm_short will do.
  // The room's name is printed when the check fails.
  EXPECT_EQ(e.room_name().rfind("rm_short", 0), 0u) << e.room_name();

  e.room_goto("room_menu_old");
  m.game.step(2);
  EXPECT_FALSE(e.exists<block_everything_except_g_shorts>());
  EXPECT_FALSE(hint_globals().help);
  EXPECT_EQ(vars_flag(m, "block_everything_except_g_shorts"), 0);
}

// This overlay needs two things at once, its own flag still at 1 and the first session. The test
// first lets the overlay appear, then restores the flag but raises the session counter, which must
// be enough to keep it away. The English overlay has a separate flag and does not depend on the
// session.
TEST(MenuOld, FirstRunInAnotherLanguageLiftsGameOneOnlyInTheFirstLaunch) {
  Boot b;
  b.language = "de";
  MenuGame m(b);
  plat::Engine& e = m.e;
  ASSERT_EQ(e.first<analytics>()->session_counter, 1);
  ASSERT_TRUE(e.exists<block_everything_except_g1>());
  EXPECT_EQ(m.button(1)->depth, -5001);
  EXPECT_EQ(vars_flag(m, "block_everything_except_g1"), 0);
  // 120 frames is the time within which the English run has to show its hand, so after as many
  // frames without one the German overlay can be taken to have none.
  m.game.step(120);
  EXPECT_FALSE(e.exists<hand_help>());
  m.game.press_room(0, m.button(2)->x, m.button(2)->y);
  m.game.step();
  EXPECT_FALSE(m.button(2)->mouse_down);
  m.game.release_room(0, m.button(2)->x, m.button(2)->y);
  m.game.step();
  m.game.press_room(0, m.button(1)->x, m.button(1)->y);
  m.game.step();
  EXPECT_TRUE(m.button(1)->mouse_down);
  m.game.release_room(0, m.button(1)->x, m.button(1)->y);
  m.game.step();
  m.game.step();

  // A later launch with the flag still set: no overlay.
  set_vars_flag(m, "block_everything_except_g1", 1);
  e.first<analytics>()->session_counter = 2;
  m.revisit();
  EXPECT_FALSE(e.exists<block_everything_except_g1>());
  // A switch to English shows the shorts overlay once, in whatever launch.
  shell_globals().current_mod = "en";
  m.revisit();
  EXPECT_TRUE(e.exists<block_everything_except_g_shorts>());
  m.revisit();
  EXPECT_FALSE(e.exists<block_everything_except_g_shorts>());
}

// A pack table of the tests' own in place of the downloader's.
struct Packs {
  // The pack starts out missing. The hook hands out a copy of this member each time it is asked,
  // so a test makes the pack arrive by setting ready here, and the menu learns of it at its next
  // question.
  MenuPack pack{"sd/birds", false};
  bool internet = true;
  std::vector<std::string> opened, removed;

  // The hooks capture this object by address, so a Packs must outlive the game that uses it. Tests
  // declare it before the MenuGame, which makes it the later of the two to be destroyed.
  void install(plat::Engine& e) {
    MenuPackHooks& h = e.global<MenuPackHooks>();
    // Room_g11 alone has a pack in this table. For other rooms the empty answer means that the
    // game needs no download, and its button is active from the start.
    h.pack_for_room = [this](const std::string& room) {
      return room == "room_g11" ? std::optional<MenuPack>(pack) : std::nullopt;
    };
    h.internet_state = [this] { return internet; };
    h.open_progress_bar = [this](const std::string& res) { opened.push_back(res); };
    h.remove_progress_bars = [this](const std::string& res) { removed.push_back(res); };
  }
};

// Looks for a recorded drawing call that starts with the given text, so the arguments after it do
// not matter. Tests also use it to see that a call has gone after one more frame, so they must
// step before asking. The cast to a reference throws if the engine draws with graphics that do not
// record.
bool called(const plat::Engine& e, const std::string& prefix) {
  const auto& g = dynamic_cast<const plat::RecordingGraphics&>(const_cast<plat::Engine&>(e).gfx());
  for (const std::string& c : g.calls) {
    if (c.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// Follows one button from a missing pack to an entered room. The spinner and the tap look at
// different things: the spinner obeys the internet_state hook, while the tap goes by the network
// setting. The hook stays false from the middle of the test on, and the tap made with the setting
// at 1 still opens the progress overlay.
TEST(MenuOld, AGameWhosePackIsMissing) {
  Packs packs;
  MenuGame m({}, [&](MenuGame& g) { packs.install(g.e); });
  plat::Engine& e = m.e;
  m.revisit();  // past the first-run overlay
  btn_menu_item_parent_old* b = m.button(11);
  EXPECT_FALSE(b->active);
  EXPECT_EQ(b->res, "sd/birds");
  EXPECT_TRUE(m.button(10)->active);
  m.game.step();
  EXPECT_TRUE(called(e, "set_shader shd_desaturateL"));
  EXPECT_TRUE(called(e, "draw_image spr_logo_loading"));
  // The angle is kept before the next frame to measure the spinner's speed, which is 5 per frame.
  const double turned = b->loading_rotation;
  m.game.step();
  EXPECT_EQ(b->loading_rotation, turned + 5);
  packs.internet = false;
  m.game.step();
  EXPECT_FALSE(called(e, "draw_image spr_logo_loading")) << "no spinner while the network is down";

  // Offline: the notice and nothing else.
  e.global<plat::Settings>().set("network", "connected", "0");
  m.tap(b);
  EXPECT_TRUE(e.exists<no_internet>());
  EXPECT_NEAR(m.game.find<no_internet>()->x, 512, kTol);
  EXPECT_EQ(m.game.find<no_internet>()->depth, -1000);
  EXPECT_TRUE(packs.opened.empty());
  EXPECT_EQ(e.room_name(), "room_menu_old");
  EXPECT_EQ(get_anim(*b), "idle");
  // The notice has to go away by itself before the online tap, because the check after that tap
  // expects none to exist.
  ASSERT_TRUE(m.game.step_until([&] { return !e.exists<no_internet>(); }, 400));

  // Online: the pack's progress overlay.
  e.global<plat::Settings>().set("network", "connected", "1");
  m.tap(b);
  EXPECT_EQ(packs.opened, std::vector<std::string>{"sd/birds"});
  EXPECT_FALSE(e.exists<no_internet>());
  EXPECT_EQ(e.room_name(), "room_menu_old");

  // The pack arrives: coloured within a frame, its overlays removed.
  packs.pack.ready = true;
  m.game.step();
  EXPECT_TRUE(b->active);
  EXPECT_EQ(packs.removed, std::vector<std::string>{"sd/birds"});
  // One more frame is drawn after the button turned active, so that the calls looked at come from
  // a frame that began with the pack in place.
  m.game.step();
  EXPECT_FALSE(called(e, "set_shader shd_desaturateL"));
  m.tap(b);
  EXPECT_EQ(e.room_name(), "room_g11");
}

// Here the real table of the downloader answers in place of the test's hooks, with the packs left
// missing through game_packs. Game 6 needs apple_game and is grey, game 1 needs nothing. The
// button keeps asking the table in its step, so marking the entry ready is enough to wake it and
// to remove the progress bar.
TEST(MenuOld, TheDownloadersPacksGreyTheirGamesUntilTheyArrive) {
  Boot b;
  b.game_packs = false;
  MenuGame m(b);
  plat::Engine& e = m.e;
  m.revisit();
  btn_menu_item_parent_old* apple = m.button(6);
  EXPECT_FALSE(apple->active);
  EXPECT_EQ(apple->res, "apple_game");
  EXPECT_TRUE(m.button(1)->active);
  m.tap(apple);
  ASSERT_EQ(e.count<progress_bar>(), 1);
  // The button's event 15 is raised directly, without a finger, to ask for the same pack again.
  // The bar that is already open has to be found and kept, so the count stays at 1.
  apple->user_event(15);
  EXPECT_EQ(e.count<progress_bar>(), 1) << "no second overlay";
  EXPECT_EQ(m.game.find<progress_bar>()->res, "apple_game");
  EXPECT_EQ(e.room_name(), "room_menu_old");
  // The entries are taken by reference, since a change to a copy would not reach the table the
  // button reads.
  for (PackEntry& p : downloader_globals().for_load) {
    if (p.room == "room_g6") p.ready = 1;
  }
  m.game.step();
  EXPECT_TRUE(apple->active);
  EXPECT_FALSE(e.exists<progress_bar>());
}

TEST(MenuOld, TheRadiosButtonWithItsPackReadyEntersTheRadio) {
  MenuGame m;
  m.revisit();
  btn_menu_item_parent_old* b = m.button(12);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->res, "sd/radio");
  // A button with a pack name is not grey by that alone. What counts is whether the pack is ready,
  // and then one tap leads straight into the room.
  EXPECT_TRUE(b->active);
  m.tap(b);
  m.game.step(2);
  EXPECT_EQ(m.e.room_name(), "room_g12");
}

TEST(MenuOld, TheBoatsButtonEntersTheBoats) {
  MenuGame m;
  m.revisit();
  btn_menu_item_parent_old* b = m.button(10);
  ASSERT_NE(b, nullptr);
  // A res of none marks a game without a pack, so nothing is asked about downloads before the room
  // changes.
  EXPECT_EQ(b->res, "none");
  m.tap(b);
  m.game.step(2);
  EXPECT_EQ(m.e.room_name(), "room_g10");
}

// Counts how many of the five press sounds are playing, by adding up the true answers. A result of
// 1 after a tap means that one of them was picked. The same sound started twice would still count
// once.
int playing_btn_sounds() {
  int n = 0;
  for (int i = 1; i <= 5; ++i) n += game_audio().is_playing(sound_named("btn_" + std::to_string(i)));
  return n;
}

TEST(MenuOld, ATapOnAGameSoundsPressesAndGoesToItsRoom) {
  MenuGame m;
  plat::Engine& e = m.e;
  m.revisit();
  btn_menu_item_parent_old* b = m.button(3);
  m.game.press_room(0, b->x, b->y);
  m.game.step();
  m.game.release_room(0, b->x, b->y);
  m.game.step();
  EXPECT_EQ(e.room_name(), "room_g3");
  EXPECT_EQ(playing_btn_sounds(), 1);
  EXPECT_FALSE(game_audio().is_playing(sound_named("snd_click"))) << "the click is stopped at once";

  // The colouring book's voice flag is set before the room changes; the book says its
  // start voice and takes the flag back.
  e.room_goto("room_menu_old");
  m.game.step(2);
  shell_globals().say_paint = 0;
  m.tap(m.button(5));
  EXPECT_EQ(e.room_name(), "room_g5");
  EXPECT_EQ(shell_globals().say_paint, 0);
  // The flag is 0 both before the tap and after it, so its value alone does not show that it was
  // ever set. The playing start voice is what shows that the book found it set.
  EXPECT_TRUE(game_audio().is_playing(sound_named("en_g5_start_lets_color")));
}

// The loop needs both switches on: music = 1 with voice = 0 stays as silent as the other way
// round. Whether it was restarted is seen from its voice number, since a restarted loop would get
// another one.
TEST(MenuOld, MusicFollowsBothSwitchesAndIsNotRestarted) {
  struct Case {
    double music, voice;
    bool plays;
  };
  const Case cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {0, 0, false}};
  MenuGame m;
  ShellGlobals& g = shell_globals();
  const int voice = menu_music_voice();
  ASSERT_NE(voice, -1);
  m.revisit();
  EXPECT_EQ(menu_music_voice(), voice) << "a playing loop is left alone";
  EXPECT_TRUE(game_audio().is_playing(voice));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.voice));
    // The loop is stopped before each case, because a loop that already plays is left alone on
    // entry. What is heard after the visit was then started by that visit.
    menu_music_stop();
    g.music = c.music;
    g.voice = c.voice;
    m.revisit();
    EXPECT_EQ(game_audio().is_playing(sound_named("snd_music")), c.plays);
  }
  g.music = g.voice = 1;
  m.revisit();
  // The voice number is fetched again, as the stops in the cases above ended the loop whose number
  // was taken at the start. The hooks must pause and resume this very voice and not start a second
  // one.
  const int loop = menu_music_voice();
  cycle_hooks().pause_menu_music();
  EXPECT_TRUE(game_audio().is_paused(loop));
  cycle_hooks().resume_menu_music();
  EXPECT_FALSE(game_audio().is_paused(loop));
  EXPECT_TRUE(game_audio().is_playing(loop));
}

TEST(MenuOld, TheGreetingOncePerRunAndOnlyWithALanguage) {
  MenuGame m;
  ShellGlobals& g = shell_globals();
  const int first = g.hello_sound;
  ASSERT_NE(first, -1);
  m.revisit();
  EXPECT_EQ(g.hello_sound, first) << "not again in the same run";
  // Clearing hello makes the greeting due again, as at the start of a run. With an unknown
  // language nothing is said and hello stays false, so the greeting is still owed and comes at the
  // next visit in English.
  g.hello = false;
  g.current_mod = "xx";
  m.revisit();
  EXPECT_FALSE(g.hello);
  g.current_mod = "en";
  m.game.step(400);  // the first greeting is over
  m.revisit();
  EXPECT_TRUE(g.hello);
  EXPECT_NE(g.hello_sound, first);
  // The back key's exit dialog silences it.
  const int greeting = g.hello_sound;
  // The greeting must really be heard at this point. If it had already ended, its silence after
  // the back key would prove nothing.
  ASSERT_TRUE(game_audio().is_playing(greeting));
  m.game.back();
  m.game.step(2);
  EXPECT_TRUE(m.e.exists<exit_dialog>());
  EXPECT_FALSE(game_audio().is_playing(greeting));
}

// The number of every button that wiggles, turn by turn, over `turns` turns, and the
// frame each wiggle started in.
std::vector<int> attention_turns(MenuGame& m, int turns, std::vector<int>* frames = nullptr) {
  std::vector<int> seen;
  // Holds the buttons that were wiggling in the frame before. A wiggle lasts several frames, and a
  // button counts only when it enters this set. It leaves the set when its animation changes, so
  // that a later wiggle of the same button counts again.
  std::set<plat::InstId> wiggling;
  for (int f = 0; f < turns * btn_g1::kTurn; ++f) {
    m.game.step();
    int started = 0;
    m.e.with<btn_menu_item_parent_old>([&](btn_menu_item_parent_old& b) {
      const bool now = get_anim(b) == "attention";
      if (now && !wiggling.count(b.id())) {
        seen.push_back(b.number());
        if (frames) frames->push_back(f);
        ++started;
      }
      if (now) wiggling.insert(b.id());
      else wiggling.erase(b.id());
    });
    // A turn belongs to one button, so two wiggles that start in the same frame are an error.
    EXPECT_LE(started, 1);
  }
  return seen;
}

TEST(MenuOld, TheAttentionCycleTakesATurnEveryFourSeconds) {
  {
    MenuGame m;
    m.revisit();
    EXPECT_EQ(m.game.find<btn_g1>()->items, 15);
    std::vector<int> frames;
    const std::vector<int> seen = attention_turns(m, 40, &frames);
    EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), 15u) << "every entry is reached";
    // With frames counted from 0, the turns fall on kTurn - 2, 2 * kTurn - 2 and so on. The
    // fortieth falls on 40 * kTurn - 2, which is still inside the 40 * kTurn frames that are run.
    ASSERT_GE(frames.size(), 39u);
    EXPECT_EQ(frames[0], btn_g1::kTurn - 2) << "4 s after the room was built, two frames before";
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], btn_g1::kTurn);
  }
  {
    Boot b;
    b.language = "de";
    MenuGame m(b);
    m.revisit();
    const std::vector<int> seen = attention_turns(m, 40);
    const std::set<int> numbers(seen.begin(), seen.end());
    EXPECT_EQ(numbers.count(14), 0u) << "the last entry is never reached";
    EXPECT_LT(seen.size(), 40u) << "the launcher's turns wiggle nothing";
    // The German menu has 14 buttons, and with number 14 left out 13 different ones are seen.
    EXPECT_EQ(numbers.size(), 13u);
  }
}

// An idle button draws itself from a still picture kept in a render target, and such targets can
// vanish with the graphics context. The test throws them all away and expects new ones after a
// single frame.
TEST(MenuOld, IdleStillsAreMadeAgainAfterTheTargetsAreLost) {
  MenuGame m;
  m.revisit();
  m.game.step();
  std::vector<int> before;
  m.e.with<btn_menu_item_parent_old>([&](btn_menu_item_parent_old& b) {
    EXPECT_TRUE(m.e.gfx().target_exists(b.still()));
    before.push_back(b.still());
  });
  m.e.gfx().lose_targets();
  m.game.step();
  size_t i = 0;
  m.e.with<btn_menu_item_parent_old>([&](btn_menu_item_parent_old& b) {
    EXPECT_TRUE(m.e.gfx().target_exists(b.still()));
    // Both passes visit the buttons in the same order, so the running index pairs each button with
    // its own earlier target. A different number shows that the still was made anew.
    EXPECT_NE(b.still(), before[i++]);
  });
}

// Graphics that cannot make a render target.
class NoTargets : public plat::RecordingGraphics {
 public:
  // The result -1 stands for a target that could not be made, and it is also what still() reports
  // for a button without one.
  int create_target(int, int) override { return -1; }
};

// When no still can be made, each of the 15 English buttons has to fall back to drawing its
// skeleton directly. The test counts the recorded instance draws whose names start with btn_g.
TEST(MenuOld, AFailedStillLeavesTheLiveSkeletonDrawn) {
  MenuGame m({}, [](MenuGame& g) {
    // The graphics are replaced first and the test images added afterwards, because the images
    // belong to the graphics object and the new one starts without them.
    plat::use_graphics(g.e, std::make_shared<NoTargets>());
    menu::add_test_images(g.e);
  });
  m.revisit();
  m.game.step();
  const auto& g = dynamic_cast<const plat::RecordingGraphics&>(m.e.gfx());
  int drawn = 0;
  for (const std::string& c : g.calls) drawn += c.rfind("draw_instance btn_g", 0) == 0;
  EXPECT_EQ(drawn, 15);
  EXPECT_EQ(m.button(1)->still(), -1);
}

TEST(MenuOld, TheBirdsAttackButtonEntersItOnTheSavedLevel) {
  // The save file is written in the setup step, before the menu runs, so the level is already on
  // disk when the game is entered. The level of 4 then has to arrive in the game's own globals.
  MenuGame m({}, [](MenuGame& g) { g.game.write_file("save.ini", "[birds_attack]\nmode = 0\ncur_level = 4\n"); });
  m.revisit();
  btn_menu_item_parent_old* b = m.button(14);
  ASSERT_NE(b, nullptr);
  m.tap(b);
  m.game.step(2);
  EXPECT_EQ(m.e.room_name(), "room_g14");
  EXPECT_EQ(g14_globals().cur_level, 4);
}

}  // namespace
