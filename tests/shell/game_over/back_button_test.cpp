// The back button: its place per room, its actions and the device back key.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/runtime/engine.h"
#include "shell/services_globals.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/dialogs/fake_progress_bar.h"
#include "shell/game_over/game_over.h"
#include "shell/globals.h"
#include "shell/dialogs/no_internet.h"
#include "shell/sound/player.h"
#include "tests/shell/game_over/cycle_fixture.h"

namespace {

using cycle::CycleTest;
using cycle::kGameRoom;

// The language screen's list entry, reached by name.
class btn_language : public plat::Instance {
  OBJECT(btn_language, plat::Instance)
};

// What the back button looks like once its room end has run.
class at_room_end : public plat::Instance {
  OBJECT(at_room_end, plat::Instance)

 public:
  // Not owned. It has to be set before the first room end, which reads it without a check; the
  // creating call does so in its setup function.
  button_back* back = nullptr;
  double x = 0, y = 0, scale = 0, frame = 0;
  // Without this the observer would go with its room and could not compare one room end after
  // another.
  void on_create() override { persistent = true; }
  void on_room_end() override {
    x = back->x;
    y = back->y;
    scale = back->image_xscale;
    frame = back->image_index;
  }
};

struct BackButtonTest : CycleTest {
  void SetUp() override {
    // Registered before the base SetUp, which starts the game and creates the button, so the name
    // can already be found when the button looks for it.
    plat::TypeRegistry::get().add(btn_language::static_type());
    CycleTest::SetUp();
  }
};

TEST_F(BackButtonTest, StandsInEachRoomsCornerAndHidesElsewhere) {
  // TR and TL stand 56 in from the top and their side, Inset stands 60 in from the top left, and
  // Hidden has no place to check.
  enum Corner { TR, TL, Inset, Hidden };
  struct Case {
    const char* room;
    Corner corner;
    double scale;
    int frame;
  } cases[] = {
      {"room_pc_new", TR, 0.8, 1},  {"room_roadmap", TR, 0.8, 0}, {"room_g1", TR, 0.8, 0},
      {"room_g3", TR, 0.8, 0},      {"room_g9", TR, 0.8, 0},      {"room_g13", TR, 0.8, 0},
      {"room_g14", TR, 1.04, 0},    {"room_g5", Inset, 0.8, 0},   {"room_g4", TL, 0.8, 0},
      {"room_g7", TL, 0.8, 0},      {"room_language", TL, 0.8, 0}, {"room_galery", TL, 0.8, 0},
      {kGameRoom, TR, 0.8, 0},      {"room_menu_old", Hidden, 0.8, 0}, {"room_menu_new", Hidden, 0.8, 0},
      {"rm_short_3_land", Hidden, 0.8, 0}, {"room_change_outfit", Hidden, 0.8, 0}, {"room_g2", TR, 0.8, 0},
  };
  // The rooms are entered one after another with the same button. The last row comes right after
  // four hidden rooms, so it also shows that visibility and depth are restored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    enter(c.room);
    const ViewGlobals& v = view_globals();
    EXPECT_NEAR(back->image_xscale, c.scale, 1e-9);
    EXPECT_NEAR(back->start_x_scale, c.scale, 1e-9);
    // The smallest size follows the room's scale: 0.72 at 0.8 and 0.936 at 1.04.
    EXPECT_NEAR(back->btn_min_size, 0.9 * c.scale, 1e-9);
    EXPECT_EQ(back->image_index, c.frame);
    if (c.corner == Hidden) {
      EXPECT_FALSE(back->visible);
      EXPECT_EQ(back->depth, 99999);
      continue;
    }
    EXPECT_TRUE(back->visible);
    EXPECT_EQ(back->depth, -2000);
    // For a view that starts at x 100 and is 1000 wide, TR gives 1044, TL 156 and Inset 160.
    const double x = c.corner == TR ? v.view_x + v.view_width - 56 : c.corner == TL ? v.view_x + 56 : v.view_x + 60;
    const double y = c.corner == Inset ? v.view_y + 60 : v.view_y + 56;
    EXPECT_NEAR(back->x, x, 1e-9);
    EXPECT_NEAR(back->y, y, 1e-9);
  }
}

