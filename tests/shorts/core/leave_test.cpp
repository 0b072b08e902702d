// Leaving a short, the repeat-task button and the end bar, in the real scene rooms with
// the bare controllers, finished by raising their custom event 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/app/app.h"
#include "platform/gfx/sdl_display.h"
#include "services/ads/win_end.h"
#include "services/analytics/analytics.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/sound/fsnd.h"
#include "shorts/core/short_btn_back.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/core/shorts_repeat_task_btn.h"
#include "shorts/core/shorts_store.h"
#include "tests/shorts/core/scene_fixture.h"
#include "tests/shorts/core/shorts_fixture.h"
#include "tests/support/gl_display.h"

namespace {

using shorts_test::SceneTest;

// An exit transition that only exists.
class still_win_end : public win_end {
  OBJECT(still_win_end, win_end)

 public:
  void on_create() override {}
  void on_step() override {}
  void on_timer(int) override {}
  void on_animation_end() override {}
  void on_room_start() override {}
  void on_destroy() override {}
};

// Serves both as the height of the test image and as the distance of the rise, which is this times
// the scale.
constexpr double kBarHeight = 160;

struct Leave : ::testing::Test {
  SceneTest t;

  void SetUp() override {
    // Without a real display the sizes come from here, and they must be known before a room
    // creates the buttons. The buttons have their origin in the middle; the bar has it in the
    // middle of its top edge.
    auto& g = static_cast<plat::RecordingGraphics&>(t.e().gfx());
    g.add_image(short_btn_back::kImage, 100, 100, 1, 50, 50);
    g.add_image(shorts_repeat_task_btn::kImage, 110, 110, 1, 55, 55);
    g.add_image(shorts_panel_btns::kImage, 640, static_cast<int>(kBarHeight), 1, 320, 0);
    g.add_image(shorts_next_game_btn::kImage, 120, 120, 1, 60, 60);
    g.add_image(shorts_restart_game_btn::kImage, 120, 120, 1, 60, 60);
  }

  // Scene 5, its shutters open.
  void play(int scene = 5) {
    t.enter(scene);
    t.open();
  }
  void finish() { t.contr()->user_event(2); }
  // The position is copied first, so the release lands where the press did even if the button
  // moves or goes away. The default of 12 frames outlasts the button's squash, after which it
  // acts; tests that want to catch the closing shutters pass 10.
  void tap(const plat::Instance& b, int after = 12) {
    const double x = b.x, y = b.y;
    t.ads.game->press_room(0, x, y);
    t.step();
    t.ads.game->release_room(0, x, y);
    t.step(after);
  }
  void key() {
    t.ads.game->back();
    t.step();
  }
  shorts_panel_btns* bar() { return t.e().first<shorts_panel_btns>(); }
  shorts_next_game_btn* next() { return t.e().first<shorts_next_game_btn>(); }
  shorts_restart_game_btn* restart() { return t.e().first<shorts_restart_game_btn>(); }
  shorts_repeat_task_btn* repeat() { return t.e().first<shorts_repeat_task_btn>(); }
  short_btn_back* back() { return t.e().first<short_btn_back>(); }
  // Until the bar has risen.
  void rise() { ASSERT_TRUE(t.ads.game->step_until([&] { return bar()->finish_move; }, 100)); }
  // Counts the reports that contain the text. A short's enter, end and repeat events are sent
  // under two groups, so one such event counts as 2 unless the text names the group.
  int reports(const std::string& part) {
    const std::vector<std::string> r = t.ab_reports();
    return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const std::string& s) {
      return s.find(part) != std::string::npos;
    }));
  }
  int wins() { return t.e().count<win_end>(); }
  std::string map_file() { return t.ads.game->read_file(kShortsMapFile); }
};

