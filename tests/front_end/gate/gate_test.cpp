// The parental gate: its sums and digits, every way through it, and how it guards
// what lies beneath it in the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shell/dialogs/exit_dialog.h"
#include "shell/dialogs/fake_progress_bar.h"
#include "shell/dialogs/no_internet.h"
#include "shell/services_globals.h"
#include "tests/front_end/gate/gate_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace {

using gate::GateTest;

// A touch-aware instance that counts the presses it gets.
class under_panel : public mtObj {
  OBJECT(under_panel, mtObj)

 public:
  // Counted per instance, so one object can show both that a press arrived and, later, that the
  // next one did not.
  int presses = 0;
  void on_touch_press() override { ++presses; }
};

// The first three checks must run before the tap, since opening the gate writes "room_pc" into
// roome. The second open_parental_gate() call returns false and leaves the count of panels at 1.
TEST_F(GateTest, BootValuesAndTheGateIsUpWhileAPanelExists) {
  EXPECT_EQ(shell_globals().roome, "");
  EXPECT_TRUE(shell_globals().key_block);
  EXPECT_EQ(plat::TypeRegistry::get().find("background_cap"), &background_cap::static_type());
  open_by_tap();
  EXPECT_TRUE(open());
  EXPECT_EQ(shell_globals().roome, "room_pc");
  EXPECT_FALSE(open_parental_gate()) << "a second gate over the first";
  EXPECT_EQ(e.count<background_cap>(), 1);
}

// Each seed is used twice: once to draw the expected numbers here, and once to let the gate draw
// them itself. An extra draw in the panel, or another order of draws, makes the two disagree.
TEST_F(GateTest, SumsAddendsAndDigitsOverManySeeds) {
  std::set<std::string> twos;
  std::set<int> wrong_seen;
  for (std::uint64_t seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    // The panel's own draws, in its order: the sum, the first addend, the right place.
    e.rng().seed(seed);
    // The range includes both ends, so the sum runs from 2 to 9. The first addend then lies
    // between 1 and the sum, which lets the second be 0 but never negative: a sum of 2 gives 1 + 1
    // or 2 + 0.
    const int sum = static_cast<int>(e.rng().irandom_range(2, 9));
    const int a = static_cast<int>(e.rng().irandom_range(1, sum));
    const int place = static_cast<int>(e.rng().irandom_range(0, 3));
    // Rewinds the generator, so that the gate opened next sees the same three draws as the lines
    // above.
    e.rng().seed(seed);
    ASSERT_TRUE(open_parental_gate());
    const background_cap* p = panel();
    ASSERT_EQ(p->sum, sum);
    EXPECT_GE(p->sum, 2);
    EXPECT_LE(p->sum, 9);
    EXPECT_GE(p->a, 1);
    EXPECT_LE(p->a, p->sum);
    EXPECT_EQ(p->b, p->sum - p->a);
    EXPECT_EQ(p->a, a);
    EXPECT_EQ(p->question, std::to_string(p->a) + " + " + std::to_string(p->b) + " = ?");
    // Questions are kept for the smallest sum alone, whose two possible forms are few enough to
    // list in full after the loop.
    if (p->sum == 2) twos.insert(p->question);

    std::vector<buton_cap*> buttons = game.all<buton_cap>();
    ASSERT_EQ(buttons.size(), 4u);
    // Sorted from left to right, so that index i can be compared with the drawn place whatever
    // order the instances come in.
    std::sort(buttons.begin(), buttons.end(), [](auto* l, auto* r) { return l->x < r->x; });
    std::set<int> digits;
    for (int i = 0; i < 4; ++i) {
      const buton_cap* b = buttons[i];
      // Steps of 110 from 352: the four buttons stand at x 352, 462, 572 and 682, all at y 382.5.
      EXPECT_NEAR(b->x, 512 + 110 * i - 160, 1e-9);
      EXPECT_NEAR(b->y, 287.5 + 175 - 80, 1e-9);
      EXPECT_EQ(b->depth, -3001);
      EXPECT_NEAR(b->image_xscale, 0.75, 1e-9);
      EXPECT_EQ(b->image_speed, 0);
      digits.insert(b->digit());
      // Checks both directions at once: the digit at the drawn place is the sum, and none of the
      // other three is.
      EXPECT_EQ(b->digit() == sum, i == place);
      if (i != place) wrong_seen.insert(b->digit());
    }
    // A set drops repeats, so a size of 4 proves the digits differ. It is also ordered, so its
    // first and last elements are the smallest and the largest digit.
    EXPECT_EQ(digits.size(), 4u);
    EXPECT_GE(*digits.begin(), 0);
    EXPECT_LE(*digits.rbegin(), 9);
    const close_cap* c = game.find<close_cap>();
    ASSERT_TRUE(c);
    // Measured from the panel's top right corner: 10 in from the right edge gives x 752, and 15
    // down from the top gives y 127.5.
    EXPECT_NEAR(c->x, 512 + 250 - 10, 1e-9);
    EXPECT_NEAR(c->y, 287.5 - 175 + 15, 1e-9);
    EXPECT_EQ(c->depth, -3001);
    EXPECT_EQ(p->depth, -3000);
    EXPECT_NEAR(p->drawn_width(), 500, 1e-9);
    EXPECT_NEAR(p->drawn_height(), 350, 1e-9);
    // The gate has to go before the next seed, because open_parental_gate() refuses while a panel
    // exists and the ASSERT above would fail.
    remove_parental_gate();
  }
  EXPECT_EQ(twos, (std::set<std::string>{"1 + 1 = ?", "2 + 0 = ?"}));
  // The sum is never below 2, so 0 and 1 can turn up on wrong buttons alone. Seeing both shows
  // that the wrong digits are drawn from the whole range.
  EXPECT_TRUE(wrong_seen.count(0) && wrong_seen.count(1)) << "0 and 1 appear as wrong digits";
}

