// The drag-to-place scenes in their rooms: the bird's legs, releases and hatching
// (scene 3); the pillow's releases, slides, the cat's walk and outcome holds and the
// hint's slide (scene 18); both from the debug room to the end bar and next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gfx/collision.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/sound/snd.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_store.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/debug/debug_shorts.h"
#include "shorts/launcher/btn_g15.h"
#include "shorts/scenes/drag_place/drag_place.h"
#include "tests/shorts/core/scene_fixture.h"

namespace {

using shorts_test::SceneTest;

// 720 frames, 12 s at 60 frames a second. The tests allow alarm[10] to be one frame off this after
// a release.
constexpr int kHintAgain = 12 * 60;

// A scene room with a chosen target, opened and played until its piece takes touches.
struct Place {
  // The order matters. The colour and the restart flag are set before the room is entered, so
  // whatever the room creates already finds them. The pillow's picture is given once the room has
  // made the pillow, and the shutters open last.
  explicit Place(int scene, bool restart = false) {
    ShortsGlobals& g = shorts_globals();
    g.short_color = kShortsRed;
    g.short_color_name = "red";
    g.is_game_restart = restart;
    auto& gfx = static_cast<plat::RecordingGraphics&>(t.e().gfx());
    // The origin 60, 40 is the middle of the 120 x 80 picture, and the pillow's 80, 40 is the
    // middle of its 160 x 80. Positions in these tests are therefore centres.
    gfx.add_image("spr_short_3_mask", 120, 80, 1, 60, 40);
    pillow_image = gfx.add_image("test_pillow", 160, 80, 1, 80, 40);
    t.enter(scene);
    c = t.contr();
    // Only scene 18 has a pillow; in scene 3 the lookup gives null and the line is skipped.
    if (auto* p = e().first<short_18_pillow>()) p->sprite_index = pillow_image;
    t.open();
    // A replay is handed over at once, because its test looks at the arrival itself and must not
    // have it played away.
    if (restart) return;
    // EXPECT rather than ASSERT, since gtest's fatal checks return from the function and cannot be
    // used in a constructor. On a timeout the test goes on with an untouchable piece and its later
    // checks fail too.
    EXPECT_TRUE(t.ads.game->step_until([&] { return piece()->mt_enable; }, 4000));
  }
  // The flag is global, so it would outlive this room and turn the next test's room into a replay.
  ~Place() { shorts_globals().is_game_restart = false; }
  plat::Engine& e() { return t.e(); }
  // One helper serves both scenes: the bird if the room has one, otherwise the pillow. In a room
  // with neither it gives null, which the callers do not test for.
  drag* piece() {
    if (auto* b = e().first<short_3_bird>()) return b;
    return e().first<short_18_pillow>();
  }
  void press(drag& p) {
    t.ads.game->press_room(0, p.x, p.y);
    t.step();
  }
  // The held piece moved exactly to (x, y).
  void move(drag& p, double x, double y) {
    // A held piece keeps the offset md_x, md_y from the finger, so the first step may leave it
    // beside the goal. The miss is then added to the offset and the second step closes it: a piece
    // at 97 with a goal of 100 gets 3 more in md_x and lands on 100.
    t.ads.game->move_room(0, x, y);
    t.step();
    p.md_x += x - p.x;
    p.md_y += y - p.y;
    t.step();
  }
  void release() {
    // The finger lifts at room (0, 0), far from the piece, so the outcomes checked afterwards
    // depend on where the piece was last moved and not on the point of the release.
    t.ads.game->release_room(0, 0, 0);
    t.step();
  }
  // From stage units to room pixels: with g_x at 640 and a scale of 2, sx(-150) is 640 - 300 =
  // 340.
  double sx(double u) { return shorts_globals().g_x + u * shorts_globals().g_scale; }
  double sy(double u) { return shorts_globals().g_y + u * shorts_globals().g_scale; }
  // Gives false if the outcome has not come within `max` frames, 10 s by default, so callers must
  // check the result.
  bool finished(int max = 600) { return t.ads.game->step_until([&] { return c->finish_g; }, max); }
  bool playing(const std::string& s) { return game_audio().is_playing(sound_named(s)); }
  short_3_nest* nest(int num) {
    short_3_nest* out = nullptr;
    e().with<short_3_nest>([&](short_3_nest& n) {
      if (n.num == num) out = &n;
    });
    return out;
  }
  // The first nest in the engine's order that is red, or with `target` false the first that is
  // not; null if there is none. Red is fixed here because the constructor makes it the target.
  short_3_nest* nest_where(bool target) {
    short_3_nest* out = nullptr;
    e().with<short_3_nest>([&](short_3_nest& n) {
      if (!out && (n.col == kShortsRed) == target) out = &n;
    });
    return out;
  }

