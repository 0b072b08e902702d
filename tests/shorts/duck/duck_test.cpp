// The duck scene in its room: the scene's own touch pool (presses, redirects, the back
// key), the copies of the shorts' buttons, the ducklings' drops, the foam and the toys,
// and the whole play from the debug room and from the launcher to next and restart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/gfx/collision.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "services/ads/win_end.h"
#include "shell/sound/snd.h"
#include "shell/touch/btn.h"
#include "shell/touch/mtObj.h"
#include "shell/touch/power_save.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_palette.h"
#include "shorts/core/short_btn_back.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/core/shorts_repeat_task_btn.h"
#include "shorts/core/shorts_store.h"
#include "shorts/debug/debug_shorts.h"
#include "shorts/launcher/btn_g15.h"
#include "shorts/scenes/duck/duck.h"
#include "tests/shorts/core/ogg_voice.h"
#include "tests/shorts/core/scene_fixture.h"

namespace {

using shorts_test::SceneTest;

// 720 frames, the hint's 12 s wait at 60 frames a second.
constexpr int kHint = 12 * 60;
// Lengths of the made-up voices. They are short so the intro and the task pass quickly, and the
// waits for the task's end are measured by them.
constexpr int kIntroFrames = 100, kTaskFrames = 90;

// A general touch-aware object that counts every touch it hears.
class counting_mtObj : public mtObj {
  OBJECT(counting_mtObj, mtObj)

 public:
  // The base runs first, so its own setup cannot undo the flag set after it.
  void on_create() override {
    mtObj::on_create();
    mt_global = true;
  }
  // The three handlers share one counter, so a zero rules out direct and global touches at once.
  void on_touch_press() override { ++touches; }
  void on_global_press() override { ++touches; }
  void on_global_release() override { ++touches; }
  int touches = 0;
};

// Stage units to room pixels, scaled around g_x and g_y: with g_x at 640 and a scale of 2, sx(60)
// is 760.
double sx(double u) { return shorts_globals().g_x + u * shorts_globals().g_scale; }
double sy(double u) { return shorts_globals().g_y + u * shorts_globals().g_scale; }

// An instance without a mask fails the test but gives an empty box, so the test runs on to its end
// instead of throwing.
plat::Box box(const plat::Instance& i) {
  const std::optional<plat::Box> b = plat::mask_box(i);
  EXPECT_TRUE(b) << i.type().name;
  return b.value_or(plat::Box{});
}

// The images of the copies and the end bar, which the recording graphics does not know.
void add_images(SceneTest& t) {
  // The taps are aimed at the middle of these pictures' boxes, so the sizes matter. The bar's
  // origin 320, 0 is the middle of its top edge; the others have theirs in the centre.
  auto& g = static_cast<plat::RecordingGraphics&>(t.e().gfx());
  g.add_image(short_btn_back::kImage, 100, 100, 1, 50, 50);
  g.add_image(shorts_repeat_task_btn::kImage, 110, 110, 1, 55, 55);
  g.add_image(shorts_panel_btns::kImage, 640, 160, 1, 320, 0);
  g.add_image(shorts_next_game_btn::kImage, 120, 120, 1, 60, 60);
  g.add_image(shorts_restart_game_btn::kImage, 120, 120, 1, 60, 60);
}

// The scene opened with red as its target and played until the ducklings take touches.
struct Duck {
  // Globals, pictures and voices must be in place before the room is entered. The first duckling
  // becoming touchable stands for all of them; a replay does not wait for it.
  explicit Duck(bool restart = false, bool voices = false) {
    ShortsGlobals& g = shorts_globals();
    g.short_color = kShortsRed;
    g.short_color_name = "red";
    g.is_game_restart = restart;
    add_images(t);
    if (voices) write_voices(t);
    t.enter(1);
    c = static_cast<short_1_contr*>(t.contr());
    t.open();
    if (!restart) {
      EXPECT_TRUE(t.ads.game->step_until([&] { return ducklings()[0]->mt_enable; }, 4000));
    }
  }
  // Clears the global flag so the next test's room is not taken for a replay.
  ~Duck() { shorts_globals().is_game_restart = false; }

  // The task voice's name ends in the colour, so these files serve only rooms with red as the
  // target.
  static void write_voices(SceneTest& t) {
    t.ads.game->write_file("en/shorts_g1_p1.ogg", shorts_test::ogg_voice(kIntroFrames));
    t.ads.game->write_file("en/shorts_g1_p2_red.ogg", shorts_test::ogg_voice(kTaskFrames));
  }

