// The birds-attack play: the view and turns, the win, the tutorial, the bar, the
// cannon's gestures, the flight against the dots, balls, blocks and targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "action_games/birds_attack/level_builder.h"
#include "action_games/birds_attack/trajectory.h"
#include "platform/files/ini_file.h"
#include "platform/physics/physics.h"
#include "shell/game_over/game_over.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/hints/hint_rules.h"
#include "tests/action_games/birds_attack/play_fixture.h"

namespace {

using g14play::bird;
using g14play::block;
using g14play::Play;
using g14play::record;

// A small tower that fits the first view, and one far to the right.
const std::string kNear = record(700, "\"b_oBlock\":[" + block(900, 418, 0) + "]", bird(900, 354, 0));
// With the block at 2300 the targets lie outside the first view, which brings on the showing, the
// glide back and the dragging. The heights are those of the near tower: the block's centre 32 px
// above the plateau, the flask's 64 px higher.
const std::string kFar = record(1900, "\"b_oBlock\":[" + block(2300, 418, 0) + "]", bird(2300, 354, 0));

TEST(BirdsAttackPlay, ALevelThatFitsStartsAtOnceAndNeverFollows) {
  Play p(1, kNear);
  p.step();
  ASSERT_TRUE(p.ctl());
  EXPECT_TRUE(p.ctl()->do_not_follow_the_ball);
  // Turn 1, the showing of the targets, is skipped altogether when the level fits.
  EXPECT_GE(p.ctl()->turn, 4) << "no showing of the targets";
  EXPECT_EQ(p.view().x, 0);
  EXPECT_TRUE(p.until_turn_2());
  EXPECT_EQ(p.view().x, 0);
  // A view 1.3 times the fitted one, on the room's bottom edge.
  EXPECT_NEAR(p.view().y + p.view().h, 575, 1e-9);
}

// Goes through the turns of a wide level in order: 1 shows the targets, 5 glides back to the
// cannon and 2 is the child's, in which the view can be dragged.
TEST(BirdsAttackPlay, AWideLevelShowsTheTargetsGlidesBackAndDrags) {
  Play p(1, kFar);
  p.step();
  g14_controller* c = p.ctl();
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->do_not_follow_the_ball);
  EXPECT_EQ(c->turn, 1);
  const double shown = p.view().x;
  // The target is centred as far as the room's width of 2880 allows.
  EXPECT_NEAR(shown, std::clamp(2300 - p.view().w / 2, 0.0, 2880 - p.view().w), 2);
  p.step(110);
  EXPECT_EQ(p.view().x, shown) << "the targets stay in view for 2 s";
  p.game->step_until([&] { return c->turn == 5; }, 60);
  double prev = p.view().x;
  // Each step keeps 80 % of the distance, and once that would be 3 px or less the view jumps to 0.
  // From 3.5 it would come to 2.8, so it goes straight to 0; without the jump the glide would only
  // creep closer.
  while (c->turn == 5) {
    p.step();
    const double now = p.view().x;
    if (now != 0) {
      EXPECT_NEAR(now, prev * 0.8, 1e-6);
    } else {
      EXPECT_LE(prev * 0.8, 3 + 1e-9);
    }
    prev = now;
  }
  EXPECT_EQ(c->turn, 2);

  // A press near the cannon never drags.
  const gun* g = p.cannon();
  p.game->press_room(0, g->x + 100, g->y - 40);
  p.step();
  EXPECT_FALSE(c->view_drag);
  p.game->release_room(0, g->x + 100, g->y - 40);
  p.step();

