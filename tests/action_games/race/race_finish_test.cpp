// Bottles, the bar, the jar and the rainbow finish: the jar's fill steps, the bar's cut
// and animations, the approach, the filling per level, the level-ups and the game's end.
#include <cmath>
#include <set>

#include "action_games/race/race_finish.h"
#include "services/ads/Mediation.h"
#include "shell/game_over/game_over.h"
#include "shell/services_globals.h"
#include "shell/utilities/utilities.h"
#include "tests/action_games/race/race_fixture.h"

namespace race {
namespace {

struct RaceFinish : RaceTest {
  void SetUp() override {
    boot();
    // The bear's own skeleton, which the recording graphics does not know by itself.
    ASSERT_GE(plat::skeletons().load(e->gfx(), std::string(COLOURS_TEST_ASSET_DIR) + "/skeletons/spr_bear.json",
                                     "spr_bear", true),
              0);
  }
  race_progress* bar() { return game->find<race_progress>(); }
  race_flask* jar() { return game->find<race_flask>(); }
  // A bottle at the bear's pick point, collected in the next frame.
  void feed() {
    race_bear* b = bear();
    const plat::InstId i = e->create<race_item>(b->x, b->y - 40, race_item::kDepth)->id();
    ASSERT_TRUE(game->step_until([&] { return !e->exists(i); }, 30));
  }
  void hold() {
    still_bear(-100000);
    bear()->state = 0;
    game->step();  // settled at its ride height
  }
};

TEST_F(RaceFinish, BottlesFillTheBarAndStepTheJar) {
  enter();
  hold();
  ASSERT_TRUE(plat::skeletons().is_skeleton(jar()->sprite_index)) << "the jar's skeleton from the pack";
  EXPECT_EQ(plat::skeletons().state(*jar())->skin(), "violet");
  std::vector<int> fills;
  for (int k = 1; k <= 25; ++k) {
    feed();
    fills.push_back(jar()->fill);
    game->step(25);
  }
  EXPECT_EQ(bear()->count_eated_food, 25);
  for (int k : {1, 7, 13, 19, 25}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(fills[k - 1], (k + 5) / 6);
    if (k > 1) EXPECT_EQ(fills[k - 2], (k - 1) / 6) << "the step before it";
  }
  EXPECT_NEAR(bar()->progress, 1, 1e-9);
  game->step(80);
  EXPECT_EQ(get_anim(*jar()), "idle_5") << "the jar stepped up to its fill";
  feed();
  game->step(25);
  EXPECT_NEAR(bar()->progress, 1, 1e-9) << "full stays full";
  EXPECT_FALSE(bar()->go) << "a change cut to nothing does not animate";

  // A bump spills: the jar goes back down one step at a time.
  bear()->user_event(0);
  EXPECT_EQ(jar()->fill, 3) << "1 - 10 x 0.04";
  game->step(30);
  EXPECT_NEAR(bar()->progress, 0.6, 1e-9);
  game->step(60);
  EXPECT_EQ(get_anim(*jar()), "idle_3") << "played backwards down to its fill";

  // A change during an animation: a new 20 frames towards the old target plus it.
  bar()->items.push_back(0.2);
  game->step(5);
  bar()->items.push_back(-0.3);
  game->step(19);
  EXPECT_TRUE(bar()->go);
  game->step();
  EXPECT_FALSE(bar()->go);
  EXPECT_NEAR(bar()->progress, 0.5, 1e-9);
}

TEST_F(RaceFinish, TheRainbowOfEachLevel) {
  const struct Row {
    double step;
    int frames, bottles;
  } rows[] = {{2.5, 83, 14}, {2.25, 91, 16}, {2, 101, 18}, {1.75, 114, 20}, {1.5, 131, 24}, {1.25, 155, 29}, {1, 191, 36}};
  enter({1, 0});
  hold();
  for (int level = 1; level <= 7; ++level) {
    SCOPED_TRACE(level);
    const Row& row = rows[level - 1];
    bar()->level = level;
    bar()->progress = 0.5;
    race_bear* b = bear();
    b->state = 0;
    race_finish* f = e->create<race_finish>(b->x + 540, b->y, race_finish::kDepth);
    EXPECT_EQ(f->lvl, 7 - level);
    EXPECT_DOUBLE_EQ(f->ang_step, row.step);
    const double portion = ctrl()->adding_portion;
    game->step();
    ASSERT_TRUE(f->start) << "the approach";
    EXPECT_EQ(b->state, 12);
    EXPECT_DOUBLE_EQ(ctrl()->adding_portion, portion * 0.75);
    e->with<race_btn>([](race_btn& btn) { EXPECT_FALSE(btn.vis); });
    int frames = 0, splashes = 0;
    double pitch = 0;
    bool rising = true;
    while (!f->passed && frames < 400) {
      game->step();
      ++frames;
      if (f->stepler >= 0) {
        const double p = game_audio().pitch(f->stepler);
        rising = rising && p >= pitch - 1e-9;
        pitch = p;
      }
      splashes = std::max(splashes, f->system.count());
    }
    EXPECT_NEAR(frames, row.frames, 1);
    game->step(15);
    int flying = 0;
    e->with<race_item>([&](race_item& i) { flying += i.finish ? 1 : 0; });
    EXPECT_EQ(flying, 0) << "every finish bottle has splashed";
    EXPECT_EQ(f->count / 5, row.bottles);
    EXPECT_TRUE(rising);
    EXPECT_NEAR(pitch, 1.4, 0.02);
    EXPECT_GE(splashes, 10);
    EXPECT_NEAR(bar()->progress, 0, 1e-9) << "emptied by the approach";
    e->destroy(f);
  }
}

TEST_F(RaceFinish, ABottleBurstsTenSplashes) {
  enter();
  hold();
  race_finish* f = e->create<race_finish>(0, 0, race_finish::kDepth);
  race_item* b = e->create<race_item>(100, 100, -8, [&](race_item& i) {
    i.pick_able = false;
    i.finish = true;
    i.delta_x = 100;
    i.delta_y = 50;
    i.finish_id = f->id();
  });
  const plat::InstId bid = b->id();
  for (int k = 0; k < 12; ++k) {
    game->step();
    ASSERT_TRUE(e->exists(bid)) << k;
  }
  EXPECT_NEAR(b->x, 0, 1e-9);
  EXPECT_NEAR(b->y, 50, 1e-9);
  EXPECT_EQ(f->system.count(), 0);
  game->step();
  EXPECT_FALSE(e->exists(bid));
  EXPECT_EQ(f->system.count(), 10);
}

// Riding on its own, each level's bar filled by the test: seven bands, the levels sent,
// the jar a colour further down the rainbow each time, then the cheer and the menu.
TEST_F(RaceFinish, SevenBandsThenTheMenu) {
  enter();
  std::vector<std::string> skins;
  int fans = 0;
  plat::InstId fan = game->find<race_btn_mask>()->id();
  for (int level = 1; level <= 7; ++level) {
    SCOPED_TRACE(level);
    skins.push_back(plat::skeletons().state(*jar())->skin());
    bar()->progress = 1;
    ASSERT_TRUE(game->step_until([&] { return bear()->state == 12; }, 3000));
    ASSERT_TRUE(game->step_until(
        [&] {
          const race_finish* f = game->find<race_finish>();
          return f && f->passed;
        },
        400));
    if (const race_btn_mask* m = game->find<race_btn_mask>(); m && m->id() != fan) {
      ++fans;
      fan = m->id();
    }
    if (level < 7) {
      EXPECT_EQ(bar()->level, level + 1);
      game->step_until([&] { return bear()->state == 0; }, 10);
      game->step(30);  // past the finish
      e->destroy_all<race_finish>();
    }
  }
  EXPECT_EQ(fans, 6) << "no fan after the seventh band";
  EXPECT_EQ(bar()->level, 7);
  EXPECT_EQ(skins.front(), "violet");
  EXPECT_EQ(skins.back(), "red");
  int levels = 0;
  for (const std::string& l : game->analytics_lines()) {
    for (int n = 2; n <= 7; ++n) {
      if (l.find("\\\"level\\\":\\\"" + std::to_string(n) + "\\\"") != std::string::npos) ++levels;
    }
  }
  EXPECT_EQ(levels, 6);
  EXPECT_EQ(get_anim(*bear()), "action_5");
  ASSERT_TRUE(game->step_until([&] { return ctrl()->end_game > 0; }, 200)) << "the cheer ended";
  game->step(19);
  EXPECT_FALSE(e->exists<game_over>());
  ASSERT_TRUE(game->step_until([&] { return e->room_name() != "room_g9"; }, 600));
  game->step_until([&] { return e->room_name().find("menu") != std::string::npos; }, 600);
  EXPECT_NE(e->room_name().find("menu"), std::string::npos) << e->room_name();
}

// With an interstitial due, a level-up leaves for the ad with the room kept, and the race
// comes back where it stopped, its splashes included.
TEST_F(RaceFinish, TheInterstitialAfterALevelKeepsTheRace) {
  enter();
  services_globals().ad = 1;
  Mediation* med = game->find<Mediation>();
  ASSERT_NE(med, nullptr);
  hold();
  ASSERT_TRUE(game->step_until([&] { return med->time_inter && med->int_load; }, 80 * plat::kFps));
  race_bear* b = bear();
  b->state = 0;
  const plat::InstId bear_id = b->id();
  race_progress* p = bar();
  race_finish* f = e->create<race_finish>(b->x + 540, b->y, race_finish::kDepth);
  const plat::InstId finish_id = f->id();
  int splashes = 0;
  ASSERT_TRUE(game->step_until(
      [&] {
        if (race_finish* g = e->find_as<race_finish>(finish_id)) splashes = g->system.count();
        return e->room_name() != "room_g9";
      },
      400));
  EXPECT_TRUE(f->passed);
  EXPECT_EQ(p->level, 2);
  EXPECT_GT(splashes, 0);
  const int away = f->system.count();
  const double bx = b->x;
  bool frozen = true;
  ASSERT_TRUE(game->step_until(
      [&] {
        if (e->room_name() == "room_g9") return true;
        frozen = frozen && f->system.count() == away && b->x == bx;
        return false;
      },
      20 * plat::kFps));
  EXPECT_GT(away, 0);
  EXPECT_TRUE(frozen) << "the race and its splashes held while away";
  EXPECT_EQ(e->find(bear_id), b) << "the same race";
  game->step(30);
  EXPECT_EQ(b->state, 0);
  EXPECT_GT(b->move, 0) << "riding on";
}

// The whole race from the old menu with a player who taps the colour of the next lamp:
// seven bands, the jar violet in the first level and red in the last, then the menu
// through win_end with the jar hidden.
TEST_F(RaceFinish, TheWholeRaceWithAScriptedPlayer) {
  ASSERT_EQ(e->room_name(), "room_menu_old");
  enter();
  std::string first_skin, last_skin;
  bool hidden = false;
  int frames = 0, held = 0;
  double tx = 0, ty = 0;
  std::set<plat::InstId> bands;
  while (e->room_name() == "room_g9" && frames < 60000) {
    ++frames;
    if (held > 0 && --held == 0) game->release_room(0, tx, ty);
    const race_bear* b = bear();
    if (b && held == 0) {
      const race_col_checker* next = nullptr;
      e->with<race_col_checker>([&](race_col_checker& l) {
        if (!l.lit && l.x + race_col_checker::kPast > b->x && (!next || l.x < next->x)) next = &l;
      });
      const race_btn* button = nullptr;
      if (next && next->color != b->color) {
        e->with<race_btn>([&](race_btn& k) {
          if (k.color == next->color && k.vis && k.image_alpha >= 0.8 && !k.pressed) button = &k;
        });
      }
      if (button) {
        tx = button->x;
        ty = button->y;
        game->press_room(0, tx, ty);
        held = 2;
      }
    }
    game->step();
    if (const race_flask* j = jar()) {
      const std::string skin = plat::skeletons().state(*const_cast<race_flask*>(j))->skin();
      if (bar() && bar()->level == 1 && first_skin.empty()) first_skin = skin;
      if (bar() && bar()->level == 7) last_skin = skin;
      hidden = hidden || !j->visible;
    }
    e->with<race_finish>([&](race_finish& f) {
      if (f.passed) bands.insert(f.id());
    });
  }
  EXPECT_EQ(bands.size(), 7u) << "after " << frames << " frames";
  EXPECT_EQ(first_skin, "violet");
  EXPECT_EQ(last_skin, "red");
  EXPECT_TRUE(hidden) << "win_end hid the jar";
  ASSERT_TRUE(game->step_until([&] { return e->room_name().find("menu") != std::string::npos; }, 600));
}

}  // namespace
}  // namespace race