  plat::Engine& e() { return t.e(); }
  short_1_mtPool* pool() { return e().first<short_1_mtPool>(); }
  template <class T>
  std::vector<T*> all() {
    // The pointers are gathered first, so a caller may destroy instances while going through the
    // list. A pointer must not be used once its instance is gone.
    std::vector<T*> out;
    e().with<T>([&](T& i) { out.push_back(&i); });
    return out;
  }
  std::vector<short_1_duckling*> ducklings() { return all<short_1_duckling>(); }
  // The n-th duckling of the target colour (or of another) in creation order.
  short_1_duckling* duckling(bool target, int n) {
    for (short_1_duckling* d : ducklings()) {
      // n counts down only on ducklings of the wanted kind, because the colour is tested first.
      // For n = 1 the first match lowers it to 0 and the second is returned; with too few matches
      // the result is null.
      if ((d->col == kShortsRed) == target && n-- == 0) return d;
    }
    return nullptr;
  }
  // No bubble in the way of a press.
  void no_foam() {
    for (short_1_foam* f : all<short_1_foam>()) e().destroy(f);
    // The step lets the removal take effect before the test goes on.
    t.step();
  }
  // Every duckling still, out of the way at the pond's right end, but `keep`.
  void park_ducklings() {
    // All ducklings are stacked on this one spot, so a test must place its own ones after this
    // call.
    for (short_1_duckling* d : ducklings()) {
      d->move = false;
      d->x = sx(60);
      d->y = sy(95);
      d->depth = -d->y;
    }
  }
  void place(short_1_duckling& d, double x, double y) {
    d.move = false;
    d.x = x;
    d.y = y;
    // Depth is the negative height: a duckling at 300 gets -300 and is drawn in front of one at
    // 280. A test that wants another order must set the depth after this.
    d.depth = -y;
  }
  // The middle of an instance's box.
  static double mid_x(const plat::Instance& i) { return (box(i).left + box(i).right) / 2; }
  static double mid_y(const plat::Instance& i) { return (box(i).top + box(i).bottom) / 2; }
  void press(double x, double y, int finger = 0) {
    t.ads.game->press_room(finger, x, y);
    t.step();
  }
  void tap(const plat::Instance& i) {
    // The press and the release each get a step, so the game sees them in two separate frames.
    press(mid_x(i), mid_y(i));
    t.ads.game->release_room(0, mid_x(i), mid_y(i));
    t.step();
  }
  // Picked up and dropped with its origin exactly at (x, y).
  void drop(short_1_duckling& d, double x, double y) {
    // The fatal checks in here return from this helper only. The calling test carries on after a
    // failed drop.
    press(mid_x(d), mid_y(d));
    ASSERT_TRUE(d.md);
    // Without the finger's offset the duckling's origin follows the finger exactly, which makes
    // the drop point the one asked for.
    d.md_x = d.md_y = 0;
    t.ads.game->move_room(0, x, y);
    t.step();
    // Checked before the release, because the release may start a glide at once.
    ASSERT_NEAR(d.x, x, 1e-6);
    ASSERT_NEAR(d.y, y, 1e-6);
    t.ads.game->release_room(0, x, y);
    t.step();
  }
  bool playing(const std::string& s) { return game_audio().is_playing(sound_named(s)); }