  // The right limit is a room x for the view's right edge, so the view's width is taken off to get
  // its largest x. The limit is the block's right side, 2300 + 32, plus 100.
  const double hi = c->max_camera_ball_follow_x - p.view().w;
  EXPECT_NEAR(c->max_camera_ball_follow_x, 2332 + 100, 1);
  // `press` and `move` take the finger's place on the screen, unlike the `_room` calls, whose
  // points would shift along with the dragged view.
  p.game->press(0, 1100, 300);
  p.step();
  EXPECT_TRUE(c->view_drag);
  p.game->move(0, 900, 300);  // a finger moving left moves the view right
  p.step();
  // In each step the view covers 30 % of the way to where the finger wants it: 200 px of finger
  // give 60 px after one step.
  EXPECT_NEAR(p.view().x, 200 * 0.3, 1e-6);
  p.game->move(0, -3000, 300);
  // The finger asks for far more than the level has, so after 60 steps the view rests against its
  // right limit.
  p.step(60);
  EXPECT_NEAR(p.view().x, hi, 1e-3);
  p.game->release(0, -3000, 300);
  p.step();
  EXPECT_FALSE(c->view_drag);
}

// A ball that came to rest holds the view for 30 frames so its end can be seen; one that left the
// view lets it go almost at once.
TEST(BirdsAttackPlay, TheViewWaitsAfterARestingBallNotAfterOneThatLeft) {
  for (bool left : {false, true}) {
    SCOPED_TRACE(left);
    Play p(1, kFar);
    ASSERT_TRUE(p.until_turn_2());
    g14_controller* c = p.ctl();
    // The ball and turn 3 are set by hand, without a shot. While the ball exists, `backTo` is held
    // at 30, and it counts down only after the ball is gone.
    ball* b = p.e->create<ball>(200, 100, 0);
    c->turn = 3;
    p.step();
    EXPECT_EQ(c->backTo, 30);
    c->ball_destroyed_off_screen = left;
    p.e->destroy(b);
    // Away from the cannon, so that turn 5 has a way to glide.
    p.view().x = 500;
    int frames = 0;
    while (c->turn != 5 && frames < 60) {
      p.step();
      ++frames;
    }
    EXPECT_EQ(frames, left ? 2 : 31);
  }
}

TEST(BirdsAttackPlay, TwoTargetsInOneFrameWinOnce) {
  const std::string two =
      record(700, "\"b_oBlock\":[" + block(900, 418, 0) + "]", bird(850, 354, 0) + "," + bird(950, 354, 0));
  Play p(1, two);
  p.step(3);
  // The flasks are collected first and destroyed together with no step between, so the controller
  // finds both gone in the same frame.
  std::vector<flask*> targets;
  p.e->with<flask>([&](flask& f) { targets.push_back(&f); });
  ASSERT_EQ(targets.size(), 2u);
  for (flask* f : targets) p.e->destroy(f);
  p.step(3);
  EXPECT_EQ(p.ctl()->turn, 6);
  EXPECT_TRUE(p.e->exists<game_over>() || p.e->room_name() == "room_g14");
  plat::IniFile save(plat::data_path("save.ini"));
  // Level 1 leads to 2; a win counted once per target would have saved 3.
  EXPECT_EQ(save.read_number("birds_attack", "cur_level", -1), 2);
  EXPECT_EQ(g14_globals().cur_level, 2);
}

// The answer depends on how many wrong hits came before. The first brings both voices, the third
// the first voice and an early hint, the fifth and sixth only the word about the cannon; the
// second and fourth stay silent.
TEST(BirdsAttackPlay, TheTutorialsWrongHits) {
  Play p(0);
  g14_controller* c = p.ctl();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->help_state, 0);
  struct Row {
    int count;
    bool help2, cannon_info, hint_now;
  } rows[] = {{1, true, true, false}, {2, false, false, false}, {3, true, false, true},
              {4, false, false, false}, {5, false, true, false}, {6, false, true, false}};
  controller_hand_help* h = p.e->first<controller_hand_help>();
  ASSERT_TRUE(h);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.count);
    // Clears what the row before left sounding or queued, and sets the hint alarm to 999, so that
    // a 1 afterwards can only come from this hit.
    p.hush();
    h->alarm[0] = 999;
    c->wrong_hit();
    EXPECT_EQ(c->wrong_hit_count, r.count);
    EXPECT_EQ(c->help_state, 1);
    EXPECT_EQ(Play::playing("en_colors_bird_attack_help_info_2"), r.help2);
    // The second voice may still wait behind the first, so being queued counts as much as being
    // heard.
    EXPECT_EQ(p.queued("en_colors_bird_attack_canon_info") || Play::playing("en_colors_bird_attack_canon_info"),
              r.cannon_info);
    EXPECT_EQ(h->alarm[0] == 1, r.hint_now);
  }
  // A block leaving the world starts the count over.
  parentBlock* b = p.e->first<parentBlock>();
  ASSERT_TRUE(b);
  // x = 2900 lies past the room's width of 2880.
  plat::set_body_position(*b, 2900, b->y);
  p.step(2);
  EXPECT_EQ(c->wrong_hit_count, 0);
}

