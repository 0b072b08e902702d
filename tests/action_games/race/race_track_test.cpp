// The race controller: the start run, the segments and what they carry, the
// target colours, the hint, the pieces' life and the room's end.
#include <cmath>
#include <set>

#include "action_games/race/race_noise.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/view/load_sprite.h"
#include "tests/action_games/race/race_fixture.h"

namespace race {
namespace {

// Puts the race room into chosen states and checks what the controller leaves there. A test
// usually enters the room, sends the bear far back so that no piece falls behind it, then lays
// segments through lay_obstacle_segment or the user events, or steps frames. Results are read back
// through the pieces: plat is the number the next piece will get, dig the number a piece has, py
// its three surface heights and dest the ids of what stands on it. Pointers to a piece or its load
// are good only until that piece is destroyed, so the tests copy ids or clear the road between
// segments.
constexpr double kTol = 1e-6;

struct RaceTrack : RaceTest {
  void SetUp() override {
    boot();
    enter();
  }
  // Keeps the road from extending itself: the bear far back, nothing falls
  // behind it.
  void hold_still() { still_bear(-100000); }
};

// Twelve pieces numbered -2 to 9 make the start run, so the next free number is 10. Pieces -2 to 5
// are flat at the first noise height, and 6 to 9 follow the noise.
TEST_F(RaceTrack, EntersWithTheStartRunAndItsEvents) {
  race_control* c = ctrl();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->depth, 0);
  EXPECT_EQ(bear()->x, c->x - 200);
  EXPECT_EQ(bear()->depth, -10);
  EXPECT_EQ(c->plat, 10);
  EXPECT_EQ(c->prev_correct_col, -1);
  EXPECT_LT(c->timer_help, 0) << "no hint before the first segment";
  EXPECT_GE(c->seed, 0u);
  EXPECT_LE(c->seed, 99999999999u);
  EXPECT_EQ(race_globals().cam0x, 0);
  std::vector<race_road*> p = pieces();
  ASSERT_EQ(p.size(), 12u);
  const double h0 = race_height(0, c->seed);
  for (size_t i = 0; i < p.size(); ++i) {
    const int n = static_cast<int>(i) - 2;
    SCOPED_TRACE(n);
    EXPECT_EQ(p[i]->dig, n);
    EXPECT_EQ(p[i]->x, 192.0 * n);
    EXPECT_EQ(p[i]->depth, -5);
    if (n <= 5) {
      for (double h : p[i]->py) EXPECT_EQ(h, h0);
      EXPECT_EQ(p[i]->image_angle, 0);
    }
    if (i > 0) {
      // Compared exactly, not within a tolerance: neighbouring pieces must share the very same
      // height at the seam, or the road would show a step there.
      EXPECT_EQ(p[i]->py[0], p[i - 1]->py[2]);
    }
    EXPECT_EQ(p[i]->y, p[i]->py[0]);
  }
  // A noise piece spans two lattice steps, one to its middle and one to its right end, so pieces 6
  // to 9 end on steps 2, 4, 6 and 8.
  EXPECT_EQ(p.back()->py[2], race_height(8, c->seed)) << "four noise pieces take lattice steps 1 to 8";
  EXPECT_EQ(e->count<race_progress>(), 1);
  EXPECT_EQ(e->count<race_cloud>(), 24);
  EXPECT_EQ(e->count<race_hill>(), 11);
  EXPECT_EQ(e->count<race_sky>(), 1);
  const std::vector<std::string> sent = game->analytics_lines();
  const std::vector<std::string> want = {R"({"event":"bear_race","json":"{\"enter\":\"\"}"})",
                                         R"({"event":"bear_race","json":"{\"level\":\"1\"}"})"};
  // Only the last two lines are compared, so whatever was sent before the room was entered does
  // not matter. The size check keeps end() - 2 inside the vector.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(sent.end() - 2, sent.end()), want);
}

TEST_F(RaceTrack, ASlopedPieceTurnsItsBoxAndItsSurface) {
  for (race_road* r : pieces()) {
    if (r->dig < 6) continue;
    // Screen y grows downward, hence the minus. A piece that ends 192 lower than it starts gives
    // atan2(-192, 192), an image_angle of -45 degrees and a dy of about +0.707.
    const double a = std::atan2(-(r->py[2] - r->py[0]), 192.0);
    EXPECT_NEAR(r->image_angle, a * 180 / M_PI, kTol);
    EXPECT_NEAR(r->dy, -std::sin(a), kTol);
    EXPECT_GE(r->sprite_index, 0) << "the road image is its collision box";
  }
}