  SceneTest t;
  short_1_contr* c = nullptr;
};

// --- The pool ---

TEST(DuckPool, RegisteredCopiesTakeTheSharedButtonsPlacesAndTheShellPoolStandsAside) {
  Duck d;
  plat::Engine& e = d.e();
  for (const char* name : {"short_1_mtPool", "short_1_btn_back", "short_1_next_game_btn", "short_1_restart_game_btn",
                           "short_1_repeat_task_btn"}) {
    SCOPED_TRACE(name);
    const plat::ObjectType* t = plat::TypeRegistry::get().find(name);
    ASSERT_TRUE(t);
    EXPECT_TRUE(e.exists(*t));
  }
  // The shared buttons must be gone altogether: the copies stand in their places, and two buttons
  // there would answer one press twice.
  for (const plat::ObjectType* t : {&short_btn_back::static_type(), &shorts_next_game_btn::static_type(),
                                    &shorts_restart_game_btn::static_type(), &shorts_repeat_task_btn::static_type()}) {
    EXPECT_FALSE(e.exists(*t)) << t->name;
  }
  EXPECT_EQ(d.pool()->depth, 0);
  EXPECT_TRUE(d.pool()->enable);
  EXPECT_EQ(e.first<short_1_btn_back>()->contr_id, d.c->id());
  EXPECT_EQ(e.first<short_1_repeat_task_btn>()->par_id, d.c->id());
  // No touch of the shell's kind is heard in this room, not even a global one.
  auto* o = e.create<counting_mtObj>(sx(0), sy(0), -5000);
  d.press(sx(0), sy(-200));
  d.t.ads.game->release_room(0, sx(0), sy(-200));
  d.t.step();
  EXPECT_EQ(o->touches, 0);
  // The scene's pool keeps the screen awake in its place.
  auto* awake = e.first<power_save>() ? e.first<power_save>() : e.create<power_save>(0, 0, 0);
  // Set to a low value so the restart shows: the touch puts it to 7200 and the same frame counts
  // it down to 7199.
  awake->alarm[0] = 10;
  d.press(sx(0), sy(-200));
  EXPECT_EQ(awake->alarm[0], 120 * 60 - 1);
  awake->alarm[0] = 10;
  d.t.ads.game->release_room(0, sx(0), sy(-200));
  d.t.step();
  EXPECT_EQ(awake->alarm[0], 120 * 60 - 1);
}

TEST(DuckPool, PressesGoToTheTopmostWithTheTargetDucklingsRedirect) {
  struct Case {
    const char* name;
    const char* expect;  // which piece takes the press
  };
  // Each case gets a fresh room. The wrong ducklings hand a press over to a target beneath or
  // above them, unless that target is already done.
  for (const Case& k : {Case{"wrong over target", "target"}, Case{"wrong below target", "target"},
                        Case{"wrong over two targets", "nearer target"}, Case{"wrong over a done target", "wrong"},
                        Case{"target", "target"}, Case{"bubble", "bubble"}, Case{"soap", "soap"},
                        Case{"tap", "tap"}, Case{"copy over a duckling", "copy"}}) {
    SCOPED_TRACE(k.name);
    Duck d;
    d.no_foam();
    d.park_ducklings();
    const std::string n = k.name;
    short_1_duckling* wrong = d.duckling(false, 0);
    short_1_duckling* target = d.duckling(true, 0);
    short_1_duckling* target2 = d.duckling(true, 1);
    const double px = sx(-100), py = sy(50);
    plat::Instance* hit = nullptr;
    plat::Instance* expect = nullptr;
    if (n.rfind("wrong", 0) == 0) {
      d.place(*wrong, px, py + 10);
      // The target stands 2 lower than the wrong duckling and is thus in front by default, so the
      // depths are changed below as each case needs.
      d.place(*target, px + 15, py + 12);
      if (n == "wrong below target") wrong->depth = target->depth + 1;
      if (n == "wrong over target" || n == "wrong over a done target") wrong->depth = target->depth - 1;
      if (n == "wrong over two targets") {
        // Two targets are candidates, 5 and 15 to the side. The closer one must take the press, so
        // both get the same depth and only the distance can decide.
        d.place(*target2, px + 5, py + 12);
        target->depth = target2->depth = wrong->depth + 1;
      }
      if (n == "wrong over a done target") target->done = true;
      // A target not touchable (gliding back) takes it all the same.
      target->mt_enable = false;
      hit = wrong;
      expect = k.expect == std::string("wrong")          ? static_cast<plat::Instance*>(wrong)
               : k.expect == std::string("nearer target") ? target2
                                                           : target;
      d.press(px, py - 10);
    } else if (n == "target") {
      d.place(*target, px, py);
      // The wrong duckling stands 5 lower and so in front, yet the target has to get the press.
      d.place(*wrong, px + 10, py + 5);
      expect = target;
      d.press(px, py - 10);
    } else if (n == "bubble") {
      auto* f = d.e().create<short_1_foam>(px, py + 40, -5);
      f->sprite_index = d.c->sprs_foam[0];
      f->image_xscale = f->image_yscale = shorts_globals().g_scale;
      f->start(0, 0.1);
      d.t.step();
      d.place(*target, f->x, f->y - 20);  // higher in the pond: drawn below
      expect = f;
      d.press(f->x, f->y - 5);
    } else if (n == "soap" || n == "tap") {
      plat::Instance* toy = n == "soap" ? static_cast<plat::Instance*>(d.e().first<short_1_soap>())
                                        : d.e().first<short_1_water>();
      expect = toy;
      d.press(Duck::mid_x(*toy), Duck::mid_y(*toy));
    } else {
      auto* copy = d.e().first<short_1_btn_back>();
      // The duckling lies under the button and can be touched, so only the button's precedence
      // keeps the press from it.
      d.place(*target, Duck::mid_x(*copy), Duck::mid_y(*copy) + 20);
      target->mt_enable = true;
      expect = copy;
      d.press(Duck::mid_x(*copy), Duck::mid_y(*copy));
    }
    (void)hit;
    int owners = 0;
    // Finger 0 may belong to one piece only: every touchable piece in the room is looked at, and
    // the count catches a press given out twice.
    d.e().with<short_1_mtObj>([&](short_1_mtObj& o) {
      if (o.mt_devId_p == 0) {
        ++owners;
        EXPECT_EQ(&o, expect) << o.type().name;
        EXPECT_TRUE(o.mt_over);
      }
    });
    EXPECT_EQ(owners, 1);
    // The cast gives null for bubbles, toys and buttons, which have no drag to check.
    if (auto* dk = dynamic_cast<short_1_duckling*>(expect)) {
      EXPECT_TRUE(dk->md);
    }
    if (n == "bubble") {
      // A bubble puts the hint off like any other press but does not count as the first one, so
      // first_press stays false.
      EXPECT_NEAR(d.c->alarm[10], kHint, 1);
      EXPECT_FALSE(d.c->first_press);
      d.t.step();
      EXPECT_EQ(expect->image_alpha, 0) << "popped the next frame";
    }
  }
}

TEST(DuckPool, TwoFingersInOneFrameGiveOnePressToTheTopmost) {
  Duck d;
  d.no_foam();
  d.park_ducklings();
  short_1_duckling* a = d.duckling(true, 0);
  short_1_duckling* b = d.duckling(true, 1);
  d.place(*a, sx(-150), sy(60));
  d.place(*b, sx(-20), sy(70));  // lower in the pond: drawn above
  d.t.ads.game->press_room(0, Duck::mid_x(*a), Duck::mid_y(*a));
  // Both presses arrive before the single step, so the pool has to choose. Finger 1 wins because
  // its duckling is in front, though finger 0 came first.
  d.t.ads.game->press_room(1, Duck::mid_x(*b), Duck::mid_y(*b));
  d.t.step();
  EXPECT_FALSE(a->md);
  EXPECT_EQ(a->mt_devId_p, -1);
  EXPECT_TRUE(b->md);
  EXPECT_EQ(b->mt_devId_p, 1);
}

TEST(DuckPool, ARedirectedGlidingDucklingStopsAndFollowsTheFinger) {
  Duck d;
  d.no_foam();
  d.park_ducklings();
  short_1_duckling* target = d.duckling(true, 0);
  short_1_duckling* wrong = d.duckling(false, 0);
  // Dropped above the pond: it glides back, untouchable.
  d.place(*target, sx(-100), sy(-150));
  // Dropped where it was picked up, above the pond, so the release itself starts the glide.
  d.drop(*target, sx(-100), sy(-150));
  ASSERT_TRUE(plat::path_following(*target));
  ASSERT_FALSE(target->mt_enable);
  d.t.step(2);
  d.place(*wrong, target->x + 5, target->y + 5);
  // In front by 10 and touchable, the wrong duckling is the one the finger meets; the gliding
  // target gets the press through it.
  wrong->depth = target->depth - 10;
  wrong->mt_enable = true;
  d.press(target->x, target->y - 10);
  ASSERT_TRUE(target->md);
  // The path has to end here. If it ran on, it would pull the duckling away from the finger in
  // every frame.
  EXPECT_FALSE(plat::path_following(*target));
  target->md_x = target->md_y = 0;
  d.t.ads.game->move_room(0, sx(-50), sy(-100));
  d.t.step(3);
  EXPECT_NEAR(target->x, sx(-50), 1e-6);
  EXPECT_NEAR(target->y, sy(-100), 1e-6);
}

TEST(DuckPool, TheBackKeyGoesOnceThroughTheCopyAndStillReachesItWithThePoolOff) {
  for (bool pool_on : {true, false}) {
    SCOPED_TRACE(pool_on ? "pool on" : "pool off");
    Duck d;
    // The key must work with the pool off too, so the button is reached without the pool's touch
    // handling.
    d.pool()->enable = pool_on;
    d.t.ads.game->back();
    d.t.step();
    EXPECT_TRUE(d.e().exists<win_end>());
    // The pool forgets the button after the press, so one press of the key cannot fire twice.
    EXPECT_EQ(d.pool()->obj, plat::kNoInstance);
  }
  // A press while the pool's timer runs is dropped.
  Duck d;
  // A running alarm[1] stands for a key press already being handled; a second one must leave no
  // button remembered and open no window.
  d.pool()->alarm[1] = 5;
  d.t.ads.game->back();
  d.t.step();
  EXPECT_EQ(d.pool()->obj, plat::kNoInstance);
  EXPECT_FALSE(d.e().exists<win_end>());
}

// --- The copies ---

TEST(DuckCopies, ActInTheEighthFrameLockTheBtnFamilyAndRefuseAsTheirCounterparts) {
  Duck d;
  plat::Engine& e = d.e();
  auto* back = e.first<short_1_btn_back>();
  auto* repeat = e.first<short_1_repeat_task_btn>();
  // Next and restart wait, hidden and untouchable, drawn at their own size.
  for (short_1_btn* b : {static_cast<short_1_btn*>(e.first<short_1_next_game_btn>()),
                         static_cast<short_1_btn*>(e.first<short_1_restart_game_btn>())}) {
    EXPECT_EQ(b->image_alpha, 0);
    EXPECT_FALSE(b->mt_enable);
    EXPECT_EQ(b->image_xscale, 1);
    EXPECT_EQ(b->btn_align_type, 1);
  }
  EXPECT_EQ(back->btn_align_type, 0);
  EXPECT_DOUBLE_EQ(repeat->image_xscale, short_1_repeat_task_btn::kScale);
  // The repeat copy slides in once the task voice has ended.
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return repeat->intro_fin; }, 2000));
  EXPECT_EQ(repeat->image_alpha, 1);
  EXPECT_TRUE(repeat->mt_enable);
  const double place = sy(-shorts_repeat_task_btn::kAbove);
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return repeat->y == place; }, 400));

  // A `btn` of the room is locked while the copy squashes and free at its end; the
  // hint fires though the bear may still be about.
  auto* other = e.create<btn>(sx(0), sy(0), -5);
  // Far from firing by itself, so a value of 1 later can only come from the repeat button.
  d.c->alarm[10] = 300;
  if (auto* bear = e.first<shorts_bear>()) bear->state = 0;
  d.press(Duck::mid_x(*repeat), Duck::mid_y(*repeat));
  EXPECT_TRUE(d.playing("snd_click"));
  EXPECT_TRUE(repeat->btn_frozen);
  EXPECT_FALSE(other->mt_enable);
  // The press has had its own step already, so the count starts with the frame after it and the
  // action comes in the eighth.
  int frames = 0;
  while (repeat->btn_frozen && frames < 20) {
    d.t.step();
    ++frames;
  }
  EXPECT_EQ(frames, 8);
  EXPECT_TRUE(other->mt_enable);
  EXPECT_EQ(d.c->alarm[10], 1) << "the hint comes next frame";

  // Next and restart refuse presses while the bar rises.
  auto* next = e.first<short_1_next_game_btn>();
  // The bar is started by hand. For some frames next is visible but the bar is still rising, and a
  // press in that time must do nothing.
  e.first<shorts_panel_btns>()->game_finish = true;
  d.t.step();
  ASSERT_FALSE(short_bar_risen());
  EXPECT_EQ(next->image_alpha, 1);
  d.press(Duck::mid_x(*next), Duck::mid_y(*next));
  EXPECT_FALSE(next->btn_frozen);
  ASSERT_TRUE(d.t.ads.game->step_until([] { return short_bar_risen(); }, 200));
  // The refused finger is still down; it has to lift before the same finger can press again.
  d.t.ads.game->release_room(0, 0, 0);
  d.t.step();
  // The button hangs on the bar: its height is the bar's y plus a fixed distance in stage units.
  EXPECT_NEAR(next->y, e.first<shorts_panel_btns>()->y + shorts_panel_btns::kButtonsDown * shorts_globals().g_scale,
              1e-6);
  d.press(Duck::mid_x(*next), Duck::mid_y(*next));
  EXPECT_TRUE(next->btn_frozen);
  d.t.step(8);
  // Once the button has acted the scene's pool goes off, so nothing else can be pressed on the way
  // out.
  EXPECT_FALSE(d.pool()->enable);
  EXPECT_TRUE(d.t.ads.pool->enable) << "the shell's pool is left alone";
}