// Until the child has made a mistake, a tap leaves the first ball in front. The wrong hit raises
// the help state to 1, and the tap that then turns the drum raises it to 2.
TEST(BirdsAttackPlay, TheDrumTurnsInTheTutorialOnlyAfterAWrongHit) {
  Play p(0);
  gun* g = p.cannon();
  g14_controller* c = p.ctl();
  // Two steps are shorter than the ten after which a still finger starts a pull, so this counts as
  // a tap.
  auto tap = [&] {
    p.game->press_room(0, g->pull_centre().x, g->pull_centre().y);
    p.step(2);
    p.game->release_room(0, g->pull_centre().x, g->pull_centre().y);
    p.step();
  };
  tap();
  EXPECT_EQ(g->front_ball, 0);
  c->wrong_hit();
  tap();
  EXPECT_EQ(g->front_ball, 1);
  EXPECT_EQ(c->help_state, 2);
}

TEST(BirdsAttackPlay, TheBarInLevelOrderAndInTheShuffles) {
  {
    // In level order the bar spans the stage. Levels 10 to 15 hold 1 + 1 + 1 + 2 + 1 + 2 = 8
    // targets; with a colour progress of 3 it starts at 3/8, and the first of level 13's two
    // flasks brings 4/8.
    Play p(13, "", 0, 3);
    p.step(2);
    g14_progress_bar* bar = p.e->first<g14_progress_bar>();
    ASSERT_TRUE(bar);
    EXPECT_NEAR(bar->progress, 3.0 / 8, 1e-9);
    EXPECT_EQ(bar->color, g14_blend(7));
    ASSERT_EQ(p.e->count<flask>(), 2);
    p.e->destroy(p.e->first<flask>());
    p.step(2);
    EXPECT_NEAR(bar->progress, 4.0 / 8, 1e-9);
    // The flask that wins the level does not move the bar in the very next step.
    p.e->destroy(p.e->first<flask>());
    p.step(1);
    EXPECT_NEAR(bar->progress, 4.0 / 8, 1e-9);
  }
  {
    // In the shuffles the bar counts only the flasks of the level at hand, so each of the three is
    // worth a third, and its colour is that of the flasks in the record.
    const std::string three = record(700, "\"b_oBlock\":[" + block(900, 418, 0) + "]",
                                     bird(800, 354, 4) + "," + bird(900, 354, 4) + "," + bird(1000, 354, 4));
    Play p(7, three, 1);
    p.step(2);
    g14_progress_bar* bar = p.e->first<g14_progress_bar>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->max_flask, 3);
    EXPECT_EQ(bar->color, g14_blend(4));
    for (int k = 1; k <= 2; ++k) {
      p.e->destroy(p.e->first<flask>());
      p.step(2);
      EXPECT_NEAR(bar->progress, k / 3.0, 1e-9);
    }
  }
}

// The cannon's gestures, on a level past the tutorial with the view back at the cannon.
struct Cannon : ::testing::Test {
  std::unique_ptr<Play> p;
  gun* g = nullptr;
  double cx = 0, cy = 0;
  void SetUp() override {
    p = std::make_unique<Play>(1, kNear);
    ASSERT_TRUE(p->until_turn_2());
    g = p->cannon();
    cx = g->pull_centre().x;
    cy = g->pull_centre().y;
  }
  // Points are given from the pull's centre, with x to the right and y downwards; a pull therefore
  // has a negative dx. `f` is the finger.
  void press(double dx, double dy, int f = 0) { p->game->press_room(f, cx + dx, cy + dy); }
  void move(double dx, double dy, int f = 0) { p->game->move_room(f, cx + dx, cy + dy); }
  void release(double dx, double dy, int f = 0) { p->game->release_room(f, cx + dx, cy + dy); }
};