TEST_F(Leave, BackInAFinishedShortSavesAndReportsItsEnd) {
  play();
  short_contr* c = t.contr();
  const int scene = shorts_globals().short_game_num;
  const std::string colour = shorts_globals().short_color_name;
  const std::size_t entry = static_cast<std::size_t>(shorts_entry_index(shorts_globals().short_color));
  // Gives the run the scene's own full koef, so that the progress checked below rises above 0.
  c->f_koef = c->koef;
  finish();
  const double learned = shorts_colors()[entry][color_entry::col_learn_prog].get<double>();
  ASSERT_GT(learned, 0);
  tap(*back());
  EXPECT_EQ(wins(), 1);

  // Reads the stored file rather than the live globals, which shows that leaving has really
  // written the progress and taken the scene out of the queue.
  std::optional<plat::Json> saved = shorts_store_read();
  ASSERT_TRUE(saved);
  EXPECT_DOUBLE_EQ((*saved)["colors"][entry][color_entry::col_learn_prog].get<double>(), learned);
  const auto queue = shorts_test::ints((*saved)["mini_games_list_shuff"]);
  EXPECT_EQ(std::count(queue.begin(), queue.end(), scene), 0);
  EXPECT_EQ(reports(R"("game_dumps":{")" + c->name + R"(":"end"})"), 2);
  EXPECT_EQ(reports(R"("color_progress":{")" + colour + R"(":"1"})"), 2);

  // The launcher's next creation reads that store.
  ASSERT_TRUE(t.ads.game->step_until([&] { return t.room() == "room_menu_old"; }, 600));
  prepare_shorts([] { choose_color_game(); });
  EXPECT_DOUBLE_EQ(shorts_colors()[entry][color_entry::col_learn_prog].get<double>(), learned);
}

TEST_F(Leave, BackBeforeTheEndSavesNothing) {
  play();
  // The whole text of the file is compared, so any write that changes it would show.
  const std::string before = map_file();
  tap(*back());
  EXPECT_EQ(wins(), 1);
  EXPECT_EQ(map_file(), before);
  EXPECT_EQ(reports(R"(":"end"})"), 0);
  ASSERT_TRUE(t.ads.game->step_until([&] { return t.room() == "room_menu_old"; }, 600));
}

TEST_F(Leave, DuringTheFirstPlayBackCountsTheShortsEndedSinceTheLauncher) {
  // The counter must exist and be in its first play before the first short is entered.
  analytics* a = t.e().create<analytics>(0, 0, 100);
  a->shorts_first_play = 1;
  play();
  finish();
  rise();
  // The next pick may be the same scene, so the room's name cannot tell that the change has
  // happened; a new shutters instance can. The wait also checks for null, as there may be none
  // between two rooms.
  const plat::InstId first = t.shutters()->id();
  tap(*next());
  ASSERT_EQ(short_get_anim(*t.shutters()), "action_close");
  // The next short's room (it may be this scene's again).
  ASSERT_TRUE(t.ads.game->step_until([&] { return t.shutters() && t.shutters()->id() != first; }, 300));
  t.open();
  finish();
  tap(*back());
  // The end of the first short (by the shutters) and of this one (by back).
  const std::vector<std::string> r = t.ab_reports();
  ASSERT_GE(r.size(), 2u);
  // The count is the last thing sent on leaving, once for each group. It is 2 because one short
  // ended through next and the other through back.
  const std::vector<std::string> tail(r.end() - 2, r.end());
  EXPECT_EQ(tail, (std::vector<std::string>{R"({"shorts":{"first_game_counter":"2"}})",
                                            R"({"ab_test_bar_on":{"first_game_counter":"2"}})"}));
}

TEST_F(Leave, TheBackKeyLeavesOnce) {
  // Nothing while the exit transition runs.
  play();
  finish();
  t.e().create<still_win_end>(0, 0, 0);
  const std::string before = map_file();
  key();
  // The one counted is the instance created above; a second would mean that the key had started
  // another exit.
  EXPECT_EQ(wins(), 1);
  EXPECT_EQ(map_file(), before);
  EXPECT_EQ(reports(R"(":"end"})"), 0);
}

