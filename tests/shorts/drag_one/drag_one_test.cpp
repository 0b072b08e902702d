// The drag-one scenes in their rooms: the drops of each scene, the second finger, the
// sock's shrinking patch at three stage scales and the boy's voice pairs and balls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/debug/debug_shorts.h"
#include "shorts/scenes/drag_one/drag_one.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/core/shorts_repeat_task_btn.h"
#include "tests/shorts/core/scene_fixture.h"

namespace {

using shorts_test::SceneTest;

// Steps until the hint returns after a drop that missed, 720 in all; the first hint after the
// introduction waits only 600.
constexpr int kHintAgain = 12 * 60;

// A scene room with a chosen target, opened and played until its pieces take touches.
// The pieces carry a 40-unit test image so that they can be placed anywhere on the stage.
struct DragOne {
  // The members are built before this body runs, so the globals written here come after the
  // fixture's own setup and before the scene is entered. A scale of 0 keeps the stage scale as it
  // is.
  explicit DragOne(int scene, int target = kShortsRed, const char* name = "red", int second = kNoColour,
                   double scale = 0) {
    ShortsGlobals& g = shorts_globals();
    if (scale > 0) g.g_scale = scale;
    g.short_color = target;
    g.short_color_name = name;
    g.short_second_color = second;
    auto& gfx = static_cast<plat::RecordingGraphics&>(t.e().gfx());
    // The origin is the image's centre, except in scene 5, where it is the middle of the bottom
    // edge.
    const int piece = gfx.add_image("test_piece", 40, 40, 1, 20, scene == 5 ? 40 : 20);
    t.enter(scene);
    c = static_cast<short_drag_one_contr*>(t.contr());
    e().with<short_drag_one_piece>([&](short_drag_one_piece& p) { p.sprite_index = piece; });
    t.open();
    // EXPECT rather than ASSERT, since a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(t.ads.game->step_until([&] { return first_piece()->mt_enable; }, 4000));
  }
  plat::Engine& e() { return t.e(); }
  short_drag_one_piece* first_piece() { return e().first<short_drag_one_piece>(); }
  // The pieces in creation order.
  std::vector<short_drag_one_piece*> pieces() {
    std::vector<short_drag_one_piece*> out;
    e().with<short_drag_one_piece>([&](short_drag_one_piece& p) { out.push_back(&p); });
    return out;
  }
  // Gives the first match in creation order, or nullptr.
  short_drag_one_piece* piece_where(const std::function<bool(short_drag_one_piece&)>& f) {
    for (short_drag_one_piece* p : pieces()) {
      if (f(*p)) return p;
    }
    return nullptr;
  }
  // Grabs the piece at its centre, moves the finger to (x, y) and, `lift`, lets go.
  void drag_to(short_drag_one_piece& p, double x, double y, bool lift = true, int finger = 0) {
    // Each finger event gets its own step. The offset correction applies only while the piece is
    // held, so it is skipped when the piece refused the finger or the scene has already taken it
    // away. If rounding leaves the piece at 199.4 where 200 was wanted, md_x grows by 0.6 and the
    // next step closes the gap.
    t.ads.game->press_room(finger, p.x, p.y);
    t.step();
    t.ads.game->move_room(finger, x, y);
    t.step();
    // The finger lands on display pixels: the grab offset puts the piece exactly there.
    if (p.md) {
      p.md_x += x - p.x;
      p.md_y += y - p.y;
      t.step();
    }
    if (!lift) return;
    t.ads.game->release_room(finger, x, y);
    t.step();
  }
  // Turns stage units into room coordinates: with a scale of 1.25, -290 lies 362.5 left of g_x.
  double sx(double u) { return shorts_globals().g_x + u * shorts_globals().g_scale; }
  double sy(double u) { return shorts_globals().g_y + u * shorts_globals().g_scale; }
  bool finished(int max = 400) { return t.ads.game->step_until([&] { return c->finish_g; }, max); }
  bool playing(const char* s) { return game_audio().is_playing(sound_named(s)); }