// Twelve steps are more than the ten that turn a held press into a pull, so a press that had been
// taken up would show.
TEST_F(Cannon, APressFarAwayDoesNothing) {
  press(129, 10);
  p->step(12);
  EXPECT_FALSE(g->pressed);
  EXPECT_FALSE(g->dragging);
}

// The ninth step still waits and the tenth starts the pull. Letting go after only 10 px fires
// nothing, and as the pull had begun, it is no tap either.
TEST_F(Cannon, HeldStillItPullsAndAShortReleaseCancels) {
  press(0, 0);
  p->step(9);
  EXPECT_FALSE(g->dragging);
  p->step(1);
  EXPECT_TRUE(g->dragging);
  move(-10, 0);
  p->step(5);
  release(-10, 0);
  p->step();
  EXPECT_FALSE(g->dragging);
  EXPECT_EQ(g->front_ball, 0) << "no drum turn";
  EXPECT_FALSE(p->e->exists<ball>());
}

// Starting from ball 0, the front goes 1, 2, 0 through the three balls. Each tap sets the ball
// colour from the drum and says the name belonging to that colour number.
TEST_F(Cannon, ThreeTapsComeBackAndEachSaysItsColour) {
  const std::vector<double> balls = g14_globals().balls;
  p->hush();
  int last = -1;
  for (int k = 1; k <= 3; ++k) {
    press(0, 0);
    p->step(2);
    release(0, 0);
    p->step();
    SCOPED_TRACE(k);
    EXPECT_EQ(g->front_ball, k % 3);
    EXPECT_EQ(g14_globals().BALL_COLOR, balls[static_cast<std::size_t>(k % 3)]);
    const std::string name = g14_globals().g14_colors_sounds[static_cast<std::size_t>(balls[static_cast<std::size_t>(k % 3)])];
    EXPECT_TRUE(Play::playing(name));
    // On the first tap there is no earlier voice to have been stopped.
    if (last >= 0) {
      EXPECT_FALSE(game_audio().is_playing(last)) << "a tap stops the name being said";
    }
    last = g->last_colour_voice;
  }
}

// Eleven steps of holding start the pull; the finger then goes to the side away from a pull.
TEST_F(Cannon, FarRightBeforeTwentyPixelsEndsThePull) {
  press(0, 0);
  p->step(11);
  ASSERT_TRUE(g->dragging);
  move(150, 0);
  p->step();
  EXPECT_FALSE(g->dragging);
}

// The pull is cut off at 128 px and the impulse is twice the pull, so a finger 200 px away gives
// 256 and not 400.
TEST_F(Cannon, AFullPullFiresTheSixthShot) {
  press(0, 0);
  move(-3, 0);
  p->step(2);
  move(-200, 0);
  p->step(40);
  EXPECT_NEAR(g->impulse().x, 256, 0.5);
  EXPECT_NEAR(g->impulse().y, 0, 0.5);
  release(-200, 0);
  p->step();
  EXPECT_EQ(plat::skeletons().state(*g)->animation(), "shot_6");
  EXPECT_TRUE(p->e->exists<ball>());
  EXPECT_FALSE(g->canShoot);
  EXPECT_EQ(p->ctl()->turn, 3);
  // The cannon is locked from the shot until it is back in its idle animation.
  p->game->step_until([&] { return g->canShoot; }, 120);
  EXPECT_EQ(plat::skeletons().state(*g)->animation(), "idle");
}

// Finger 0 never lifts: releasing finger 1, far from the cannon, ends the pull and fires the ball
// at the length reached so far.
TEST_F(Cannon, LiftingAnotherFingerEndsThePull) {
  press(0, 0);
  move(-3, 0);
  p->step(2);
  move(-60, 0);
  p->step(20);
  p->game->press(1, 1200, 100);
  p->step();
  p->game->release(1, 1200, 100);
  p->step();
  EXPECT_FALSE(g->dragging);
  EXPECT_TRUE(p->e->exists<ball>());
}