  SceneTest t;
  // Taken once, right after the room is entered, so it holds for this room only.
  short_contr* c = nullptr;
  int pillow_image = -1;
};

// --- Scene 3 ---

TEST(DragPlaceBird, LegsLastByTheRuleLongAndShort) {
  Place d(3);
  auto* b = d.e().first<short_3_bird>();
  ASSERT_EQ(b->stage, short_3_bird::kFlying);
  const ShortsGlobals& g = shorts_globals();
  // (distance) -> frames in flight until within 5 units of the point.
  struct Case {
    double dist;
    int frames;
  };
  // The speed is a 25th of the distance and the leg ends within 5 units of its point. For 375 at
  // 15 a frame, 24 frames leave 15, so it takes 25. For 50 at 2 a frame, 22 frames leave 6 and 23
  // leave 4. For 10 at 0.4 a frame, 12 frames leave 5.2 and 13 leave 4.8.
  for (const Case& k : {Case{375, 25}, Case{200, 25}, Case{50, 23}, Case{10, 13}}) {
    SCOPED_TRACE(k.dist);
    b->x = g.g_x - 100;
    b->y = g.g_y - 150;
    b->leg_to(b->x + k.dist, b->y);
    // The leg's point is the only sign of a change of leg: the loop runs until the bird picks
    // another one, with 40 frames as the limit if it never does.
    const double lx = b->leg_x, ly = b->leg_y;
    EXPECT_DOUBLE_EQ(b->speed, k.dist / 25);
    int frames = 0;
    while (b->leg_x == lx && b->leg_y == ly && frames < 40) {
      d.t.step();
      ++frames;
    }
    // The frame the new leg starts is the first not in flight to the old point.
    EXPECT_EQ(frames - 1, k.frames);
  }
  // New legs: whole points of the flight box.
  for (int i = 0; i < 40; ++i) {
    // A single call would say little about a range, so it is checked forty times. In stage units
    // the box runs from -187 to 188 across and from -242 to -62 in height, both ends allowed.
    b->new_leg();
    EXPECT_EQ(b->leg_x, std::round(b->leg_x));
    EXPECT_EQ(b->leg_y, std::round(b->leg_y));
    EXPECT_GE(b->leg_x, g.g_x - 187 * g.g_scale);
    EXPECT_LE(b->leg_x, g.g_x + 188 * g.g_scale);
    EXPECT_GE(b->leg_y, g.g_y - 242 * g.g_scale);
    EXPECT_LE(b->leg_y, g.g_y - 62 * g.g_scale);
  }
}

TEST(DragPlaceBird, ReleasesWithoutANestFlyBackBelowTheBoxAndOnInOrAboveIt) {
  struct Case {
    const char* name;
    double y;  // stage units
    bool back;
  };
  // The flight box spans -242 to -62 in height: -55 lies 7 units below it, -150 inside and -255 13
  // units above. Only the release below sends the bird back to where it was caught.
  for (const Case& k : {Case{"below", -55, true}, Case{"inside", -150, false}, Case{"above", -255, false}}) {
    SCOPED_TRACE(k.name);
    Place d(3);
    auto* b = d.e().first<short_3_bird>();
    b->x = d.sx(-150);
    b->y = d.sy(-100);
    // With its speed at zero the bird does not fly out from under the finger before the press is
    // handled.
    b->speed = 0;
    d.press(*b);
    ASSERT_TRUE(b->md);
    EXPECT_EQ(b->stage, short_3_bird::kHeld);
    EXPECT_EQ(short_get_anim(*b), "idle_tap");
    EXPECT_FALSE(d.playing("snd_short_3_flying"));
    EXPECT_TRUE(d.playing("snd_short_3_capture"));
    // The catch point is kept from the press and is where a bird released below the box must end,
    // so it is read before the move.
    const double cx = b->catch_x, cy = b->catch_y;
    d.move(*b, d.sx(100), d.sy(k.y));
    const double rx = b->x, ry = b->y;
    d.release();
    EXPECT_EQ(short_get_anim(*b), "idle");
    EXPECT_TRUE(d.playing("snd_short_3_flying"));
    EXPECT_NEAR(d.c->alarm[10], kHintAgain, 1);
    if (k.back) {
      EXPECT_EQ(b->stage, short_3_bird::kBack);
      // The release's frame is the first of the flight.
      EXPECT_NEAR(std::hypot(b->x - rx, b->y - ry), 40, 1e-6);
      // At scale 1 the way back is about 254 pixels, from (100, -55) to (-150, -100), which takes
      // 7 frames at 40 a frame; 20 leaves room for larger scales.
      ASSERT_TRUE(d.t.ads.game->step_until([&] { return b->stage == short_3_bird::kFlying; }, 20));
      EXPECT_NEAR(b->x, cx, 1e-6);
      EXPECT_NEAR(b->y, cy, 1e-6);
    } else {
      EXPECT_EQ(b->stage, short_3_bird::kFlying);
      // The test had stopped the bird, so a speed above zero shows that the release started a new
      // leg.
      EXPECT_GT(b->speed, 0);
    }
  }
}

TEST(DragPlaceBird, TheHatchingDecidesRightOrWrong) {
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right" : "wrong");
    Place d(3);
    auto* b = d.e().first<short_3_bird>();
    short_3_nest* n = d.nest_where(right);
    ASSERT_TRUE(n);
    // The landing test works on the nest's collision box, not on its origin, so the drop point is
    // worked out from the box.
    const std::optional<plat::Box> box = plat::mask_box(*n);
    ASSERT_TRUE(box);
    b->x = d.sx(0);
    b->y = d.sy(-100);
    b->speed = 0;
    d.press(*b);
    // The 80-unit square just touching the nest's box counts.
    d.move(*b, n->x, box->top - 40);
    ASSERT_TRUE(b->md);
    d.release();
    ASSERT_EQ(b->stage, short_3_bird::kToNest);
    EXPECT_EQ(b->egg, n->id());
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return b->landed; }, 30));
    // The landing spot is the nest's own x, moved 2 to the right for all but the middle nest,
    // while the height is the same stage line of -45 for each.
    EXPECT_NEAR(b->x, n->x + (n->num == 1 ? 0 : 2), 1e-6);
    EXPECT_NEAR(b->y, d.sy(-45), 1e-6);
    EXPECT_FALSE(b->mt_enable);
    EXPECT_EQ(short_get_anim(*b), "land_on_egg");
    EXPECT_TRUE(d.playing("snd_short_3_seat"));
    // The bird is destroyed when the hatching is over and `b` must not be followed after that, so
    // the wait below asks for its id.
    const plat::InstId bird = b->id();
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return short_get_anim(*b) == "idle_on_egg"; }, 100));
    // cnt counts the ends of the sitting animation. The first end changes nothing; the second
    // starts the outcome on both the bird and the nest.
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return b->cnt == 1; }, 200));
    EXPECT_EQ(short_get_anim(*b), "idle_on_egg") << "not at the first end";
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return b->cnt == 2; }, 200));
    EXPECT_EQ(short_get_anim(*b), right ? "action2" : "action1");
    EXPECT_EQ(short_get_anim(*n), right ? "birdie_action" : "flytrap_action");
    EXPECT_TRUE(d.playing(right ? "snd_short_3_hatching1" : "snd_short_3_hatching2"));
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return !d.e().exists(bird); }, 200));
    ASSERT_TRUE(d.finished());
    EXPECT_DOUBLE_EQ(d.c->f_koef, right ? 0.7 : 0);
    const std::string praise = d.c->praise_voice();
    if (right) {
      // Strings compare character by character and these names differ in their last digit, so the
      // two bounds cover the voices 1 to 4.
      EXPECT_TRUE(praise >= "shorts_inspiration_1" && praise <= "shorts_inspiration_4") << praise;
    } else {
      EXPECT_EQ(praise, "shorts_inspiration_5");
    }
  }
}