  SceneTest t;
  short_drag_one_contr* c = nullptr;
};

// The colour that decides whether a piece is right. For a ball that is col_0, the bottom one.
// Whatever is neither a toobe nor a patch is cast to a ball unchecked, so a new kind of piece
// needs its own branch before the last line.
int col_of(short_drag_one_piece& p) {
  if (p.is<short_5_toobe>()) return static_cast<short_5_toobe&>(p).col;
  if (p.is<short_6_patch>()) return static_cast<short_6_patch&>(p).col;
  return static_cast<short_19_ball&>(p).col_0;
}

// A point of each scene's receiver zone: a corner that a piece can reach.
struct SceneZone {
  int scene;
  // In stage units, turned into room coordinates by sx and sy.
  double x, y;
};
constexpr SceneZone kZones[] = {{5, 20, -180}, {6, -290, 60}, {19, -60, 270}};

TEST(DragOneScenes, DropsOnTheReceiverDecideTheOutcome) {
  for (const SceneZone& z : kZones) {
    for (bool right : {true, false}) {
      SCOPED_TRACE("scene " + std::to_string(z.scene) + (right ? " right" : " wrong"));
      DragOne d(z.scene, kShortsRed, "red", z.scene == 19 ? kShortsBlue : kNoColour);
      // Read before the drop, because a right piece must leave f_koef as it was and a wrong one
      // must bring it to 0.
      const double koef = d.c->f_koef;
      // Comparing the colour test with `right` lets one search serve both cases: it finds the
      // target's piece when true and the first other piece when false.
      short_drag_one_piece* p = d.piece_where([&](short_drag_one_piece& q) { return (col_of(q) == kShortsRed) == right; });
      ASSERT_TRUE(p);
      d.drag_to(*p, d.sx(z.x), d.sy(z.y));
      ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.c->committed; }, 20));
      // The commit hides and locks all the pieces, not just the one that was dropped.
      for (short_drag_one_piece* q : d.pieces()) {
        EXPECT_FALSE(q->mt_enable);
        EXPECT_EQ(q->image_alpha, 0);
      }
      ASSERT_TRUE(d.finished());
      EXPECT_DOUBLE_EQ(d.c->f_koef, right ? koef : 0);
      ASSERT_TRUE(d.t.close_and_wait());
      const std::vector<std::string> reports = d.t.ab_reports_but_enter();
      ASSERT_FALSE(reports.empty());
      // The last report before the next scene carries the outcome as a quoted 1 or 0.
      EXPECT_NE(reports.back().find(right ? "\"1\"" : "\"0\""), std::string::npos) << reports.back();
    }
  }
}

TEST(DragOneScenes, DropsOutsideGoBackAndRearmTheHint) {
  for (int scene : {5, 6, 19}) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    {
      DragOne d(scene);
      short_drag_one_piece* p = d.pieces()[0];
      const double x0 = p->x, y0 = p->y;
      // A move of 10 still counts as no real drag: the piece is home at once and no wrong sound
      // plays. The 11 in the loop below is just past that limit.
      d.drag_to(*p, x0 - 10, y0);
      EXPECT_EQ(p->x, x0);
      EXPECT_EQ(p->y, y0);
      EXPECT_TRUE(p->mt_enable);
      EXPECT_EQ(p->depth, -3);
      EXPECT_FALSE(d.playing("gc_wrong_1"));
      EXPECT_NEAR(d.c->alarm[10], kHintAgain, 1);
    }
    for (double away : {11.0, 120.0}) {
      SCOPED_TRACE(away);
      DragOne d(scene);
      short_drag_one_piece* p = d.pieces()[0];
      const double x0 = p->x, y0 = p->y;
      d.drag_to(*p, x0, y0 - away, false);
      d.t.ads.game->release_room(0, x0, y0 - away);
      d.t.step();
      EXPECT_TRUE(d.playing("gc_wrong_1"));
      EXPECT_NEAR(d.c->alarm[10], kHintAgain, 1);
      // A piece flies home at 35 per step, so one released 11 away is back in a single step with
      // no flight to observe. From 120 away it needs four steps, which fits in the ten allowed
      // below.
      if (away > 35) {
        EXPECT_FALSE(p->mt_enable) << "untouchable while it flies";
        EXPECT_TRUE(plat::path_following(*p));
        // The distance still to go, positive because the piece was dragged upwards; one more step
        // must shorten it by 35.
        const double before = y0 - p->y;
        d.t.step();
        EXPECT_NEAR(before - (y0 - p->y), 35, 1e-6);
      }
      ASSERT_TRUE(d.t.ads.game->step_until([&] { return p->mt_enable; }, 10));
      EXPECT_NEAR(p->x, x0, 1e-6);
      EXPECT_NEAR(p->y, y0, 1e-6);
      EXPECT_EQ(p->depth, -3);
      if (scene == 19) EXPECT_EQ(p->t_alpha, 1);
    }
  }
}

