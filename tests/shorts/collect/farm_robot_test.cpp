// The sheep-and-tractor scene (4) and the robot batteries scene (12): the flock, its
// releases and layers, the trailer's seats and the tractor's departure; the batteries'
// sizes, installing and the robot's verdict; both played from the debug room and from
// the launcher to the end bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/gfx/collision.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/sound/snd.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/debug/debug_shorts.h"
#include "shorts/scenes/collect/collect.h"
#include "tests/shorts/tap_scenes/tap_fixture.h"

namespace {

// A collect scene entered with a chosen target (palette index) at stage scale 0.8.
struct Collect : shorts_test::TapRoom {
  // Borrowed from the scene's controller lookup, so it is valid only after enter() has run and
  // while that room stays open.
  short_collect_contr* c = nullptr;

  // The scale is written before enter() so the scene is built with it. Setting it afterwards would
  // leave the pieces created under another scale than the one sx() and sy() use.
  explicit Collect(int scene, int target = 1, double scale = 0.8) {
    shorts_globals().g_scale = scale;
    enter(scene, target);
    c = static_cast<short_collect_contr*>(t.contr());
  }
  plat::Engine& e() { return t.e(); }
  // Past the introduction: the pieces take touches.
  void play() {
    // A positive alarm[10] is the sign that the introduction is over, because the hint timer is
    // armed at that point. The assertion here leaves only this helper, not the calling test.
    t.open();
    ASSERT_TRUE(t.ads.game->step_until([&] { return c->alarm[10] > 0; }, 4000));
    t.step();
  }
  // Turns stage units, measured from the scene's origin, into room coordinates: at scale 0.8,
  // sx(85) lies 68 to the right of g_x.
  double sx(double u) { return shorts_globals().g_x + u * shorts_globals().g_scale; }
  double sy(double u) { return shorts_globals().g_y + u * shorts_globals().g_scale; }
  bool playing(const std::string& s) { return game_audio().is_playing(sound_named(s)); }
  void stop(const std::string& s) { game_audio().stop(sound_named(s)); }
  // A press at the piece's place reaches it: no other piece drawn nearer covers it.
  bool uncovered(const short_collect_piece& p) {
    // A smaller depth is nearer, and at equal depth the larger id wins, so only such touchable
    // pieces can cover p. The check uses the mask's bounding box at the exact point press() uses,
    // so it may call a piece covered where the finer shape would not be.
    bool covered = false;
    e().with<short_collect_piece>([&](short_collect_piece& o) {
      if (&o == &p || !o.mt_enable || o.depth > p.depth || (o.depth == p.depth && o.id() < p.id())) return;
      const std::optional<plat::Box> b = plat::mask_box(o);
      if (b && b->left <= p.x && b->right >= p.x && b->top <= p.y && b->bottom >= p.y) covered = true;
    });
    return !covered;
  }
  // The pieces not done, of the target colour or not, those a press reaches first.
  template <class P>
  std::vector<P*> pieces(bool right) {
    // Done pieces are left out, so a second call after a drop yields a different piece. The
    // partition keeps the original order within both groups, and covered pieces stay in the list
    // at its end, so element 0 can be pressed whenever some piece can.
    std::vector<P*> out;
    e().with<P>([&](P& i) {
      if ((i.col == shorts_globals().short_color) == right && !i.done) out.push_back(&i);
    });
    std::stable_partition(out.begin(), out.end(), [&](P* p) { return uncovered(*p); });
    return out;
  }
  void press(plat::Instance& p) {
    t.ads.game->press_room(0, p.x, p.y);
    t.step();
  }
  // The held piece moved exactly to (x, y), then let go.
  void drag_to(drag& p, double x, double y) {
    press(p);
    ASSERT_TRUE(p.md);
    t.ads.game->move_room(0, x, y);
    t.step();
    // A held piece follows the touch at the offset md_x, md_y. Adding the distance still missing
    // makes the next step put it exactly on the target: if the piece stands 3 short of x, md_x
    // grows by 3. Without this, the drop point would depend on where the piece was grabbed.
    p.md_x += x - p.x;
    p.md_y += y - p.y;
    t.step();
    t.ads.game->release_room(0, x, y);
    t.step();
  }
};

// --- Scene 4 ---

struct Farm : Collect {
  explicit Farm(int target = 1, double scale = 0.8) : Collect(4, target, scale) {}
  short_4_traktor* tractor() { return e().first<short_4_traktor>(); }
  short_4_pricep* trailer() { return e().first<short_4_pricep>(); }
  // Into the trailer; steps until it has arrived (jumped out or seated).
  void seat(short_4_sheep& p) {
    // Trailer acceptance is known right after the drop, but arrival takes a short flight from (85,
    // 150) to the seat at (85, 145). A held sheep has depth -20, so reaching -13 marks the
    // landing.
    drag_to(p, sx(85), sy(150));
    ASSERT_TRUE(p.done);
    ASSERT_TRUE(t.ads.game->step_until([&] { return p.depth == -13; }, 60));
  }
};

// Thirteen sheep in all, six right and seven wrong, which the later tests rely on for their scores
// and layer numbers.
TEST(CollectFarm, TheFlockHasSixTargetsAndTwoOtherColoursThreeAndFourNeverGreen) {
  for (int target : {0, 1, 4, 6, 11}) {
    SCOPED_TRACE(target);
    Farm f(target);
    std::map<int, int> counts;
    f.e().with<short_4_sheep>([&](short_4_sheep& s) { ++counts[s.col]; });
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[shorts_globals().short_color], 6);
    std::vector<int> others;
    for (const auto& [col, n] : counts) {
      EXPECT_NE(col, kShortsGreen);
      if (col != shorts_globals().short_color) others.push_back(n);
    }
    // Which of the two other colours gets three sheep and which four is not fixed, so the counts
    // are compared in sorted order.
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<int>{3, 4}));
  }
}

