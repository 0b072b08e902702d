/*
 * Checks the physics layer by building small scenes in rooms that have a world, stepping the game
 * and reading instances and bodies back. Rooms are defined before they are started; the world
 * comes and goes with the room, so fixtures are added only after game.start. Contacts reach the
 * instances through on_collision, which notes them per instance and in one shared list that gives
 * the order across instances. Lengths are in room pixels with y growing downwards, and the
 * expected results come from plain mechanics at 60 frames a second, within tolerances that leave
 * room for the solver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "tests/support/test_game.h"

namespace {

using plat::FixtureDef;
using plat::Instance;
using plat::InstId;

constexpr double kScale = 50;      // px per metre
constexpr double kGravity = 600;   // px/s², down
constexpr double kFloorTop = 480;  // the floor's box is 800 x 40 at (400, 500)

// Every contact event of the test, in the order raised: "receiver<-other".
std::vector<std::string>* g_events = nullptr;

class thing : public Instance {
  OBJECT(thing, Instance)
 public:
  // Ids and not pointers, so the list can still be read after the other instance has been
  // destroyed.
  std::vector<InstId> hits;
  std::function<void(thing&, Instance&)> on_hit;
  void on_collision(Instance& other) override {
    hits.push_back(other.id());
    if (g_events) g_events->push_back(std::to_string(id()) + "<-" + std::to_string(other.id()));
    // Runs last, because the callback may destroy either instance; both ids have been noted by
    // then.
    if (on_hit) on_hit(*this, other);
  }
};
class block : public thing {
  OBJECT(block, thing)
};
// Gives a chain of three kinds, thing, block and block_l, so queries by kind can be tested with a
// child as well as with the exact type.
class block_l : public block {
  OBJECT(block_l, block)
};
class floor_piece : public thing {
  OBJECT(floor_piece, thing)
};

// A density of 0 is used for the pieces that have to stay put, the floor, the shelf and the wall;
// bodies meant to fall or be pushed take a positive one.
FixtureDef solid(double density = 1, double friction = 0.5, double restitution = 0) {
  FixtureDef d;
  d.density = density;
  d.friction = friction;
  d.restitution = restitution;
  d.group = 1;
  return d;
}

struct PhysicsTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  std::vector<std::string> events;

  void SetUp() override {
    g_events = &events;
    room("phys", 1);
    e.define_room("plain", 800, 600);
  }
  // events is declared after game and so is destroyed before it. Clearing the pointer keeps a
  // contact raised during or after that from writing into a dead vector.
  void TearDown() override { g_events = nullptr; }

  plat::RoomDef& room(const std::string& name, int steps, double gravity = kGravity) {
    plat::RoomDef& r = e.define_room(name, 800, 600);
    r.world = plat::RoomWorld{0, gravity, kScale};
    // The world exists only once the room has been entered, so the step count is set from the
    // room's creation code. One step is the default and needs no call.
    if (steps != 1) r.on_create([steps] { plat::physics()->set_steps(steps); });
    return r;
  }
  // Only for rooms with a world: plat::physics() is null in "plain", and this dereferences it
  // unchecked.
  plat::PhysicsWorld& world() { return *plat::physics(); }

  template <class T = thing>
  T* make(double x, double y) {
    return e.create<T>(x, y, 0);
  }
  // Covers x from 0 to 800 with its top at y - h / 2, so 480 by default and 492 for a height of 16
  // at the same y. The fixture is checked with EXPECT because ASSERT cannot be used in a function
  // that returns a value.
  floor_piece* make_floor(double y = 500, double h = 40) {
    floor_piece* f = make<floor_piece>(400, y);
    EXPECT_TRUE(plat::add_box_fixture(*f, 800, h, 0, 0, solid(0)));
    return f;
  }
};

// The lowest point of a shape given by its local points (room px) at the body's rotation.
double lowest(const Instance& i, const std::vector<plat::PhysPoint>& pts) {
  const double a = plat::body_rotation(i) * 3.14159265358979323846 / 180;
  double low = -1e9;
  // With y growing downwards, the lowest point has the largest y. Each point is turned clockwise
  // on the screen first: at 90 degrees the local point (20, 15) lies 20 px below the origin, at 0
  // degrees 15 px.
  for (const auto& p : pts) low = std::max(low, i.y + p.x * std::sin(a) + p.y * std::cos(a));
  return low;
}

TEST_F(PhysicsTest, ShapesDroppedOnTheFloorComeToRestAndSleep) {
  struct Case {
    const char* name;
    std::function<bool(Instance&)> add;
    std::function<double(const Instance&)> low;
  };
  const std::vector<plat::PhysPoint> box{{-20, -15}, {20, -15}, {20, 15}, {-20, 15}};
  // The centroid lies at y = 10 / 3, below the origin. If the instance's position followed the
  // centre of mass instead of the origin, the resting height would be off by 3.3 px and fail the
  // tolerance of 1.
  const std::vector<plat::PhysPoint> tri{{-25, 15}, {25, 15}, {0, -20}};
  const std::vector<Case> cases{
      {"box", [](Instance& i) { return plat::add_box_fixture(i, 40, 30, 0, 0, solid()); },
       [&](const Instance& i) { return lowest(i, box); }},
      {"circle", [](Instance& i) { return plat::add_circle_fixture(i, 12, 0, 0, solid()); },
       [](const Instance& i) { return i.y + 12; }},
      {"triangle", [&](Instance& i) { return plat::add_polygon_fixture(i, tri, solid()); },
       [&](const Instance& i) { return lowest(i, tri); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.start("phys");
    make_floor();
    thing* t = make(400, 300);
    ASSERT_TRUE(c.add(*t));
    int asleep_at = -1;
    // Ends at the first frame in which the body sleeps; 300 frames are 5 seconds. The shape may
    // come to rest on any side, which is why the height is worked out from the rotation.
    for (int f = 0; f < 300 && asleep_at < 0; ++f) {
      game.step();
      // Body rotation counts clockwise on the screen and image_angle the other way, so the two
      // must mirror each other in each frame, also while tumbling.
      ASSERT_DOUBLE_EQ(t->image_angle, -plat::body_rotation(*t));
      if (!plat::body_awake(*t)) asleep_at = f;
    }
    EXPECT_GE(asleep_at, 0) << "still awake after 5 s";
    EXPECT_NEAR(c.low(*t), kFloorTop, 1.0);
    EXPECT_DOUBLE_EQ(t->x, plat::body_x(*t));
    EXPECT_DOUBLE_EQ(t->y, plat::body_y(*t));
  }
}

TEST_F(PhysicsTest, RotationStandsAPlankUpAndReadsBackAsGiven) {
  room("still", 1, 0);
  game.start("still");
  thing* plank = make(400, 300);
  ASSERT_TRUE(plat::add_box_fixture(*plank, 100, 10, 0, 0, solid()));
  thing* probe = make(0, 0);
  FixtureDef s;
  s.sensor = true;
  ASSERT_TRUE(plat::add_circle_fixture(*probe, 2, 0, 0, s));
  // Standing, the plank reaches 45 px above its origin; lying, it does not.
  auto standing = [&] { return world().overlaps_at(*probe, 400, 255, thing::static_type()) == plank; };
  EXPECT_FALSE(standing());
  // All of these stand the plank up, the first to within 0.07 degrees: -810 is -90 less two turns,
  // 270 is -90 plus one, and the last adds a million turns. The value must read back as given, not
  // reduced to a single turn, also after a step.
  for (double r : {-90.07, -810.0, 270.0, 1e6 * 360 - 90}) {
    SCOPED_TRACE(r);
    ASSERT_TRUE(plat::set_body_rotation(*plank, r));
    EXPECT_DOUBLE_EQ(plat::body_rotation(*plank), r);
    EXPECT_DOUBLE_EQ(plank->image_angle, -r);
    EXPECT_TRUE(standing());
    game.step();
    EXPECT_DOUBLE_EQ(plat::body_rotation(*plank), r);
    EXPECT_DOUBLE_EQ(plank->image_angle, -r);
  }
  // Two full turns lay the plank flat again, so the probe 45 px above no longer meets it.
  ASSERT_TRUE(plat::set_body_rotation(*plank, -720));
  EXPECT_FALSE(standing());
}

TEST_F(PhysicsTest, FallIsTheSameWithOneAndTwoStepsAndStopsWhilePaused) {
  room("phys2", 2);
  double fallen[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    game.start(k == 0 ? "phys" : "phys2");
    EXPECT_EQ(world().steps(), k + 1);
    thing* t = make(400, 0);
    ASSERT_TRUE(plat::add_circle_fixture(*t, 5, 0, 0, solid()));
    game.step(60);
    fallen[k] = t->y;
  }
  // One second of free fall at 600 px/s² is 300 px. Raising the speed before each move gives 305
  // with 60 steps and 302.5 with 120, so both the 5% here and the 2% between the runs leave room
  // for that.
  EXPECT_NEAR(fallen[0], kGravity / 2, kGravity / 2 * 0.05);  // the integrator's own error
  EXPECT_NEAR(fallen[1], fallen[0], fallen[0] * 0.02);

  game.start("phys");
  make_floor();
  thing* t = make(400, 0);
  ASSERT_TRUE(plat::add_box_fixture(*t, 20, 20, 0, 0, solid()));
  // Short enough that the box is still in the air, about 35 px down, so the pause has to stop a
  // real fall.
  game.step(20);
  world().pause();
  EXPECT_TRUE(world().paused());
  const double y = t->y;
  t->hits.clear();
  game.step(200);
  EXPECT_EQ(t->y, y);
  EXPECT_TRUE(t->hits.empty());
  world().resume();
  game.step(200);
  EXPECT_NEAR(t->y + 10, kFloorTop, 1.0);
  EXPECT_FALSE(t->hits.empty());
}

TEST_F(PhysicsTest, ContactsReachBothEveryFrameEarlierCreatedFirst) {
  game.start("phys");
  floor_piece* f = make_floor();
  // Half the box is 10 px, so it starts with its underside exactly on the floor and no fall is
  // needed.
  thing* t = make(400, kFloorTop - 10);
  ASSERT_TRUE(plat::add_box_fixture(*t, 20, 20, 0, 0, solid()));
  // Lets the contact settle before the list is cleared, so the next five frames hold nothing but
  // the steady pattern.
  game.step(3);
  events.clear();
  game.step(5);
  const std::string a = std::to_string(f->id()), b = std::to_string(t->id());
  std::vector<std::string> want;
  // Two events a frame, ten in all. The floor was created first, so it hears first, whatever order
  // the solver finds the pair in.
  for (int i = 0; i < 5; ++i) want.insert(want.end(), {a + "<-" + b, b + "<-" + a});
  EXPECT_EQ(events, want);
}

TEST_F(PhysicsTest, HandlersMayDestroyEitherInstanceOfAPair) {
  // A block created before the floor, so it hears first, destroys itself: it gets no
  // further event, the floor still gets this one.
  game.start("phys");
  thing* early = make(400, kFloorTop - 10);
  ASSERT_TRUE(plat::add_box_fixture(*early, 20, 20, 0, 0, solid()));
  floor_piece* late = make_floor();
  game.step(3);
  ASSERT_FALSE(early->hits.empty());
  early->hits.clear();
  late->hits.clear();
  // Both bodies, the block's and the floor's; the block's alone must be gone after its handler has
  // run.
  const size_t before = world().body_count();
  int early_hits = 0;
  early->on_hit = [this, &early_hits](thing& self, Instance&) {
    ++early_hits;
    e.destroy(&self);
  };
  // Taken before the step, because early is destroyed in it and must not be read afterwards.
  const InstId early_id = early->id();
  game.step();
  EXPECT_EQ(early_hits, 1);
  // The floor's turn comes after the block has destroyed itself, and it must still receive this
  // event with the id of the destroyed block.
  ASSERT_EQ(late->hits.size(), 1u);
  EXPECT_EQ(late->hits[0], early_id);
  EXPECT_EQ(world().body_count(), before - 1);
  game.step(3);
  EXPECT_EQ(late->hits.size(), 1u);
  EXPECT_FALSE(e.exists(early_id));

  // A block that destroys the floor: the floor hears nothing of it.
  game.start("phys");
  thing* breaker = make(400, kFloorTop - 10);
  ASSERT_TRUE(plat::add_box_fixture(*breaker, 20, 20, 0, 0, solid()));
  floor_piece* victim = make_floor();
  game.step(3);
  int victim_hits = 0;
  victim->on_hit = [&victim_hits](thing&, Instance&) { ++victim_hits; };
  // The breaker was created first and so hears first. It destroys the floor before the floor's own
  // turn, which then has to be skipped.
  breaker->on_hit = [this](thing&, Instance& other) { e.destroy(&other); };
  game.step();
  EXPECT_EQ(victim_hits, 0);
  EXPECT_EQ(world().body_count(), 1u);
  game.step(30);
  EXPECT_GT(breaker->y, kFloorTop);  // nothing holds it up any more
}

TEST_F(PhysicsTest, FastBulletsAndShortBouncesStillReportTheirContact) {
  game.start("phys");
  // A thin floor, from 492 to 508. At 3000 px/s the ball moves 50 px a frame, more than the 32 px
  // of floor and ball together, so checks at the end of each step alone could miss it.
  floor_piece* f = make_floor(500, 16);
  thing* ball = make(400, 100);
  ASSERT_TRUE(plat::add_circle_fixture(*ball, 8, 0, 0, solid()));
  ASSERT_TRUE(plat::set_body_bullet(*ball, true));
  ASSERT_TRUE(plat::set_body_velocity(*ball, 0, 3000));
  game.step(30);
  EXPECT_FALSE(ball->hits.empty());
  EXPECT_EQ(ball->hits.front(), f->id());
  EXPECT_LT(ball->y, 500);

  // Four steps a frame of 5 px each, no gravity: the ball meets the wall 10 px away
  // halfway through the frame and is away from it again by the frame's end.
  room("bounce", 4, 0);
  game.start("bounce");
  thing* wall = make<block>(430, 300);
  // Full restitution and no friction on both bodies, so the ball leaves the wall as fast as it
  // came. The wall's near face is at 420, the ball's edge at 410.
  ASSERT_TRUE(plat::add_box_fixture(*wall, 20, 200, 0, 0, solid(0, 0, 1)));
  thing* b = make(405, 300);
  ASSERT_TRUE(plat::add_circle_fixture(*b, 5, 0, 0, solid(1, 0, 1)));
  ASSERT_TRUE(plat::set_body_velocity(*b, 1200, 0));
  game.step();
  EXPECT_LT(plat::body_velocity_x(*b), 0);
  EXPECT_LT(b->x + 5, 420 - 2);  // clear of the wall again
  // The contact both begins and ends between two frame ends. It must be kept until the events are
  // raised, and then be given once and not repeated in the frames that follow.
  ASSERT_EQ(b->hits.size(), 1u);
  EXPECT_EQ(wall->hits.size(), 1u);
  game.step(5);
  EXPECT_EQ(b->hits.size(), 1u);
}

TEST_F(PhysicsTest, AnImpulseChangesTheSpeedByImpulseOverMass) {
  room("still", 1, 0);
  game.start("still");
  thing* t = make(400, 300);
  ASSERT_TRUE(plat::add_box_fixture(*t, 50, 20, 0, 0, solid(2)));
  // 50 x 20 px at 50 px per metre is 0.4 m²; density 2.
  EXPECT_NEAR(plat::body_mass(*t), 0.4 * 2, 1e-4);
  const double m = plat::body_mass(*t);
  // The impulse is in room pixels: over a mass of 0.8 it gives 37.5 px/s to the right and 15 px/s
  // upwards, so the instance moves 0.625 px in the next frame.
  ASSERT_TRUE(plat::apply_body_impulse(*t, 30, -12));
  game.step();
  EXPECT_NEAR(plat::body_velocity_x(*t), 30 / m, 30 / m * 0.01);
  EXPECT_NEAR(plat::body_velocity_y(*t), -12 / m, 12 / m * 0.01);
  EXPECT_NEAR(t->x - t->xprevious, 30 / m / 60, 30 / m / 60 * 0.01);
  // Stops the travel first, so only the spin is left and the last check can ask for no sideways
  // movement.
  ASSERT_TRUE(plat::set_body_velocity(*t, 0, 0));
  ASSERT_TRUE(plat::set_body_angular_velocity(*t, 90));
  EXPECT_NEAR(plat::body_angular_velocity(*t), 90, 1e-3);
  const double r = plat::body_rotation(*t);
  // One second at 90 degrees a second is a quarter turn.
  game.step(60);
  EXPECT_NEAR(plat::body_rotation(*t) - r, 90, 0.5);
  EXPECT_NEAR(t->x, t->xprevious, 1e-9);
}

TEST_F(PhysicsTest, OverlapTestFindsTheExactShapesOfTheAskedKind) {
  room("still", 1, 0);
  game.start("still");
  block* box = make<block>(300, 300);
  ASSERT_TRUE(plat::add_box_fixture(*box, 100, 40, 0, 0, solid()));
  ASSERT_TRUE(plat::set_body_rotation(*box, 30));
  block_l* tri = make<block_l>(600, 300);
  ASSERT_TRUE(plat::add_polygon_fixture(*tri, {{0, -30}, {30, 20}, {-30, 20}}, solid()));
  thing* tester = make(0, 0);
  FixtureDef sensor;
  sensor.sensor = true;
  ASSERT_TRUE(plat::add_circle_fixture(*tester, 10, 0, 0, sensor));

  // A point at local (lx, ly) of the box, turned 30 degrees clockwise on the screen.
  auto on_box = [](double lx, double ly) {
    const double a = 30 * 3.14159265358979323846 / 180;
    // Rotates the local offset by a and adds the box's centre. With y downwards, this sine and
    // cosine form turns clockwise, the same way as body rotation.
    return plat::PhysPoint{300 + lx * std::cos(a) - ly * std::sin(a), 300 + lx * std::sin(a) + ly * std::cos(a)};
  };
  struct Case {
    const char* name;
    plat::PhysPoint at;
    Instance* want;
  };
  // The tester is a circle of radius 10: a centre 10 px from an edge touches and counts, 12 px is
  // clear. Near the box's corner, 9 px past both edges is 12.7 px from the corner. The point
  // beside the triangle's slope lies inside its bounding box but 19.9 px from the edge. Both would
  // be hits if only bounding boxes were compared.
  const std::vector<Case> cases{
      {"box centre", on_box(0, 0), box},
      {"box touching its long side", on_box(0, 20 + 10), box},
      {"box touching its end", on_box(-50 - 10, 0), box},
      {"box clear of its long side", on_box(0, 20 + 12), nullptr},
      {"box: inside its box, outside the shape", on_box(50 + 9, 20 + 9), nullptr},
      {"triangle centre", {600, 300}, tri},
      {"triangle touching its base", {600, 300 + 20 + 10}, tri},
      {"triangle clear of its base", {600, 300 + 20 + 12}, nullptr},
      {"triangle: beside its slope", {600 + 28, 300 - 22}, nullptr},
      {"nowhere", {100, 100}, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(world().overlaps_at(*tester, c.at.x, c.at.y, block::static_type()), c.want) << c.name;
  }
  // Kinds: the triangle is a block_l, a child of block; the box is not a block_l.
  EXPECT_EQ(world().overlaps_at(*tester, 600, 300, block_l::static_type()), tri);
  // The kind asked for admits children but not parents, so a query for block_l must pass over a
  // plain block.
  EXPECT_EQ(world().overlaps_at(*tester, 300, 300, block_l::static_type()), nullptr);
  EXPECT_EQ(world().overlaps_at(*tester, 300, 300, floor_piece::static_type()), nullptr);
  // The tester itself, a sensor and an inactive instance never count.
  EXPECT_EQ(world().overlaps_at(*tester, 0, 0, thing::static_type()), nullptr);
  thing* other_sensor = make(100, 100);
  ASSERT_TRUE(plat::add_circle_fixture(*other_sensor, 10, 0, 0, sensor));
  EXPECT_EQ(world().overlaps_at(*tester, 100, 100, thing::static_type()), nullptr);
  // The query must leave the inactive box out at once, before any step has run, and still after
  // the step has taken its body out of the world.
  e.deactivate(box);
  EXPECT_EQ(world().overlaps_at(*tester, 300, 300, block::static_type()), nullptr);
  game.step();
  EXPECT_FALSE(plat::body_in_world(*box));
  EXPECT_EQ(world().overlaps_at(*tester, 300, 300, block::static_type()), nullptr);
  e.activate(box);
  game.step();
  EXPECT_TRUE(plat::body_in_world(*box));
  EXPECT_EQ(world().overlaps_at(*tester, 300, 300, block::static_type()), box);
  // Nothing was moved or raised.
  EXPECT_EQ(tester->x, 0);
  EXPECT_TRUE(box->hits.empty());
}

TEST_F(PhysicsTest, NoBodyOutlivesItsInstanceOrItsRoom) {
  room("phys_b", 1);
  game.start("phys");
  make_floor();
  thing* t = make(400, 300);
  ASSERT_TRUE(plat::add_box_fixture(*t, 20, 20, 0, 0, solid()));
  ASSERT_TRUE(plat::add_circle_fixture(*t, 10, 0, 20, solid()));  // one body, two fixtures
  thing* keep = make(200, 300);
  // A persistent instance goes on into the next room, but its body belongs to the old world and
  // cannot go with it.
  keep->persistent = true;
  ASSERT_TRUE(plat::add_circle_fixture(*keep, 10, 0, 0, solid()));
  // The floor, t and keep; the second fixture on t adds no body.
  EXPECT_EQ(world().body_count(), 3u);
  e.destroy(t);
  game.step();
  EXPECT_EQ(world().body_count(), 2u);

  plat::PhysicsWorld* before = plat::physics();
  e.room_restart();
  game.step();
  EXPECT_NE(plat::physics(), nullptr);
  EXPECT_EQ(world().body_count(), 0u);  // the persistent instance lost its body with the old world
  EXPECT_FALSE(plat::has_body(*keep));
  (void)before;

  // Puts a body into the restarted room, so the empty count in the next one shows that it was
  // dropped.
  make_floor();
  e.room_goto("phys_b");
  game.step();
  EXPECT_EQ(world().body_count(), 0u);
  e.room_goto("plain");
  game.step();
  EXPECT_EQ(plat::physics(), nullptr);
  thing* none = make(10, 10);
  // Without a world the call has to fail and leave a line in the log, not reach through a null
  // world.
  EXPECT_FALSE(plat::add_box_fixture(*none, 10, 10, 0, 0));
  EXPECT_TRUE(game.has_debug_line("physics: box fixture refused: this room has no physics world"));
}

TEST_F(PhysicsTest, AKeptRoomKeepsItsWorldUnsteppedUntilItComesBack) {
  game.start("phys");
  e.set_room_persistent(*e.find_room("phys"), true);
  make_floor();
  thing* t = make(400, 100);
  ASSERT_TRUE(plat::add_box_fixture(*t, 20, 20, 0, 0, solid()));
  thing* traveller = make(200, 100);
  traveller->persistent = true;
  ASSERT_TRUE(plat::add_box_fixture(*traveller, 20, 20, 0, 0, solid()));
  game.step(10);
  // Kept only to compare addresses later: coming back must find the same world, not a new one
  // built from the room's definition.
  plat::PhysicsWorld* w = plat::physics();
  const double y = t->y;
  e.room_goto("plain");
  // The kept world must not be stepped meanwhile, so t hangs at its height although it was falling
  // when the room was left.
  game.step(31);
  EXPECT_EQ(plat::physics(), nullptr);
  EXPECT_EQ(t->y, y);
  EXPECT_FALSE(plat::has_body(*traveller));
  e.room_goto("phys");
  game.step(2);
  EXPECT_EQ(plat::physics(), w);
  // The floor and t. The traveller lost its body on leaving, and coming back does not give it a
  // new one.
  EXPECT_EQ(w->body_count(), 2u);
  EXPECT_GT(t->y, y);
}

TEST_F(PhysicsTest, ADeactivatedBodyNeitherCollidesNorMovesUntilActivated) {
  game.start("phys");
  make_floor();
  thing* shelf = make<block>(400, 300);
  ASSERT_TRUE(plat::add_box_fixture(*shelf, 100, 20, 0, 0, solid(0)));
  // The shelf's top is at 290, so the box of half height 10 starts right on it.
  thing* t = make(400, 280);
  ASSERT_TRUE(plat::add_box_fixture(*t, 20, 20, 0, 0, solid()));
  game.step(30);
  EXPECT_NEAR(t->y + 10, 290, 1.0);  // resting on the shelf
  e.deactivate(shelf);
  // Falling 190 px at 600 px/s² takes about 0.8 s, or 48 frames, so 60 are enough to land.
  game.step(60);
  EXPECT_NEAR(t->y + 10, kFloorTop, 1.0);  // fell through it to the floor
  e.deactivate(t);
  const double y = t->y;
  game.step(10);
  EXPECT_EQ(t->y, y);
  // Both return where they were, with the box already below the shelf, so it stays on the floor
  // and is not lifted back.
  e.activate(shelf);
  e.activate(t);
  game.step(10);
  EXPECT_NEAR(t->y + 10, kFloorTop, 1.0);
  EXPECT_EQ(shelf->y, 300);
}

TEST_F(PhysicsTest, BadValuesAreRefusedWithOneLineAndChangeNothing) {
  game.start("phys");
  thing* t = make(400, 300);
  ASSERT_TRUE(plat::add_box_fixture(*t, 20, 20, 0, 0, solid()));
  // Lies beyond the limit of a million px itself, so even a plain box at offset 0 has to be
  // refused on it.
  thing* far = make(2e6, 0);
  const double inf = INFINITY, nan = NAN;
  struct Case {
    const char* name;
    std::function<bool()> call;
  };
  const std::vector<Case> cases{
      {"box of zero width", [&] { return plat::add_box_fixture(*t, 0, 10, 0, 0); }},
      {"box of negative height", [&] { return plat::add_box_fixture(*t, 10, -1, 0, 0); }},
      {"box with an infinite offset", [&] { return plat::add_box_fixture(*t, 10, 10, inf, 0); }},
      {"box far away", [&] { return plat::add_box_fixture(*t, 10, 10, 0, 1e6 + 1); }},
      {"box on an instance far away", [&] { return plat::add_box_fixture(*far, 10, 10, 0, 0); }},
      {"circle of zero radius", [&] { return plat::add_circle_fixture(*t, 0, 0, 0); }},
      {"circle of radius nan", [&] { return plat::add_circle_fixture(*t, nan, 0, 0); }},
      {"negative density", [&] { return plat::add_circle_fixture(*t, 5, 0, 0, solid(-1)); }},
      {"polygon of two points", [&] { return plat::add_polygon_fixture(*t, {{0, 0}, {10, 0}}); }},
      {"polygon of nine points",
       [&] {
         std::vector<plat::PhysPoint> p;
         // Steps of 0.698 rad, about 40 degrees, make a proper convex shape, so the number of
         // points is the only thing to refuse.
         for (int i = 0; i < 9; ++i) p.push_back({20 * std::cos(i * 0.698), 20 * std::sin(i * 0.698)});
         return plat::add_polygon_fixture(*t, p);
       }},
      {"concave polygon", [&] { return plat::add_polygon_fixture(*t, {{0, 0}, {20, 0}, {5, 5}, {0, 20}}); }},
      {"collinear polygon", [&] { return plat::add_polygon_fixture(*t, {{0, 0}, {10, 0}, {20, 0}}); }},
      {"self-crossing polygon", [&] { return plat::add_polygon_fixture(*t, {{0, 0}, {20, 20}, {20, 0}, {0, 20}}); }},
      {"star polygon",
       [&] {
         std::vector<plat::PhysPoint> p;
         // Steps of 2.513 rad, about 144 degrees, go round twice. Each corner turns the same way,
         // so a check of the turning direction alone would take the star for convex.
         for (int i = 0; i < 5; ++i) p.push_back({20 * std::cos(i * 2.513), 20 * std::sin(i * 2.513)});
         return plat::add_polygon_fixture(*t, p);
       }},
      {"polygon with a nan point", [&] { return plat::add_polygon_fixture(*t, {{0, 0}, {nan, 0}, {0, 10}}); }},
      {"position nan", [&] { return plat::set_body_position(*t, nan, 0); }},
      {"position beyond a million", [&] { return plat::set_body_position(*t, 0, -1e6 - 1); }},
      {"rotation infinite", [&] { return plat::set_body_rotation(*t, -inf); }},
      {"velocity nan", [&] { return plat::set_body_velocity(*t, nan, 0); }},
      {"angular velocity infinite", [&] { return plat::set_body_angular_velocity(*t, inf); }},
      {"impulse nan", [&] { return plat::apply_body_impulse(*t, 0, nan); }},
      {"damping nan", [&] { return plat::set_body_damping(*t, nan, 0); }},
  };
  const double mass = plat::body_mass(*t);
  for (const Case& c : cases) {
    // Counted anew for each case, so a refusal that logs nothing or logs twice is pinned to its
    // case.
    const size_t lines = game.debug_lines().size();
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(game.debug_lines().size(), lines + 1) << c.name;
    // Still one body: the refused box on far must not leave an empty body behind. The unchanged
    // mass shows in the same way that no fixture was added to t.
    EXPECT_EQ(world().body_count(), 1u) << c.name;
    EXPECT_EQ(plat::body_mass(*t), mass) << c.name;
    EXPECT_EQ(t->x, 400) << c.name;
    EXPECT_EQ(t->y, 300) << c.name;
    EXPECT_EQ(plat::body_rotation(*t), 0) << c.name;
    EXPECT_EQ(plat::body_velocity_x(*t), 0) << c.name;
  }
  // A polygon of 3 and of 8 points, in either winding, is taken.
  std::vector<plat::PhysPoint> eight;
  for (int i = 0; i < 8; ++i) eight.push_back({20 * std::cos(i * 0.785), 20 * std::sin(i * 0.785)});
  EXPECT_TRUE(plat::add_polygon_fixture(*t, eight, solid()));
  EXPECT_TRUE(plat::add_polygon_fixture(*t, {{0, 0}, {0, 20}, {20, 0}}, solid()));
  EXPECT_TRUE(plat::add_polygon_fixture(*t, {{0, 0}, {20, 0}, {0, 20}}, solid()));
  // The accepted polygons have a positive density, so the mass has to grow; this also shows that
  // the equal masses above were no accident of a fixed value.
  EXPECT_GT(plat::body_mass(*t), mass);
}

}  // namespace