// Runs one table of actions against a freshly opened gate. Each row names what the player does,
// whether the opener registers as a caller, and the state expected afterwards.
TEST_F(GateTest, WaysThroughAnOpenGate) {
  enum class After { Closed, Open, ParentCorner, Caller };
  struct Case {
    const char* way;
    bool as_caller;
    std::function<void(GateTest&)> act;
    After after;
  };
  // Builds an action that presses a wrong digit, slides 60 up off it, then lifts at the given
  // point. A wrong digit that still counted would close the gate, so the row that ends over the
  // panel and stays open shows that sliding off disarms it. The point is captured by value because
  // the inner function runs long after this one has returned.
  auto slide_off_to = [](double x, double y) {
    return [x, y](GateTest& t) {
      const buton_cap* b = t.wrong_button();
      t.game.press_room(0, b->x, b->y);
      t.game.step();
      t.game.move_room(0, b->x, b->y - 60);  // off the digit, still on the panel
      t.game.step(2);
      t.game.move_room(0, x, y);
      t.game.step();
      t.game.release_room(0, x, y);
      t.game.step();
    };
  };
  const Case cases[] = {
      {"a wrong digit", false, [](GateTest& t) { t.tap(t.wrong_button()->x, t.wrong_button()->y); }, After::Closed},
      {"the sum for the parent corner", false, [](GateTest& t) { t.tap(t.right_button()->x, t.right_button()->y); },
       After::ParentCorner},
      {"the sum for a caller", true, [](GateTest& t) { t.tap(t.right_button()->x, t.right_button()->y); },
       After::Caller},
      {"the sum with neither", true,
       [](GateTest& t) {
         // With the caller destroyed and roome empty, a right answer has nowhere to lead, and the
         // gate just closes. The fixture's pointer is cleared so that nothing uses the dead
         // instance.
         t.e.destroy(t.opener);
         t.opener = nullptr;
         t.tap(t.right_button()->x, t.right_button()->y);
       },
       After::Closed},
      {"the close button", false,
       [](GateTest& t) {
         const close_cap* c = t.game.find<close_cap>();
         t.tap(c->x, c->y);
       },
       After::Closed},
      {"the back key", false,
       [](GateTest& t) {
         t.game.back();
         t.game.step();
       },
       After::Closed},
      {"a release outside the panel", false, [](GateTest& t) { t.tap(kOutsideX, kOutsideY); }, After::Closed},
      {"a release inside the panel, between the buttons", false, [](GateTest& t) { t.tap(kBetweenX, kBetweenY); },
       After::Open},
      {"a digit slid off and lifted outside", false, slide_off_to(kOutsideX, kOutsideY), After::Closed},
      {"a digit slid off and lifted over the panel", false, slide_off_to(kBetweenX, kBetweenY), After::Open},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    enter("room_menu_old");
    // The globals outlive a room change, and the parent corner row ends with roome set and
    // key_block false. Opener, roome and key_block are therefore all put back before each row.
    e.destroy_all<gate::gate_opener>();
    shell_globals().roome.clear();
    shell_globals().key_block = true;
    opener = e.create<gate::gate_opener>(kOpenerX, kOpenerY, -8);
    opener->as_caller = c.as_caller;
    // The action may destroy the opener and leave the pointer dangling. The id is taken first, and
    // looking it up afterwards gives null when the instance is gone.
    const plat::InstId opener_id = opener->id();
    open_by_tap();
    ASSERT_TRUE(open()) << "the opening tap closed the gate";
    // A few idle frames show that the gate does not close late on the release that opened it.
    game.step(3);
    ASSERT_TRUE(open());
    const std::string roome = shell_globals().roome;
    EXPECT_EQ(roome, c.as_caller ? "" : "room_pc");

    c.act(*this);
    opener = e.find_as<gate::gate_opener>(opener_id);  // gone with the room or the row
    const ShellGlobals& s = shell_globals();
    // The flag is down again after every row, even after a right answer. The caller sees it raised
    // during its own call, which right_during records.
    EXPECT_FALSE(s.is_right_captcha);
    switch (c.after) {
      case After::Closed:
        EXPECT_TRUE(closed());
        EXPECT_EQ(e.room_name(), "room_menu_old");
        break;
      case After::Open:
        EXPECT_TRUE(open());
        EXPECT_EQ(s.roome, "room_pc");
        EXPECT_EQ(e.room_name(), "room_menu_old");
        break;
      case After::ParentCorner:
        EXPECT_EQ(e.room_name(), "room_pc_new");
        EXPECT_EQ(s.room_next_, "room_pc_new");
        EXPECT_EQ(s.roome, "room_pc");
        EXPECT_FALSE(s.key_block);
        EXPECT_FALSE(e.exists<background_cap>());
        break;
      // The caller is run exactly once, while the flag is up and the panel still exists.
      // Afterwards the panel and its buttons are gone, the stored caller is reset, and roome and
      // the room are as before.
      case After::Caller:
        ASSERT_TRUE(opener);
        EXPECT_EQ(opener->guarded, 1);
        EXPECT_TRUE(opener->right_during);
        EXPECT_TRUE(opener->panel_during);
        EXPECT_FALSE(e.exists<background_cap>() || e.exists<buton_cap>() || e.exists<close_cap>());
        EXPECT_EQ(s.captcha_caller, plat::kNoInstance);
        EXPECT_EQ(s.roome, roome);
        EXPECT_FALSE(s.key_block);
        EXPECT_EQ(e.room_name(), "room_menu_old");
        break;
    }
    // The opener is null where the row or the room change removed it. Where it survives, a way
    // that is not the caller's must not have run its guarded action.
    if (opener && c.after != After::Caller) {
      EXPECT_EQ(opener->guarded, 0);
    }
  }
}