TEST(DragPlaceBird, OnAReplayAPressDuringTheArrivalDoesNothing) {
  Place d(3, true);
  auto* b = d.e().first<short_3_bird>();
  ASSERT_TRUE(b->mt_enable);
  // The shutters take longer than "start": the bird arrives again.
  if (b->stage != short_3_bird::kArriving) {
    // If the arrival ended while the shutters opened, it is set up again by hand: sound off, no
    // speed, the stage and its animation. The rest of the test needs the bird still arriving.
    game_audio().stop(sound_named("snd_short_3_flying"));
    b->speed = 0;
    b->stage = short_3_bird::kArriving;
    short_set_anim(*b, "start");
  }
  const double x = b->x, y = b->y;
  d.press(*b);
  EXPECT_FALSE(b->md);
  EXPECT_EQ(b->stage, short_3_bird::kArriving);
  d.t.ads.game->move_room(0, x + 50, y + 50);
  d.t.step(2);
  EXPECT_EQ(b->x, x);
  EXPECT_EQ(b->y, y);
  // The finger is still down when the arrival ends. The refused press must not turn into a hold
  // once the bird could be taken, so md is checked again before the release.
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return b->stage == short_3_bird::kFlying; }, 200));
  EXPECT_FALSE(b->md);
  d.release();
}