// Distance from a point to a polyline.
double to_path(const std::vector<plat::PhysPoint>& path, plat::PhysPoint q) {
  // Each piece gives its nearest point, with t held between 0 and 1 so that it stays on the piece.
  // From (0,0) to (10,0), the point (14,3) has t = 1.4, cut to 1, and lies hypot(4, 3) = 5 away. A
  // piece of no length counts as its first point.
  double best = 1e9;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const plat::PhysPoint a = path[i - 1], b = path[i];
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    best = std::min(best, std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y));
  }
  return best;
}

// Fires real shots at three strengths and three angles, and compares the flown path with the dots
// computed from the same start and impulse.
TEST(BirdsAttackPlay, TheFlightFollowsTheDots) {
  const double kPi = 3.14159265358979323846;
  for (double len : {40.0, 90.0, 128.0}) {
    for (double deg : {170.0, 180.0, 190.0}) {
      SCOPED_TRACE(std::to_string(len) + " px at " + std::to_string(deg));
      Play p(1, kFar);
      ASSERT_TRUE(p.until_turn_2());
      gun* g = p.cannon();
      const double cx = g->pull_centre().x, cy = g->pull_centre().y;
      // The finger is always `len` to the left; 170 degrees puts it above the centre and 190
      // below.
      const double fx = cx - len, fy = cy - std::tan((deg - 180) * kPi / 180) * -len;
      p.game->press_room(0, cx, cy);
      p.game->move_room(0, cx - 3, cy);
      p.step(2);
      p.game->move_room(0, fx, fy);
      p.step(45);
      const plat::PhysPoint imp = g->impulse();
      // The strength follows the distance to the left, not the slanted one: for 90 px at 170
      // degrees the finger is about 91.4 px away, but 180 is expected.
      EXPECT_NEAR(std::hypot(imp.x, imp.y), 2 * len, 0.5);
      p.game->release_room(0, fx, fy);
      p.step();
      ball* b = p.e->first<ball>();
      ASSERT_TRUE(b);
      std::vector<plat::PhysPoint> path{{b->x, b->y}};
      // The dots start where the ball is now, one step after the release, so both paths share
      // their first point.
      b2d_traj_prepare({b->x, b->y}, imp);
      std::vector<plat::PhysPoint> dots;
      // The dots are used only up to the first predicted collision, as the comparison is about
      // free flight.
      for (int i = 2; i <= 14; ++i) {
        const plat::PhysPoint d = b2d_traj_get_point(i);
        if (b2d_traj().b2dTraj_colled) break;
        dots.push_back(d);
      }
      ASSERT_GE(dots.size(), 3u);
      // Follows the ball until it touches something. `exists` is asked before `touched`, because
      // the pointer is no longer good once the ball is destroyed.
      for (int f = 0; f < 120 && p.e->exists<ball>() && !b->touched; ++f) {
        p.step();
        if (p.e->exists<ball>()) path.push_back({b->x, b->y});
      }
      // Dots further right than the ball ever came have no flown path to be compared with.
      for (const plat::PhysPoint& d : dots)
        if (d.x <= path.back().x) {
          EXPECT_LT(to_path(path, d), 5) << d.x << "," << d.y;
        }
    }
  }
}

// At 60 steps a second, 30 px/s is half a pixel per frame and counts as resting; 70 px/s is about
// 1.17 and counts as moving. Four seconds are 240 frames, and the loop runs to 260 so that the
// moving ball outlasts them.
TEST(BirdsAttackPlay, ABallRestingFourSecondsGoesOneMovingStays) {
  for (double speed : {30.0, 70.0}) {  // px/s: under and over 1 px per frame
    SCOPED_TRACE(speed);
    Play p(1, kFar);
    ASSERT_TRUE(p.until_turn_2());
    ball* b = p.e->create<ball>(1920, p.e->first<earth>()->y - 25, 0);
    p.step(10);
    ASSERT_TRUE(p.e->exists<ball>());
    ASSERT_TRUE(b->touched);
    int frames = 0;
    while (p.e->exists<ball>() && frames < 260) {
      // The speed is set anew in each frame and the body kept awake; otherwise friction would slow
      // the ball and the physics could put it to sleep.
      plat::set_body_velocity(*b, speed, 0);
      plat::set_body_awake(*b, true);
      p.step();
      ++frames;
    }
    if (speed < 60) {
      EXPECT_NEAR(frames, 240, 3);
    } else {
      EXPECT_TRUE(p.e->exists<ball>());
    }
  }
}