TEST_F(Leave, ABackKeyDuringThePressLeavesOnceAndTheSquashAddsNothing) {
  play();
  finish();
  t.ads.game->press_room(0, back()->x, back()->y);
  t.step();
  t.ads.game->release_room(0, back()->x, back()->y);
  // Three frames after the release the squash is still running and the button has not acted yet,
  // so the key gets in first.
  t.step(3);
  ASSERT_GT(back()->btn_pos, 0) << "still squashing";
  key();
  EXPECT_EQ(wins(), 1);
  const std::string saved = map_file();
  const int ends = reports(R"(":"end"})");
  EXPECT_EQ(ends, 2);
  // Enough frames for the squash to end. Its own leave must then find the exit already running and
  // neither save nor report again.
  t.step(12);
  EXPECT_EQ(wins(), 1);
  EXPECT_EQ(map_file(), saved);
  EXPECT_EQ(reports(R"(":"end"})"), ends);
}

TEST_F(Leave, ABackKeyWhileTheShuttersCloseAfterNextGoesToTheMenu) {
  play();
  finish();
  rise();
  // Ten frames bring the shutters to their closing, but not yet to the room change that next has
  // asked for.
  tap(*next(), 10);
  ASSERT_EQ(short_get_anim(*t.shutters()), "action_close");
  key();
  ASSERT_TRUE(t.ads.game->step_until([&] { return t.room() == "room_menu_old"; }, 600));
  EXPECT_EQ(reports(R"(":"end"})"), 2) << "one end, under both groups";
  EXPECT_EQ(reports(R"(":"enter"})"), 2) << "no other short entered";
}

TEST_F(Leave, TheRepeatTaskButtonSlidesInAndHintsOnlyWhenAllIsQuiet) {
  play();
  short_contr* c = t.contr();
  shorts_repeat_task_btn* b = repeat();
  const ShortsGlobals& g = shorts_globals();
  EXPECT_EQ(b->image_alpha, 0);
  EXPECT_FALSE(b->mt_enable);
  EXPECT_DOUBLE_EQ(b->image_xscale, 0.85 * g.g_scale);
  tap(*b);
  EXPECT_EQ(reports("repeat_button"), 0) << "untouchable before the task";

  c->show_repeat_task_btn();
  const double place = g.g_y - 260 * g.g_scale;
  const double start = b->y;
  t.step();
  // The button comes down 5 pixels a frame. The later check for the exact place shows that it
  // stops there and is not left a part of a step too low.
  EXPECT_DOUBLE_EQ(b->y, start + 5);
  ASSERT_TRUE(t.ads.game->step_until([&] { return b->y >= place; }, 100));
  t.step(3);
  EXPECT_DOUBLE_EQ(b->y, place);

  short_hand_help* hand = t.e().first<short_hand_help>();
  shorts_bear* bear = t.e().first<shorts_bear>();
  ASSERT_TRUE(hand && bear);
  // A voice line plays: refused.
  fsnd* voice = t.e().create<fsnd>(0, 0, 0);
  c->alarm[10] = 500;
  tap(*b);
  EXPECT_EQ(reports("repeat_button"), 0);
  t.e().destroy(voice);
  // The scene's own introduction may still be speaking.
  t.e().with<fsnd>([&](fsnd& f) { t.e().destroy(&f); });

  // The hand or the bear showing: only the reports.
  struct Case {
    double hand_alpha;
    int bear_state;
    bool hint;
  };
  int sent = 0;
  for (const Case& k : {Case{1, -1, false}, Case{0, 0, false}, Case{0, 2, false}, Case{0, -1, true}}) {
    SCOPED_TRACE(std::to_string(k.hand_alpha) + " " + std::to_string(k.bear_state));
    hand->image_alpha = k.hand_alpha;
    bear->state = k.bear_state;
    // The hand's state and voice are cleared for each case, so that what is found afterwards comes
    // from this tap alone.
    hand->state = 0;
    hand->help_snd.clear();
    // The 500 leaves room to tell the outcomes apart: a refused tap takes at most 15 frames of
    // waiting off it and stays above 480, while an accepted one sets it to 1.
    c->alarm[10] = 500;
    t.ads.game->press_room(0, b->x, b->y);
    t.step();
    t.ads.game->release_room(0, b->x, b->y);
    ++sent;
    // Stops in the very frame of the report, so the alarm can still be seen at 1 before it fires
    // in the next step.
    ASSERT_TRUE(t.ads.game->step_until([&] { return reports(R"({"shorts":"repeat_button"})") == sent; }, 15));
    EXPECT_EQ(reports(R"({"ab_test_bar_on":"repeat_button"})"), sent);
    if (k.hint) {
      EXPECT_EQ(c->alarm[10], 1);
    } else {
      EXPECT_GT(c->alarm[10], 480);
    }
    t.step();
    // The hint cue (scene 5's is a drag cue) in the next frame, or nothing.
    EXPECT_EQ(hand->state, k.hint ? 2 : 0);
    EXPECT_EQ(hand->help_snd, k.hint ? c->hint_voice() : "");
  }
  // Hand and bear are made quiet again, so that the finish is the one reason left for refusing.
  bear->state = -1;
  hand->image_alpha = 0;

  // After the finish: refused.
  finish();
  // The praise line has to end first, or the tap would be refused because of the voice.
  ASSERT_TRUE(t.ads.game->step_until([&] { return !t.e().exists<fsnd>(); }, 600));
  tap(*b);
  // Still the four taps from above, each under two groups, which makes 8.
  EXPECT_EQ(reports("repeat_button"), 2 * sent);
}

