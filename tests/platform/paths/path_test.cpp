/*
 * Checks paths as plain curves and as tracks that instances follow. The first tests build paths
 * through the fixture's make and sample them by position, a fraction of the length from 0 to 1.
 * The later ones start a walker on a path and step the game, comparing its place after each frame
 * with speed * factor / 100 pixels of travel. Paths are passed around as integer handles, and the
 * walker notes the frame of each path end, so both the number and the timing of the events can be
 * tested.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "tests/support/test_game.h"

namespace {

class walker : public plat::Instance {
  OBJECT(walker, plat::Instance)

 public:
  // Frame numbers rather than a counter, so a test can see both how often the event came and in
  // which frame.
  std::vector<std::uint64_t> ends;
  void on_path_end() override { ends.push_back(plat::eng().frame_number()); }
};

struct PathTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  void SetUp() override {
    e.define_room("t", 2000, 2000);
    game.start("t");
  }
  // A point given without a speed takes the default factor of 100, at which the path speed is the
  // number of pixels moved per frame.
  int make(std::initializer_list<plat::PathPoint> pts, bool closed = false, bool smooth = false) {
    const int id = plat::path_add();
    plat::Path* p = plat::path_get(id);
    for (const plat::PathPoint& q : pts) p->add_point(q.x, q.y, q.speed);
    p->set_closed(closed);
    p->set_smooth(smooth);
    return id;
  }
};

TEST_F(PathTest, SamplingAndLengthOfStraightOpenAndClosedPaths) {
  plat::Path* open = plat::path_get(make({{0, 0}, {100, 0}, {100, 100}}));
  // open is still used after this second path is added, so a Path has to stay at its address when
  // others are created.
  plat::Path* closed = plat::path_get(make({{0, 0}, {100, 0}, {100, 100}}, true));
  struct Case {
    const plat::Path* p;
    double t, x, y;
  };
  // Positions are fractions of the whole length and are held within 0..1. The open path is 200
  // long, so 0.25 lies 50 px along. Closing it adds a span of 141.4 back to the start: the corner
  // (100, 100) then lies at 200 / 341.4, and position 1 is the start again.
  const Case cases[] = {
      {open, 0, 0, 0},      {open, 0.25, 50, 0},  {open, 0.5, 100, 0},
      {open, 1, 100, 100},  {open, 1.5, 100, 100}, {open, -1, 0, 0},
      {closed, 1, 0, 0},    {closed, 200 / (200 + 100 * std::sqrt(2.0)), 100, 100},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.p->x_at(c.t), c.x, 1e-9) << c.t;
    EXPECT_NEAR(c.p->y_at(c.t), c.y, 1e-9) << c.t;
  }
  EXPECT_DOUBLE_EQ(open->length(), 200);
  EXPECT_NEAR(closed->length(), 200 + 100 * std::sqrt(2.0), 1e-9);
}

TEST_F(PathTest, SmoothPathRunsThroughItsPointsAndBulgesBetweenThem) {
  plat::Path* p = plat::path_get(make({{0, 0}, {100, 100}, {200, 0}}, false, true));
  EXPECT_NEAR(p->x_at(0.5), 100, 1e-9);  // symmetric: the middle point sits half-way
  EXPECT_NEAR(p->y_at(0.5), 100, 1e-9);
  EXPECT_NEAR(p->x_at(1), 200, 1e-9);
  // The two chords together measure 282.8 px, and a curve through the same three points cannot be
  // shorter.
  EXPECT_GT(p->length(), 2 * 100 * std::sqrt(2.0) - 1e-9);
  // Off the chord: a quarter of the way the curve lies outside the straight line y = x.
  EXPECT_GT(p->y_at(0.25), p->x_at(0.25));
}

TEST_F(PathTest, EditingPointsDeleteAfterAppendAndEmptyPaths) {
  plat::Path* a = plat::path_get(make({{0, 0}, {10, 0, 50}, {20, 0}, {30, 0}}));
  a->delete_after(1);
  ASSERT_EQ(a->count(), 2);
  EXPECT_EQ(a->point(1).x, 10);
  EXPECT_EQ(a->point(1).speed, 50);
  EXPECT_EQ(a->point(5).speed, 100);  // out of range reads as a default point
  plat::Path* b = plat::path_get(make({{10, 40}}));
  a->append(*b);
  // Appending a path to itself must fix the number of points first: three become six. A loop
  // running up to the growing count would never end.
  a->append(*a);
  ASSERT_EQ(a->count(), 6);
  EXPECT_EQ(a->point(2).y, 40);
  EXPECT_EQ(a->point(5).y, 40);
  EXPECT_DOUBLE_EQ(a->length(), 10 + 40 + std::hypot(10.0, 40.0) + 10 + 40);
  // An index of -1 lies before the first point, so all of them go. Length and sampling of the
  // empty path must then give 0.
  a->delete_after(-1);
  EXPECT_EQ(a->count(), 0);
  EXPECT_EQ(a->length(), 0);
  EXPECT_EQ(a->x_at(0.5), 0);
}

TEST_F(PathTest, HandlesAreNeverReusedAndFreedPathsAreGone) {
  const int a = plat::path_add();
  plat::path_free(a);
  const int b = plat::path_add();
  EXPECT_GT(a, 0);
  EXPECT_NE(a, b);
  EXPECT_FALSE(plat::path_exists(a));
  EXPECT_EQ(plat::path_get(a), nullptr);
  EXPECT_TRUE(plat::path_exists(b));
  plat::path_free(a);  // twice is harmless
}

TEST_F(PathTest, FollowedAtItsSpeedEndsOnceOnTheEndPointInTheArrivalFrame) {
  // Speed 800 with factor 1 moves 8 px a frame; the small step adds up to the end exactly.
  struct Case {
    double speed, factor, length;
    int frames;
  };
  // Each case travels speed * factor / 100 a frame, so 800 * 1 / 100 is 8 px and covers 80 px in
  // 10 frames. In the last case, ten additions of 0.1 in doubles give slightly less than 1, so a
  // plain running sum would arrive one frame late.
  const Case cases[] = {{800, 1, 80, 10}, {15, 100, 150, 10}, {0.1, 100, 1, 10}};
  for (const Case& c : cases) {
    const int id = make({{100, 100, c.factor}, {100 + c.length, 100, c.factor}});
    auto* w = e.create<walker>(0, 0, 0);
    plat::path_start(*w, id, c.speed);
    EXPECT_EQ(w->x, 100);  // placed on the start at once
    const std::uint64_t started = e.frame_number();
    game.step(1);
    EXPECT_NEAR(w->x - 100, c.speed * c.factor / 100, 1e-9);
    // Runs well past the end, so a second end event would show up in the count.
    game.step(c.frames + 5);
    ASSERT_EQ(w->ends.size(), 1u) << c.speed;
    // The first step runs under the number read before it, so the tenth frame is started + 9.
    EXPECT_EQ(w->ends[0], started + c.frames - 1) << c.speed;
    EXPECT_EQ(w->x, 100 + c.length);
    EXPECT_FALSE(plat::path_following(*w));
    EXPECT_DOUBLE_EQ(plat::path_direction(*w), 0);
  }
}

TEST_F(PathTest, TheFactorIsInterpolatedBetweenPoints) {
  // Factor 100 along the first span, falling to 50 along the second.
  const int id = make({{0, 0, 100}, {100, 0, 100}, {100, 100, 50}});
  auto* w = e.create<walker>(0, 0, 0);
  plat::path_start(*w, id, 10);
  struct Case {
    double at, step;  // position set, move of the next frame
  };
  // At 0.5 the walker stands on the corner, where the factor is still 100. At 0.75 it is half-way
  // between 100 and 50, so 10 * 75 / 100 gives 7.5 px. The factor counts where the frame begins.
  const Case cases[] = {{0.25, 10}, {0.5, 10}, {0.75, 7.5}};
  for (const Case& c : cases) {
    plat::set_path_position(*w, c.at);
    EXPECT_DOUBLE_EQ(plat::path_position(*w), c.at);
    // Read after the position was set, so the test also requires that call to place the instance
    // at once; otherwise the jump would count as part of the move.
    const double x0 = w->x, y0 = w->y;
    game.step();
    EXPECT_NEAR(std::hypot(w->x - x0, w->y - y0), c.step, 1e-9) << c.at;
  }
  EXPECT_DOUBLE_EQ(plat::path_direction(*w), 270);  // moving down the screen
}

TEST_F(PathTest, SpeedChangesStopsAndVanishedPathsOrInstances) {
  const int id = make({{0, 0}, {1000, 0}});
  auto* w = e.create<walker>(0, 0, 0);
  plat::path_start(*w, id, 10);
  game.step(2);
  plat::set_path_speed(*w, 30);
  EXPECT_EQ(plat::path_speed(*w), 30);
  game.step();
  EXPECT_DOUBLE_EQ(w->x, 50);
  plat::set_path_speed(*w, -20);
  game.step();
  EXPECT_DOUBLE_EQ(w->x, 30);
  // Stopping by hand leaves the walker where it is and raises no end event, unlike reaching an
  // end.
  plat::path_end(*w);
  game.step(3);
  EXPECT_DOUBLE_EQ(w->x, 30);
  EXPECT_TRUE(w->ends.empty());

  // Running back past the start ends there.
  plat::path_start(*w, id, 10);
  // On a path of 1000 px this is x = 15. At -10 a frame the walker reaches 5, then would pass 0,
  // and is set on the start with one end event.
  plat::set_path_position(*w, 0.015);
  plat::set_path_speed(*w, -10);
  game.step(3);
  EXPECT_EQ(w->x, 0);
  EXPECT_EQ(w->ends.size(), 1u);

  plat::path_start(*w, id, 10);
  // Starting has already put the walker at x = 0. With its path gone, the next frame must drop the
  // following without moving it.
  plat::path_free(id);
  game.step(2);
  EXPECT_FALSE(plat::path_following(*w));
  EXPECT_EQ(w->x, 0);

  const int id2 = make({{0, 0}, {1000, 0}});
  auto* gone = e.create<walker>(0, 0, 0);
  plat::path_start(*gone, id2, 10);
  e.destroy(gone);
  game.step(2);  // nothing to move, nothing to crash on
  EXPECT_EQ(plat::path_index(*w), -1);
}

TEST_F(PathTest, InactiveFollowersKeepTheirPlace) {
  const int id = make({{0, 0}, {100, 0}});
  auto* w = e.create<walker>(0, 0, 0);
  plat::path_start(*w, id, 10);
  // Two frames bring it to 20. The three inactive frames must not be caught up on afterwards, so
  // the next active one leads to 30.
  game.step(2);
  e.deactivate(w);
  game.step(3);
  e.activate(w);
  EXPECT_DOUBLE_EQ(w->x, 20);
  game.step();
  EXPECT_DOUBLE_EQ(w->x, 30);
}

}  // namespace