TEST(BirdsAttackPlay, InAFittingLevelABallGoesPastTheViewsRightEdge) {
  Play p(1, kNear);
  ASSERT_TRUE(p.until_turn_2());
  // At 1200 px/s the ball makes 20 px per frame, so it crosses the last 30 px of the view in two.
  ball* b = p.e->create<ball>(p.view().w - 30, 100, 0);
  plat::set_body_velocity(*b, 1200, 0);
  p.game->step_until([&] { return !p.e->exists<ball>(); }, 30);
  EXPECT_FALSE(p.e->exists<ball>());
  EXPECT_TRUE(p.ctl()->ball_destroyed_off_screen);
}

TEST(BirdsAttackPlay, BlocksAgainstBallsOfTheirColourAndOfAnother) {
  for (bool same : {false, true}) {
    SCOPED_TRACE(same);
    Play p(1, kNear);
    ASSERT_TRUE(p.until_turn_2());
    parentBlock* blk = p.e->first<parentBlock>();
    ASSERT_TRUE(blk);
    // `create` is given no colour, so the global is set before the ball exists.
    g14_globals().BALL_COLOR = same ? blk->color : blk->color + 1;
    ball* b = p.e->create<ball>(blk->x - 80, blk->y, 0);
    // Either object may be gone after the hit, so they are asked for by id and not through their
    // pointers.
    const plat::InstId id = b->id(), block_id = blk->id();
    plat::set_body_velocity(*b, 900, 0);
    const int before = p.ctl()->parts.count();
    p.game->step_until([&] { return !p.e->exists(id) || !p.e->exists(block_id); }, 30);
    p.step();
    if (same) {
      EXPECT_FALSE(p.e->exists(block_id));
      EXPECT_TRUE(p.e->exists(id)) << "the ball flies on";
      const int shards = p.ctl()->parts.count() - before;
      EXPECT_GE(shards, 8);
      EXPECT_LE(shards, 15 + 4);
    } else {
      EXPECT_FALSE(p.e->exists(id));
      ASSERT_TRUE(p.e->exists(block_id));
      EXPECT_NEAR(plat::body_velocity_x(*blk), 0, 1);
    }
  }
}

TEST(BirdsAttackPlay, ARestingBlockIsQuietAndAFallenTargetGoes) {
  Play p(1, kNear);
  ASSERT_TRUE(p.until_turn_2());
  const plat::SoundId impact = p.ctl()->sound(G14Sound::BlockImpact);
  // The landing of the freshly built tower may sound, so it gets a second to settle before the
  // quiet one is counted.
  p.step(60);
  int sounding = 0;
  for (int f = 0; f < 60; ++f) {
    p.step();
    if (impact != plat::kNoSound && game_audio().is_playing(impact)) ++sounding;
  }
  EXPECT_EQ(sounding, 0);
  // Knocked off its block onto the plateau.
  flask* t = p.e->first<flask>();
  ASSERT_TRUE(t);
  // x = 1100 is clear of the block at 900, so the flask drops onto the bare plateau.
  plat::set_body_position(*t, 1100, 380);
  p.game->step_until([&] { return !p.e->exists<flask>(); }, 120);
  EXPECT_FALSE(p.e->exists<flask>());
}

