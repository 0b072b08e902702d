/*
 * Plays whole scene rooms frame by frame through `SceneTest`, from the picked room to the
 * shutters' opening, their closing and the room that follows. The tests first compare the stage
 * scale and the objects a room is built with, then follow the shutters, whose animations decide
 * when the pool comes on and when the next pick is made. What a closing leaves behind is read from
 * the shared globals, the store file, the interstitial counter and the "ab_tests" reports. The
 * order matters: `enter`, then `open`, then any change to the globals or the controller, and only
 * then the closing.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "services/ads/inter_transition.h"
#include "services/ads/win_end.h"
#include "shell/globals.h"
#include "shell/view/setup_view.h"
#include "shorts/core/choose_color_game.h"
#include "shorts/core/short_btn_back.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/core/shorts_repeat_task_btn.h"
#include "shorts/core/shorts_store.h"
#include "tests/shorts/core/scene_fixture.h"
#include "tests/shorts/core/shorts_fixture.h"

namespace {

using shorts_test::SceneTest;

// An exit transition that only exists.
class still_win_end : public win_end {
  OBJECT(still_win_end, win_end)

 public:
  // The empty bodies keep `win_end`'s own behaviour from running, so the object stays in the room
  // and changes nothing itself.
  void on_create() override {}
  void on_step() override {}
  void on_timer(int) override {}
  void on_animation_end() override {}
  void on_room_start() override {}
  void on_destroy() override {}
};

// The count takes in derived types: a controller is asked for as `short_contr` while its own type
// is, for example, "short_5_contr". A wrong count is reported with the type's name but does not
// stop the test.
template <class T>
T* only(plat::Engine& e) {
  EXPECT_EQ(e.count<T>(), 1) << T::static_type().name;
  return e.first<T>();
}

TEST(ShortsStage, ScaleFollowsTheViewOfTheMenuRoom) {
  struct Case {
    int w, h;
    double scale;
  };
  // The scale follows the shape of the view and not the number of pixels: 2000 x 1000 has more
  // pixels than 1280 x 720 and still gets the smaller scale.
  for (const Case& c : {Case{1280, 720, 0.9}, Case{2000, 1000, 0.8984375}, Case{1024, 768, 1.15},
                        Case{1000, 1000, 1.25}}) {
    SceneTest t;
    t.e().set_display(c.w, c.h);
    // The fixture has already prepared the shorts for the display it started with, so both calls
    // are repeated after the change of size, the view first because the scale is taken from it.
    setup_view();
    prepare_shorts();
    EXPECT_DOUBLE_EQ(shorts_globals().g_scale, c.scale) << c.w << " x " << c.h;
  }
  // Without a size the scale is 1 and not 0, which would shrink every scaled offset to nothing.
  EXPECT_EQ(shorts_stage_scale(0, 0), 1);
  EXPECT_DOUBLE_EQ(shorts_stage_scale(320, 800), 0.5);
}

TEST(ShortsRooms, TemplatePlacesEveryObject) {
  struct Case {
    int scene;
    double contr_depth, repeat_left;
    bool scaled_bar_buttons;
  };
  // Scenes 5 and 12 keep their bar buttons at a fixed 80 units from the centre; scenes 7 and 0
  // multiply that by the stage scale, giving 72. Scene 7 alone has its repeat button at 240 units
  // instead of 255.
  for (const Case& c : {Case{5, 0, 255, false}, Case{7, -1, 240, true}, Case{12, -1, 255, false},
                        Case{0, 0, 255, true}}) {
    SCOPED_TRACE(c.scene);
    SceneTest t;
    t.enter(c.scene);
    plat::Engine& e = t.e();
    const double s = shorts_globals().g_scale;
    // Stops here on another scale, since the offsets below tell scaled from unscaled distances
    // only while it differs from 1.
    ASSERT_DOUBLE_EQ(s, 0.9);
    const double cx = 512, cy = 287.5;

    short_contr* contr = only<short_contr>(e);
    EXPECT_EQ(contr->type().name, "short_" + std::to_string(c.scene) + "_contr");
    EXPECT_EQ(contr->x, cx);
    EXPECT_EQ(contr->y, cy);
    EXPECT_EQ(contr->depth, c.contr_depth);
    EXPECT_EQ(shorts_globals().g_x, cx);
    EXPECT_EQ(shorts_globals().g_y, cy);

    shorts_shutters* sh = only<shorts_shutters>(e);
    EXPECT_EQ(sh->x, cx);
    EXPECT_EQ(sh->y, cy);
    EXPECT_EQ(sh->depth, -1000);
    // The shutters, the back button and the repeat button each hold the controller's id, so they
    // must be made for the controller that stands in this room.
    EXPECT_EQ(sh->g_par_id, contr->id());
    EXPECT_DOUBLE_EQ(sh->image_xscale, s);

    short_btn_back* back = only<short_btn_back>(e);
    // 70 units from the view's top-left corner (the view has a half-unit margin here).
    EXPECT_DOUBLE_EQ(back->x, view_globals().view_x + 70);
    EXPECT_DOUBLE_EQ(back->y, view_globals().view_y + 70);
    // One step beyond the shutters' -1000, while the bar and its buttons stay on the other side of
    // them at -990 and -991.
    EXPECT_EQ(back->depth, -1001);
    EXPECT_EQ(back->contr_id, contr->id());
    EXPECT_TRUE(back->track_back_key);

    shorts_panel_btns* bar = only<shorts_panel_btns>(e);
    EXPECT_EQ(bar->x, cx);
    // 287.5 + 320 * 0.9 = 575.5. The two buttons below keep y 0 and do not take this value at
    // creation.
    EXPECT_DOUBLE_EQ(bar->y, cy + 320 * s);
    EXPECT_EQ(bar->depth, -990);

    const double dx = c.scaled_bar_buttons ? 80 * s : 80;
    shorts_next_game_btn* next = only<shorts_next_game_btn>(e);
    shorts_restart_game_btn* restart = only<shorts_restart_game_btn>(e);
    EXPECT_DOUBLE_EQ(next->x, cx + dx);
    EXPECT_DOUBLE_EQ(restart->x, cx - dx);
    EXPECT_EQ(next->y, 0);
    EXPECT_EQ(restart->y, 0);
    EXPECT_EQ(next->depth, -991);
    EXPECT_EQ(restart->depth, -991);

    shorts_repeat_task_btn* repeat = only<shorts_repeat_task_btn>(e);
    EXPECT_DOUBLE_EQ(repeat->x, cx - c.repeat_left * s);
    // 287.5 - 420 * 0.9 = -90.5, so the button begins above the room's origin, with its
    // introduction not yet finished.
    EXPECT_DOUBLE_EQ(repeat->y, cy - 420 * s);
    EXPECT_EQ(repeat->depth, -991);
    EXPECT_EQ(repeat->par_id, contr->id());
    EXPECT_FALSE(repeat->intro_fin);
  }
}

TEST(ShortsRooms, NoEndBarUntilTheRemoteGroupIsSet) {
  // The second argument leaves `shorts_game_end` unset. The bar and both its buttons depend on it;
  // the repeat button does not.
  SceneTest t("", false);
  t.enter(5);
  EXPECT_FALSE(t.e().exists<shorts_panel_btns>());
  EXPECT_FALSE(t.e().exists<shorts_next_game_btn>());
  EXPECT_FALSE(t.e().exists<shorts_restart_game_btn>());
  EXPECT_TRUE(t.e().exists<shorts_repeat_task_btn>());
}

TEST(ShortsRooms, SceneOneTakesItsCopiesAndNoOtherSceneDoes) {
  SceneTest t;
  t.enter(1);
  // The duck scene registers its own four: the shared ones are not made.
  EXPECT_FALSE(t.e().exists<short_btn_back>());
  EXPECT_FALSE(t.e().exists<shorts_repeat_task_btn>());
  EXPECT_FALSE(t.e().exists<shorts_next_game_btn>());
  // The copies are looked up by registered name. The result of `find` is dereferenced directly, so
  // a name has to be registered before it can be listed here.
  for (const char* name : {"short_1_btn_back", "short_1_repeat_task_btn", "short_1_next_game_btn"}) {
    EXPECT_TRUE(t.e().exists(*plat::TypeRegistry::get().find(name))) << name;
  }
  // Scene 5 never takes a copy.
  t.enter(5);
  EXPECT_EQ(t.e().first<short_btn_back>()->type().name, "short_btn_back");
}

TEST(ShortsShutters, ClosedAndPoolOffUntilTheOpeningHasEnded) {
  SceneTest t;
  t.enter(5);
  shorts_shutters* sh = t.shutters();
  short_contr* c = t.contr();
  int opening = 0, frames = 0;
  // Each pass checks the state before it steps, so every frame ahead of "idle_open" is covered.
  // The limit of 200 ends the test if the shutters never open.
  while (short_get_anim(*sh) != "idle_open") {
    ASSERT_LT(++frames, 200);
    EXPECT_FALSE(t.pool_on()) << frames;
    EXPECT_EQ(c->alarm[9], -1) << frames;
    EXPECT_FALSE(sh->finish);
    const std::string a = short_get_anim(*sh);
    ASSERT_TRUE(a == "idle_close" || a == "action_open") << a;
    opening += a == "action_open";
    t.step();
  }
  EXPECT_GE(frames, shorts_shutters::kOpenDelay);
  // "action_open" has 29 as its last frame, so a much smaller count would mean that the opening
  // was cut short.
  EXPECT_GE(opening, 29);
  // Ends of "idle_close" before the opening closed nothing.
  EXPECT_EQ(t.room(), "rm_short_5_land");
  EXPECT_TRUE(t.pool_on());
  // Armed in the same frame in which the pool comes on; -1 stands for a timer that is not running.
  EXPECT_EQ(c->alarm[9], 1);
  t.step();
  EXPECT_EQ(c->alarm[9], -1) << "the introduction's timer fired one frame later";
}

TEST(ShortsShutters, GameEndSavesPicksOpensTheNextRoomAndReports) {
  SceneTest t;
  t.enter(5);
  t.open();
  short_contr* c = t.contr();
  c->name = "shapes_in_the_box";
  c->f_koef = 1;
  c->koef = 1;
  // An empty queue forces the closing to refill it, which the saved list below depends on.
  games_list_shuff() = plat::Json::array();
  upd_learning_progress(1, 1);
  // Taken before the closing, because the pick replaces `short_color` and the finished colour's
  // entry could no longer be found from it.
  const int finished = shorts_entry_index(shorts_globals().short_color);
  const double progress = shorts_colors()[static_cast<std::size_t>(finished)][color_entry::col_learn_prog].get<double>();
  // A name no palette entry has: finding it in the reports shows that they name the finished
  // colour, and its absence from the globals afterwards shows that the pick replaced it.
  shorts_globals().short_color_name = "held_name";

  ASSERT_TRUE(t.close_and_wait());
  const int next = shorts_globals().short_game_num;
  EXPECT_EQ(t.room(), short_room_name(next));
  EXPECT_NE(shorts_globals().short_color_name, "held_name");
  EXPECT_EQ(shell_globals().inter_game_ctn, 1);

  std::optional<plat::Json> file = shorts_store_read();
  ASSERT_TRUE(file);
  EXPECT_EQ((*file)["colors"][static_cast<std::size_t>(finished)][color_entry::col_learn_prog].get<double>(), progress);
  // Refilled and saved before the pick, which took its scene in memory only.
  const auto saved = shorts_test::ints((*file)["mini_games_list_shuff"]);
  EXPECT_EQ(saved.size(), 19u);
  // Scene 7 is picked without being taken from the queue, so it has no place in the saved list to
  // look for.
  if (next != 7) EXPECT_NE(std::find(saved.begin(), saved.end(), next), saved.end());

  const std::vector<std::string> r = t.ab_reports_but_enter();
  const std::vector<std::string> want = {
      R"({"shorts":{"game_dumps":{"shapes_in_the_box":"end"}}})",
      R"({"ab_test_bar_on":{"game_dumps":{"shapes_in_the_box":"end"}}})",
      R"({"shorts":{"game_progress":{"shapes_in_the_box":"1"}}})",
      R"({"shorts":{"color_progress":{"held_name":"1"}}})",
      R"({"ab_test_bar_on":{"game_progress":{"shapes_in_the_box":"1"}}})",
      R"({"ab_test_bar_on":{"color_progress":{"held_name":"1"}}})"};
  // Compared as an ordered list, so a missing, additional or swapped report fails as well as a
  // wrong text.
  EXPECT_EQ(r, want);
}

TEST(ShortsShutters, FifthClosingShowsAFilledInterstitialBeforeTheNextRoom) {
  SceneTest t("close_after_s = 0.1\n");
  t.ads.until_inter_ready();
  t.enter(5);
  t.open();
  // This closing raises the count from 4 to 5, the number at which an interstitial is asked for.
  shell_globals().inter_game_ctn = 4;
  // The animation is set directly because `close_and_wait` would run on past the moment when the
  // transition exists and the old room is still open.
  short_set_anim(*t.shutters(), "action_close");
  ASSERT_TRUE(t.ads.game->step_until([&] { return t.e().exists<inter_transition>(); }, 200));
  EXPECT_EQ(shell_globals().inter_game_ctn, 0);
  EXPECT_EQ(t.room(), "rm_short_5_land");
  // The pick is already made while the advertisement runs, so the room to wait for can be read
  // now.
  const std::string next = short_room_name(shorts_globals().short_game_num);
  ASSERT_TRUE(t.ads.game->step_until([&] { return t.room() == next; }, 600));
  EXPECT_EQ(t.ads.sdk().interstitials_shown(), 1);
}

TEST(ShortsShutters, WithoutFillTheRoomOpensAtOnceAndTheNextClosingAsksAgain) {
  SceneTest t("inter_fill = 0\n");
  ASSERT_TRUE(t.ads.game->step_until([&] { return t.ads.med->time_inter; }, 70 * test::kSec));
  t.enter(5);
  t.open();
  shell_globals().inter_game_ctn = 4;
  // The gate's no has Mediation reload in 2 s (its timer 5); failed reloads report no_fill too.
  t.ads.med->alarm[5] = -1;
  ASSERT_TRUE(t.close_and_wait());
  EXPECT_EQ(t.room(), short_room_name(shorts_globals().short_game_num));
  // With no advertisement shown the count is not reset: 4 becomes 5 and then 6, still past the
  // limit, so the next closing asks again.
  EXPECT_EQ(shell_globals().inter_game_ctn, 5);
  EXPECT_GT(t.ads.med->alarm[5], 0) << "the gate was asked";
  EXPECT_EQ(t.ads.count(R"({"no_fill":"inter"})"), 1);

  t.open();
  // The first refusal left this timer armed, which would satisfy the check below even if the gate
  // were not asked a second time.
  t.ads.med->alarm[5] = -1;
  ASSERT_TRUE(t.close_and_wait());
  EXPECT_EQ(shell_globals().inter_game_ctn, 6);
  EXPECT_GT(t.ads.med->alarm[5], 0) << "the gate was asked again";
}

TEST(ShortsShutters, RestartReopensTheSameRoomWithoutPickCountOrReport) {
  SceneTest t;
  t.enter(5);
  t.open();
  const ShortsGlobals before = shorts_globals();
  const std::string file = t.ads.game->read_file(kShortsMapFile);
  // Must be set before the closing begins. The new room's shutters start again with "game_end", so
  // a restart does not carry over to the following closing.
  t.shutters()->act = "game_restart";
  ASSERT_TRUE(t.close_and_wait());
  // The name is the same before and after; that the room was really reopened follows from the old
  // shutters' id having gone.
  EXPECT_EQ(t.room(), "rm_short_5_land");
  ASSERT_TRUE(t.shutters());
  EXPECT_EQ(t.shutters()->act, "game_end");
  EXPECT_EQ(shorts_globals().short_color, before.short_color);
  EXPECT_EQ(shorts_globals().short_game_num, before.short_game_num);
  EXPECT_EQ(shell_globals().inter_game_ctn, 0);
  EXPECT_EQ(t.ads.game->read_file(kShortsMapFile), file);
  EXPECT_TRUE(t.ab_reports_but_enter().empty());
}

TEST(ShortsShutters, ClosingDoesNothingWhileTheExitTransitionRuns) {
  SceneTest t;
  t.enter(5);
  t.open();
  const int scene = shorts_globals().short_game_num;
  const std::string file = t.ads.game->read_file(kShortsMapFile);
  // Made only after the opening, so that it can affect nothing but the closing.
  t.e().create<still_win_end>(0, 0, 0);
  EXPECT_FALSE(t.close_and_wait(150));
  // Shows that the closing did run to its decision, so the unchanged room and globals are not due
  // to an animation that never started.
  EXPECT_TRUE(t.shutters()->finish);
  EXPECT_EQ(t.room(), "rm_short_5_land");
  EXPECT_EQ(shorts_globals().short_game_num, scene);
  EXPECT_EQ(shell_globals().inter_game_ctn, 0);
  EXPECT_EQ(t.ads.game->read_file(kShortsMapFile), file);
  EXPECT_TRUE(t.ab_reports_but_enter().empty());
}

TEST(ShortsShutters, ABrokenShuttersFileStillOpensClosesAndGoesOn) {
  SceneTest t("", true, {{"shorts/shutters.json", "{ not a skeleton"}});
  t.enter(5);
  shorts_shutters* sh = t.shutters();
  // The engine's gear picture stands in the place of the skeleton and does not move. No animation
  // can play to its end, yet the opening and the closing must still complete, or the player would
  // be held in the room.
  EXPECT_EQ(sh->sprite_index, t.e().gfx().gear());
  EXPECT_EQ(sh->image_speed, 0);
  EXPECT_FALSE(t.pool_on());
  t.open();
  EXPECT_TRUE(t.pool_on());
  EXPECT_EQ(t.contr()->alarm[9], 1);
  ASSERT_TRUE(t.close_and_wait());
  EXPECT_EQ(t.room(), short_room_name(shorts_globals().short_game_num));
}

}  // namespace