// --- The ducklings ---

TEST(DuckDrops, WhereADucklingLandsDecides) {
  struct Case {
    const char* name;
    bool target;
    double x, y;  // stage units
    double score;  // f_koef afterwards, in thirds of koef
    bool wrong_sound;
  };
  // The scores are thirds of 1.3: a right duckling brings about 0.433, a wrong one takes as much
  // away, and a drop off the mother costs nothing.
  for (const Case& k : {Case{"target on the mother", true, 140, -45, 1, false},
                        Case{"wrong on the mother", false, 140, -45, -1, true},
                        Case{"target in the water", true, -60, 60, 0, false},
                        Case{"wrong left of the band", false, -250, 60, 0, false},
                        Case{"target above the band", true, -60, -100, 0, false}}) {
    SCOPED_TRACE(k.name);
    Duck d;
    d.no_foam();
    d.park_ducklings();
    short_1_duckling* dk = d.duckling(k.target, 0);
    d.place(*dk, sx(-100), sy(50));
    d.drop(*dk, sx(k.x), sy(k.y));
    EXPECT_FALSE(dk->md);
    EXPECT_NEAR(d.c->f_koef, k.score * 1.3 / 3, 1e-9);
    EXPECT_EQ(d.playing("snd_short_1_wrong"), k.wrong_sound);
    // Exact: the release sets 720 and the same frame counts it down once.
    EXPECT_EQ(d.c->alarm[10], kHint - 1);
    const std::string n = k.name;
    if (n == "target on the mother") {
      EXPECT_TRUE(dk->done);
      // The place is taken from the list at the drop, before the glide ends, so a second duckling
      // on its way cannot get the same one.
      EXPECT_EQ(d.c->targ_coords.size(), 2u);
      EXPECT_EQ(d.c->answ_cnt, 0) << "counted at arrival";
      ASSERT_TRUE(d.t.ads.game->step_until([&] { return !plat::path_following(*dk); }, 30));
      EXPECT_NEAR(dk->x, sx(203), 1e-6);
      EXPECT_NEAR(dk->y, sy(23), 1e-6);
      // This depth puts it between the mother's two halves, and the negative scale turns it round.
      EXPECT_EQ(dk->depth, -2);
      EXPECT_EQ(dk->image_xscale, -shorts_globals().g_scale);
      EXPECT_EQ(d.c->answ_cnt, 1);
      // The bar moves to its new value over some frames, so the check waits 12; one of three
      // ducklings shows as 0.34.
      d.t.step(12);
      EXPECT_NEAR(d.c->temp_progr, 0.34, 1e-6);
      EXPECT_EQ(short_get_anim(*d.e().first<short_1_duck>()), "action");
      EXPECT_EQ(short_get_anim(*d.e().first<short_1_duck_back>()), "action");
      EXPECT_EQ(short_get_anim(*dk), "action_2");
      EXPECT_TRUE(d.playing("snd_short_1_correct"));
      EXPECT_FALSE(dk->mt_enable);
    } else if (n == "target in the water") {
      EXPECT_TRUE(dk->mt_enable);
      EXPECT_TRUE(dk->move);
      // Back in the water the depth follows the height again, so it overlaps the other ducklings
      // correctly.
      EXPECT_EQ(dk->depth, -dk->y);
      EXPECT_EQ(short_get_anim(*dk), "idle");
      EXPECT_FALSE(plat::path_following(*dk));
    } else {
      // Back to the return point: 10 pixels inside the band's left or top edge.
      EXPECT_FALSE(dk->mt_enable);
      ASSERT_TRUE(d.t.ads.game->step_until([&] { return !plat::path_following(*dk); }, 60));
      const double band_left = d.c->swimming_zone[0], band_top = sy(28);
      if (n == "wrong left of the band") {
        EXPECT_NEAR(dk->x, band_left + 10, 1e-6);
      } else {
        EXPECT_NEAR(dk->y, band_top + 10, 1e-6);
      }
      if (n != "wrong on the mother") {
        EXPECT_TRUE(d.playing("snd_short_1_land"));
        EXPECT_EQ(short_get_anim(*dk), "action");
      }
      EXPECT_TRUE(dk->mt_enable);
    }
  }
}