TEST(BirdsAttackPlay, TheHintOnlyInTheChildsTurn) {
  Play p(1, kFar);
  controller_hand_help* h = p.e->first<controller_hand_help>();
  ASSERT_TRUE(h);
  p.step();
  ASSERT_EQ(p.ctl()->turn, 1);
  // Asked for outside the child's turn, the hint shows no hand, takes the request back and sets
  // its alarm to try again in 300 frames.
  hint_globals().help = true;
  hint_row("room_g14").place(*h);
  EXPECT_FALSE(p.e->exists<hand_help>());
  EXPECT_FALSE(hint_globals().help);
  EXPECT_EQ(h->alarm[0], 300);
  ASSERT_TRUE(p.until_turn_2());
  // The view is moved off the cannon to see that the hint brings it back, as the hand would
  // otherwise point at something out of sight.
  p.view().x = 400;
  p.hush();
  hint_row("room_g14").place(*h);
  hand_help* hand = p.e->first<hand_help>();
  ASSERT_TRUE(hand);
  p.step();
  EXPECT_EQ(hand->animation(), "action_2_0");
  EXPECT_TRUE(Play::playing("en_colors_bird_attack_help_info_1"));
  EXPECT_LT(p.view().x, 400);
}

// The first restart comes before the count is taken, so the comparison is between restarted rooms.
// Both counts follow the same 120 steps, in which ending streams are let go.
TEST(BirdsAttackPlay, FiftyRestartsHoldNoMoreSounds) {
  Play p(1, kNear);
  p.step(2);
  p.ctl()->user_event(0);
  p.step(120);  // streams still sounding are let go when they end
  const std::size_t held = game_audio().held_sounds();
  for (int k = 0; k < 50; ++k) {
    p.ctl()->user_event(0);
    p.step(2);
  }
  p.step(120);
  EXPECT_EQ(game_audio().held_sounds(), held);
}

TEST(BirdsAttackPlay, AWonLevelRestartsOnTheNext) {
  Play p(1, kNear);
  ASSERT_TRUE(p.until_turn_2());
  // The restart makes a new controller, so a changed id shows that the room was entered again.
  // There may be none for a moment, hence the null check in the condition.
  const plat::InstId first = p.ctl()->id();
  p.e->destroy(p.e->first<flask>());
  ASSERT_TRUE(p.game->step_until([&] { return p.ctl() && p.ctl()->id() != first; }, 1200));
  EXPECT_EQ(g14_globals().cur_level, 2);
}

}  // namespace

namespace {

// The whole way by touch alone: aim, shot, fallen flask, win, saved level and restart, with
// nothing destroyed by hand.
TEST(BirdsAttackPlay, ALevelWonByShotsFromTheCannon) {
  Play p(1, kNear);
  ASSERT_TRUE(p.until_turn_2());
  gun* g = p.cannon();
  const double cx = g->pull_centre().x, cy = g->pull_centre().y;
  const plat::InstId first = p.ctl()->id();
  // Full pulls, each aimed a little lower (the finger above the centre), until a ball
  // knocks the flask down.
  for (int deg = 180; deg >= 170 && p.e->exists<flask>(); --deg) {
    SCOPED_TRACE(deg);
    ASSERT_TRUE(p.game->step_until([&] { return g->canShoot && !p.e->exists<ball>(); }, 600));
    // At 180 degrees the finger is level with the centre; at 175 it is 200 times tan 5, about 17.5
    // px, above it. The 200 px to the left are over the longest pull.
    const double fy = cy + std::tan((deg - 180) * 3.14159265358979323846 / 180) * 200;
    p.game->press_room(0, cx, cy);
    p.game->move_room(0, cx - 3, cy);
    p.step(2);
    p.game->move_room(0, cx - 200, fy);
    p.step(40);
    p.game->release_room(0, cx - 200, fy);
    p.step();
    ASSERT_TRUE(p.e->exists<ball>());
    p.game->step_until([&] { return !p.e->exists<ball>() || !p.e->exists<flask>(); }, 300);
  }
  ASSERT_FALSE(p.e->exists<flask>()) << "no shot reached the flask";
  ASSERT_TRUE(p.game->step_until([&] { return p.ctl() && p.ctl()->id() != first; }, 1200));
  EXPECT_EQ(g14_globals().cur_level, 2);
  plat::IniFile save(plat::data_path("save.ini"));
  EXPECT_EQ(save.read_number("birds_attack", "cur_level", -1), 2);
}

}  // namespace
