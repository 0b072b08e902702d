// What keeps the menu's buttons from piling taps: the five guards, the gate's own
// guard on the items' action, and the corner button's road into the parental gate.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "front_end/gate/background_cap.h"
#include "front_end/menu_old/button_parent_controll.h"
#include "front_end/packs/progress_bar.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/dialogs/fake_progress_bar.h"
#include "shell/dialogs/no_internet.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "tests/front_end/menu_old/menu_fixture.h"

namespace {

using menu::MenuGame;

// These tests drive the old menu by finger presses and also by calling user_event(15), the action
// behind a button, directly. The two ways are guarded separately: menu_input_blocked() covers
// presses, while the action has to refuse by itself when the gate is up. The later tests follow
// the corner button into the gate, out by the back key, and on through the right answer.
TEST(MenuGuards, NoButtonTakesAPressWhileAnyGuardIsUp) {
  struct Guard {
    std::string name;
    std::function<void(plat::Engine&)> raise;
  };
  const Guard cases[] = {
      {"gate", [](plat::Engine&) { open_parental_gate(); }},
      {"no_internet", [](plat::Engine& e) { e.create<no_internet>(900, 500, -1000); }},
      {"exit_dialog", [](plat::Engine& e) { e.create<exit_dialog>(0, 0, -1000); }},
      {"fake_progress_bar", [](plat::Engine& e) { e.create<fake_progress_bar>(900, 500, -1000); }},
      {"progress_bar", [](plat::Engine& e) { e.create<progress_bar>(0, 0, -1000); }},
  };
  MenuGame m;
  plat::Engine& e = m.e;
  m.revisit();
  // The baseline: with nothing raised the menu is open to input, so a block seen in the loop comes
  // from the guard.
  EXPECT_FALSE(menu_input_blocked());
  for (const Guard& c : cases) {
    SCOPED_TRACE(c.name);
    m.revisit();
    c.raise(e);
    EXPECT_TRUE(menu_input_blocked());
    btn_menu_item_parent_old* item = m.button(3);
    const button_parent_controll* corner = m.game.find<button_parent_controll>();
    m.game.press_room(0, item->x, item->y);
    m.game.press_room(1, corner->x, corner->y);
    m.game.step();
    EXPECT_FALSE(item->mouse_down);
    EXPECT_FALSE(corner->mouse_down);
    m.game.release_room(0, item->x, item->y);
    m.game.release_room(1, corner->x, corner->y);
    m.game.step();
    EXPECT_EQ(e.room_name(), "room_menu_old");
  }
  // Without a guard the same press holds the button.
  m.revisit();
  // Proves that these coordinates do hit the button; otherwise the checks above could pass on a
  // plain miss.
  m.game.press_room(0, m.button(3)->x, m.button(3)->y);
  m.game.step();
  EXPECT_TRUE(m.button(3)->mouse_down);
}

TEST(MenuGuards, AnItemsActionDoesNothingWhileTheGateIsUp) {
  MenuGame m;
  m.revisit();
  ASSERT_TRUE(open_parental_gate());
  shell_globals().say_paint = 0;
  m.button(5)->user_event(15);
  m.game.step();
  EXPECT_EQ(m.e.room_name(), "room_menu_old");
  // The item must not even begin its press animation.
  EXPECT_EQ(get_anim(*m.button(5)), "idle");
  EXPECT_EQ(shell_globals().say_paint, 0);
}

TEST(MenuGuards, TheCornerButtonOpensTheGateToTheParentCorner) {
  MenuGame m;
  plat::Engine& e = m.e;
  m.revisit();
  const button_parent_controll* corner = m.game.find<button_parent_controll>();
  m.tap(corner);
  const background_cap* panel = m.game.find<background_cap>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->x, 512);
  EXPECT_EQ(panel->y, 287.5);
  EXPECT_EQ(panel->depth, -3000);
  EXPECT_EQ(shell_globals().roome, "room_pc");
  const close_cap* close = m.game.find<close_cap>();
  ASSERT_NE(close, nullptr);
  // The close button sits at the panel's upper right corner, 10 in and 15 down. For a panel drawn
  // 600 x 400 that would be x = 512 + 300 - 10 = 802 and y = 287.5 - 200 + 15 = 102.5.
  EXPECT_EQ(close->x, 512 + panel->drawn_width() / 2 - 10);
  EXPECT_EQ(close->y, 287.5 - panel->drawn_height() / 2 + 15);
  EXPECT_EQ(close->depth, -3001);
  EXPECT_NE(shell_globals().last_sound, -1) << "the prompt voice";
  m.game.step(5);
  EXPECT_TRUE(e.exists<background_cap>()) << "the opening tap leaves it open";

  // The back key closes the gate and opens no exit dialog.
  m.game.back();
  m.game.step(2);
  EXPECT_FALSE(e.exists<background_cap>());
  EXPECT_FALSE(e.exists<exit_dialog>());
  // With the gate gone, the same key now reaches the exit dialog.
  m.game.back();
  m.game.step(2);
  EXPECT_TRUE(e.exists<exit_dialog>());
  // The exit dialog is a guard too, so it must be gone before the corner button can be tapped
  // again.
  ASSERT_TRUE(m.game.step_until([&] { return !e.exists<exit_dialog>(); }, 400));

  // The right answer leads to the parent corner.
  m.tap(m.game.find<button_parent_controll>());
  ASSERT_TRUE(e.exists<background_cap>());
  // The answer is taken from the panel and matched to a digit button; if none carries it, right
  // stays null and tap() reports a failure.
  const int sum = m.game.find<background_cap>()->sum;
  const buton_cap* right = nullptr;
  for (buton_cap* b : m.game.all<buton_cap>()) {
    if (b->digit() == sum) right = b;
  }
  m.tap(right);
  m.game.step();
  EXPECT_EQ(e.room_name(), "room_pc_new");
}

TEST(MenuGuards, TheCornerButtonOpensNothingOverTheNoConnectionNotice) {
  MenuGame m;
  m.revisit();
  button_parent_controll* corner = m.game.find<button_parent_controll>();
  m.e.create<no_internet>(512, 287.5, -1000);
  // Called without a finger, so the refusal tested is the action's own.
  corner->user_event(15);
  EXPECT_FALSE(m.e.exists<background_cap>());
}

}  // namespace