// Where the lamp, the obstacle and the bottles of each type stand, and on which
// piece.
TEST_F(RaceTrack, TheSegmentTablePerType) {
  hold_still();
  race_control* c = ctrl();
  // The colours a target may be drawn from, set by hand so that the draw does not depend on the
  // level.
  c->col_arr = {2, 5};
  for (int type = 0; type < 6; ++type) {
    SCOPED_TRACE(type);
    // Both values are read before the call, because laying the segment moves plat on and can move
    // the running height rv once the noise resumes.
    const int first = c->plat;
    const double h_before = c->rv;
    c->lay_obstacle_segment(type);
    const int length = race_segment_length(type);
    EXPECT_EQ(c->plat, first + length);
    EXPECT_EQ(length, type <= 2 ? 13 : type == 4 ? 14 : 15);
    // Offsets are counted from the segment's first piece. If a type 4 segment starts at piece 10,
    // the lamp is on 11, the loop on 14, the extra bottle on 21, and plat ends at 24.
    const int lamp_at = type >= 3 ? 1 : 0;
    const int obstacle_at = type <= 2 ? 2 : type == 4 ? 4 : 5;
    const int bottle_at = type <= 2 ? 9 : type == 4 ? 11 : 12;
    race_col_checker* lamp = nullptr;
    plat::Instance* obstacle = nullptr;
    std::vector<race_item*> path, extra;
    for (int k = 0; k < length; ++k) {
      race_road* p = piece(first + k);
      ASSERT_NE(p, nullptr);
      // Only the first ten pieces of types 3 to 5 must be flat; the rest of the segment is covered
      // by the continuity check at the end.
      if (type >= 3 && k < 10) {
        for (double h : p->py) EXPECT_EQ(h, h_before) << "flat at the height where the noise stopped";
      }
      // Sorts the load by kind. Bottles on the obstacle's own piece belong to its path, the one on
      // bottle_at is the extra, and bushes are let through on whichever piece they stand.
      for (plat::InstId id : p->dest) {
        plat::Instance* i = e->find(id);
        ASSERT_NE(i, nullptr);
        if (i->is<race_col_checker>()) {
          EXPECT_EQ(k, lamp_at);
          lamp = static_cast<race_col_checker*>(i);
        } else if (i->is<race_item>()) {
          (k == bottle_at ? extra : path).push_back(static_cast<race_item*>(i));
          EXPECT_TRUE(k == bottle_at || k == obstacle_at) << k;
        } else if (i->object_name().rfind("race_bush", 0) != 0) {
          EXPECT_EQ(k, obstacle_at) << i->object_name();
          obstacle = i;
        }
      }
    }
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(obstacle, nullptr);
    ASSERT_EQ(extra.size(), 1u);
    const race_road* lp = piece(first + lamp_at);
    const race_road* op = piece(first + obstacle_at);
    const race_road* bp = piece(first + bottle_at);
    const double h = h_before;
    if (type <= 2) {
      EXPECT_NEAR(lamp->x, lp->x, kTol);
      EXPECT_NEAR(lamp->y, lp->py[0] - 14, kTol);
    } else {
      EXPECT_NEAR(lamp->x, lp->x - 50, kTol);
      EXPECT_NEAR(lamp->y, h - 16, kTol);
    }
    EXPECT_EQ(lamp->depth, -4);
    // The lamp refers to its obstacle by instance id, so the two have to be laid as a pair even
    // though they stand on different pieces.
    EXPECT_EQ(lamp->creator, obstacle->id());
    EXPECT_EQ(lamp->color, c->correct_col);
    EXPECT_EQ(obstacle->depth, -6);
    struct At {
      const char* name;
      double x, y, angle;
    };
    // Indexed by type, so the order of the rows matters. The barrel and the spring lean with the
    // slope of their piece, while the barrier stays upright. The last three stand on flat road and
    // measure from h.
    const At want[] = {
        {"race_barrier", op->x + 96, op->py[1] + 34, 0},
        {"race_barrel", op->x + 96, op->py[1] - 30, op->image_angle},
        {"race_spring", op->x + 96, op->py[1] + 16, op->image_angle},
        {"race_fork", op->x, h - 32, 0},
        {"race_loop", op->x, h - 110, 0},
        {"race_ramp", op->x - 384, h - 32, 0},
    };
    EXPECT_EQ(obstacle->object_name(), want[type].name);
    EXPECT_NEAR(obstacle->x, want[type].x, kTol);
    EXPECT_NEAR(obstacle->y, want[type].y, kTol);
    EXPECT_NEAR(obstacle->image_angle, want[type].angle, kTol);
    // The ramp's load hangs on piece 5, but the ramp is drawn 384 px back, which is two pieces of
    // 192, and so stands at piece 3.
    if (type == 5) {
      EXPECT_NEAR(obstacle->x, piece(first + 3)->x, kTol) << "the ramp stands on the fourth piece";
    }
    EXPECT_NEAR(extra[0]->x, bp->x + 96, kTol);
    EXPECT_NEAR(extra[0]->y, bp->py[1] - 50, kTol);
    ASSERT_EQ(path.size(), type <= 1 ? 0u : 5u);
    for (size_t j = 0; j < path.size(); ++j) {
      // Centres the five bottles on the obstacle, dj running from -2 to 2. For type 4 the y
      // offsets are 52, 13, 0, 13, 52, so the middle bottle is the highest and the path arches
      // over the loop. The spring's path instead climbs 50 px a bottle, and the ramp's is level.
      const double dj = static_cast<double>(j) - 2;
      double x = 0, y = 0;
      switch (type) {
        case 2: x = op->x + 180 + 40.0 * j, y = op->py[1] - 200 - 50.0 * j; break;
        case 3: x = op->x + 50 * dj, y = h - 180 + 4 * dj * dj; break;
        case 4: x = op->x - 5 + 50 * dj, y = h - 260 + 13 * dj * dj; break;
        default: x = op->x - 384 + 480 + 55.0 * j, y = h - 210; break;
      }
      EXPECT_NEAR(path[j]->x, x, kTol) << j;
      EXPECT_NEAR(path[j]->y, y, kTol) << j;
      EXPECT_EQ(path[j]->ang, 50.0 * j);
      EXPECT_EQ(path[j]->depth, -7);
    }
  }
  // The road stays continuous across flat runs and segments.
  std::vector<race_road*> p = pieces();
  for (size_t i = 1; i < p.size(); ++i) ASSERT_EQ(p[i]->py[0], p[i - 1]->py[2]) << p[i]->dig;
}

