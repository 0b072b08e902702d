// The way in: the race's button in each main menu opens room_g9 once its pack
// is ready.
#include "action_games/race/race_control.h"
#include "front_end/menu_old/btn_g.h"
#include "tests/front_end/menu_new/menu_new_fixture.h"

namespace {

TEST(RaceWayIn, FromTheOldMenu) {
  menu::MenuGame m;
  m.revisit();
  btn_menu_item_parent_old* b = m.button(9);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->res, "race_game");
  m.tap(b);
  ASSERT_TRUE(m.game.step_until([&] { return m.e.room_name() == "room_g9"; }, 60));
  m.game.step();
  EXPECT_TRUE(m.e.exists<race_control>());
}

TEST(RaceWayIn, FromTheNewMenu) {
  menu_new::MenuGame m;
  m.revisit();
  const menu_button_new* b = m.button(9);
  ASSERT_EQ(b->my_room, "room_g9");
  m.press(b);
  m.game.step();
  m.release(b);
  ASSERT_TRUE(m.game.step_until([&] { return m.e.room_name() == "room_g9"; }, 60));
  m.game.step();
  EXPECT_TRUE(m.e.exists<race_control>());
}

}  // namespace