// --- Scene 18 ---

TEST(DragPlacePillow, ReleasesNearTheStartGoBackFartherSlideToTheNearestCup) {
  struct Case {
    double away;
    bool back;
  };
  // The limit is 60: at 59 the pillow returns, at exactly 60 it already slides. The move also goes
  // 30 upwards, which the pillow ignores, so only the sideways distance counts.
  for (const Case& k : {Case{59, true}, Case{60, false}, Case{61, false}}) {
    SCOPED_TRACE(k.away);
    Place d(18);
    auto* p = d.e().first<short_18_pillow>();
    const double x0 = p->x, y0 = p->y;
    d.press(*p);
    ASSERT_TRUE(p->md);
    d.move(*p, x0 + k.away, y0 - 30);
    EXPECT_EQ(p->y, y0) << "it slides sideways only";
    d.release();
    if (k.back) {
      // The return is a jump within the release's frame, without a path, so the exact start is
      // expected at once and the cat does not set off.
      EXPECT_EQ(p->x, x0);
      EXPECT_FALSE(plat::path_following(*p));
      EXPECT_NEAR(d.c->alarm[10], kHintAgain, 1);
      EXPECT_EQ(short_get_anim(*d.e().first<short_18_cat>()), "idle");
    } else {
      // The release's frame is the first of the slide.
      EXPECT_NEAR(p->x - (x0 + k.away), 35, 1e-6);
      ASSERT_TRUE(d.t.ads.game->step_until([&] { return !plat::path_following(*p); }, 20));
      EXPECT_NEAR(p->x, p->p1, 1e-6);
      // The walk is named after the cat's own correct cup, whichever cup the pillow slid to. Here
      // the pillow ends under the first cup, yet the number comes from correct_p.
      const int cp = d.e().first<short_18_cat>()->correct_p;
      EXPECT_EQ(short_get_anim(*d.e().first<short_18_cat>()), "action" + std::to_string(cp));
    }
  }
}

TEST(DragPlacePillow, NearestCupTiesToTheLower) {
  Place d(18);
  auto* p = d.e().first<short_18_pillow>();
  struct Case {
    double x;
    int cup;
  };
  // With cups at 100 and 200 the middle is 150: there both are 50 away and the lower number wins,
  // while 150.5 already gives cup 2. Positions beyond the outer cups belong to the outer cups.
  const double mid12 = (p->p1 + p->p2) / 2, mid23 = (p->p2 + p->p3) / 2;
  for (const Case& k : {Case{p->p1 - 100, 1}, Case{mid12, 1}, Case{mid12 + 0.5, 2}, Case{mid23, 2},
                        Case{mid23 + 0.5, 3}, Case{p->p3 + 100, 3}}) {
    p->x = k.x;
    EXPECT_EQ(p->nearest_cup(), k.cup) << k.x;
  }
}