TEST(DuckDrops, AHeldDucklingStaysOnTheStageAndClearOfTheRepeatButton) {
  Duck d;
  d.no_foam();
  d.park_ducklings();
  auto* repeat = d.e().first<short_1_repeat_task_btn>();
  // The button must have reached its place, otherwise the limit under it would be measured against
  // a moving box.
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return repeat->intro_fin && repeat->y == sy(-260); }, 2000));
  short_1_duckling* dk = d.duckling(true, 0);
  d.place(*dk, sx(-100), sy(60));
  d.press(Duck::mid_x(*dk), Duck::mid_y(*dk));
  ASSERT_TRUE(dk->md);
  dk->md_x = dk->md_y = 0;
  // Under the button: pushed below it by 30.
  d.t.ads.game->move_room(0, repeat->x, box(*repeat).bottom + 10);
  d.t.step();
  EXPECT_NEAR(box(*dk).top, box(*repeat).bottom + 30, 1e-6);
  // Far right and far down: held inside the stage.
  d.t.ads.game->move_room(0, sx(600), sy(600));
  d.t.step();
  EXPECT_NEAR(box(*dk).right, sx(320), 1e-6);
  EXPECT_NEAR(box(*dk).bottom, sy(345), 1e-6);
}

TEST(DuckDrops, ReturnPointsFollowTheTenPixelRule) {
  Duck d;
  const double l = d.c->swimming_zone[0], r = d.c->swimming_zone[1];
  const double top = sy(28), bottom = sy(98);
  struct Case {
    double x, y, rx, ry;
  };
  // Points lie on steps of 10 from the band's left and top edges: 53 inside becomes 50, 34 becomes
  // 30, and anything outside becomes the first step, 10.
  for (const Case& k : {Case{l - 100, top - 100, l + 10, top + 10}, Case{l + 53, top + 34, l + 50, top + 30},
                        Case{r + 100, bottom + 100, 0, 0}}) {
    const auto p = short_1_duckling::return_point(*d.c, k.x, k.y);
    // A zero marks the case whose exact step depends on the band's size, so it is checked as a
    // range: at most the edge and less than 20 inside it.
    if (k.rx == 0) {
      // Beyond the right and bottom: the last step that starts more than 10 inside.
      EXPECT_GT(p[0], r - 20);
      EXPECT_LE(p[0], r);
      EXPECT_GT(p[1], bottom - 20);
      EXPECT_LE(p[1], bottom);
    } else {
      EXPECT_NEAR(p[0], k.rx, 1e-6);
      EXPECT_NEAR(p[1], k.ry, 1e-6);
    }
  }
}