TEST_F(BackButtonTest, FollowsTheCameraInTheRaceAndTheBirdsAttackAndGoesBackOnLeaving) {
  // The place where the button was created, to which leaving the room must return it.
  const double start_x = back->xstart, start_y = back->ystart;
  enter("room_g14");
  e.view().x = 900;
  game.step();
  // 72.8 is the usual 56 enlarged with the button, times 1.04 / 0.8. It applies once the button
  // follows the camera; on entering the room it still stands at 56.
  EXPECT_NEAR(back->x, 900 + e.view().w - 72.8, 1e-9);
  EXPECT_NEAR(back->y, e.view().y + 72.8, 1e-9);

  double cam_x = 1500, cam_y = -20;
  // The function reads the two variables by reference, so changing cam_x later moves the camera
  // without setting the row again.
  back_row("room_g9").camera_offset = [&] { return std::make_pair(cam_x, cam_y); };
  enter("room_g9");
  game.step();
  // The offset is added to the place within the view: 56 from the top with a camera at -20 gives y
  // 36.
  EXPECT_NEAR(back->x, view_globals().view_width - 56 + 1500, 1e-9);
  EXPECT_NEAR(back->y, 56 - 20, 1e-9);
  cam_x = 2000;
  game.step();
  EXPECT_NEAR(back->x, view_globals().view_width - 56 + 2000, 1e-9);

  e.room_goto("room_menu_old");
  game.step();
  // The menu hides the button without placing it, so this position comes from the reset at room
  // end.
  EXPECT_NEAR(back->x, start_x, 1e-9);
  EXPECT_NEAR(back->y, start_y, 1e-9);
  EXPECT_NEAR(back->image_xscale, 0.8, 1e-9);
}