// The cat's walk with the pillow moved under cup `then` (0: held at the arrival).
TEST(DragPlacePillow, ThePillowWhereTheCatArrivesDecides) {
  for (int moved : {0, 1, 2}) {  // 0 held at the arrival on the right cup; 1 to a wrong cup; 2 back to the right one
    SCOPED_TRACE(moved);
    Place d(18);
    auto* p = d.e().first<short_18_pillow>();
    auto* cat = d.e().first<short_18_cat>();
    const int cp = cat->correct_p;
    ASSERT_GE(cp, 1);
    // Any cup but the correct one will do: 2 when the correct one is 1, otherwise 1.
    const int wrong = cp == 1 ? 2 : 1;
    const double x0 = p->x, y0 = p->y;
    d.press(*p);
    // The pillow starts on the wrong cup only in case 2, so that each of the cases 1 and 2 truly
    // changes cups during the walk.
    d.move(*p, p->cup_x(moved == 2 ? wrong : cp), y0);
    d.release();
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return !plat::path_following(*p); }, 30));
    ASSERT_EQ(short_get_anim(*cat), "action" + std::to_string(cp));
    EXPECT_TRUE(d.playing("snd_short_50_cat_walk" + std::to_string(cp)));
    EXPECT_TRUE(p->mt_enable) << "touchable while the cat walks";
    d.press(*p);
    ASSERT_TRUE(p->md);
    const int goal = moved == 1 ? wrong : cp;
    // The 10 pixels off the cup make the snap visible: without them a pillow left where it was
    // would pass the check too.
    d.move(*p, p->cup_x(goal) + 10, y0);
    if (moved != 0) {
      d.release();
      ASSERT_TRUE(d.t.ads.game->step_until([&] { return !plat::path_following(*p); }, 30));
      EXPECT_NEAR(p->x, p->cup_x(goal), 1e-6);
    }
    // The walk's animation gives way at the arrival. That is the moment that counts, and a pillow
    // still held is taken from the finger then.
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return short_get_anim(*cat) != "action" + std::to_string(cp); }, 200));
    EXPECT_FALSE(p->md) << "let go";
    EXPECT_FALSE(p->mt_enable);
    EXPECT_NEAR(p->x, p->cup_x(goal), 1e-6) << "snapped";
    const bool right = goal == cp;
    EXPECT_EQ(short_get_anim(*cat), "action" + std::to_string(cp) + (right ? "_tru" : "_wrong"));
    EXPECT_EQ(p->depth, right ? -2 : -1);
    // In case 0 the finger is still down after the pillow was taken away. Its late release must
    // not change the outcome checked below.
    if (moved == 0) d.release();
    ASSERT_TRUE(d.finished());
    EXPECT_DOUBLE_EQ(d.c->f_koef, right ? 0.7 : 0);
    (void)x0;
  }
}

TEST(DragPlacePillow, TheCatHoldsTheFrameBeforeTheLastOnTheFirstCupAndTheLastOnTheOthers) {
  for (int cup : {1, 2}) {
    SCOPED_TRACE(cup);
    Place d(18);
    auto* cat = d.e().first<short_18_cat>();
    auto* p = d.e().first<short_18_pillow>();
    // The cup, the pillow and the walk are set directly, so the test can choose the first or
    // second cup whatever the room picked.
    cat->correct_p = cup;
    p->x = p->cup_x(cup);
    short_set_anim(*cat, "action" + std::to_string(cup));
    const std::string tru = "action" + std::to_string(cup) + "_tru";
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return short_get_anim(*cat) == tru; }, 200));
    ASSERT_TRUE(d.finished());
    // A few frames past the finish show that the cat rests on its frame and is not just passing
    // it.
    d.t.step(5);
    plat::SkeletonState* s = plat::skeletons().state(*cat);
    ASSERT_TRUE(s) << "the cat's skeleton";
    EXPECT_EQ(s->animation(), tru);
    // Frames count from 0: of 30 frames the last is 29, held on the second cup, and the first cup
    // holds 28.
    EXPECT_NEAR(s->frame(), s->frame_count(tru) - (cup == 1 ? 2 : 1), 1e-6);
  }
}