TEST_F(RaceTrack, TheFinishSegment) {
  hold_still();
  race_control* c = ctrl();
  const int first = c->plat;
  c->user_event(2);
  EXPECT_EQ(c->plat, first + 12);
  // Just the first of the twelve pieces carries the start flag, the one that makes a piece draw
  // the finish line; the race_finish object itself belongs to the fourth.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(piece(first + k)->start, k == 0) << k;
  const race_road* fourth = piece(first + 3);
  race_finish* f = game->find<race_finish>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(owner(f), fourth);
  EXPECT_EQ(f->x, fourth->x);
  EXPECT_EQ(f->y, fourth->py[0] - 30);
  EXPECT_EQ(f->depth, -2);
}

TEST_F(RaceTrack, EachLevelLaysExactlyItsTypes) {
  hold_still();
  race_control* c = ctrl();
  c->col_arr = {0, 3};
  // Row i holds level i + 1. The sets are compared for equality, so a type that comes too early
  // fails the test just as a missing one does.
  const std::vector<std::set<std::string>> want = {
      {"race_barrel", "race_spring", "race_ramp"},
      {"race_barrel", "race_spring", "race_ramp", "race_loop"},
      {"race_barrel", "race_spring", "race_ramp", "race_loop", "race_fork"},
      {"race_barrel", "race_spring", "race_ramp", "race_loop", "race_fork", "race_barrier"}};
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    game->find<race_progress>()->level = level;
    std::set<std::string> seen;
    // The type is drawn at random, so many segments are laid to give the rarer types of a level
    // their chance to turn up.
    for (int s = 0; s < 200; ++s) {
      c->user_event(1);
      for (plat::Instance* o : std::vector<plat::Instance*>{game->find<race_barrier>(), game->find<race_barrel>(),
                                                            game->find<race_spring>(), game->find<race_fork>(),
                                                            game->find<race_loop>(), game->find<race_ramp>()}) {
        if (o) seen.insert(o->object_name());
      }
      // Clearing the road takes the obstacle with it; otherwise the next round's find would still
      // see the old one.
      e->destroy_all<race_road>();  // with everything on them
    }
    EXPECT_EQ(seen, want[static_cast<size_t>(level - 1)]);
  }
}