TEST(DragOneScenes, OneHeldPieceAndNoTouchBackAfterTheCommit) {
  for (const SceneZone& z : kZones) {
    SCOPED_TRACE("scene " + std::to_string(z.scene));
    DragOne d(z.scene, kShortsRed, "red", z.scene == 19 ? kShortsBlue : kNoColour);
    std::vector<short_drag_one_piece*> ps = d.pieces();
    // A second finger on a second piece while the first is held: the second stays.
    d.drag_to(*ps[0], ps[0]->x - 5, ps[0]->y - 40, false, 0);
    const double x1 = ps[1]->x, y1 = ps[1]->y;
    // drag_to leaves ps[1] alone here: the piece never took the finger, so its md is false and no
    // offset is corrected.
    d.drag_to(*ps[1], x1 + 30, y1 - 30, false, 1);
    EXPECT_TRUE(ps[0]->md);
    EXPECT_FALSE(ps[1]->md);
    EXPECT_EQ(ps[1]->x, x1);
    d.t.ads.game->release_room(1, x1 + 30, y1 - 30);
    d.t.ads.game->release_room(0, ps[0]->x, ps[0]->y);
    d.t.step();
    // One piece flies back while another is committed: it lands hidden and untouchable.
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return ps[0]->mt_enable; }, 20));
    // About 117 from home, some four steps of flight, so the piece is still on its way when the
    // next one is picked up.
    d.drag_to(*ps[0], ps[0]->x - 100, ps[0]->y - 60);
    ASSERT_TRUE(plat::path_following(*ps[0]));
    d.drag_to(*ps[2], d.sx(z.x), d.sy(z.y));
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.c->committed; }, 20));
    // Long enough for the flight to end. An ordinary landing makes a piece touchable again, and
    // after a commit it must not.
    d.t.step(30);
    EXPECT_FALSE(plat::path_following(*ps[0]));
    for (short_drag_one_piece* q : ps) {
      EXPECT_FALSE(q->mt_enable);
      EXPECT_EQ(q->image_alpha, 0);
      EXPECT_EQ(q->t_alpha, 0);
    }
  }
}

// The sock takes a patch as soon as it enters the zone, without waiting for the finger to lift.
// Three stage scales are played because the zone and the final size of the patch both depend on
// the scale.
TEST(DragOneSock, AHeldPatchInTheZoneLeavesTheFingerShrinksAndFinishesAtEveryScale) {
  for (double s : {0.9, 1.15, 1.25}) {
    SCOPED_TRACE(s);
    DragOne d(6, kShortsRed, "red", kNoColour, s);
    auto* p = static_cast<short_6_patch*>(d.piece_where([](short_drag_one_piece& q) { return col_of(q) == kShortsRed; }));
    ASSERT_TRUE(p);
    d.drag_to(*p, d.sx(-30), d.sy(50), false);
    EXPECT_FALSE(p->md) << "taken from the finger in the frame it entered";
    EXPECT_FALSE(p->mt_enable);
    EXPECT_TRUE(p->done);
    int commits = 0;
    ASSERT_TRUE(d.t.ads.game->step_until(
        [&] {
          if (p->image_alpha == 0) ++commits;
          return p->image_alpha == 0;
        },
        30));
    // The patch shrinks to 0.45 of the stage scale, for example 0.5625 at 1.25.
    EXPECT_DOUBLE_EQ(p->image_xscale, 0.45 * s);
    EXPECT_EQ(commits, 1);
    // The finger that held it is lifted now: nothing more happens.
    d.t.ads.game->release_room(0, d.sx(-30), d.sy(50));
    ASSERT_TRUE(d.finished());
    // The value a right patch ends with; a wrong one would leave 0.
    EXPECT_DOUBLE_EQ(d.c->f_koef, 0.7);
  }
}