TEST(DragPlacePillow, TheHintsSlideGoesOutAndBackAndAPressStopsIt) {
  Place d(18);
  auto* p = d.e().first<short_18_pillow>();
  short_hand_help* hand = d.e().first<short_hand_help>();
  const double x0 = p->x;
  const double s = shorts_globals().g_scale;
  // The hint is called for directly instead of waiting out its 12 s.
  d.c->hint_cue();
  ASSERT_EQ(short_get_anim(*hand), "action_2_0");
  EXPECT_EQ(hand->help_snd, "shorts_g50_p2_red");
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return p->help; }, 200));
  double last = p->x;
  bool out_past = false, sound_while_moving = true;
  int frames = 0;
  while (p->help && frames++ < 400) {
    d.t.step();
    // Every frame must move the pillow by exactly 8, the turning frame included, so the slide has
    // no pause at its far end.
    EXPECT_NEAR(std::abs(p->x - last), 8, 1e-6);
    if (p->x - x0 > 280 * s) out_past = true;
    EXPECT_EQ(hand->x, p->x);
    if (!d.playing("snd_short_50_pillow_under")) sound_while_moving = false;
    last = p->x;
  }
  EXPECT_TRUE(out_past);
  EXPECT_TRUE(sound_while_moving);
  // Compared exactly, not within a tolerance: a small rest would add up over repeated hints and
  // shift the start from which releases are measured.
  EXPECT_EQ(p->x, x0) << "exactly back on its start";
  d.t.step();
  EXPECT_FALSE(d.playing("snd_short_50_pillow_under")) << "still: no slide sound";
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return hand->image_alpha == 0; }, 200)) << "the hand lets go and hides";

  // A press during the slide stops it where it stands.
  d.c->hint_cue();
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return p->help; }, 200));
  d.t.step(5);
  d.press(*p);
  EXPECT_FALSE(p->help);
  const double here = p->x;
  // The finger stays down without moving, so the pillow must neither go on with the slide nor jump
  // to another place.
  d.t.step(3);
  EXPECT_EQ(p->x, here);
  d.release();
}

// --- Both, from the debug room and from the launcher ---

// The test pictures of the scenes' pieces, which the recording graphics does not know.
int add_scene_images(SceneTest& t) {
  // The cast is not checked: it relies on the fixture running on the recording graphics.
  auto& gfx = static_cast<plat::RecordingGraphics&>(t.e().gfx());
  gfx.add_image("spr_short_3_mask", 120, 80, 1, 60, 40);
  return gfx.add_image("test_pillow", 160, 80, 1, 80, 40);
}