TEST_F(RaceTrack, NoTargetThreeTimesInARowAcrossALevelChange) {
  hold_still();
  race_control* c = ctrl();
  // With two colours the rule is forced to act: after 4, 4 the next target can only be 1. If the
  // level change falls right after 4, 4, the first target from the new pair has to be 6.
  c->col_arr = {1, 4};
  std::vector<int> targets;
  for (int s = 0; s < 1000; ++s) {
    if (s == 500) {
      game->find<race_progress>()->level = 2;
      c->col_arr = {4, 6};  // the new level keeps the memory of the last target
    }
    c->lay_obstacle_segment(1);
    targets.push_back(c->correct_col);
    ASSERT_EQ(game->find<race_col_checker>()->color, c->correct_col);
    e->destroy_all<race_road>();
  }
  // Counts neighbouring equal targets. A rule that was too strict and merely alternated the
  // colours would leave this at 0 and still pass the loop's assertion.
  int twice = 0;
  for (size_t i = 2; i < targets.size(); ++i) {
    ASSERT_FALSE(targets[i] == targets[i - 1] && targets[i] == targets[i - 2]) << i;
    twice += targets[i] == targets[i - 1];
  }
  EXPECT_GT(twice, 50) << "twice in a row is allowed";
}

// Enters with a visit the test chooses, and leaves one colour in the pool and one button of that
// colour, so both the target and the place the hand must tap are known beforehand.
struct RaceHint : RaceTest {
  race_btn* button = nullptr;
  void start_with(const Visit& v) {
    boot();
    enter(v);
    still_bear(-100000);
    race_control* c = ctrl();
    c->col_arr = {3};
    e->destroy_all<race_btn_mask>();  // the test's own button stands in for the fan
    button = e->create<race_btn>(900, 480, -20, [](race_btn& b) { b.color = 3; });
  }
};

TEST_F(RaceHint, ThirtyFramesAfterTheFirstSegmentTheHandTapsTheTargetButton) {
  start_with({1, 0});
  race_control* c = ctrl();
  ASSERT_GE(c->enter_vo, 0);
  // The task voice stays silent while the entrance voice plays, so that one has to finish before
  // the segment is laid.
  ASSERT_TRUE(game->step_until([&] { return !game_audio().is_playing(c->enter_vo); }, 1200));
  game->step(2);
  c->lay_obstacle_segment(2);
  EXPECT_EQ(c->correct_col, 3);
  EXPECT_EQ(c->timer_help, 30);
  // The countdown starts at 30, so after 29 frames one is left and the hand must not be there yet;
  // the next frame brings it.
  game->step(29);
  EXPECT_FALSE(e->exists<hand_help>());
  game->step();
  hand_help* h = game->find<hand_help>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->xstart, 900);
  EXPECT_EQ(h->ystart, 480);
  EXPECT_EQ(h->image_xscale, -1);
  EXPECT_EQ(h->image_yscale, -1);
  EXPECT_TRUE(playing("en_bear_race_task2"));
  EXPECT_EQ(c->task_voice >= 0, true);
  // The button's position is on the screen, so the hand has to follow the camera: 900 + 150 = 1050
  // and 480 - 40 = 440.
  set_camera(150, -40);
  game->step();
  EXPECT_EQ(h->x, 1050);
  EXPECT_EQ(h->y, 440);
  // Its tap over, it goes and arms nothing.
  h->on_animation_end();
  game->step();
  EXPECT_FALSE(e->exists<hand_help>());
  game->step(hand_help::kRearm + 10);
  EXPECT_FALSE(e->exists<hand_help>()) << "no hint of the shell's own comes back";
  // After a lit lamp the next segment arms nothing.
  c->prev_passed = true;
  // A passed lamp is used up by the next segment: the flag is cleared and the timer keeps its
  // value, so a later missed lamp can bring the hint again.
  const int timer = c->timer_help;
  c->lay_obstacle_segment(1);
  EXPECT_EQ(c->timer_help, timer);
  EXPECT_FALSE(c->prev_passed);
  game->step(40);
  EXPECT_FALSE(e->exists<hand_help>());
}

TEST_F(RaceHint, WhileTheEntranceVoicePlaysOnlyTheHandComes) {
  start_with({1, 0});
  race_control* c = ctrl();
  ASSERT_TRUE(game_audio().is_playing(c->enter_vo));
  // More than 40 frames must remain, so that the voice is still playing when the hint fires at
  // frame 30. The counter is the voice's length at 60 frames a second, give or take the frames
  // already spent.
  ASSERT_GT(c->vo_counter, 40);
  EXPECT_NEAR(c->vo_counter, std::ceil(game_audio().length(c->enter_vo) * 60), 2);
  c->lay_obstacle_segment(2);
  game->step(30);
  EXPECT_TRUE(e->exists<hand_help>());
  EXPECT_EQ(c->task_voice, -1);
  EXPECT_FALSE(playing("en_bear_race_task2"));
}

