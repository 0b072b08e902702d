/*
 * Drives the shorts debug room through recorded graphics: its scene buttons, the override switch
 * with its colour swatches, the overlay drawn in scene rooms and the button in the old menu that
 * leads here. The fixture registers images, opens the room and sends presses and releases as a
 * finger would. Results are then read from three places: the live instances, the shared state in
 * shorts_globals() and the list of recorded draw calls. Most helpers look instances up again on
 * each call, because the tests keep changing rooms. The last test stands apart from the fixture
 * and saves a picture from a real OpenGL ES display.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/app/app.h"
#include "platform/files/files.h"
#include "platform/gfx/sdl_display.h"
#include "services/ads/win_end.h"
#include "shell/game.h"
#include "shorts/core/short_btn_back.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_store.h"
#include "shorts/debug/debug_shorts.h"
#include "tests/shorts/core/scene_fixture.h"
#include "tests/support/gl_display.h"

namespace {

using shorts_test::SceneTest;

// The debug room on a fresh data folder: nothing of the shorts prepared yet.
struct DebugRoom : ::testing::Test {
  SceneTest t{"", true, {}, false};

  // Each image's last two numbers are half its width and height (55, 40 for 110 x 80), so an
  // instance's x, y is the middle of its picture and a tap there lands on it.
  void SetUp() override {
    auto& g = static_cast<plat::RecordingGraphics&>(t.e().gfx());
    g.add_image(btn_debug::kImage, 110, 80, 1, 55, 40);
    g.add_image(debug_shorts_col::kImage, 72, 72, 1, 36, 36);
    g.add_image(debug_btn_col::kImage, 76, 76, 1, 38, 38);
    g.add_image(short_btn_back::kImage, 100, 100, 1, 50, 50);
  }
  // The ASSERT leaves only this helper when it fails, not the calling test. The closing step gives
  // the new room one frame, so its draw calls are there to be read.
  void open() {
    t.ads.go(kDebugRoom);
    ASSERT_EQ(t.room(), kDebugRoom);
    t.step();
  }
  // A press and release, then the squash until the action has run.
  void tap(double x, double y) {
    // Press and release are handled in separate steps, so the button sees the finger down before
    // it sees it lifted.
    t.ads.game->press_room(0, x, y);
    t.step();
    t.ads.game->release_room(0, x, y);
    t.step(12);
  }
  // Gives nullptr when no button has that number, for instance outside the debug room.
  btn_debug* scene_btn(int scene) {
    btn_debug* found = nullptr;
    t.e().with<btn_debug>([&](btn_debug& b) {
      if (b.rm_num == scene) found = &b;
    });
    return found;
  }
  void tap_scene(int scene) {
    btn_debug* b = scene_btn(scene);
    ASSERT_TRUE(b);
    tap(b->x, b->y);
  }
  debug_shorts_col* sw() { return t.e().first<debug_shorts_col>(); }
  // The swatches exist only while the override is on, so this gives nullptr in the off state.
  debug_btn_col* swatch(const std::string& name) {
    debug_btn_col* found = nullptr;
    t.e().with<debug_btn_col>([&](debug_btn_col& s) {
      if (s.col_name == name) found = &s;
    });
    return found;
  }
  // Writes the target straight into the globals, without a swatch. The buttons show the change
  // only after the next step.
  void set_target(int colour, const std::string& name) {
    shorts_globals().short_color = colour;
    shorts_globals().short_color_name = name;
  }
  // Counts the calls that contain the text anywhere. The tests rely on the list holding just the
  // latest step: twenty labels are expected after two steps, not forty.
  int calls_with(const std::string& part) {
    const auto& calls = static_cast<plat::RecordingGraphics&>(t.e().gfx()).calls;
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& c) { return c.find(part) != std::string::npos; }));
  }
  std::vector<std::string> calls_starting(const std::string& head) {
    std::vector<std::string> out;
    for (const std::string& c : static_cast<plat::RecordingGraphics&>(t.e().gfx()).calls) {
      // rfind from position 0 can match only at the start, which makes this a prefix test.
      if (c.rfind(head, 0) == 0) out.push_back(c);
    }
    return out;
  }
};

TEST_F(DebugRoom, OpenedFirstItPreparesTheShortsAndBackLeavesForTheMenu) {
  // Both checks establish that nothing is prepared yet; otherwise the file and the colour found
  // after open() would prove nothing about the room.
  ASSERT_FALSE(shorts_globals().shorts_all_colors);
  ASSERT_FALSE(t.ads.game->file_exists(kShortsMapFile));
  open();
  EXPECT_TRUE(t.ads.game->file_exists(kShortsMapFile));
  EXPECT_TRUE(is_shorts_store(shorts_globals().shorts_map));
  EXPECT_NE(shorts_globals().short_color, kNoColour);
  EXPECT_TRUE(shorts_globals().col_pool);

  // Twenty scene buttons in four rows of five, each with its room.
  EXPECT_EQ(t.e().count<btn_debug>(), 20);
  // The first button, the last of row one, the first of row two and the last of all. Button 19
  // falls in column 4 of row 3, so it sits at 260 + 480 = 740 and 100 + 300 = 400.
  for (int i : {0, 4, 5, 19}) {
    btn_debug* b = scene_btn(i);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->x, 260 + 120 * (i % 5));
    EXPECT_EQ(b->y, 100 + 100 * (i / 5));
    EXPECT_EQ(b->depth, -10);
    EXPECT_EQ(b->rm, short_room_name(i));
    EXPECT_DOUBLE_EQ(b->image_xscale, 0.8);
  }
  const ViewGlobals& v = view_globals();
  ASSERT_TRUE(sw());
  EXPECT_EQ(sw()->x, v.view_x + v.view_width - 40);
  EXPECT_EQ(sw()->y, v.view_y + 40);
  EXPECT_EQ(sw()->depth, -2001);
  short_btn_back* back = t.e().first<short_btn_back>();
  ASSERT_TRUE(back);
  // The back button has no scene controller to report to here, so its tap has to leave for the
  // menu by itself, through win_end.
  EXPECT_EQ(back->contr_id, plat::kNoInstance);

  tap(back->x, back->y);
  EXPECT_TRUE(t.e().exists<win_end>());
  ASSERT_TRUE(t.ads.game->step_until([&] { return t.room() == "room_menu_old"; }, 600));
}

TEST_F(DebugRoom, ExcludedScenesAreGreyedAndComeBackWithAnotherSwatch) {
  open();
  set_target(kShortsWhite, "white");
  // The buttons need a step to take up the target that was just written into the globals.
  t.step();
  const std::set<int> excluded = {1, 2, 10, 11, 14, 15};
  for (int i = 0; i < 20; ++i) {
    const btn_debug* b = scene_btn(i);
    const bool grey = excluded.count(i) > 0;
    EXPECT_DOUBLE_EQ(b->image_alpha, grey ? 0.5 : 1) << i;
    EXPECT_EQ(b->mt_enable, !grey) << i;
  }
  // The labels, 30 left of and 30 below each button.
  EXPECT_EQ(calls_with(" game_"), 20);
  // Button 0 stands at 260, 100, which puts its label at 230, 130.
  EXPECT_EQ(calls_with("draw_text font1 230 130 game_0"), 1);

  tap_scene(1);
  EXPECT_EQ(t.room(), kDebugRoom) << "a greyed scene refuses the tap";

  // The first tap turns the override on and brings up the swatches; the second picks red, which
  // excludes none of the six scenes.
  tap(sw()->x, sw()->y);
  ASSERT_TRUE(swatch("red"));
  tap(swatch("red")->x, swatch("red")->y);
  EXPECT_EQ(shorts_globals().short_color, kShortsRed);
  EXPECT_EQ(shorts_globals().short_color_name, "red");
  t.step();
  for (int i : excluded) {
    EXPECT_DOUBLE_EQ(scene_btn(i)->image_alpha, 1) << i;
    EXPECT_TRUE(scene_btn(i)->mt_enable) << i;
  }
  tap_scene(1);
  t.step();
  EXPECT_EQ(t.room(), short_room_name(1));
}

// Each case plays one target in one scene with twelve seeds and collects the second colours that
// come out. Comparing whole sets demands that every listed colour turns up and that no other does.
// Pink at 19 must give both red and blue, while scenes 5 and 0 must give no second colour.
TEST_F(DebugRoom, SceneButtonsSetTheSecondColourAndPickNothing) {
  open();
  struct Case {
    int colour;
    const char* name;
    int scene;
    std::set<int> second;
  };
  const std::vector<Case> cases = {
      {kShortsPink, "pink", 19, {kShortsRed, kShortsBlue}},
      {kShortsPurple, "purple", 19, {kShortsGreen, kShortsWhite}},
      {kShortsBrown, "brown", 19, {kShortsBlue, kShortsPurple}},
      {kShortsBlue, "blue", 19, {kShortsGreen}},
      {kShortsPink, "pink", 5, {kNoColour}},
      {kShortsBlue, "blue", 0, {kNoColour}},
  };
  ShortsGlobals& g = shorts_globals();
  // Values set beforehand, so that a button that started a new pick or reset the run would be
  // noticed below.
  g.short_game_num = 3;
  g.is_game_restart = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.scene));
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      // Each round ends in the scene's room, so every round but the very first has to come back
      // here.
      if (t.room() != kDebugRoom) open();
      set_target(c.colour, c.name);
      // Overwritten each time, so the second colour of the previous seed cannot pass for a new
      // one.
      g.short_second_color = 1;
      t.e().rng().seed(seed);
      if (seed == 1) {
        tap_scene(c.scene);
      } else {
        // Runs the button's action directly and skips the squash; the first seed has already
        // covered the real tap.
        scene_btn(c.scene)->user_event(15);
      }
      t.step();
      ASSERT_EQ(t.room(), short_room_name(c.scene));
      seen.insert(g.short_second_color);
      EXPECT_EQ(g.short_color, c.colour);
      EXPECT_EQ(g.short_color_name, c.name);
      EXPECT_EQ(g.short_game_num, 3);
      EXPECT_TRUE(g.is_game_restart);
    }
    EXPECT_EQ(seen, c.second);
  }
}

TEST_F(DebugRoom, TheOverrideSwitchOutlivesTheRoomAndKeepsTheColourForNext) {
  open();
  ShortsGlobals& g = shorts_globals();
  // The flag is an optional: opening the room gives it a value, and that value starts as false.
  ASSERT_TRUE(g.shorts_debug);
  EXPECT_FALSE(*g.shorts_debug);
  EXPECT_EQ(calls_with("draw_text font1 971 26.5 off"), 1);
  EXPECT_EQ(t.e().count<debug_btn_col>(), 0);

  tap(sw()->x, sw()->y);
  EXPECT_TRUE(*g.shorts_debug);
  ASSERT_EQ(t.e().count<debug_btn_col>(), 12);
  int selected = 0;
  t.e().with<debug_btn_col>([&](debug_btn_col& s) {
    // Adds one for each chosen swatch, so the total shows that exactly one is marked.
    selected += s.choose_col;
    EXPECT_EQ(s.choose_col, s.col == g.short_color) << s.col_name;
  });
  EXPECT_EQ(selected, 1);
  const debug_btn_col* first = swatch("blue");
  const debug_btn_col* orange = swatch("orange");
  ASSERT_TRUE(first && orange);
  // The swatches lie on a grid with a pitch of 80 that starts 80 left of and 80 below the switch.
  // Orange is one column and one row further on, so it ends up straight below the switch at 160.
  EXPECT_EQ(first->x, sw()->x - 80);
  EXPECT_EQ(first->y, sw()->y + 80);
  EXPECT_EQ(orange->x, sw()->x - 80 + 80);
  EXPECT_EQ(orange->y, sw()->y + 80 + 80);
  EXPECT_EQ(orange->depth, -2);

  tap(orange->x, orange->y);
  EXPECT_EQ(g.short_color, kShortsOrange);
  t.e().with<debug_btn_col>([&](debug_btn_col& s) { EXPECT_EQ(s.choose_col, s.col_name == "orange"); });

  // The flag outlives the room: the next visit is "on" with its swatches.
  t.ads.go(short_room_name(5));
  open();
  EXPECT_EQ(t.e().count<debug_btn_col>(), 12);
  EXPECT_EQ(calls_with("draw_text font1 971 26.5 on"), 1);
  EXPECT_TRUE(swatch("orange")->choose_col);

  // With the override on, next keeps the chosen colour, and a colour not yet
  // introduced still goes to the introduction first.
  g.cnt_after_rm_short_7 = 2;
  tap_scene(5);
  t.step();
  ASSERT_EQ(t.room(), short_room_name(5));
  t.open();
  ASSERT_TRUE(t.close_and_wait());
  EXPECT_EQ(t.room(), short_room_name(7));
  EXPECT_EQ(g.short_color, kShortsOrange);

  // Off: the swatches go, the colour stays until the scheduler draws again.
  open();
  tap(sw()->x, sw()->y);
  EXPECT_FALSE(*g.shorts_debug);
  EXPECT_EQ(t.e().count<debug_btn_col>(), 0);
  EXPECT_EQ(g.short_color, kShortsOrange);
  // With the pool emptied, finding it filled after the pick proves that a draw took place.
  g.col_pool.reset();
  choose_color_game();
  EXPECT_TRUE(g.col_pool) << "the pick drew a colour again";
}

TEST_F(DebugRoom, TheOverlayListsTheLastDrawInTheStoresOrder) {
  SceneTest& s = t;
  // Prepares the shorts without visiting the debug room, so the first look at scene 5 shows the
  // state before the room has ever been opened.
  prepare_shorts([] { choose_color_game(); });
  s.enter(5);
  EXPECT_EQ(s.e().count<debug_prog>(), 0) << "no overlay before the debug room has been opened";

  open();
  ShortsGlobals& g = shorts_globals();
  // Three entries go with the three rows expected below. The weights themselves are not printed;
  // the rows show the reminder count and the learning progress of each colour.
  g.col_pool = std::vector<double>{0.5, 0.25, 0.25};
  shorts_colors()[0][color_entry::col_reminder_cnt] = 7;
  shorts_colors()[0][color_entry::col_learn_prog] = 0.5;
  shorts_colors()[2][color_entry::col_learn_prog] = 1;
  t.ads.go(short_room_name(5));
  ASSERT_EQ(s.e().count<debug_prog>(), 1);
  EXPECT_EQ(s.e().first<debug_prog>()->depth, -2000);
  t.step();
  EXPECT_EQ(calls_starting("draw_rect_gradient"), std::vector<std::string>{"draw_rect_gradient 875 13 1015 75"});
  // Rows are 20 apart, at 13, 33 and 53. A fractional progress is printed with two decimals, as
  // 0.50, and a whole one as plain 0 or 1.
  const std::vector<std::string> want = {
      "draw_text font1 800 13 7",  "draw_text font1 815 13 /", "draw_text font1 820 13 0.50",
      "draw_text font1 800 33 1",  "draw_text font1 815 33 /", "draw_text font1 820 33 0",
      "draw_text font1 800 53 1",  "draw_text font1 815 53 /", "draw_text font1 820 53 1"};
  std::vector<std::string> rows;
  // The prefix ending in 8 keeps the columns at 800, 815 and 820 and drops texts whose x starts
  // with another digit.
  for (const std::string& c : calls_starting("draw_text font1 8")) rows.push_back(c);
  EXPECT_EQ(rows, want);
  // Both bars start at 895 and fit a length of 10 + 100 times the progress: 60 for a half, ending
  // at 955, and 110 for a full one, ending at 1005.
  EXPECT_EQ(calls_with("draw_rect 895 20 955 30"), 1) << "the bar of half progress";
  EXPECT_EQ(calls_with("draw_rect 895 60 1005 70"), 1);

  // An empty pool means there is no draw to list, so the overlay must paint neither its background
  // nor its rows.
  g.col_pool.reset();
  t.step();
  EXPECT_TRUE(calls_starting("draw_rect_gradient").empty());
  EXPECT_EQ(calls_with("draw_text font1 815"), 0);
}

TEST_F(DebugRoom, TheOldMenuHoldsTheWayInOnlyInADeveloperBuild) {
  t.ads.go(short_room_name(5));
  t.ads.go("room_menu_old");
#ifdef COLOURS_DEV_BUILD
  // The same button type serves as the way in, but its room is the debug room instead of a scene.
  ASSERT_EQ(t.e().count<btn_debug>(), 1);
  btn_debug* b = t.e().first<btn_debug>();
  const ViewGlobals& v = view_globals();
  EXPECT_EQ(b->x, v.view_x + v.view_width - 60);
  EXPECT_EQ(b->y, v.view_y + v.view_height - 60);
  EXPECT_DOUBLE_EQ(b->image_xscale, 0.6);
  EXPECT_EQ(b->rm, kDebugRoom);
  tap(b->x, b->y);
  t.step();
  EXPECT_EQ(t.room(), kDebugRoom);
#else
  EXPECT_EQ(t.e().count<btn_debug>(), 0);
#endif
}

// The room with a white target, drawn by the OpenGL ES display.
TEST(DebugRoomScreenshot, WhiteTargetGreysSixScenes) {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::string error;
  auto display = test::open_gl_display(e, 1280, 720, error);
  // A machine without a usable display skips the test instead of failing it.
  if (!display) GTEST_SKIP() << "no OpenGL ES display here: " << error;
  plat::use_graphics(e, nullptr);
  declare_rooms(e);
  register_shorts(e);
  game.start("room_menu_old");
  shell_globals().current_mod = "en";
  setup_view();
  e.room_goto(kDebugRoom);
  game.step();
  // Set after the first visit, because opening the room for the first time draws a colour of its
  // own.
  shorts_globals().short_color = kShortsWhite;
  shorts_globals().short_color_name = "white";
  shorts_globals().shorts_debug = true;
  e.room_goto(kDebugRoom);  // again, with the swatches
  game.step(3);
  const std::filesystem::path dir = COLOURS_SCREENSHOT_DIR;
  std::filesystem::create_directories(dir);
  // Passes once the picture is written; its content is left for a person to look at.
  EXPECT_TRUE(display->screenshot((dir / "debug_room_white.png").string(), error)) << error;
}

}  // namespace