TEST(CollectFarm, ReleasesTrailerFirstThenTheMeadowElseASilentFlightBack) {
  struct Case {
    const char* name;
    double x, y;  // stage units
    bool trailer, meadow;
  };
  // The flags name the zone expected to win, not each zone that contains the point, which is why
  // the overlapping case has meadow set to false.
  const Case cases[] = {{"trailer", 200, 250, true, false},
                        {"meadow", -250, 0, false, true},
                        {"both: the trailer wins", 0, 100, true, false},
                        {"high in the sky", 0, -230, false, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Farm f;
    f.play();
    // A wrong-coloured sheep is used throughout, so the trailer cases also show that it takes a
    // sheep of another colour and marks it done.
    short_4_sheep* p = f.pieces<short_4_sheep>(false)[0];
    f.press(*p);
    EXPECT_EQ(short_get_anim(*p), "s_up");
    EXPECT_TRUE(f.playing("snd_short_4_capture"));
    EXPECT_EQ(p->depth, -20);
    f.t.step(20);
    EXPECT_EQ(short_get_anim(*p), "s_fly");
    const double x0 = p->start_xx, y0 = p->start_yy;
    // This hold has to end first, because drag_to() begins with a press of its own.
    f.t.ads.game->release_room(0, 0, 0);
    f.t.step();
    ASSERT_FALSE(p->md);
    f.drag_to(*p, f.sx(k.x), f.sy(k.y));
    // The release re-arms the hint timer at 720 frames, 12 seconds, and one step has run since.
    // This holds for a missed drop as well as for an accepted one.
    EXPECT_EQ(f.c->alarm[10], 12 * 60 - 1);
    EXPECT_EQ(p->done, k.trailer);
    EXPECT_FALSE(f.playing("gc_wrong_1"));
    if (k.trailer) {
      EXPECT_FALSE(p->mt_enable);
      ASSERT_TRUE(f.t.ads.game->step_until([&] { return p->depth == -13; }, 60));
      // The landing place is the same for both trailer cases, however far from it the sheep was
      // let go.
      EXPECT_NEAR(p->x, f.sx(85), 1e-6);
      EXPECT_NEAR(p->y, f.sy(145), 1e-6);
    } else if (k.meadow) {
      EXPECT_TRUE(p->mt_enable);
      EXPECT_EQ(short_get_anim(*p), "s_down");
      EXPECT_NEAR(p->x, f.sx(k.x), 1e-9);
      EXPECT_FALSE(plat::path_following(*p));
    } else {
      // Touch stays off for the whole flight home and comes back only at its end, so the sheep
      // cannot be caught on the way.
      EXPECT_FALSE(p->mt_enable);
      EXPECT_TRUE(plat::path_following(*p));
      ASSERT_TRUE(f.t.ads.game->step_until([&] { return p->mt_enable; }, 60));
      EXPECT_NEAR(p->x, p->start_xx, 1e-6);
      EXPECT_EQ(short_get_anim(*p), "s_down");
      (void)x0;
      (void)y0;
    }
  }
}

TEST(CollectFarm, TheMeadowReLayersTheFlockByHeight) {
  Farm f;
  f.play();
  const double s = shorts_globals().g_scale;
  short_4_sheep* p = f.pieces<short_4_sheep>(false)[0];
  // Dropped near the top: behind and smaller than every sheep below it.
  f.drag_to(*p, f.sx(0), f.sy(-165));
  // The depth changes at the drop, but the drawn size moves toward start_scale over several
  // frames. The wait lets it settle before sizes are compared.
  f.t.step(40);
  f.e().with<short_4_sheep>([&](short_4_sheep& o) {
    if (&o == p || o.y <= p->y) return;
    EXPECT_GT(p->depth, o.depth);
    EXPECT_LT(std::abs(p->image_xscale), std::abs(o.image_xscale) + 1e-9);
  });
  // Room y grows downward, so a smaller y is higher. The sheep itself is not counted, since its y
  // is not below its own.
  int higher = 0;
  f.e().with<short_4_sheep>([&](short_4_sheep& o) { higher += o.y < p->y ? 1 : 0; });
  EXPECT_EQ(p->depth, -1 - higher);
  // Size grows by 0.02 for each sheep higher up. At s = 0.8, a sheep with none above it rests at
  // 0.56, and the lowest of thirteen, with twelve above it, at 0.8. The sign carries the facing,
  // hence the absolute value.
  EXPECT_NEAR(std::abs(p->start_scale), s - 0.02 * 12 + 0.02 * higher, 1e-9);
  // Another dropped lowest: in front, at scale s, facing kept.
  p = f.pieces<short_4_sheep>(false)[0];
  // Read before the drop, because the drop rewrites start_scale.
  const double sign = p->start_scale < 0 ? -1 : 1;
  f.drag_to(*p, f.sx(-200), f.sy(118));
  // All twelve others are higher here, so the depth is -1 - 12.
  EXPECT_EQ(p->depth, -13);
  EXPECT_NEAR(p->start_scale, s * sign, 1e-9);
  f.t.step(40);
  EXPECT_NEAR(p->image_xscale, s * sign, 1e-9);
  // Sorted: higher sheep farther.
  std::vector<short_4_sheep*> flock;
  f.e().with<short_4_sheep>([&](short_4_sheep& o) { flock.push_back(&o); });
  // Each ordered pair is compared, and two sheep at equal height put no demand on each other.
  for (short_4_sheep* a : flock) {
    for (short_4_sheep* b : flock) {
      if (a->y < b->y) EXPECT_GT(a->depth, b->depth);
    }
  }
}

TEST(CollectFarm, AHeldSheepLiftsAndSettlesBack) {
  Farm f;
  f.play();
  short_4_sheep* p = f.pieces<short_4_sheep>(false)[0];
  const double rest = std::abs(p->start_scale);
  f.press(*p);
  f.t.step(10);
  // Growth is 0.01 a frame: press() has already run one step and ten more follow, giving 0.11. The
  // vertical scale stays positive while the horizontal one keeps the facing in its sign.
  EXPECT_NEAR(std::abs(p->image_xscale), std::min(1.0, rest + 0.11), 1e-9);
  EXPECT_EQ(p->image_yscale, std::abs(p->image_xscale));
  f.t.step(100);
  // 111 steps would add 1.11, so the size has certainly met its cap of 1.
  EXPECT_NEAR(std::abs(p->image_xscale), 1, 1e-9);
  f.t.ads.game->release_room(0, 0, 0);
  f.t.step();
  // Back at 0.05 a frame.
  const double before = std::abs(p->image_xscale);
  f.t.step();
  EXPECT_NEAR(before - std::abs(p->image_xscale), 0.05, 1e-9);
  // Sixty steps at 0.05 cover more than the whole range, so the size must stop exactly on
  // start_scale with its sign, without overshooting.
  f.t.step(60);
  EXPECT_NEAR(p->image_xscale, p->start_scale, 1e-9);
}

TEST(CollectFarm, RightSheepFillTheBarAndTheSeatsWrongOnesJumpOut) {
  Farm f;
  f.play();
  // Each of the first five right sheep adds 0.15 to the bar, and the sixth takes it from 0.79 to
  // full.
  const double bar[] = {0.19, 0.34, 0.49, 0.64, 0.79, 1};
  static const char* const kSeats[6] = {"l_s1", "l_s2", "l_s3", "r_s1", "r_s2", "r_s3"};
  short_4_sheep* w = f.pieces<short_4_sheep>(false)[0];
  // The id is kept because the sheep is destroyed after jumping out, and w must not be read from
  // then on.
  const plat::InstId wid = w->id();
  f.seat(*w);
  EXPECT_EQ(short_get_anim(*f.tractor()), "bad_s");
  EXPECT_EQ(short_get_anim(*w), "s_jump");
  EXPECT_TRUE(f.playing("snd_short_4_jumping_out"));
  ASSERT_TRUE(f.t.ads.game->step_until([&] { return !f.e().exists(wid); }, 100));
  // A right sheep's gain shows within 11 steps, so a bar still at zero after 12 means the wrong
  // one added nothing.
  f.t.step(12);
  EXPECT_EQ(f.c->temp_progr, 0);
  std::vector<short_4_sheep*> right = f.pieces<short_4_sheep>(true);
  ASSERT_EQ(right.size(), 6u);
  const plat::SkeletonState* st = plat::skeletons().state(*f.trailer());
  ASSERT_TRUE(st);
  for (std::size_t n = 0; n < right.size(); ++n) {
    SCOPED_TRACE(n);
    f.seat(*right[n]);
    // A right sheep is not destroyed when seated. It turns invisible and an animation on the
    // trailer's skeleton shows it instead, on the track numbered by order of arrival, starting at
    // 1.
    EXPECT_EQ(right[n]->image_alpha, 0);
    EXPECT_TRUE(f.e().exists(right[n]->id()));
    EXPECT_EQ(st->track_name(static_cast<int>(n) + 1), kSeats[n]);
    f.t.step(11);
    EXPECT_NEAR(f.c->temp_progr, bar[n], 1e-9);
  }
  for (int track = 1; track <= 6; ++track) EXPECT_EQ(st->track_name(track), kSeats[track - 1]);
  EXPECT_TRUE(f.tractor()->finish);
  // This covers the wrong sheep still on the meadow too: once the sixth is in, the flock takes no
  // more touches.
  f.e().with<short_4_sheep>([](short_4_sheep& s) { EXPECT_FALSE(s.mt_enable); });
  ASSERT_TRUE(f.t.ads.game->step_until([&] { return short_get_anim(*f.tractor()) == "t_finish"; }, 100));
  EXPECT_EQ(short_get_anim(*f.trailer()), "p_finish");
  EXPECT_TRUE(f.playing("snd_short_4_departure"));
  ASSERT_TRUE(f.t.ads.game->step_until([&] { return f.c->finish_g; }, 200));
  // The score is right minus wrong over six, times 1.3. Six right and one wrong give 5/6, about
  // 1.083.
  EXPECT_NEAR(f.c->f_koef, 1.3 * 5 / 6, 1e-12);
  // The departure animation must leave the seat tracks alone, or the passengers would vanish as
  // the trailer drives off.
  for (int track = 1; track <= 6; ++track) EXPECT_EQ(st->track_name(track), kSeats[track - 1]);
}

TEST(CollectFarm, SevenWrongFirstEndBelowZeroAndReportZero) {
  Farm f;
  f.play();
  // seat() waits only for the landing, so the next sheep may be dropped while the previous one is
  // still jumping out.
  for (short_4_sheep* p : f.pieces<short_4_sheep>(false)) f.seat(*p);
  for (short_4_sheep* p : f.pieces<short_4_sheep>(true)) f.seat(*p);
  ASSERT_TRUE(f.t.ads.game->step_until([&] { return f.c->finish_g; }, 300));
  // 6 - 7 = -1, so the score is about -0.217. The controller keeps it negative, and only the
  // reported progress is held at zero.
  EXPECT_NEAR(f.c->f_koef, 1.3 * -1 / 6, 1e-12);
  const std::string name = f.c->name;
  ASSERT_TRUE(f.t.close_and_wait());
  EXPECT_EQ(f.game_progress(name), "0");
}

TEST(CollectFarm, AWrongSheepAfterTheSixthStillLetsTheTractorLeave) {
  // A large stage: long flights into the trailer.
  Farm f(1, 1.25);
  f.play();
  std::vector<short_4_sheep*> right = f.pieces<short_4_sheep>(true);
  for (std::size_t n = 0; n < 5; ++n) f.seat(*right[n]);
  // One sheep flying back, a wrong one flying in from the zone's far corner, and the
  // sixth right one dropped on the seat: it lands first.
  short_4_sheep* back = f.pieces<short_4_sheep>(false)[0];
  f.drag_to(*back, f.sx(0), f.sy(-240));
  ASSERT_TRUE(plat::path_following(*back));
  std::vector<short_4_sheep*> others = f.pieces<short_4_sheep>(false);
  // The sheep flying home is not done, so pieces() still lists it and it has to be stepped over
  // here.
  short_4_sheep* w = others[0] == back ? others[1] : others[0];
  // This point is about 199 stage units from the seat, or 249 in the room at scale 1.25, while the
  // sixth sheep starts on the seat itself. That gap gives the order of landing the test needs.
  f.drag_to(*w, f.sx(-70), f.sy(270));
  ASSERT_TRUE(w->done);
  f.drag_to(*right[5], f.sx(85), f.sy(145));
  EXPECT_EQ(f.c->correct_answ_cnt, 6);
  EXPECT_NE(w->depth, -13) << "still on its way";
  ASSERT_TRUE(f.t.ads.game->step_until([&] { return w->depth == -13; }, 60));
  EXPECT_EQ(short_get_anim(*f.tractor()), "bad_s");
  ASSERT_TRUE(f.t.ads.game->step_until([&] { return !plat::path_following(*back); }, 60));
  EXPECT_FALSE(back->mt_enable) << "six are in: no sheep is taken again";
  ASSERT_TRUE(f.t.ads.game->step_until([&] { return f.c->finish_g; }, 300));
  // The late wrong sheep still costs its point, although the sixth right one was already in.
  EXPECT_NEAR(f.c->f_koef, 1.3 * 5 / 6, 1e-12);
}

// --- Scene 12 ---

struct Robot : Collect {
  explicit Robot(int target = 1) : Collect(12, target) {}
  short_12_robot* robot() { return e().first<short_12_robot>(); }
  // Unlike a sheep, a battery needs no wait for a flight: it is done and in its slot as soon as
  // the drop has been handled.
  void install(short_12_battery& b) {
    drag_to(b, sx(0), sy(50));
    ASSERT_TRUE(b.done);
  }
};

TEST(CollectRobot, TheVerdictByTheRightBatteries) {
  struct Case {
    const char* name;
    bool first, second;
    const char* anim;
    double f_koef;
    const char* report;
    bool happy;
    double progress;  // from 0.4
  };
  // The score is the share of right batteries. Stored progress gains a quarter of the remaining
  // distance times that score: from 0.4, two right give 0.55 and one gives 0.475. With none right
  // it loses a quarter and falls to 0.3.
  const Case cases[] = {{"two right", true, true, "true", 1, "1", true, 0.4 + 0.6 * 0.25},
                        {"right then wrong", true, false, "true_false", 0.5, "0.50", false, 0.4 + 0.6 * 0.125},
                        {"wrong then right", false, true, "true_false", 0.5, "0.50", false, 0.4 + 0.6 * 0.125},
                        {"two wrong", false, false, "false", 0, "0", false, 0.4 * 0.75}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Robot r;
    r.play();
    r.set_progress_of_target(0.4);
    // The bar counts installed batteries, right or wrong, so these values hold for all four cases.
    const double bar[] = {0.49, 1};
    short_12_battery* a = r.pieces<short_12_battery>(k.first)[0];
    r.install(*a);
    EXPECT_EQ(r.c->cnt, 1);
    EXPECT_FALSE(a->mt_enable) << "installed: it cannot be taken out";
    EXPECT_NEAR(a->x, r.sx(-10), 1e-9);
    EXPECT_NEAR(a->y, r.sy(40), 1e-9);
    EXPECT_TRUE(r.playing("snd_short_19_installation"));
    r.t.step(11);
    EXPECT_NEAR(r.c->temp_progr, bar[0], 1e-9);
    short_12_battery* b = r.pieces<short_12_battery>(k.second)[0];
    ASSERT_NE(a, b);
    r.install(*b);
    // The second slot lies 24 stage units below the first, and a battery placed there faces with a
    // negative horizontal scale.
    EXPECT_NEAR(b->y, r.sy(64), 1e-9);
    EXPECT_LT(b->image_xscale, 0);
    EXPECT_EQ(r.c->alarm[10], -1) << "no hint after the second";
    // Batteries left outside the robot are checked as well as the two installed: all are hidden
    // and untouchable during the verdict.
    r.e().with<short_12_battery>([](short_12_battery& x) {
      EXPECT_FALSE(x.mt_enable);
      EXPECT_EQ(x.image_alpha, 0);
    });
    EXPECT_EQ(short_get_anim(*r.robot()), k.anim);
    r.t.step(11);
    EXPECT_NEAR(r.c->temp_progr, bar[1], 1e-9);
    ASSERT_TRUE(r.t.ads.game->step_until([&] { return r.c->finish_g; }, 300));
    EXPECT_DOUBLE_EQ(r.c->f_koef, k.f_koef);
    std::string praise;
    EXPECT_TRUE(r.line_named_from("shorts_inspiration_", &praise));
    // A praise line with a 5 in its name is expected whenever fewer than two batteries are right.
    EXPECT_EQ(praise.find('5') == std::string::npos, k.happy) << praise;
    // Copied now so that nothing is read through the controller once the room has closed.
    const std::string name = r.c->name;
    ASSERT_TRUE(r.t.close_and_wait());
    EXPECT_EQ(r.game_progress(name), k.report);
    EXPECT_NEAR(r.progress_of_target(), k.progress, 1e-9);
  }
}

TEST(CollectRobot, ABatteryFlyingBackAtTheSecondInstallationStaysUntouchable) {
  Robot r;
  r.play();
  std::vector<short_12_battery*> bs = r.pieces<short_12_battery>(false);
  r.install(*bs[0]);
  short_12_battery* back = bs[1];
  // This point misses the bay. Here a miss plays the wrong-answer sound, whereas a sheep's flight
  // back is silent.
  r.drag_to(*back, r.sx(250), r.sy(-250));
  ASSERT_TRUE(plat::path_following(*back));
  EXPECT_TRUE(r.playing("gc_wrong_1"));
  r.install(*bs[2]);
  // The end of a flight home normally turns touch back on. With two batteries installed it must
  // not, or a third could be picked up during the verdict.
  ASSERT_TRUE(r.t.ads.game->step_until([&] { return !plat::path_following(*back); }, 60));
  EXPECT_FALSE(back->mt_enable);
  EXPECT_EQ(r.robot()->bat_cnt, 2);
  EXPECT_EQ(r.c->cnt, 2);
}

TEST(CollectRobot, BatteriesShrinkOverTheBayAndGrowBackMirroredOrNot) {
  Robot r;
  r.play();
  const double s = shorts_globals().g_scale;
  for (short_12_battery* b : r.pieces<short_12_battery>(false)) {
    SCOPED_TRACE(b->mirror);
    // At scale 0.8 a battery rests at size 1.2, shrinks to 1.0 over the bay and returns to 1.2
    // when carried away. Mirroring affects only the sign of the horizontal scale.
    EXPECT_NEAR(std::abs(b->image_xscale), s + 0.4, 1e-9);
    EXPECT_NEAR(b->image_yscale, s + 0.4, 1e-9);
    EXPECT_EQ(b->image_xscale < 0, b->mirror < 0);
  }
  short_12_battery* b = r.pieces<short_12_battery>(false)[0];
  const int sign = b->mirror;
  r.press(*b);
  r.t.ads.game->move_room(0, r.sx(0), r.sy(60));
  r.t.step();
  // The same offset correction as in drag_to(), but the battery stays held so its size over the
  // bay can be read.
  b->md_x += r.sx(0) - b->x;
  b->md_y += r.sy(60) - b->y;
  r.t.step(10);
  EXPECT_NEAR(b->image_xscale, (s + 0.2) * sign, 1e-9);
  EXPECT_NEAR(b->image_yscale, s + 0.2, 1e-9);
  r.t.ads.game->move_room(0, r.sx(250), r.sy(-200));
  r.t.step(10);
  EXPECT_NEAR(b->image_xscale, (s + 0.4) * sign, 1e-9);
}

TEST(CollectRobot, TheHandTurnsTowardTheBatteryItPointsAt) {
  Robot r;
  r.play();
  short_hand_help* hand = r.e().first<short_hand_help>();
  const ShortsGlobals& g = shorts_globals();
  short_collect_piece* first = r.c->first_target();
  ASSERT_TRUE(first);
  // Makes the hint fire on the next step instead of waiting out the full delay.
  r.c->alarm[10] = 1;
  r.t.step();
  EXPECT_EQ(hand->state, 2);
  EXPECT_EQ(hand->help_snd, "shorts_g19_p2_red");
  const bool left = first->x < g.g_x;
  // A battery left of the scene's origin gives a positive scale and 90 degrees, and one on the
  // right negates both. The destination is the bay in either case.
  EXPECT_EQ(hand->image_xscale, left ? g.g_scale : -g.g_scale);
  EXPECT_EQ(hand->image_angle, left ? 90 : -90);
  EXPECT_NEAR(hand->x_dest, r.sx(-7), 1e-9);
  EXPECT_NEAR(hand->y_dest, r.sy(60), 1e-9);
}

// --- Both, from the debug room and from the launcher ---

// Variant B: the repeat-task button and the pieces' touch at the intro's end, the first
// hint 10 s later, then the right pieces in to the finish and the end bar.
template <class P>
void play_through(shorts_test::SceneTest& t, int scene) {
  auto* c = static_cast<short_collect_contr*>(t.contr());
  t.open();
  short_hand_help* hand = t.e().first<short_hand_help>();
  ASSERT_TRUE(t.ads.game->step_until([&] { return hand->state == 0 && hand->help_snd == c->intro_voice(); }, 10));
  // The list is gathered once and keeps its order for the whole run. It does not go through
  // pieces(), since this function also serves scenes opened without the Collect fixture.
  std::vector<P*> right;
  t.e().with<P>([&](P& i) {
    if (i.col == shorts_globals().short_color) right.push_back(&i);
  });
  ASSERT_EQ(right.size(), scene == 4 ? 6u : 2u);
  ASSERT_TRUE(t.ads.game->step_until([&] { return right[0]->mt_enable; }, 4000));
  // Touch and the hint timer start in the same step, so the full 600 frames are still there. Any
  // extra step before this check would make it fail.
  EXPECT_EQ(c->alarm[10], 10 * 60);
  t.step(10 * 60);
  EXPECT_EQ(hand->state, 2);
  EXPECT_EQ(hand->help_snd, c->hint_voice());
  const ShortsGlobals& g = shorts_globals();
  // The same drop points as Farm::seat() and Robot::install(), worked out from the globals.
  const double gx = g.g_x + (scene == 4 ? 85 : 0) * g.g_scale, gy = g.g_y + (scene == 4 ? 150 : 50) * g.g_scale;
  for (P* p : right) {
    // A press while touch is off would not take hold, so each piece is waited for separately.
    ASSERT_TRUE(t.ads.game->step_until([&] { return p->mt_enable; }, 400));
    t.ads.game->press_room(0, p->x, p->y);
    t.step();
    ASSERT_TRUE(p->md);
    t.ads.game->move_room(0, gx, gy);
    t.step();
    p->md_x += gx - p->x;
    p->md_y += gy - p->y;
    t.step();
    t.ads.game->release_room(0, gx, gy);
    t.step();
    ASSERT_TRUE(p->done);
  }
  ASSERT_TRUE(t.ads.game->step_until([&] { return c->finish_g; }, 600));
  // With no wrong piece the share is 1, so the score equals the scene's full coefficient.
  EXPECT_DOUBLE_EQ(c->f_koef, c->koef);
  EXPECT_TRUE(t.e().first<shorts_panel_btns>()->game_finish);
  ASSERT_TRUE(t.close_and_wait());
  t.step();
  // Closing must lead on to another short scene, not back to the one just finished.
  EXPECT_GE(short_room_scene(t.room()), 0) << t.room();
  EXPECT_NE(t.room(), short_room_name(scene));
}

TEST(CollectFarmRobotScenes, FromTheDebugRoomWithTheChosenTarget) {
  for (int scene : {4, 12}) {
    SCOPED_TRACE(scene);
    shorts_test::SceneTest t{"", true, {}, false};
    t.ads.go(kDebugRoom);
    t.step();
    ShortsGlobals& g = shorts_globals();
    // The colour index and its name are separate globals and have to be set as a pair, before the
    // button opens the scene.
    g.short_color = kShortsBlue;
    g.short_color_name = "blue";
    btn_debug* b = nullptr;
    t.e().with<btn_debug>([&](btn_debug& d) {
      if (d.rm_num == scene) b = &d;
    });
    ASSERT_TRUE(b);
    // Runs the button's handler directly, so its place on the screen does not matter.
    b->user_event(15);
    t.step();
    ASSERT_EQ(t.room(), short_room_name(scene));
    EXPECT_EQ(shorts_globals().short_color, kShortsBlue);
    if (scene == 4) {
      play_through<short_4_sheep>(t, scene);
    } else {
      play_through<short_12_battery>(t, scene);
    }
  }
}

// No target is chosen on this route. play_through() reads the current colour when it gathers the
// pieces, so it works with whichever one the scene was given.
TEST(CollectFarmRobotScenes, FromTheLauncherWithTheSceneLastInTheQueue) {
  for (int scene : {4, 12}) {
    SCOPED_TRACE(scene);
    shorts_test::TapRoom r;
    r.enter_from_launcher(scene);
    if (scene == 4) {
      play_through<short_4_sheep>(r.t, scene);
    } else {
      play_through<short_12_battery>(r.t, scene);
    }
  }
}

}  // namespace