TEST_F(RaceHint, NoButtonOfTheColourNoHand) {
  start_with({0, 0});
  race_control* c = ctrl();
  button->color = 5;
  c->lay_obstacle_segment(2);
  // Forty frames outlast the 30 of the countdown. The first half has a button of another colour,
  // the second no button at all, and neither may bring the hand.
  game->step(40);
  EXPECT_FALSE(e->exists<hand_help>());
  e->destroy(button);
  c->lay_obstacle_segment(2);
  game->step(40);
  EXPECT_FALSE(e->exists<hand_help>());
}

TEST_F(RaceHint, WithTheVoiceOffTheFirstObstacleComesAtTheSecondExtension) {
  start_with({0, 0});
  race_control* c = ctrl();
  EXPECT_EQ(c->enter_vo, -1);
  EXPECT_LE(c->vo_counter, 0) << "nothing plays";
  // Counts just the three types that level 1 can lay, which is enough here.
  auto obstacles = [&] { return e->count<race_barrel>() + e->count<race_spring>() + e->count<race_ramp>(); };
  // One piece less than the road needs: the first extension.
  e->destroy(piece(-2));
  e->destroy(piece(-1));
  game->step();
  EXPECT_TRUE(c->start);
  // Twelve pieces less two are ten, and the extension adds one plain piece, number 10. That first
  // extension only sets start; obstacles wait for the next one.
  EXPECT_EQ(c->plat, 11);
  EXPECT_EQ(obstacles(), 0);
  e->destroy(piece(0));
  game->step();
  EXPECT_EQ(obstacles(), 1);
  // Thirteen is the shortest segment, and the type is drawn at random, so plat is at least 24 but
  // may be higher.
  EXPECT_GE(c->plat, 11 + 13);
}

TEST_F(RaceTrack, APieceHidesFarAheadAndGoesWithItsLoadFarBehind) {
  race_control* c = ctrl();
  c->col_arr = {0, 1};
  still_bear(-100000);
  c->lay_obstacle_segment(2);
  race_road* p = piece(12);  // the spring's piece
  ASSERT_NE(p, nullptr);
  // A copy of the ids, because the piece and its dest are gone by the time the load is checked.
  // There are at least six: the spring and its five bottles.
  const std::vector<plat::InstId> load = p->dest;
  ASSERT_GE(load.size(), 6u);
  still_bear(p->x - 1400);
  game->step();
  EXPECT_TRUE(p->visible) << "exactly 1400 ahead shows";
  still_bear(p->x - 1401);
  game->step();
  EXPECT_FALSE(p->visible);
  still_bear(p->x + 960);
  game->step();
  // Exactly 960 behind still keeps the piece, and one pixel more destroys it. After that p dangles
  // and only lookups by number or id are used.
  ASSERT_EQ(piece(12), p);
  EXPECT_TRUE(p->visible);
  still_bear(p->x + 961);
  game->step();
  EXPECT_EQ(piece(12), nullptr);
  for (plat::InstId id : load) EXPECT_FALSE(e->exists(id));
}