TEST(DragOneSock, TheSocksColourIsNeitherInTheListNorBlack) {
  DragOne d(6);
  // Repeated because a single pick that avoids the list could be luck.
  for (int i = 0; i < 50; ++i) {
    const std::vector<int> list = {kShortsRed, kShortsBlue, kShortsBlack};
    const int c = short_6_sock_colour(list);
    EXPECT_NE(c, kShortsBlack);
    EXPECT_EQ(std::count(list.begin(), list.end(), c), 0);
  }
  const int sock = d.e().first<short_6_sock>()->col;
  EXPECT_NE(sock, kShortsBlack);
  EXPECT_EQ(std::count(d.c->colors_list.begin(), d.c->colors_list.end(), sock), 0);
  // A copy, so that taking black out does not touch the shared list. Passing all the remaining
  // colours leaves the function nothing to pick and forces its fallback, 16777215, which is
  // 0xFFFFFF.
  std::vector<int> all = *shorts_globals().shorts_all_colors;
  std::erase(all, kShortsBlack);
  EXPECT_EQ(short_6_sock_colour(all), 16777215) << "white when every other colour is taken";
}

TEST(DragOneBoy, VoicePairByTargetAndSecond) {
  struct Case {
    int target, second, num;
  };
  // The second colour matters as much as the target: brown gives 3 with blue but 15 with purple.
  // Both light blues share 9, and the unknown target 123 falls back to 1.
  const Case cases[] = {{kShortsBrown, kShortsBlue, 3},   {kShortsBrown, kShortsPurple, 15}, {kShortsPink, kShortsRed, 6},
                        {kShortsPink, kShortsBlue, 13},   {kShortsPurple, kShortsGreen, 8},  {kShortsPurple, kShortsWhite, 14},
                        {kShortsLightBlueEnFr, kShortsBrown, 9}, {kShortsLightBlueOther, kShortsBrown, 9},
                        {kShortsBlack, kShortsWhite, 1},  {kShortsOrange, kShortsLightBlueEnFr, 12}, {123, kShortsRed, 1}};
  for (const Case& k : cases) EXPECT_EQ(short_19_pair(k.target, k.second), k.num) << k.target << " " << k.second;
  DragOne d(19, kShortsPink, "pink", kShortsBlue);
  auto* c = static_cast<short_19_contr*>(d.c);
  // The pair number becomes part of the voice names, p13 here, with _1 for the introduction and _2
  // for the hint.
  EXPECT_EQ(c->num, 13);
  EXPECT_EQ(c->intro_voice(), "shorts_g53_p13_1");
  EXPECT_EQ(c->hint_voice(), "shorts_g53_p13_2");
}

TEST(DragOneBoy, OneBallShowsThePairAndOnlyTheBottomDecides) {
  DragOne d(19, kShortsRed, "red", kShortsBlue);
  int pairs = 0, target_on_top = 0, second_on_top = 0;
  short_19_ball* wrong_with_target = nullptr;
  for (short_drag_one_piece* p : d.pieces()) {
    auto* b = static_cast<short_19_ball*>(p);
    // The order of the branches matters: the ball with the target at the bottom is the right one
    // and is sorted out first, so the later branches count only wrong balls.
    if (b->col_0 == kShortsRed) {
      EXPECT_EQ(b->col_1, kShortsBlue);
      ++pairs;
    } else if (b->col_1 == kShortsRed) {
      ++target_on_top;
      wrong_with_target = b;
    } else if (b->col_1 == kShortsBlue) {
      ++second_on_top;
    }
  }
  EXPECT_EQ(pairs, 1);
  EXPECT_EQ(target_on_top, 1);
  EXPECT_EQ(second_on_top, 1);
  ASSERT_TRUE(wrong_with_target);
  // Remembered before the drag, to compare with the colour the boy's skeleton shows afterwards.
  const int bottom = wrong_with_target->col_0;
  d.drag_to(*wrong_with_target, d.sx(-150), d.sy(100));
  plat::SkeletonState* s = plat::skeletons().state(*d.e().first<short_19_boy>());
  // The slot colours are checked only if the boy has a skeleton state; the animation and the
  // outcome are checked either way.
  if (s) {
    EXPECT_EQ(s->slot_colour("slot7_1").value_or(std::pair{0, 0.0}).first, bottom);
    EXPECT_EQ(s->slot_colour("slot8_2").value_or(std::pair{0, 0.0}).first, kShortsRed);
  }
  EXPECT_EQ(short_get_anim(*d.e().first<short_19_boy>()), "action_2");
  ASSERT_TRUE(d.finished());
  // Red on top does not help: the bottom colour makes this drop a wrong one.
  EXPECT_EQ(d.c->f_koef, 0);
}