TEST(DuckDrops, OneHeldAtATimeTwoGlidingMoveTheBarTwoStepsAndNoneAfterTheFinish) {
  Duck d;
  d.no_foam();
  d.park_ducklings();
  short_1_duckling* a = d.duckling(true, 0);
  short_1_duckling* b = d.duckling(true, 1);
  short_1_duckling* c3 = d.duckling(true, 2);
  d.place(*a, sx(-150), sy(60));
  d.place(*b, sx(-20), sy(60));
  d.press(Duck::mid_x(*a), Duck::mid_y(*a));
  ASSERT_TRUE(a->md);
  // The first finger still holds its duckling, so the second press must be refused although it
  // hits a free target.
  d.t.ads.game->press_room(1, Duck::mid_x(*b), Duck::mid_y(*b));
  d.t.step();
  EXPECT_FALSE(b->md) << "one at a time";
  d.t.ads.game->release_room(1, 0, 0);
  d.t.ads.game->release_room(0, 0, 0);
  d.t.step();
  // The releases may send the ducklings gliding, so both must be touchable again before they are
  // used below.
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return a->mt_enable && b->mt_enable; }, 120));

  // The bar's shown values: 0, then two steps at once, then full.
  std::vector<double> shown;
  EXPECT_EQ(d.c->temp_progr, 0);
  d.place(*a, sx(-150), sy(60));
  d.drop(*a, sx(140), sy(60));
  ASSERT_TRUE(a->done);
  // Slowed to 0.5 a frame, so the first duckling is surely still under way when the second is
  // dropped, and the two glides overlap.
  plat::set_path_speed(*a, 0.5);  // still gliding when the second lands
  d.place(*b, sx(-20), sy(60));
  d.drop(*b, sx(270), sy(-45));
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.c->answ_cnt == 2; }, 60));
  d.t.step(12);
  // Two arrivals must both count: the bar stands at 0.64 and not at the 0.34 of a single one.
  EXPECT_NEAR(d.c->temp_progr, 0.64, 1e-6);
  d.place(*c3, sx(-100), sy(60));
  d.drop(*c3, sx(218), sy(20));
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.c->finish_g; }, 400));
  d.t.step(12);
  EXPECT_NEAR(d.c->temp_progr, 1, 1e-6);
  // An exact comparison: adding a third of 1.3 three times as a running sum could end a hair
  // beside it.
  EXPECT_EQ(d.c->f_koef, 1.3) << "kept in whole steps";
  for (short_1_duckling* k : d.ducklings()) EXPECT_FALSE(k->mt_enable);
  // No duckling can be taken after the finish.
  short_1_duckling* w = d.duckling(false, 0);
  d.place(*w, sx(-100), sy(60));
  d.press(Duck::mid_x(*w), Duck::mid_y(*w));
  EXPECT_FALSE(w->md);
}

TEST(DuckDrops, AfterTheFinishAHeldDucklingCostsNothingAndStaysUntouchable) {
  Duck d;
  d.no_foam();
  d.park_ducklings();
  short_1_duckling* w = d.duckling(false, 0);
  d.place(*w, sx(-100), sy(60));
  d.press(Duck::mid_x(*w), Duck::mid_y(*w));
  ASSERT_TRUE(w->md);
  d.c->f_koef = 1.3;
  // This event ends the scene while the finger still holds the duckling.
  d.c->user_event(2);
  ASSERT_TRUE(d.c->finish_g);
  w->md_x = w->md_y = 0;
  // Over the mother a wrong duckling would normally cost about 0.433; after the finish the score
  // must stay at 1.3.
  d.t.ads.game->move_room(0, sx(218), sy(20));
  d.t.step();
  d.t.ads.game->release_room(0, sx(218), sy(20));
  d.t.step();
  EXPECT_NEAR(d.c->f_koef, 1.3, 1e-9);
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return !plat::path_following(*w); }, 60));
  // The end of a glide normally makes a duckling touchable again, which must not happen once the
  // scene is over.
  EXPECT_FALSE(w->mt_enable);
}

TEST(DuckDrops, AMotherWithoutHerSkeletonStillEndsTheScene) {
  Duck d;
  auto* front = d.e().first<short_1_duck>();
  // A picture without a skeleton never reports an animation's end. The end then comes after a
  // fixed number of frames, and the scene must still finish.
  front->sprite_index = d.e().gfx().gear();
  d.c->answ_cnt = 3;
  short_set_anim(*front, "action");
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return d.c->finish_g; }, kShortAnimStandInFrames + 2));
  EXPECT_EQ(short_get_anim(*front), "idle");
}

// --- The foam and the toys ---

TEST(DuckToys, TheSoapPopsTheThirdAndFourthAndBlowsOne) {
  Duck d;
  plat::Engine& e = d.e();
  auto* soap = e.first<short_1_soap>();
  // Four bubbles, none popping by itself meanwhile.
  d.no_foam();
  d.park_ducklings();
  for (int i = 0; i < 4; ++i) {
    // The bubbles stand 60 apart, at -180, -120, -60 and 0, so they do not start out overlapping.
    auto* extra = e.create<short_1_foam>(sx(-180 + 60 * i), sy(40), -20);
    extra->sprite_index = d.c->sprs_foam[1];
    extra->image_xscale = extra->image_yscale = shorts_globals().g_scale;
    extra->start(0, 0.1);
  }
  // Creation order is what makes the third and fourth the ones to pop. The last two pointers are
  // dead once those bubbles are removed, so they are not used after the final wait.
  std::vector<short_1_foam*> before = d.all<short_1_foam>();
  ASSERT_EQ(before.size(), 4u);
  const bool first_press = d.c->first_press;
  d.tap(*soap);
  EXPECT_TRUE(soap->press);
  EXPECT_EQ(short_get_anim(*soap), "action");
  EXPECT_TRUE(d.playing("snd_short_1_foam"));
  d.t.step(10);
  EXPECT_NEAR(d.c->alarm[10], kHint, 3) << "re-armed by the new bubble";
  EXPECT_EQ(d.c->first_press, first_press);
  d.t.step();
  EXPECT_EQ(before[0]->image_alpha, 1);
  EXPECT_EQ(before[1]->image_alpha, 1);
  EXPECT_EQ(before[2]->image_alpha, 0);
  EXPECT_EQ(before[3]->image_alpha, 0);
  // A popped bubble is invisible but still there while its particles fly; only then is it removed.
  EXPECT_GT(before[2]->system.count(), 0);
  EXPECT_TRUE(d.playing("snd_short_1_soap"));
  std::vector<short_1_foam*> after = d.all<short_1_foam>();
  ASSERT_EQ(after.size(), 5u);
  short_1_foam* blown = after.back();
  EXPECT_NEAR(blown->x, soap->x + 75, 1);
  EXPECT_EQ(blown->depth < soap->depth, true);
  // Direction 0 is to the right, so 90 to 270 sends the new bubble into the left half, back over
  // the pond.
  EXPECT_GE(blown->foam_arr[2], 90);
  EXPECT_LE(blown->foam_arr[2], 270);
  EXPECT_LT(blown->image_xscale, shorts_globals().g_scale) << "grows in";
  d.t.step(50);
  // Four bubbles and the blown one less the two popped leave three.
  EXPECT_EQ(d.all<short_1_foam>().size(), 3u);
}