// From the room's opening through the intro, the task and the first hint 12 s later to
// the right place, the outcome, the end bar and the next short.
void play_through(SceneTest& t, int scene, int pillow) {
  const ShortsGlobals& g = shorts_globals();
  const int target = g.short_color;
  short_contr* c = t.contr();
  if (auto* p = t.e().first<short_18_pillow>()) p->sprite_index = pillow;
  t.open();
  short_hand_help* hand = t.e().first<short_hand_help>();
  ASSERT_TRUE(t.ads.game->step_until([&] { return hand->state == 0 && hand->help_snd == c->intro_voice(); }, 10));
  drag* piece = scene == 3 ? static_cast<drag*>(t.e().first<short_3_bird>()) : t.e().first<short_18_pillow>();
  ASSERT_TRUE(t.ads.game->step_until([&] { return piece->mt_enable; }, 4000));
  // Exact, because the wait stops in the very frame in which the piece becomes touchable, before
  // the alarm has counted down.
  EXPECT_EQ(c->alarm[10], 12 * 60);
  t.step(12 * 60);
  EXPECT_EQ(hand->help_snd, c->hint_voice());
  // The hand's state differs by scene: 2 for the bird's hint, 1 for the pillow's.
  EXPECT_EQ(hand->state, scene == 3 ? 2 : 1);
  // The right place.
  double gx = 0, gy = 0;
  if (scene == 3) {
    t.e().with<short_3_nest>([&](short_3_nest& n) {
      if (n.col == target) {
        gx = n.x;
        // The bird's centre goes onto the nest's top edge, so its 80 square reaches 40 into the
        // box, well past a mere touch.
        gy = plat::mask_box(n)->top;
      }
    });
  } else {
    auto* p = static_cast<short_18_pillow*>(piece);
    const int cp = t.e().first<short_18_cat>()->correct_p;
    ASSERT_GE(cp, 1);
    gx = p->cup_x(cp);
    gy = p->y;
  }
  t.ads.game->press_room(0, piece->x, piece->y);
  t.step();
  ASSERT_TRUE(piece->md);
  t.ads.game->move_room(0, gx, gy);
  t.step();
  // The same correction of the finger's offset as in Place::move, needed here because this helper
  // works without a Place.
  piece->md_x += gx - piece->x;
  piece->md_y += gy - piece->y;
  t.step();
  t.ads.game->release_room(0, gx, gy);
  ASSERT_TRUE(t.ads.game->step_until([&] { return c->finish_g; }, 900));
  EXPECT_DOUBLE_EQ(c->f_koef, 0.7);
  EXPECT_TRUE(t.e().first<shorts_panel_btns>()->game_finish);
  ASSERT_TRUE(t.close_and_wait());
  t.step();
  // A scene number of 0 or more means the new room is one of the shorts; the second check rules
  // out the same scene again.
  EXPECT_GE(short_room_scene(t.room()), 0) << t.room();
  EXPECT_NE(t.room(), short_room_name(scene));
}

TEST(DragPlaceScenes, FromTheDebugRoomThroughTheHintToTheOutcomeAndNext) {
  for (int scene : {3, 18}) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    SceneTest t{"", true, {}, false};
    const int pillow = add_scene_images(t);
    t.ads.go(kDebugRoom);
    ASSERT_EQ(t.room(), kDebugRoom);
    t.step();
    ShortsGlobals& g = shorts_globals();
    // Green here, where the other tests use red, so the colour must really travel from the globals
    // into the room.
    g.short_color = kShortsGreen;
    g.short_color_name = "green";
    btn_debug* b = nullptr;
    t.e().with<btn_debug>([&](btn_debug& d) {
      if (d.rm_num == scene) b = &d;
    });
    ASSERT_TRUE(b);
    // The button's action is called directly, without a touch.
    b->user_event(15);
    t.step();
    ASSERT_EQ(t.room(), short_room_name(scene));
    play_through(t, scene, pillow);
  }
}

TEST(DragPlaceScenes, FromTheLauncherWithTheSceneLastInTheQueue) {
  for (int scene : {3, 18}) {
    SCOPED_TRACE("scene " + std::to_string(scene));
    SceneTest t{"", true, {}, false};
    const int pillow = add_scene_images(t);
    // Every colour introduced; the scene at the queue's end, where the pick takes it.
    // A target excluded from the scene skips it: a new store and pick then.
    btn_g15* b = nullptr;
    // Each try starts from a fresh store and discards the button of the last one, since short_num
    // is settled when the button is created. Twenty tries bound the loop, and the check after it
    // catches a run of misses.
    for (int tries = 0; tries < 20 && (!b || b->short_num != scene); ++tries) {
      if (b) t.e().destroy(b);
      shorts_store_create();
      for (plat::Json& entry : shorts_colors()) entry[color_entry::col_not_show] = 0;
      plat::Json queue = plat::Json::array();
      // The queue holds 0 to 19 without 7 and without the scene, 18 numbers, and then the scene as
      // the 19th. It is saved before the button that picks from it is created.
      for (int n = 0; n < 20; ++n) {
        if (n != 7 && n != scene) queue.push_back(n);
      }
      queue.push_back(scene);
      games_list_shuff() = queue;
      ASSERT_TRUE(shorts_store_save());
      b = t.e().create<btn_g15>(0, 0, -8);
    }
    ASSERT_EQ(b->short_num, scene);
    b->user_event(15);
    t.step();
    ASSERT_EQ(t.room(), short_room_name(scene));
    play_through(t, scene, pillow);
  }
}

}  // namespace