TEST(RaceGrass, EvenPiecesShowTheLeftHalfOddOnesTheRight) {
  // k0 is the column at a piece's left edge and k2 at its right, so two neighbours span the whole
  // image. The negative numbers matter because -1 % 2 is -1 in C++, and a plain test for 1 would
  // take piece -1 for an even one.
  struct Case {
    int n;
    double k0, k2;
  } cases[] = {{-2, 0, 0.5}, {-1, 0.5, 1}, {0, 0, 0.5}, {1, 0.5, 1}, {10, 0, 0.5}, {11, 0.5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(race_grass_column(c.n, 0), c.k0);
    EXPECT_EQ(race_grass_column(c.n, 1), c.k0 + 0.25);
    EXPECT_EQ(race_grass_column(c.n, 2), c.k2);
  }
}

TEST_F(RaceTrack, APieceBuildsItsStripsAndDrawsOnlyWhatExists) {
  still_bear(500);  // every piece of the start run within sight
  race_road* p = piece(3);
  EXPECT_GE(p->road_strip, 0);
  EXPECT_GE(p->grass_strip, 0);
  p->start = true;
  game->step();
  auto& g = static_cast<plat::RecordingGraphics&>(e->gfx());
  int finish = 0, buffers = 0;
  for (const std::string& call : g.calls) {
    finish += call.rfind("draw_image spr_finish", 0) == 0;
    buffers += call.rfind("draw_vertex_buffer", 0) == 0;
  }
  EXPECT_EQ(finish, 1);
  // Each of the twelve pieces draws a road strip and a grass strip, 24 in all. With the bear at
  // 500 the farthest piece ahead is at 1728, 1228 away, and the farthest behind 884 away, so none
  // is hidden or removed.
  EXPECT_EQ(buffers, 2 * 12);
  // Without the grass image a new piece builds no grass strip and draws no
  // grass.
  e->gfx().delete_image(race_cached_image("spr_grass_front"));
  race_control* c = ctrl();
  // Laying a piece this way leaves plat alone, so the same number finds it afterwards.
  c->create_road_flat(c->plat);
  race_road* bare = piece(c->plat);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->grass_strip, -1);
  EXPECT_GE(bare->road_strip, 0);
  game->step();
  buffers = 0;
  for (const std::string& call : g.calls) buffers += call.rfind("draw_vertex_buffer", 0) == 0;
  // Piece 10 stands at 1920, 1420 ahead of the bear and past the 1400 limit, so it adds no strip.
  // The older pieces still hold grass strips but must not draw them without the image.
  EXPECT_FALSE(bare->visible) << "far ahead";
  EXPECT_EQ(buffers, 12) << "only the road strips";
}

TEST_F(RaceTrack, TheFullBarLaysTheFinish) {
  race_control* c = ctrl();
  // Set by hand, since the first extension would otherwise lay only a plain piece. Removing two
  // pieces then makes the road short enough to be extended in the next frame.
  c->start = true;
  game->find<race_progress>()->progress = 0.04 * 25;  // 25 bottles, not exactly 1
  e->destroy(piece(-2));
  e->destroy(piece(-1));
  game->step();
  EXPECT_TRUE(e->exists<race_finish>());
}

TEST_F(RaceTrack, TheEndCallsTheGameOverCycleTwentyFramesOn) {
  race_control* c = ctrl();
  // end_game is a frame counter that any non-zero value sets going: from 1 it reaches 20 after 19
  // frames, and the twentieth resets it and runs the cycle.
  c->end_game = 1;
  game->step(19);
  EXPECT_EQ(c->end_game, 20);
  EXPECT_FALSE(shell_globals().game_over_show);
  game->step();
  EXPECT_EQ(c->end_game, 0);
  EXPECT_TRUE(shell_globals().game_over_show) << "the race's step of the cycle ran";
}

TEST_F(RaceTest, KeptForAnAdNothingChangesOtherwiseEverythingGoes) {
  RaceTest& t = *this;
  t.boot();
  shell_globals().voice = 1;
  shell_globals().music = 1;
  t.e->room_goto("room_g9");
  t.game->step();
  race_control* c = t.ctrl();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(RaceTest::playing("msc_race_theme"));
  EXPECT_FALSE(RaceTest::playing("snd_music"));
  const size_t before = t.e->instance_count();
  // A persistent room is only being left for a while, so its end must free nothing. The handler is
  // called directly here, and the flag is taken back before the real exit below.
  t.e->set_room_persistent(*t.e->room(), true);
  c->on_room_end();
  EXPECT_TRUE(c->alive());
  EXPECT_FALSE(c->exiting);
  EXPECT_EQ(t.e->instance_count(), before);
  EXPECT_GE(race_cached_image("spr_road_part"), 0);
  t.e->set_room_persistent(*t.e->room(), false);

  // The id is kept from before the exit, so that the check below asks about this very image.
  const int road = race_cached_image("spr_road_part");
  t.e->room_goto("room_menu_old");
  t.game->step();
  EXPECT_FALSE(t.e->exists<race_control>());
  EXPECT_FALSE(RaceTest::playing("msc_race_theme"));
  EXPECT_FALSE(RaceTest::playing("en_bear_race_enter"));
  EXPECT_FALSE(t.e->gfx().image_exists(road));
  // Goes through the registered types by their name prefix, so a new race_ type is covered without
  // touching this test.
  for (const plat::ObjectType* type : plat::TypeRegistry::get().all()) {
    if (type->name.rfind("race_", 0) == 0) {
      EXPECT_FALSE(t.e->exists(*type)) << type->name;
    }
  }
}

}  // namespace
}  // namespace race