TEST(DuckToys, ABubbleMeetingAnUnheldDucklingASecondTimePopsAndTapsRearmTheHint) {
  Duck d;
  d.no_foam();
  d.park_ducklings();
  short_1_duckling* dk = d.duckling(true, 0);
  d.place(*dk, sx(-60), sy(70));
  auto* f = d.e().create<short_1_foam>(sx(-60) - 50, sy(70), -20);
  f->sprite_index = d.c->sprs_foam[0];
  f->image_xscale = f->image_yscale = shorts_globals().g_scale;
  // Direction 0 heads straight for the duckling, 50 to the right, slowly enough for the meeting to
  // be seen.
  f->start(0, 0.4);
  // It turns back from the duckling each time; two meetings pop it.
  for (int meet = 1; meet <= 2; ++meet) {
    ASSERT_TRUE(d.t.ads.game->step_until([&] { return f->cnt_meeting == meet; }, 600)) << meet;
    if (meet == 1) {
      EXPECT_EQ(f->image_alpha, 1);
      // Sent straight back at the duckling again.
      ASSERT_TRUE(d.t.ads.game->step_until([&] { return !f->meeting; }, 200));
      f->foam_arr[0] = dk->x - 50;
      f->foam_arr[1] = dk->y;
      f->foam_arr[2] = 0;
    }
  }
  d.t.step(2);
  EXPECT_EQ(f->image_alpha, 0);
  EXPECT_FALSE(f->mt_enable);
  // A press on the tap re-arms the hint without hiding the hand.
  d.c->alarm[10] = 5;
  auto* tap = d.e().first<short_1_water>();
  d.tap(*tap);
  EXPECT_NEAR(d.c->alarm[10], kHint, 3);
  EXPECT_FALSE(d.c->first_press);
  EXPECT_TRUE(tap->press);
  EXPECT_TRUE(d.playing("snd_short_1_water_start"));
  // The running water's sound starts when the opening animation is over. The second tap must stop
  // it and let the closing play out before the tap rests again.
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return tap->action; }, 100));
  EXPECT_TRUE(d.playing("snd_short_1_water_idle"));
  d.tap(*tap);
  EXPECT_FALSE(d.playing("snd_short_1_water_idle"));
  EXPECT_TRUE(d.playing("snd_short_1_water_end"));
  ASSERT_TRUE(d.t.ads.game->step_until([&] { return !tap->action && !tap->press; }, 100));
  EXPECT_EQ(short_get_anim(*tap), "static_idle");
}

TEST(DuckHints, TheHintPointsAtTheFirstRemainingTargetEvenWhileItGlides) {
  Duck d;
  d.no_foam();
  short_hand_help* hand = d.e().first<short_hand_help>();
  short_1_duckling* first = d.duckling(true, 0);
  // Dropped above the pond: gliding back.
  d.place(*first, sx(-100), sy(60));
  d.drop(*first, sx(-100), sy(-150));
  ASSERT_TRUE(plat::path_following(*first));
  // The target is gliding and cannot be touched at this moment, but it is still the first one not
  // at the mother, so the hint must choose it.
  d.c->hint_cue();
  EXPECT_EQ(hand->state, 2);
  EXPECT_EQ(hand->help_snd, "shorts_g1_p2_red");
  EXPECT_NEAR(hand->x_dest, sx(200), 1e-6);
  EXPECT_NEAR(hand->y_dest, sy(13), 1e-6);
  // Once sent, the next one.
  first->done = true;
  // The hand is cleared before the next cue, so what it does then comes from the new hint.
  hide_short_help_hand();
  d.t.step();
  short_1_duckling* second = d.duckling(true, 1);
  second->move = false;
  d.c->hint_cue();
  // A tolerance is needed because the hand need not stand exactly on the duckling's origin.
  EXPECT_NEAR(hand->x, second->x, 40);
}

// --- From the debug room and the launcher ---