// Only the race and the birds-attack game put the button back at its start at room
// end; elsewhere it keeps its place, size and frame until the next room places it.
TEST_F(BackButtonTest, RoomEndResetsTheButtonOnlyInTheRaceAndTheBirdsAttack) {
  // Made after the button, so its room end runs after the button's.
  auto* seen = e.create<at_room_end>(0, 0, 0, [&](at_room_end& s) { s.back = back; });
  struct Case {
    const char* room;
    bool reset;
  } cases[] = {{"room_g9", true}, {"room_g14", true}, {"room_pc_new", false}, {"room_g1", false},
               {"room_g5", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    enter(c.room);
    // Taken before leaving, as the kept values can be compared with nothing else. room_pc_new is
    // the telling case with its frame 1, which a reset would turn into 0.
    const double x = back->x, y = back->y, scale = back->image_xscale, frame = back->image_index;
    enter("room_menu_old");
    if (c.reset) {
      EXPECT_NEAR(seen->x, back->xstart, 1e-9);
      EXPECT_NEAR(seen->y, back->ystart, 1e-9);
      EXPECT_NEAR(seen->scale, 0.8, 1e-9);
      EXPECT_EQ(seen->frame, 0);
    } else {
      EXPECT_NEAR(seen->x, x, 1e-9);
      EXPECT_NEAR(seen->y, y, 1e-9);
      EXPECT_NEAR(seen->scale, scale, 1e-9);
      EXPECT_EQ(seen->frame, frame);
      EXPECT_NEAR(back->x, x, 1e-9) << "hidden where it stood";
    }
  }
}

TEST_F(BackButtonTest, TapInAGameRemovesThePlayersAndCreatesOneExitTransition) {
  e.create<player>(0, 0, 0);
  tap_room(back->x, back->y);
  // tap_room ends with the frame of the release, and the back action needs one more.
  game.step();
  EXPECT_EQ(win_ends(), 1);
  EXPECT_FALSE(e.exists<player>());
  tap_room(back->x, back->y);
  game.step();
  EXPECT_EQ(win_ends(), 1) << "no second transition";
}

// The room's preparation runs with the button action, the back action in the next
// frame, however the button action was raised.
TEST_F(BackButtonTest, BackActionRunsTheFrameAfterTheButtonAction) {
  std::uint64_t prepared = 0, acted = 0;
  // A reference into the table of rows, so the two functions below replace the real ones. No
  // transition is created, and the room can be left over and over.
  BackRow& row = back_row(kGameRoom);
  row.prepare = [&] { prepared = e.frame_number(); };
  row.action = [&] { acted = e.frame_number(); };
  struct Case {
    const char* what;
    std::function<void()> raise;  // inputs for the next frame
  } cases[] = {
      {"tap", [&] {
         game.press_room(0, back->x, back->y);
         game.step();
         game.release_room(0, back->x, back->y);
       }},
      {"back key", [&] { game.back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prepared = acted = 0;
    c.raise();
    // Read before the step, this is the number the callbacks see during it. With 40, the
    // preparation runs in 40 and the action in 41, and three more steps leave it at 41.
    const std::uint64_t frame = e.frame_number();
    game.step();
    EXPECT_EQ(prepared, frame);
    EXPECT_EQ(acted, 0u) << "not in the frame of the button action";
    game.step();
    EXPECT_EQ(acted, frame + 1);
    game.step(3);
    EXPECT_EQ(acted, frame + 1) << "once";
  }
}

TEST_F(BackButtonTest, TouchIsRefusedWhileTheCelebrationOrANoticeIsUp) {
  e.create<game_over>(0, 0, -9999);
  tap_room(back->x, back->y);
  // The extra frame matters: the action comes late, so a count of 0 right after the tap would
  // prove nothing.
  game.step();
  EXPECT_EQ(win_ends(), 0);
  // Removed first, so that the notice alone has to refuse the second tap.
  e.destroy_all<game_over>();
  e.create<no_internet>(0, 0, -1000);
  tap_room(back->x, back->y);
  game.step();
  EXPECT_EQ(win_ends(), 0);
}

TEST_F(BackButtonTest, BackKeyInAGameCreatesOneExitTransition) {
  game.back();
  // One frame for the button action and one for the back action. The second key press finds the
  // transition already there and adds none.
  game.step(2);
  EXPECT_EQ(win_ends(), 1);
  game.back();
  game.step(2);
  EXPECT_EQ(win_ends(), 1);
}

TEST_F(BackButtonTest, BackKeyClosesANoticeFirstAndDoesNothingWhereTheButtonIsHidden) {
  e.create<no_internet>(0, 0, -1000);
  game.back();
  // The notice uses up the key press: more frames than the action needs go by and no transition
  // appears.
  game.step(3);
  EXPECT_FALSE(e.exists<no_internet>());
  EXPECT_EQ(win_ends(), 0);

  enter("room_change_outfit");
  game.back();
  game.step(2);
  EXPECT_EQ(win_ends(), 0);
}

// The button is hidden in the menu too, yet here the key does something. The dialog is there after
// one frame, without the extra frame of the back action, and the players stay, unlike on leaving a
// game.
TEST_F(BackButtonTest, BackKeyInTheMainMenuOpensTheExitDialogOnce) {
  enter("room_menu_old");
  e.create<player>(0, 0, 0);
  game.back();
  game.step();
  EXPECT_EQ(e.count<exit_dialog>(), 1);
  EXPECT_TRUE(e.exists<player>()) << "the dialog is all that happens";
  game.back();
  game.step(2);
  EXPECT_EQ(e.count<exit_dialog>(), 1);
  EXPECT_EQ(win_ends(), 0);
}

// One key press does one thing: it takes the bar away and does not go on to open the dialog.
TEST_F(BackButtonTest, BackKeyInTheMainMenuRemovesAFakeProgressBarInstead) {
  enter("room_menu_old");
  e.create<fake_progress_bar>(0, 0, 0);
  game.back();
  game.step();
  EXPECT_FALSE(e.exists<fake_progress_bar>());
  EXPECT_FALSE(e.exists<exit_dialog>());
}

TEST_F(BackButtonTest, ColouringBookLeavesThroughThePromoOnEverySecondVisit) {
  struct Case {
    double visits;
    double ad;
    // The promo needs an even count above 0 and ad set: 2 and 4 pass, 1 and 3 are odd, 0 is even
    // but does not count, and 2 without the ad fails.
    bool promo;
  } cases[] = {{2, 1, true}, {4, 1, true}, {1, 1, false}, {3, 1, false}, {0, 1, false}, {2, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("visits " + std::to_string(c.visits) + " ad " + std::to_string(c.ad));
    enter("room_g5");
    // A transition left from the case before would spoil the count below.
    e.destroy_all<win_end>();
    // Set after entering, so the key press meets exactly the values of the case.
    shell_globals().paint_enter_count = c.visits;
    services_globals().ad = c.ad;
    game.back();
    game.step(3);
    EXPECT_EQ(e.room_name(), c.promo ? "rm_qb_promo" : "room_g5");
    EXPECT_EQ(win_ends(), c.promo ? 0 : 1);
    // Going to the promo starts the count again from 0; leaving the usual way does not touch it.
    EXPECT_EQ(shell_globals().paint_enter_count, c.promo ? 0 : c.visits);
  }
}

TEST_F(BackButtonTest, FrontEndRoomsGoBackTheirOwnWay) {
  // The language screen has no fixed way back: it returns to the room named here. The other three
  // rooms have their own targets.
  services_globals().room_pre = "room_menu_new";
  struct Case {
    const char* from;
    const char* to;
  } cases[] = {{"room_galery", "room_g5"},
               {"room_roadmap", "room_pc_new"},
               {"room_pc_new", "room_menu_old"},
               {"room_language", "room_menu_new"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    enter(c.from);
    tap_room(back->x, back->y);
    game.step(2);
    EXPECT_EQ(e.room_name(), c.to);
  }
}

TEST_F(BackButtonTest, LanguageScreenWithoutALanguageIgnoresTheKeyAndTheList) {
  // A code that is not an offered language counts as none chosen.
  shell_globals().current_mod = "xx";
  enter("room_language");
  e.create<btn_language>(0, 0, 0);
  game.step();
  EXPECT_FALSE(back->visible);
  game.back();
  game.step(3);
  EXPECT_EQ(e.room_name(), "room_language");

  // A language chosen, the list still up: the button shows again once the list is gone.
  shell_globals().current_mod = "de";
  game.step();
  EXPECT_FALSE(back->visible);
  e.destroy_all<btn_language>();
  game.step();
  EXPECT_TRUE(back->visible);
}

TEST_F(BackButtonTest, LanguageScreenCancelsARunningDownloadInsteadOfLeaving) {
  bool loading = true;
  // Both hooks share one flag: the first tap finds it true and stops the download, the second
  // finds it false and leaves for room_pre.
  cycle_hooks().language_loading = [&] { return loading; };
  cycle_hooks().language_stop_loading = [&] { loading = false; };
  services_globals().room_pre = "room_pc_new";
  enter("room_language");
  tap_room(back->x, back->y);
  game.step(2);
  EXPECT_EQ(e.room_name(), "room_language");
  EXPECT_FALSE(loading);
  tap_room(back->x, back->y);
  game.step(2);
  EXPECT_EQ(e.room_name(), "room_pc_new");
}

TEST_F(BackButtonTest, LeavingTheBirdsAttackMarksItsFirstEntryAgain) {
  enter("room_g14");
  // Cleared by hand after entering, so a true value below can only come from going back.
  shell_globals().g14_first_enter = false;
  game.back();
  game.step(2);
  EXPECT_TRUE(shell_globals().g14_first_enter);
  EXPECT_EQ(win_ends(), 1);
}

}  // namespace
