/*
 * Steps a real engine frame by frame and checks which instance handlers it calls, and in what
 * order. Instances of probe append "tag:handler" to the shared g_log; a test creates them in a
 * started room, steps the game and compares what was written. Where the entries of one step
 * matter, the log is cleared just before it, or those from creation and room start would mix in.
 * Other checks read engine state directly: alarms, ids, type queries and depths.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_game.h"

namespace {

using plat::Instance;

std::vector<std::string> g_log;

// Logs every handler it gets, tagged with its name.
class probe : public Instance {
  OBJECT(probe, Instance)

 public:
  std::string tag = "p";
  // A value of 0 or more is put into alarm[0] once by the matching handler; -1 means there is
  // nothing to arm.
  int arm_in_begin = -1;
  int arm_in_step = -1;
  void on_create() override { g_log.push_back(tag + ":create"); }
  void on_destroy() override { g_log.push_back(tag + ":destroy"); }
  void on_begin_step() override {
    g_log.push_back(tag + ":begin");
    // Resetting the field makes this a one-shot. Otherwise an arm value of 1 would be set again in
    // every begin step and the timer would fire each frame.
    if (arm_in_begin >= 0) alarm[0] = arm_in_begin, arm_in_begin = -1;
  }
  void on_timer(int n) override { g_log.push_back(tag + ":timer" + std::to_string(n)); }
  void on_key_press(int) override { g_log.push_back(tag + ":key"); }
  void on_step() override {
    g_log.push_back(tag + ":step");
    if (arm_in_step >= 0) alarm[0] = arm_in_step, arm_in_step = -1;
  }
  void on_end_step() override { g_log.push_back(tag + ":end"); }
  void on_draw() override { g_log.push_back(tag + ":draw"); }
  void on_draw_gui() override { g_log.push_back(tag + ":gui"); }
  void on_room_start() override { g_log.push_back(tag + ":room_start"); }
  void on_room_end() override { g_log.push_back(tag + ":room_end"); }
  void on_async(const plat::AsyncEvent& ev) override { g_log.push_back(tag + ":async:" + ev.kind); }
};

class probe_child : public probe {
  OBJECT(probe_child, probe)
};

class other : public Instance {
  OBJECT(other, Instance)
};

struct EngineTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  void SetUp() override {
    g_log.clear();
    e.define_room("a");
    e.define_room("b");
  }
  probe* make(const std::string& tag, double depth = 0) {
    // The callback runs before on_create, so the create entry already carries the tag.
    return e.create<probe>(0, 0, depth, [&](probe& p) { p.tag = tag; });
  }
  static std::vector<std::string> only(const std::string& tag) {
    std::vector<std::string> out;
    for (auto& l : g_log) {
      // rfind at position 0 is a prefix test, and the colon keeps a tag such as "mid" from
      // matching "mid2".
      if (l.rfind(tag + ":", 0) == 0) out.push_back(l);
    }
    return out;
  }
};

TEST_F(EngineTest, OneFrameRunsThePhasesInOrder) {
  game.start("a");
  probe* p = make("p");
  p->alarm[2] = 1;
  game.back();
  game.async("ping", {});
  g_log.clear();
  game.step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:async:ping", "p:begin", "p:timer2", "p:key", "p:step", "p:end",
                                             "p:draw", "p:gui"}));
}

TEST_F(EngineTest, TimerArmedWithOneFiresSameFrameFromBeginStepAndNextFrameFromStep) {
  game.start("a");
  probe* early = make("early");
  probe* late = make("late");
  early->arm_in_begin = 1;
  late->arm_in_step = 1;
  g_log.clear();
  game.step();
  // Entry 0 is the begin step. The timer phase follows it and counts the freshly set 1 down to 0
  // in the same frame. The other instance arms in its step, after the timers have run, and so has
  // to wait a frame.
  EXPECT_EQ(only("early")[1], "early:timer0");
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "late:timer0"), 0);
  g_log.clear();
  game.step();
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "late:timer0"), 1);
}

TEST_F(EngineTest, TimerCountsFramesAndZeroNeverFires) {
  game.start("a");
  probe* p = make("p");
  p->alarm[1] = 3;
  p->alarm[4] = 0;
  // Two frames take the alarm from 3 to 2 to 1. The third brings it to 0, fires it and leaves -1
  // behind.
  game.step(2);
  EXPECT_EQ(p->alarm[1], 1);
  g_log.clear();
  game.step();
  EXPECT_EQ(only("p")[1], "p:timer1");
  EXPECT_EQ(p->alarm[1], -1);
  game.step(5);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:timer4"), 0);
}

class asker : public probe {
  OBJECT(asker, probe)

 public:
  void on_step() override {
    probe::on_step();
    plat::eng().room_goto("b");
  }
};

TEST_F(EngineTest, RoomChangeTakesEffectAfterThePhaseAndSkipsTheRest) {
  game.start("a");
  // Created before "second", so the room change is requested while "second" still has its step to
  // come. That is what makes its step entry below meaningful.
  e.create<asker>(0, 0, 0, [](asker& p) { p.tag = "asker"; });
  make("second");
  g_log.clear();
  game.step();
  EXPECT_EQ(e.room_name(), "b");
  // The phase that asked runs to its end; nothing after it runs this frame.
  EXPECT_EQ(only("second"), (std::vector<std::string>{"second:begin", "second:step", "second:room_end"}));
  // Dropped by the change without their destroy handlers.
  EXPECT_EQ(e.count<probe>(), 0);
}

TEST_F(EngineTest, PersistentInstanceGetsRoomEndThenStartAndKeepsItsPlace) {
  game.start("a");
  probe* keeper = make("keeper");
  keeper->persistent = true;
  make("local");
  e.room_goto("b");
  g_log.clear();
  game.step();
  auto k = only("keeper");
  ASSERT_GE(k.size(), 2u);
  // Counting from the back pins just the order of the two room events, whatever the keeper logged
  // earlier in the frame.
  EXPECT_EQ(k[k.size() - 2], "keeper:room_end");
  EXPECT_EQ(k.back(), "keeper:room_start");
  EXPECT_EQ(e.count<probe>(), 1);
  EXPECT_EQ(e.first<probe>(), keeper);
  make("later");
  e.room_goto("a");
  game.step();
  EXPECT_EQ(e.first<probe>(), keeper);  // still first in instance order
}

TEST_F(EngineTest, PersistentRoomKeepsInstancesWithFrozenTimers) {
  game.start("a");
  e.set_room_persistent(*e.find_room("a"), true);
  probe* p = make("p");
  p->alarm[0] = 10;
  game.step(4);
  EXPECT_EQ(p->alarm[0], 6);
  plat::InstId id = p->id();
  e.room_goto("b");
  // The alarm must stay at 6 through the frames spent in room b and through the frames that change
  // rooms. The pointer p remains usable because the persistent room holds on to its instances,
  // although exists() denies them while the room is away.
  game.step(20);
  EXPECT_FALSE(e.exists(id));
  g_log.clear();
  e.room_goto("a");
  game.step();
  ASSERT_TRUE(e.exists(id));
  EXPECT_EQ(p->alarm[0], 6);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:create"), 0);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:room_start"), 1);
}

TEST_F(EngineTest, LoopsIncludeChildrenInCreationOrder) {
  game.start("a");
  make("one");
  // An unrelated type between the two probes shows that the loop and the counts filter by type.
  e.create<other>(0, 0, 0);
  e.create<probe_child>(0, 0, 0, [](probe_child& c) { c.tag = "child"; });
  std::vector<std::string> seen;
  e.with<probe>([&](probe& p) { seen.push_back(p.tag); });
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "child"}));
  EXPECT_EQ(e.count<probe>(), 2);
  EXPECT_EQ(e.count<probe_child>(), 1);
  EXPECT_TRUE(e.first<probe_child>()->is<probe>());
  EXPECT_FALSE(e.first<probe>()->is<probe_child>());
}

TEST_F(EngineTest, InstanceCreatedDuringAPhaseJoinsFromTheNextPhase) {
  game.start("a");
  class spawner : public probe {
    OBJECT(spawner, probe)
   public:
    void on_begin_step() override {
      probe::on_begin_step();
      // Without this guard a new probe would be made in every frame.
      if (!done) {
        done = true;
        plat::eng().create<probe>(0, 0, 0, [](probe& p) { p.tag = "new"; });
      }
    }
    bool done = false;
  };
  e.create<spawner>(0, 0, 0, [](spawner& s) { s.tag = "spawner"; });
  g_log.clear();
  game.step();
  auto n = only("new");
  ASSERT_GE(n.size(), 2u);
  EXPECT_EQ(n[0], "new:create");
  EXPECT_EQ(n[1], "new:step");  // no begin step in the frame it was made
}

TEST_F(EngineTest, LiveLoopVisitsCreatedAndSkipsDestroyed) {
  game.start("a");
  probe* a = make("a");
  probe* b = make("b");
  std::vector<std::string> seen;
  // Unlike a phase, this loop picks up instances made while it runs: "c" is created during the
  // visit to "a" and still gets its turn. "b" is destroyed before its turn and is passed over.
  e.with<probe>([&](probe& p) {
    seen.push_back(p.tag);
    if (&p == a) {
      e.destroy(b);
      make("c");
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(only("b"), (std::vector<std::string>{"b:create", "b:destroy"}));
}

TEST_F(EngineTest, DestroyedIdsNeverResolveOrRepeat) {
  game.start("a");
  probe* p = make("p");
  plat::InstId id = p->id();
  e.destroy(p);
  e.destroy(p);  // a second destroy is a no-op
  EXPECT_FALSE(e.exists(id));
  EXPECT_EQ(e.find_as<probe>(id), nullptr);
  game.step();
  // Ids grow and are not handed out again, so an id kept after a destroy cannot come to mean a
  // newer instance.
  EXPECT_GT(make("q")->id(), id);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:destroy"), 1);
}

TEST_F(EngineTest, InactiveInstancesGetNothingAndKeepTimers) {
  game.start("a");
  probe* p = make("p");
  p->alarm[0] = 2;
  e.deactivate(p);
  g_log.clear();
  // An active alarm of 2 would have fired within these five frames. It is still 2 afterwards, so
  // it fires on the second frame after activate_all.
  game.step(5);
  EXPECT_TRUE(g_log.empty());
  EXPECT_FALSE(e.exists(p->id()));
  EXPECT_EQ(p->alarm[0], 2);
  e.activate_all();
  game.step(2);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "p:timer0"), 1);
}

TEST_F(EngineTest, DrawsByDepthHigherFirstTiesInOrder) {
  game.start("a");
  make("mid", 0);
  make("back", 100);
  make("front", -5);
  make("mid2", 0);
  g_log.clear();
  game.step();
  std::vector<std::string> draws;
  for (auto& l : g_log) {
    // ":draw" is five characters long; the length check keeps substr in range and asks for a tag
    // in front of it.
    if (l.size() > 5 && l.substr(l.size() - 5) == ":draw") draws.push_back(l);
  }
  EXPECT_EQ(draws, (std::vector<std::string>{"back:draw", "mid:draw", "mid2:draw", "front:draw"}));
}

TEST_F(EngineTest, InstancesMadeLaterAreDrawnFromTheNextFrame) {
  game.start("a");
  make("first", 0);
  // Frames run first so that a draw order kept from one frame to the next would already exist when
  // "late" joins at another depth.
  game.step(3);
  make("late", 10);
  g_log.clear();
  game.step();
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "late:draw"), 1);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "first:draw"), 1);
}

TEST_F(EngineTest, QueriesOverInstances) {
  game.start("a");
  EXPECT_FALSE(e.min_depth().has_value());
  probe* near = e.create<probe>(10, 10, 5);
  e.create<probe>(100, 100, -3);
  // From (0, 0) the first probe is about 14 away and the second about 141.
  EXPECT_EQ(e.nearest(probe::static_type(), 0, 0), near);
  EXPECT_EQ(*e.min_depth(), -3);
  EXPECT_NE(e.random_instance(probe::static_type()), nullptr);
  EXPECT_EQ(e.random_instance(other::static_type()), nullptr);
}

TEST(NumberText, WholeWithoutDecimalsOthersWithTwo) {
  // The double nearest to 1.005 lies just below it and gives "1.00", while the one nearest to
  // 12.345 lies just above and gives "12.35". Negative zero must lose its sign.
  const std::pair<double, const char*> cases[] = {{5, "5"}, {0.5, "0.50"}, {-2, "-2"}, {1.005, "1.00"},
                                                  {0, "0"}, {-0.0, "0"},  {12.345, "12.35"}};
  for (auto [v, want] : cases) EXPECT_EQ(plat::num_text(v), want) << v;
}

}  // namespace
