/*
 * Runs a launcher button in a scene fixture through simulated presses and checks what it leaves
 * behind: the picked room, the store file, the playing sounds and the play counters. The analytics
 * object is made before each test body, so it is there when the button acts. Tests create the
 * button at a fixed point, then press, step and release there. Counters are checked twice, in
 * memory and as read back from the ini file, so a value that was changed but not saved fails.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "front_end/gate/background_cap.h"
#include "front_end/gate/gate_register.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "services/analytics/analytics.h"
#include "shell/boot/room_goto_f.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/shorts_store.h"
#include "shorts/launcher/btn_g15.h"
#include "tests/shorts/core/scene_fixture.h"

namespace {

using shorts_test::SceneTest;

// The button is created and pressed at this same point, so the simulated finger lands on it.
constexpr double kX = 512, kY = 300;

// A launcher skeleton with the two animations the launcher sets, on the shutters' atlas.
std::vector<std::pair<std::string, std::string>> button_files() {
  // Binary mode keeps the PNG bytes unchanged on platforms that translate line endings.
  std::ifstream in(std::string(COLOURS_TEST_ASSET_DIR) + "/shorts/shutters_atlas.png", std::ios::binary);
  std::stringstream atlas;
  atlas << in.rdbuf();
  const std::string skeleton = R"({"name":"btn","atlas":{"image":"btn.png","regions":{"tile":[0,0,128,128]}},
    "bones":[{"name":"root"}],"slots":[{"name":"tile","bone":"root","attachment":"tile"}],
    "skins":{"default":{"tile":{"tile":{"width":180,"height":180}}}},
    "animations":{"idle":{"frames":60},"press":{"frames":20}},"default_animation":"idle"})";
  return {{"test_btn/btn.json", skeleton}, {"test_btn/btn.png", atlas.str()}};
}

struct LauncherTest : ::testing::Test {
  SceneTest t{"", true, button_files(), false};
  analytics* a = nullptr;

  void SetUp() override { a = t.e().create<analytics>(0, 0, 100); }

  btn_g15* launcher() {
    btn_g15* b = t.e().create<btn_g15>(kX, kY, -8);
    b->sprite_index = load_animation("test_btn/btn.json");
    set_anim(*b, "idle");
    return b;
  }
  void tap() {
    // A frame runs between press and release so that the button sees the finger down before it
    // lifts.
    t.ads.game->press_room(0, kX, kY);
    t.step();
    t.ads.game->release_room(0, kX, kY);
    t.step();
  }
  double ini(const std::string& key) {
    plat::IniFile f(plat::data_path(analytics::kIni));
    // No test expects -99, so a missing key fails instead of passing for a stored 0 or -1.
    return f.read_number(analytics::kSection, key, -99);
  }
  int buttons_playing() {
    int n = 0;
    for (int k = 1; k <= 5; ++k) n += game_audio().is_playing(sound_named("btn_" + std::to_string(k)));
    return n;
  }
  // Back to the menu as the exit transition would go; the shutters left the pool off.
  void back_to_menu() {
    room_goto_f("room_menu_old");
    t.step();
    t.ads.pool->enable = true;
  }
};

TEST_F(LauncherTest, FirstCreationMakesTheStoreAndPicksTheIntroduction) {
  ShortsGlobals& g = shorts_globals();
  // Both globals start away from the values expected below, which shows that creating the button
  // resets them.
  g.is_game_restart = true;
  g.first_game_counter = 3;
  ASSERT_FALSE(t.ads.game->file_exists(kShortsMapFile));
  btn_g15* b = launcher();
  EXPECT_TRUE(t.ads.game->file_exists(kShortsMapFile));
  EXPECT_EQ(b->short_num, 7);
  EXPECT_EQ(b->rm_short, "rm_short_7_land");
  EXPECT_FALSE(g.is_game_restart);
  EXPECT_EQ(g.first_game_counter, 0);
  EXPECT_DOUBLE_EQ(g.g_scale, 0.9);
  EXPECT_EQ(b->image_xscale, btn_menu_item_parent_old::kScale);
  EXPECT_EQ(b->room_numbers[0], 7);
  EXPECT_EQ(b->shorts_name_colors[10], "light_blue");
}

TEST_F(LauncherTest, TapOpensTheShortAndMarksTheFirstPlay) {
  services_globals().new_game_shorts = 1;
  btn_g15* b = launcher();
  const int music = game_audio().play(sound_named("snd_music"), 1, true);
  ASSERT_TRUE(game_audio().is_playing(music));
  t.ads.game->press_room(0, kX, kY);
  t.step();
  EXPECT_EQ(get_anim(*b), "press");
  t.ads.game->release_room(0, kX, kY);
  t.step();
  EXPECT_EQ(t.room(), "rm_short_7_land");
  EXPECT_FALSE(game_audio().is_playing(music));
  EXPECT_FALSE(game_audio().is_playing(sound_named("snd_click")));
  // One of the five click sounds must play; which one is left open.
  EXPECT_EQ(buttons_playing(), 1);
  EXPECT_EQ(services_globals().new_game_shorts, 0);
  EXPECT_EQ(ini("new_game_shorts"), 0);
  EXPECT_EQ(a->shorts_first_play, 1);
  EXPECT_EQ(ini("shorts_first_play"), 1);

  // The counter is 1 after the first play and -1 after the second; the third round shows that it
  // stays at -1.
  for (int launch = 2; launch <= 3; ++launch) {
    SCOPED_TRACE(launch);
    back_to_menu();
    launcher();
    tap();
    EXPECT_EQ(t.room().rfind("rm_short_", 0), 0u) << t.room();
    EXPECT_EQ(a->shorts_first_play, -1);
    EXPECT_EQ(ini("shorts_first_play"), -1);
  }
}

TEST_F(LauncherTest, ARefusedPressStillAnimatesAndOpensNothing) {
  btn_g15* b = launcher();
  // The dialog stands far from the finger, so its existence, not an overlap, gets the press
  // refused.
  t.e().create<exit_dialog>(-5000, -5000, 0);
  t.ads.game->press_room(0, kX, kY);
  t.step();
  EXPECT_EQ(get_anim(*b), "press");
  EXPECT_FALSE(b->mouse_down);
  t.ads.game->release_room(0, kX, kY);
  t.step(2);
  EXPECT_EQ(t.room(), "room_menu_old");
  EXPECT_EQ(a->shorts_first_play, 0);
}

TEST_F(LauncherTest, ActionDoesNothingBeforeThePickOrUnderTheGate) {
  btn_g15* b = launcher();
  // The action is called directly, without a touch, in the state of a button that has picked
  // nothing yet.
  b->short_num = -1;
  b->user_event(15);
  t.step();
  EXPECT_EQ(t.room(), "room_menu_old");

  // With a valid pick restored, the gate's cap is what stops the second call.
  b->short_num = 7;
  register_gate(t.e());
  t.e().create<background_cap>(512, 287, background_cap::kDepth);
  b->user_event(15);
  t.step();
  EXPECT_EQ(t.room(), "room_menu_old");
  EXPECT_EQ(a->shorts_first_play, 0);
}

}  // namespace