TEST(DragOneScenes, WithTheVoiceSwitchOffTheOutcomeStillFinishes) {
  for (const SceneZone& z : kZones) {
    SCOPED_TRACE("scene " + std::to_string(z.scene));
    DragOne d(z.scene, kShortsRed, "red", z.scene == 19 ? kShortsBlue : kNoColour);
    // Switched off only after the scene has been opened and its introduction played, so just the
    // outcome has to manage without voices and must not wait for a sound that never starts.
    shell_globals().voice = 0;
    short_drag_one_piece* p = d.piece_where([&](short_drag_one_piece& q) { return col_of(q) == kShortsRed; });
    d.drag_to(*p, d.sx(z.x), d.sy(z.y));
    EXPECT_TRUE(d.finished());
    EXPECT_FALSE(d.playing("snd_short_5_capture"));
    shell_globals().voice = 1;
  }
}

// Plays each scene from start to end without the DragOne helper: debug room, introduction, first
// hint, right drop, then on to another scene.
TEST(DragOneScenes, FromTheDebugRoomThroughTheHintToTheOutcomeAndNext) {
  for (const SceneZone& z : kZones) {
    SCOPED_TRACE("scene " + std::to_string(z.scene));
    SceneTest t{"", true, {}, false};
    t.ads.go(kDebugRoom);
    ASSERT_EQ(t.room(), kDebugRoom);
    t.step();
    ShortsGlobals& g = shorts_globals();
    // Written after the room has opened, since its first opening draws a colour that would replace
    // this one.
    g.short_color = kShortsGreen;
    g.short_color_name = "green";
    btn_debug* b = nullptr;
    t.e().with<btn_debug>([&](btn_debug& d) {
      if (d.rm_num == z.scene) b = &d;
    });
    ASSERT_TRUE(b);
    // Runs the button's action without a tap, so no button images are needed.
    b->user_event(15);
    t.step();
    ASSERT_EQ(t.room(), short_room_name(z.scene));
    auto* c = static_cast<short_drag_one_contr*>(t.contr());
    t.open();
    // The introduction's talking cue, then the pieces take touches and the hint is armed.
    short_hand_help* hand = t.e().first<short_hand_help>();
    ASSERT_TRUE(t.ads.game->step_until([&] { return hand->state == 0 && hand->help_snd == c->intro_voice(); }, 10));
    ASSERT_TRUE(t.ads.game->step_until([&] { return t.e().first<short_drag_one_piece>()->mt_enable; }, 4000));
    EXPECT_TRUE(t.e().first<shorts_repeat_task_btn>()->intro_fin);
    // The first hint is armed for 600 steps, counted from the moment the pieces take touches.
    EXPECT_EQ(c->alarm[10], 10 * 60);
    t.step(10 * 60);
    EXPECT_EQ(hand->state, 2) << "the drag cue";
    EXPECT_EQ(hand->help_snd, c->hint_voice());
    short_drag_one_piece* right = nullptr;
    t.e().with<short_drag_one_piece>([&](short_drag_one_piece& p) {
      if (col_of(p) == kShortsGreen) right = &p;
    });
    ASSERT_TRUE(right);
    t.ads.game->press_room(0, right->x, right->y);
    t.step();
    // Aims 5 further than the zone point in both directions, because this drag has no correction
    // for the rounding to display pixels as drag_to has.
    t.ads.game->move_room(0, g.g_x + z.x * g.g_scale + (z.scene == 19 ? -5 : 5), g.g_y + z.y * g.g_scale - 5);
    t.step();
    t.ads.game->release_room(0, g.g_x + z.x * g.g_scale, g.g_y + z.y * g.g_scale);
    ASSERT_TRUE(t.ads.game->step_until([&] { return c->finish_g; }, 400));
    EXPECT_TRUE(t.e().first<shorts_panel_btns>()->game_finish);
    ASSERT_TRUE(t.close_and_wait());
    t.step();
    // The scheduler may choose any scene next, so the test only asks that the room belongs to one.
    EXPECT_GE(short_room_scene(t.room()), 0) << t.room();
  }
}

}  // namespace