TEST_F(Leave, TheEndBarRisesAfterTheFinishAndThenTakesNext) {
  play();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  shorts_panel_btns* b = bar();
  const double start = b->y;
  EXPECT_DOUBLE_EQ(start, g.g_y + 320 * s);
  t.step(20);
  EXPECT_EQ(b->y, start);
  EXPECT_EQ(next()->image_alpha, 0);
  EXPECT_FALSE(next()->mt_enable);
  EXPECT_FALSE(restart()->mt_enable);

  finish();
  t.step();
  // The bar rises 10 pixels a frame, and both buttons are placed 80 scaled pixels below its y in
  // the same step.
  EXPECT_DOUBLE_EQ(b->y, start - 10);
  EXPECT_DOUBLE_EQ(next()->y, b->y + 80 * s);
  EXPECT_DOUBLE_EQ(restart()->y, b->y + 80 * s);
  EXPECT_EQ(next()->image_alpha, 1);
  EXPECT_TRUE(next()->mt_enable);

  // A press during the rise is refused.
  tap(*next(), 1);
  EXPECT_FALSE(b->finish_move);
  EXPECT_NE(short_get_anim(*t.shutters()), "action_close");
  EXPECT_EQ(next()->btn_pos, 0);

  rise();
  // The rise is the bar's full scaled height. The five steps after it show that the bar then
  // stands still.
  const double top = start - kBarHeight * s;
  t.step(5);
  EXPECT_DOUBLE_EQ(b->y, top);
  EXPECT_DOUBLE_EQ(next()->y, top + 80 * s);
  EXPECT_EQ(reports("ab_test_bar_open"), 1);

  tap(*next(), 10);
  EXPECT_EQ(short_get_anim(*t.shutters()), "action_close");
  EXPECT_FALSE(t.pool_on());
  EXPECT_FALSE(shorts_globals().is_game_restart);
  EXPECT_EQ(reports("ab_test_tap_next_button"), 1);
  EXPECT_EQ(reports("ab_test_bar_open"), 1);
}

