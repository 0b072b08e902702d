// The way in from each menu, the praise before the end with voice on, and broken files.
#include "shell/hints/controller_hand_help.h"
#include "shell/view/fade.h"
#include "tests/action_games/drone_delivery/drone_fixture.h"
#include "tests/front_end/menu_new/menu_new_fixture.h"
#include "tests/front_end/menu_old/menu_fixture.h"

namespace {

// Goes from each menu into the drone room and then tests the two ends of a visit that need special
// conditions: the praise that delays the closing fade, and a game whose own files can't be read.
// The menu tests tap a button and wait for the room's name to change. The other two skip the
// drawing and put the drones or the controller straight into the state they need.
TEST(DroneWayIn, TheOldMenusButtonOpensTheRoom) {
  menu::MenuGame m;
  m.revisit();  // past the first visit's overlay
  m.tap(m.button(13));
  ASSERT_TRUE(m.game.step_until([&] { return m.e.room_name() == "room_g13"; }, 300)) << m.e.room_name();
  m.game.step(2);
  EXPECT_EQ(m.game.all<drone>().size(), 3u);
}

TEST(DroneWayIn, TheNewMenusButtonOpensTheRoom) {
  menu_new::MenuGame m;
  m.revisit();
  menu_button_new* b = nullptr;
  // Runs until a row has no button, and finds the right one by the room it leads to, not by its
  // place.
  for (int row = 0; menu_button_new* c = m.button(row); ++row) {
    if (c->my_room == "room_g13") b = c;
  }
  ASSERT_TRUE(b);
  m.tap(b);
  ASSERT_TRUE(m.game.step_until([&] { return m.e.room_name() == "room_g13"; }, 300)) << m.e.room_name();
}

struct End : dronet::DroneTest {};

TEST_F(End, WithVoiceOnThePraiseComesBeforeTheEnd) {
  dronet::enter(game, {"en", 1, false});
  // After the opening lines, which hold the voice queue.
  game.find<controller_hand_help>()->alarm[0] = -1;
  game.step(900);
  for (drone* d : game.all<drone>()) e.destroy(d);
  game.step();
  shell_globals().game_over_show = false;
  ctl().user_event(1);
  ASSERT_NE(ctl().praise, -1);
  EXPECT_GT(ctl().alarm[1], 0);
  EXPECT_FALSE(e.exists<fade>());
  // The limit is worked out once, before the first frame, so the fade must come within the
  // praise's remaining time and two frames.
  ASSERT_TRUE(game.step_until([&] { return e.exists<fade>(); }, ctl().alarm[1] + 2));
}

TEST(DroneBrokenFiles, ABrokenSkeletonAndAMissingSoundStillPlay) {
  test::TestGameOptions o = test::returning_player_options();
  // The contents are replaced before the game is built, so loading meets the damaged files.
  o.files.push_back({"sd/drone_delivery/sprites/drone.json", "{ not a skeleton"});
  o.files.push_back({"sd/drone_delivery/sprites/h.png", "not a png"});
  o.files.push_back({"sd/drone_delivery/sounds/snd_drone_fly.ogg", "OggS broken"});
  test::TestGame game(o);
  auto& g = static_cast<plat::RecordingGraphics&>(game.engine().gfx());
  g.add_image("spr_mask_scr", 1, 1, 1, 0, 0);
  g.add_image("spr_button_back", 100, 100, 2, 50, 50);
  test::boot_to_menu(game);
  dronet::enter(game, {"en", 1, false});
  game.step(2);
  mail_controller& c = *game.find<mail_controller>();
  EXPECT_EQ(c.spr_drone, game.engine().gfx().gear()) << "the placeholder";
  EXPECT_TRUE(game.has_debug_line("SPRITE LOAD FATAL ERROR! spr_helipad file: sd/drone_delivery/sprites/h.png"));
  // A sound that fails to load is -1.
  EXPECT_EQ(c.snd_drone_fly, -1);
  std::vector<drone*> ds = game.all<drone>();
  ASSERT_EQ(ds.size(), 3u);
  mail& office = *game.find<mail>();
  drone& d = *ds[0];
  // Stands in for a whole flight: busy and at the office's x, the drone gets its end of path by
  // hand.
  d.busy = true;
  d.x = office.x;
  d.on_path_end();
  // Kept because the drone is destroyed during the wait, after which its pointer must not be used.
  const plat::InstId id = d.id();
  // Unloads and flies off without its skeleton or its flight sound.
  ASSERT_TRUE(game.step_until([&] { return !game.engine().exists(id); }, 1200));
  EXPECT_TRUE(game.find<box_unloaded>());
}

}  // namespace