void play_through(SceneTest& t, bool restart_after) {
  const ShortsGlobals& g = shorts_globals();
  auto* c = static_cast<short_1_contr*>(t.contr());
  ASSERT_TRUE(c);
  ASSERT_TRUE(c->is<short_1_contr>());
  auto* pool = t.e().first<short_1_mtPool>();
  EXPECT_FALSE(pool->enable) << "until the shutters have opened";
  // The ducklings are collected by a function called on the spot, so the checks run over a
  // finished list.
  for (short_1_duckling* d : [&] {
         std::vector<short_1_duckling*> v;
         t.e().with<short_1_duckling>([&](short_1_duckling& d) { v.push_back(&d); });
         return v;
       }()) {
    EXPECT_FALSE(d->mt_enable);
  }
  t.open();
  ASSERT_TRUE(t.ads.game->step_until([&] { return pool->enable; }, 5));
  short_hand_help* hand = t.e().first<short_hand_help>();
  ASSERT_TRUE(t.ads.game->step_until([&] { return hand->help_snd == c->intro_voice(); }, 10));
  short_1_duckling* first = t.e().first<short_1_duckling>();
  ASSERT_TRUE(t.ads.game->step_until([&] { return first->mt_enable; }, 4000));
  EXPECT_EQ(c->alarm[10], kHint);
  auto* repeat = t.e().first<short_1_repeat_task_btn>();
  // The wait is the made-up voice's 90 frames and 60 to spare; with a longer voice it would run
  // out.
  ASSERT_TRUE(t.ads.game->step_until([&] { return repeat->intro_fin; }, kTaskFrames + 60));
  ASSERT_TRUE(t.ads.game->step_until([&] { return hand->state == 2; }, kHint));
  EXPECT_EQ(hand->help_snd, c->hint_voice());

  // The three targets to their mother, one after the other.
  for (short_1_foam* f : [&] {
         std::vector<short_1_foam*> v;
         t.e().with<short_1_foam>([&](short_1_foam& f) { v.push_back(&f); });
         return v;
       }()) {
    // A bubble drifting over a duckling would take the press meant for it.
    t.e().destroy(f);
  }
  for (int n = 0; n < 3; ++n) {
    short_1_duckling* d = nullptr;
    t.e().with<short_1_duckling>([&](short_1_duckling& k) {
      if (!d && k.col == g.short_color && !k.done) d = &k;
    });
    ASSERT_TRUE(d);
    t.e().with<short_1_duckling>([&](short_1_duckling& k) {
      // All ducklings still in the pond go to depth 0 and the chosen one to -500, so the press
      // falls on it even where others overlap it.
      if (!k.done) k.depth = 0;  // below the one taken
    });
    d->depth = -500;
    const plat::Box b = box(*d);
    t.ads.game->press_room(0, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
    t.step();
    ASSERT_TRUE(d->md);
    d->md_x = d->md_y = 0;
    t.ads.game->move_room(0, sx(218), sy(20));
    t.step();
    t.ads.game->release_room(0, sx(218), sy(20));
    t.step();
    // The count rises when the duckling arrives, not at the drop, so the next one is taken only
    // after that.
    ASSERT_TRUE(t.ads.game->step_until([&] { return c->answ_cnt == n + 1; }, 60));
  }
  ASSERT_TRUE(t.ads.game->step_until([&] { return c->finish_g; }, 400));
  EXPECT_NEAR(c->f_koef, 1.3, 1e-9);
  auto* bar = t.e().first<shorts_panel_btns>();
  EXPECT_TRUE(bar->game_finish);
  // The buttons refuse presses while the bar is rising.
  ASSERT_TRUE(t.ads.game->step_until([] { return short_bar_risen(); }, 300));
  short_1_btn* b = restart_after ? static_cast<short_1_btn*>(t.e().first<short_1_restart_game_btn>())
                                 : static_cast<short_1_btn*>(t.e().first<short_1_next_game_btn>());
  EXPECT_EQ(b->image_alpha, 1);
  EXPECT_TRUE(b->mt_enable);
  const int colour = g.short_color;
  const plat::Box bb = box(*b);
  t.ads.game->press_room(0, (bb.left + bb.right) / 2, (bb.top + bb.bottom) / 2);
  t.step();
  t.ads.game->release_room(0, 0, 0);
  // The id is noted while the shutters exist. They are gone once the change of room is complete,
  // and only then is the new room checked.
  const plat::InstId shutters = t.shutters()->id();
  ASSERT_TRUE(t.ads.game->step_until([&] { return !t.e().exists(shutters); }, 300));
  t.step();
  if (restart_after) {
    EXPECT_EQ(t.room(), short_room_name(1));
    EXPECT_TRUE(g.is_game_restart);
    EXPECT_EQ(g.short_color, colour);
    // A replay: the ducklings take touches once the shutters are open.
    t.open();
    ASSERT_TRUE(t.ads.game->step_until([&] { return t.e().first<short_1_mtPool>()->enable; }, 5));
    EXPECT_TRUE(t.e().first<short_1_duckling>()->mt_enable);
  } else {
    EXPECT_GE(short_room_scene(t.room()), 0) << t.room();
    EXPECT_NE(t.room(), short_room_name(1));
  }
  // A restart leaves the global flag set, and the tests after this one expect a first play.
  shorts_globals().is_game_restart = false;
}

TEST(DuckScene, FromTheDebugRoomToTheEndBarAndNextOrRestart) {
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "next");
    SceneTest t{"", true, {}, false};
    add_images(t);
    // Written before the room is entered, so the voices are there when the scene asks for them.
    Duck::write_voices(t);
    t.ads.go(kDebugRoom);
    ASSERT_EQ(t.room(), kDebugRoom);
    t.step();
    ShortsGlobals& g = shorts_globals();
    g.short_color = kShortsRed;
    g.short_color_name = "red";
    btn_debug* b = nullptr;
    t.e().with<btn_debug>([&](btn_debug& d) {
      if (d.rm_num == 1) b = &d;
    });
    ASSERT_TRUE(b);
    b->user_event(15);
    t.step();
    ASSERT_EQ(t.room(), short_room_name(1));
    play_through(t, restart);
  }
}

TEST(DuckScene, FromTheLauncherWithTheSceneLastInTheQueue) {
  SceneTest t{"", true, {}, false};
  add_images(t);
  btn_g15* b = nullptr;
  // As the pick is made when the button is created, every try needs a new store and a new button.
  // The loop ends with the duck scene or after 20 tries.
  for (int tries = 0; tries < 20 && (!b || b->short_num != 1); ++tries) {
    if (b) t.e().destroy(b);
    shorts_store_create();
    for (plat::Json& entry : shorts_colors()) entry[color_entry::col_not_show] = 0;
    plat::Json queue = plat::Json::array();
    for (int n = 0; n < 20; ++n) {
      // Scene 7 stays out and the duck scene goes to the end: 18 numbers and then 1.
      if (n != 7 && n != 1) queue.push_back(n);
    }
    queue.push_back(1);
    games_list_shuff() = queue;
    ASSERT_TRUE(shorts_store_save());
    b = t.e().create<btn_g15>(0, 0, -8);
  }
  ASSERT_EQ(b->short_num, 1);
  t.ads.game->write_file("en/shorts_g1_p1.ogg", shorts_test::ogg_voice(kIntroFrames));
  // The launcher chooses the colour, so the task voice is written only now, under the name of the
  // colour it picked.
  t.ads.game->write_file("en/shorts_g1_p2_" + shorts_globals().short_color_name + ".ogg",
                         shorts_test::ogg_voice(kTaskFrames));
  b->user_event(15);
  t.step();
  ASSERT_EQ(t.room(), short_room_name(1));
  play_through(t, false);
}

}  // namespace