TEST_F(Leave, RestartThenNextPlaysTheSceneTwiceAndKeepsOnlyTheReplay) {
  // An ordinary pick: every colour introduced, the store saved as the launcher leaves it.
  for (plat::Json& entry : shorts_colors()) entry[color_entry::col_not_show] = 0;
  shorts_store_save();
  const int scene = choose_color_game();
  ASSERT_NE(scene, 7);
  play(scene);
  const int colour = shorts_globals().short_color;
  // A copy of the whole map from before the first run, used at the end to work out what one run
  // alone would have stored.
  const plat::Json at_start = shorts_globals().shorts_map;
  short_contr* c = t.contr();
  // The first run scores 0 and the replay the full koef, so a store that kept both runs would
  // differ from the expected one.
  c->f_koef = 0;
  finish();
  rise();
  tap(*restart(), 10);
  EXPECT_TRUE(shorts_globals().is_game_restart);
  EXPECT_EQ(t.shutters()->act, "game_restart");
  EXPECT_EQ(reports("ab_test_tap_retry_button"), 1);
  ASSERT_TRUE(t.close_and_wait()) << "the closing reopens the room";
  ASSERT_EQ(t.room(), short_room_name(scene));
  EXPECT_EQ(shorts_globals().short_color, colour);

  t.open();
  // The room was reopened, so the old controller is gone and the pointer has to be fetched again.
  c = t.contr();
  c->f_koef = c->koef;
  const double koef = c->koef;
  finish();
  rise();
  tap(*next(), 10);
  ASSERT_TRUE(t.ads.game->step_until([&] { return t.room() != short_room_name(scene); }, 300));
  // The replay adds no enter, and the restart no end: two runs of this short give one of each,
  // under both groups.
  EXPECT_EQ(reports(R"(":"enter"})") , 2 + 2) << "this short's, then the next one's";
  EXPECT_EQ(reports(R"(":"end"})"), 2);

  // The store as if only the replay had been played.
  plat::Json& map = shorts_globals().shorts_map;
  const plat::Json played = map;
  const int next_colour = shorts_globals().short_color;
  // Goes back to the start, applies the full score once to the colour that was played, takes the
  // colours and then restores the live state. Both globals must be put back, as the next short has
  // already picked its own colour.
  map = at_start;
  shorts_globals().short_color = colour;
  upd_learning_progress(koef, koef);
  const plat::Json expected_colours = map["colors"];
  map = played;
  shorts_globals().short_color = next_colour;
  std::optional<plat::Json> saved = shorts_store_read();
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["colors"], expected_colours);
  const auto queue = shorts_test::ints((*saved)["mini_games_list_shuff"]);
  EXPECT_EQ(std::count(queue.begin(), queue.end(), scene), 0) << "not again in this cycle";
}

TEST_F(Leave, RestartInARoomOpenedWithoutAPickTakesThatRoomsScene) {
  play();
  ShortsGlobals& g = shorts_globals();
  games_list_shuff() = plat::Json::array({3, 5, 9});
  shorts_store_save();
  // The remembered number is set to another scene than the room about to be opened. The restart
  // must take 5 out of the queue and leave 3, so it has to go by the room.
  g.short_game_num = 3;
  t.ads.go(short_room_name(5));
  t.open();
  finish();
  rise();
  tap(*restart(), 10);
  EXPECT_EQ(shorts_test::ints(games_list_shuff()), (std::vector<int>{3, 9}));
}

TEST(LeaveLayout, OnAWideDisplayTheBackButtonKeepsToTheCorner) {
  SceneTest t;
  // The display is twice as wide as high, so the view reaches beyond the room on the left and
  // view_x turns negative.
  t.e().set_display(2000, 1000);
  setup_view();
  prepare_shorts([] { choose_color_game(); });
  t.enter(5);
  const ViewGlobals& v = view_globals();
  ASSERT_LT(v.view_x, 0);
  const short_btn_back* back = t.e().first<short_btn_back>();
  // The back button hangs on the view's corner at an unscaled 70, while the other controls follow
  // the stage centre at 512, 287.5.
  EXPECT_DOUBLE_EQ(back->x, v.view_x + 70);
  EXPECT_DOUBLE_EQ(back->y, v.view_y + 70);
  const double s = shorts_globals().g_scale, cx = 512, cy = 287.5;
  const auto* repeat = t.e().first<shorts_repeat_task_btn>();
  EXPECT_DOUBLE_EQ(repeat->x, cx - 255 * s);
  EXPECT_DOUBLE_EQ(repeat->y, cy - 420 * s);
  EXPECT_DOUBLE_EQ(t.e().first<shorts_panel_btns>()->y, cy + 320 * s);
  // The two buttons stand 80 to either side of the centre, and this distance is not multiplied by
  // the scale.
  EXPECT_DOUBLE_EQ(t.e().first<shorts_next_game_btn>()->x, cx + 80);
  EXPECT_DOUBLE_EQ(t.e().first<shorts_restart_game_btn>()->x, cx - 80);
}

}  // namespace