// The first tap is the control: it shows that the object can be reached at this point. The same
// tap with the gate open must leave the count at 1, and it keeps the gate open because it lands
// between the buttons.
TEST_F(GateTest, APressOnThePanelReachesNothingBeneathIt) {
  under_panel* beneath = e.create<under_panel>(kBetweenX, kBetweenY, 0);
  auto& g = static_cast<plat::RecordingGraphics&>(e.gfx());
  beneath->sprite_index = g.add_image("spr_test_under", 200, 200, 1, 100, 100);
  tap(kBetweenX, kBetweenY);
  EXPECT_EQ(beneath->presses, 1) << "reachable while no gate stands";
  open_by_tap();
  tap(kBetweenX, kBetweenY);
  EXPECT_EQ(beneath->presses, 1);
  EXPECT_TRUE(open());
}

TEST_F(GateTest, AHeldDigitLeavesNoButtonBlockedWhenAnotherFingerClosesTheGate) {
  open_by_tap();
  // Copied now, because finger 0 is lifted after the gate and its buttons are gone.
  const double hx = right_button()->x, hy = right_button()->y;
  game.press_room(0, hx, hy);
  game.step();
  ASSERT_TRUE(opener->block_pressed) << "the held digit blocks the other buttons";
  game.press_room(1, kOutsideX, kOutsideY);
  game.step();
  game.release_room(1, kOutsideX, kOutsideY);
  game.step();
  ASSERT_TRUE(closed());
  // Checked while finger 0 is still down. A flag left set here would make the opener ignore the
  // tap that opens the gate again.
  e.with<button_parent>([](button_parent& b) { EXPECT_FALSE(b.block_pressed) << b.object_name(); });
  game.release_room(0, hx, hy);
  game.step();
  open_by_tap();
  EXPECT_TRUE(open()) << "the opener takes presses again";
}

TEST_F(GateTest, InTheMainMenuTheGateReportsItsOpeningAndHoldsOffTheBackKeyAndTheNotice) {
  ASSERT_EQ(services_globals().main_menu_room, "room_menu_old");
  test::allow({"parent_corner"});
  open_by_tap();
  EXPECT_EQ(test::events_of(game, "parent_corner"),
            std::vector<test::Event>{test::ev("parent_corner", R"({"captcha":"enter"})")});

  game.back();
  game.step();
  EXPECT_TRUE(closed());
  EXPECT_FALSE(e.exists<exit_dialog>());
  // Two more frames catch an exit dialog that the same back key might open late.
  game.step(2);
  EXPECT_FALSE(e.exists<exit_dialog>());

  open_by_tap();
  e.create<fake_progress_bar>(0, 0, -1000);
  // The progress bar runs to its end while the gate stands, and the notice about the connection
  // must not appear over it.
  ASSERT_TRUE(game.step_until([&] { return !e.exists<fake_progress_bar>(); }, 5000));
  EXPECT_FALSE(e.exists<no_internet>());
  EXPECT_TRUE(open());
}

}  // namespace
