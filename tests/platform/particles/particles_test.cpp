/*
 * Checks the particle system through a running test game: each test attaches a system to an
 * instance, sets up particle types, emits by burst or stream, steps whole frames and then reads
 * the particles back as views. Drawing is judged by the call strings that the recording graphics
 * keeps. The tests share one timing rule: the first step after a burst shows particles at age 0
 * and unmoved, so n steps give n - 1 ages and moves. Fixed ranges (equal minimum and maximum) make
 * the expected values exact, while random placement is tested by bounds and rough counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/particles/particles.h"
#include "tests/support/test_game.h"

namespace {

using plat::Colour;
using plat::ParticleShape;
using plat::ParticleSystem;
using plat::ParticleType;
using plat::ParticleView;

// Owns a system, as the game's objects do.
class source : public plat::Instance {
  OBJECT(source, plat::Instance)
 public:
  ParticleSystem sys;
  // The instance's depth is read here, so make_source(5) gives a system at depth 5 without a call
  // to set_depth.
  void on_create() override { sys = ParticleSystem(*this, depth); }
};

// Draws itself, so the recording shows where the systems fall among the instances.
class marker : public plat::Instance {
  OBJECT(marker, plat::Instance)
};

// Red sits in the lowest byte, green in the next and blue in the third: 65280 is 255 * 256 and
// 16711680 is 255 * 65536. Written in hex, a colour therefore reads blue, green, red.
constexpr Colour kRed = 255, kGreen = 65280, kBlue = 16711680;

struct ParticlesTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  // The cast holds only while the test game runs on recording graphics. Members are initialised in
  // the order declared, so game must stay above e, and e above rec.
  plat::RecordingGraphics& rec = static_cast<plat::RecordingGraphics&>(e.gfx());

  void SetUp() override {
    e.define_room("a", 800, 600);
    e.define_room("b", 800, 600);
    game.start("a");
  }
  source* make_source(double depth = 0) { return e.create<source>(0, 0, depth); }
  // Equal bounds give each particle exactly this many frames. The default of 1000 outlasts the
  // longest run here, so a changed count never comes from old age.
  static ParticleType still(int life = 1000) {
    ParticleType t;
    t.set_shape(ParticleShape::Disk);
    t.set_life(life, life);
    return t;
  }
  // Comparing rfind(text, 0) with 0 is a test for a prefix. The counts expected from this helper
  // fit only if the recording starts afresh between steps: three frames of three calls each must
  // still read as 3.
  std::vector<std::string> textured_calls() const {
    std::vector<std::string> out;
    for (const std::string& c : rec.calls) {
      if (c.rfind("draw_primitive_textured", 0) == 0) out.push_back(c);
    }
    return out;
  }
};

TEST_F(ParticlesTest, BurstsFillTheirRegion) {
  source* s = make_source();
  ParticleType t = still();
  const int em = s->sys.add_emitter();
  struct Case {
    const char* name;
    plat::EmitterShape shape;
    double x1, x2, y1, y2;
  };
  // The "line" is a rectangle with y1 equal to y2, so the bounds below force each y to be exactly
  // 600; a region without height must still work.
  const std::vector<Case> cases{
      {"rectangle", plat::EmitterShape::Rectangle, 100, 300, 50, 90},
      {"line", plat::EmitterShape::Rectangle, 0, 800, 600, 600},
      {"ellipse", plat::EmitterShape::Ellipse, 340, 460, 240, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new system per case starts from zero particles, which the exact count of 500 needs. Its
    // emitter numbers start again too, hence the same handle as before.
    s->sys.destroy();
    s->sys = ParticleSystem(*s, 0);
    const int e2 = s->sys.add_emitter();
    EXPECT_EQ(e2, em);
    s->sys.set_region(e2, c.x1, c.x2, c.y1, c.y2, c.shape);
    s->sys.emitter_burst(e2, t, 500);
    ASSERT_EQ(s->sys.count(), 500);
    double minx = 1e9, maxx = -1e9;
    for (const ParticleView& p : s->sys.particles()) {
      EXPECT_GE(p.x, c.x1);
      EXPECT_LE(p.x, c.x2);
      EXPECT_GE(p.y, c.y1);
      EXPECT_LE(p.y, c.y2);
      if (c.shape == plat::EmitterShape::Ellipse) {
        // The region is a circle of radius 60 around (400, 300). The bounds above would let a
        // corner such as (459, 359) pass, though it lies 83 px from the centre.
        EXPECT_LE(std::hypot(p.x - 400, p.y - 300), 60 + 1e-9);
      }
      minx = std::min(minx, p.x), maxx = std::max(maxx, p.x);
    }
    EXPECT_GT(maxx - minx, (c.x2 - c.x1) * 0.9);  // spread over the whole width
  }
  // Gaussian: most in the middle third of each axis, none outside.
  for (auto shape : {plat::EmitterShape::Rectangle, plat::EmitterShape::Ellipse}) {
    s->sys.destroy();
    s->sys = ParticleSystem(*s, 0);
    const int g = s->sys.add_emitter();
    s->sys.set_region(g, 340, 460, 240, 360, shape, plat::EmitterDistribution::Gaussian);
    s->sys.emitter_burst(g, t, 1000);
    int mid_x = 0, mid_y = 0;
    for (const ParticleView& p : s->sys.particles()) {
      EXPECT_LE(std::abs(p.x - 400), 60);
      EXPECT_LE(std::abs(p.y - 300), 60);
      mid_x += std::abs(p.x - 400) < 20;
      mid_y += std::abs(p.y - 300) < 20;
    }
    // Within 20 px of the centre is a third of the 120 px width. An even spread over the rectangle
    // would put about 333 of 1000 there, a normal curve with a deviation of 20 about 680.
    EXPECT_GT(mid_x, 600);
    EXPECT_GT(mid_y, 600);
    EXPECT_LT(mid_x, 750);  // a normal curve, not a point
  }
}

TEST_F(ParticlesTest, DeathGivesParticlesOfTheOtherType) {
  source* s = make_source();
  ParticleType second = still(50);
  second.set_shape(ParticleShape::Ring);
  ParticleType first = still(3);
  first.set_death(1, second);
  s->sys.burst(first, 200, 100, 20);
  // With a life of 3 the ages shown are 0, 1 and 2, so the disks are still there after three
  // frames. The fourth ends them and must already show the rings, at age 0 and at the place of
  // death.
  game.step(3);
  EXPECT_EQ(s->sys.count(), 20);
  const int disk = s->sys.particles()[0].image;
  game.step();
  const std::vector<ParticleView> now = s->sys.particles();
  ASSERT_EQ(now.size(), 20u);
  for (const ParticleView& p : now) {
    EXPECT_NE(p.image, disk);
    EXPECT_EQ(e.gfx().image_name(p.image), "pt_ring");
    EXPECT_EQ(p.age, 0);
    EXPECT_EQ(p.x, 200);
  }
}

TEST_F(ParticlesTest, ColourAndAlphaOverTheLife) {
  struct Case {
    // How many colours and alphas are given to the type; it picks the one-, two- or three-value
    // overloads below. With two values, mid holds the blend expected half-way.
    int n;
    Colour birth, mid, death;
    double a0, a1, a2;
  };
  // Life 11: birth at age 0, mid-life at 5, death at 10.
  const std::vector<Case> cases{
      {1, kRed, kRed, kRed, 0.5, 0.5, 0.5},
      {2, kRed, 0x800080, kBlue, 1, 0.5, 0},  // 127.5 rounds up
      {3, kRed, kGreen, kBlue, 0.2, 0.7, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    source* s = make_source();
    ParticleType t = still(11);
    if (c.n == 1) t.set_colour(c.birth), t.set_alpha(c.a0);
    if (c.n == 2) t.set_colour(c.birth, c.death), t.set_alpha(c.a0, c.a2);
    if (c.n == 3) t.set_colour(c.birth, c.mid, c.death), t.set_alpha(c.a0, c.a1, c.a2);
    s->sys.burst(t, 0, 0, 1);
    game.step();
    ParticleView p = s->sys.particles().at(0);
    EXPECT_EQ(p.age, 0);
    EXPECT_EQ(p.colour, c.birth);
    EXPECT_DOUBLE_EQ(p.alpha, c.a0);
    // One step reached age 0, so five more reach age 5, the middle of 0..10, and another five
    // reach age 10, the last one shown. The twelfth step removes the particle.
    game.step(5);
    p = s->sys.particles().at(0);
    EXPECT_EQ(p.colour, c.mid);
    EXPECT_NEAR(p.alpha, c.a1, 1e-9);
    game.step(5);
    p = s->sys.particles().at(0);
    EXPECT_EQ(p.age, 10);
    EXPECT_EQ(p.colour, c.death);
    EXPECT_NEAR(p.alpha, c.a2, 1e-9);
    game.step();
    EXPECT_EQ(s->sys.count(), 0);
    e.destroy(s);
  }
}

TEST_F(ParticlesTest, MotionSizeGravityAndOrientation) {
  source* s = make_source();
  // A note slowing by 0.3 from 3 stops; a feather shrinking by 0.01 from 0.2 vanishes.
  ParticleType note = still(90);
  note.set_speed(3, 3, -0.3);
  note.set_direction(0, 0);
  note.set_size(0.2, 0.2, -0.01);
  s->sys.burst(note, 100, 100, 1);
  game.step(30);
  ParticleView p = s->sys.particles().at(0);
  // Exact zeros, because speed and size must be held at 0 and not run on below it: 29 changes of
  // -0.01 would take the size from 0.2 to -0.09.
  EXPECT_EQ(p.speed, 0);
  EXPECT_EQ(p.size, 0);
  const double x = p.x;
  EXPECT_NEAR(x, 100 + 0.3 * (9 * 10 / 2.0), 1e-6);  // 2.7 + 2.4 + ... + 0.3
  // A speed that had gone negative would carry the note back to the left during these frames. Its
  // life of 90 covers all 60 steps.
  game.step(30);
  EXPECT_EQ(s->sys.particles().at(0).x, x);

  s->sys.destroy();
  s->sys = ParticleSystem(*s, 0);
  ParticleType up = still();
  up.set_gravity(0.3, 90);
  ParticleType down = still();
  down.set_gravity(0.4, 270);
  ParticleType along = still();
  along.set_speed(2, 2);
  along.set_direction(30, 30, 1);
  along.set_orientation(0, 0, 0, 0, true);
  s->sys.burst(up, 100, 300, 1);
  s->sys.burst(down, 200, 300, 1);
  s->sys.burst(along, 300, 300, 1);
  // Eleven frames make ten moves. Gravity 0.3 gives steps of 0.3, 0.6 up to 3.0, together 16.5 px,
  // so y ends at 283.5; 0.4 downwards adds 22 px. The third particle turns by 1 degree a frame
  // from 30 to 40, and its angle follows because its orientation is relative to its direction.
  game.step(11);
  const std::vector<ParticleView> v = s->sys.particles();
  EXPECT_NEAR(v[0].y, 300 - 0.3 * (10 * 11 / 2.0), 1e-6);
  EXPECT_NEAR(v[1].y, 300 + 0.4 * (10 * 11 / 2.0), 1e-6);
  EXPECT_NEAR(v[0].x, 100, 1e-9);
  EXPECT_NEAR(v[2].angle, 40, 1e-9);
  EXPECT_NEAR(v[2].direction, 40, 1e-9);
  EXPECT_LT(v[2].y, 300);
}

TEST_F(ParticlesTest, WiggleSwingsAroundTheValueWithoutDrifting) {
  source* s = make_source();
  ParticleType t = still();
  // Size 1 with a wiggle of 0.5 must stay within 0.5..1.5. The swing has to be added to the plain
  // value for each reading; adding it to the stored size would pile up, and the second 15 frames
  // would differ from the first.
  t.set_size(1, 1, 0, 0.5);
  s->sys.burst(t, 0, 0, 1);
  double lo = 9, hi = -9;
  std::vector<double> sizes;
  for (int f = 0; f < 30; ++f) {
    game.step();
    sizes.push_back(s->sys.particles()[0].size);
    lo = std::min(lo, sizes.back()), hi = std::max(hi, sizes.back());
  }
  EXPECT_GT(hi, 1.4);
  EXPECT_LT(lo, 0.6);
  EXPECT_LE(hi, 1.5 + 1e-9);
  EXPECT_GE(lo, 0.5 - 1e-9);
  for (int f = 0; f < 15; ++f) EXPECT_NEAR(sizes[f], sizes[f + 15], 1e-9);  // a period of 15 frames
}

TEST_F(ParticlesTest, TypesStreamsAndSeededRuns) {
  source* s = make_source();
  ParticleType t = still();
  t.set_colour(kRed);
  s->sys.burst(t, 0, 0, 3);
  // The same type object is changed between two bursts. Particles already emitted must keep the
  // look they were given, so three stay red and two are blue, in order of emission.
  t.set_colour(kBlue);
  s->sys.burst(t, 0, 0, 2);
  const std::vector<ParticleView> v = s->sys.particles();
  ASSERT_EQ(v.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(v[i].colour, i < 3 ? kRed : kBlue);

  s->sys.destroy();
  s->sys = ParticleSystem(*s, 0);
  const int em = s->sys.add_emitter();
  s->sys.set_region(em, 0, 100, 0, 100);
  // One particle per frame, with the first frame included, gives exactly 60 after 60 steps. A rate
  // of 0 later stops the stream but leaves the living particles alone.
  s->sys.emitter_stream(em, t, 1);
  game.step(60);
  EXPECT_EQ(s->sys.count(), 60);
  s->sys.emitter_stream(em, t, 0);
  game.step(30);
  EXPECT_EQ(s->sys.count(), 60);

  // Two runs of one seed give the same particles.
  auto run = [] {
    // Each run builds its own game, so nothing carries over from the first. The results are
    // compared as exact doubles, so one random number drawn more, fewer or in another order shows
    // up. Lives from 20 frames within a run of 40 let deaths take part as well.
    test::TestGame g{test::bare_options()};
    g.engine().define_room("a", 800, 600);
    g.start("a");
    source* src = g.engine().create<source>(0, 0, 0);
    ParticleType k;
    k.set_shape(ParticleShape::Flare);
    k.set_life(20, 60);
    k.set_speed(1, 4, -0.02, 0.5);
    k.set_direction(0, 360, 1, 10);
    k.set_size(0.2, 0.6, 0, 0.1);
    const int em2 = src->sys.add_emitter();
    src->sys.set_region(em2, 0, 200, 0, 200, plat::EmitterShape::Ellipse, plat::EmitterDistribution::Gaussian);
    src->sys.emitter_stream(em2, k, 3);
    g.step(40);
    std::vector<double> out;
    for (const ParticleView& p : src->sys.particles()) out.insert(out.end(), {p.x, p.y, p.size, p.angle});
    return out;
  };
  const std::vector<double> a = run(), b = run();
  // Two empty lists would be equal too, so this keeps the comparison below from passing on
  // nothing.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST_F(ParticlesTest, SystemsGoWithTheirOwnersAndFreezeWhileAway) {
  source* s = make_source();
  ParticleType t = still();
  s->sys.burst(t, 0, 0, 10);
  s->sys.destroy();
  EXPECT_EQ(plat::live_particles(), 0);

  s->sys = ParticleSystem(*s, 0);
  s->sys.burst(t, 0, 0, 10);
  EXPECT_EQ(plat::live_particles(), 10);
  // Room "a" is not persistent here, so leaving it ends the source and its system. The pointer s
  // must not be used after the step.
  e.room_goto("b");
  game.step();
  EXPECT_EQ(plat::live_particles(), 0);

  // A room kept while the game is elsewhere: its particles wait, undrawn.
  e.set_room_persistent(*e.find_room("b"), true);
  source* kept = make_source();
  ParticleType moving = still();
  moving.set_speed(1, 1);
  moving.set_direction(0, 0);
  kept->sys.burst(moving, 0, 0, 1);
  game.step(5);
  const double x = kept->sys.particles()[0].x;
  EXPECT_EQ(x, 4);
  e.room_goto("a");
  // The kept particle must not age, move or be drawn in these ten frames; its position stays at 4,
  // from five steps with four moves.
  game.step(10);
  EXPECT_TRUE(textured_calls().empty());
  EXPECT_EQ(kept->sys.particles()[0].x, x);
  e.room_goto("b");
  game.step(2);  // the change takes the first frame
  EXPECT_EQ(kept->sys.particles()[0].x, x + 1);
  EXPECT_EQ(textured_calls().size(), 1u);
}

TEST_F(ParticlesTest, SystemsDrawAmongTheInstancesByDepthInOneCallPerTextureAndBlend) {
  const int img = rec.add_image("spr_mark", 8, 8, 1, 4, 4);
  // Larger depths are drawn first, so the marker at 10 comes before the system at 5 and the marker
  // at 0 after it. The source has no sprite and adds no draw call of its own.
  for (double d : {10.0, 0.0}) e.create<marker>(0, 0, d, [&](marker& m) { m.sprite_index = img; });
  source* s = make_source(5);
  ParticleType disks = still();
  ParticleType flares = still();
  flares.set_shape(ParticleShape::Flare);
  flares.set_additive(true);
  ParticleType notes = still();
  const int note = rec.add_image("spr_note", 24, 64, 1, 12, 58);
  notes.set_image(note, plat::ParticleFrames::First);
  for (int k = 0; k < 5; ++k) {
    s->sys.burst(disks, 0, 0, 4);
    s->sys.burst(flares, 0, 0, 3);
    s->sys.burst(notes, 0, 0, 2);
  }
  // The bursts alternate between the types, yet one call per type is expected. The number in each
  // call is six vertices per particle: 20 disks give 120, 15 flares 90 and 10 notes 60.
  game.step();
  std::vector<std::string> order;
  for (const std::string& c : rec.calls) {
    if (c.rfind("draw_instance", 0) == 0 || c.rfind("draw_primitive_textured", 0) == 0) order.push_back(c);
  }
  const std::vector<std::string> want{"draw_instance marker", "draw_primitive_textured pt_disk 120",
                                      "draw_primitive_textured pt_flare 90", "draw_primitive_textured spr_note 60",
                                      "draw_instance marker"};
  EXPECT_EQ(order, want);
  // Moved in front of everything, then behind.
  s->sys.set_depth(-1);
  game.step();
  EXPECT_EQ(rec.calls.back().rfind("draw_primitive_textured spr_note", 0), 0u);
  s->sys.set_depth(11);
  game.step();
  EXPECT_EQ(textured_calls().size(), 3u);
  // Turns true at the first instance drawn and stays so; from then on no particle call may appear,
  // which proves that depth 11 lies behind both markers.
  bool instance_seen = false;
  for (const std::string& c : rec.calls) {
    instance_seen = instance_seen || c.rfind("draw_instance", 0) == 0;
    if (instance_seen) {
      EXPECT_NE(c.rfind("draw_primitive_textured", 0), 0u) << "drawn after an instance";
    }
  }
}

TEST_F(ParticlesTest, ShapeNumbersOfTheShorts) {
  EXPECT_EQ(plat::particle_shape_by_number(0), ParticleShape::Pixel);
  EXPECT_EQ(plat::particle_shape_by_number(7), ParticleShape::Sphere);
  EXPECT_EQ(plat::particle_shape_by_number(8), ParticleShape::Flare);
  // A number without a shape gives an empty result instead of some default shape.
  EXPECT_EQ(plat::particle_shape_by_number(3), std::nullopt);
}

}  // namespace
