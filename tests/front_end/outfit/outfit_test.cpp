// The outfit cabinet: the drawer, the pieces and their carry, drops on the bear, the
// arrows, the veil, the saved outfit, and the routines the games' bears read it with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "front_end/outfit/cabinet_close_btn.h"
#include "front_end/outfit/cabinet_ui.h"
#include "front_end/outfit/outfit.h"
#include "front_end/outfit/outfit_bear.h"
#include "front_end/outfit/outfit_bg_fade.h"
#include "front_end/outfit/outfit_cabinet_buttons_parent.h"
#include "front_end/outfit/outfit_register.h"
#include "front_end/outfit/pombly_open_outfit_button.h"
#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"
#include "shell/boot/outfit.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/touch/mtPool.h"
#include "shell/utilities/utilities.h"
#include "shell/view/setup_view.h"
#include "tests/support/test_game.h"

namespace {

struct OutfitTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  plat::RecordingGraphics& g = static_cast<plat::RecordingGraphics&>(e.gfx());

  void SetUp() override {
    declare_rooms(e);
    register_outfit(e);
    e.define_room("room_start").on_create([] { setup_view(); });
    // The numbers are width, height, frame count and origin. Hats, dresses and shoes have seven
    // frames: 0 to 5 for the six outfits and 6 for the empty slot. The worn dress has no empty
    // slot and needs six.
    g.add_image("spr_hat", 150, 110, 7, 75, 55);
    g.add_image("spr_dress", 180, 180, 7, 90, 90);
    g.add_image("spr_shoes", 150, 90, 7, 75, 45);
    g.add_image("spr_dress_wear", 150, 150, 6, 75, 75);
    g.add_image("spr_cabinet_ui", 430, 520, 1, 0, 260);
    g.add_image("spr_outfit_open_button", 120, 120, 2, 60, 60);
    g.add_image("spr_cabinet_close_btn", 80, 80, 1, 40, 40);
    g.add_image("spr_outfit_arrow", 90, 90, 1, 45, 45);
    // The skin named default means that the bear wears no outfit. It is set before the cabinet is
    // entered, because the bear and the pieces take their first state from it.
    shell_globals().pombly_skin_map = plat::Json{{"skin", "default"}};
    game.start("room_start");
    e.create<mtPool>(0, 0, 0);
  }

  void enter() {
    e.room_goto("room_change_outfit");
    game.step();
    // A failed assertion here leaves this helper but not the test that called it, which goes on
    // and reports its own failures.
    ASSERT_EQ(e.room_name(), "room_change_outfit");
  }
  cabinet_ui* drawer() { return game.find<cabinet_ui>(); }
  outfit_bear* bear() { return game.find<outfit_bear>(); }
  pombly_open_outfit_button* open_button() { return game.find<pombly_open_outfit_button>(); }
  // An outfit number and a row name exactly one of the 18 pieces. The row is compared exactly, so
  // callers pass the constants of outfit. The result is null when no piece matches.
  outfit* piece(int index, double row) {
    for (outfit* p : game.all<outfit>())
      if (p->index == index && p->row_y == row) return p;
    return nullptr;
  }
  template <class T>
  T* arrow() {
    return game.find<T>();
  }
  void tap(const plat::Instance* i) {
    // The position is copied before the press, so the release lands on the same spot even if the
    // thing has begun to move.
    const double x = i->x, y = i->y;
    game.press_room(0, x, y);
    game.step();
    game.release_room(0, x, y);
    game.step();
  }
  // Opens the drawer and lets it and the pieces settle.
  void open() {
    tap(open_button());
    game.step(40);
  }
  void scroll_to(int position) {
    // Only the right arrow is used, and it goes from 5 back to 0, so each position from 0 to 5 is
    // reached in the end. Any other number would loop for ever. The 12 frames give a press time to
    // count before the position is read again.
    while (arrow<outfit_arrow_right>()->position != position) {
      tap(arrow<outfit_arrow_right>());
      game.step(12);
    }
    game.step(30);
  }
  // Takes a piece and moves the finger to (x, y), where it stays.
  void drag(outfit* p, double x, double y) {
    game.press_room(0, p->x, p->y);
    game.step();
    game.move_room(0, x, y);
    game.step(40);
  }
  void drop(double x, double y) {
    game.release_room(0, x, y);
    game.step();
  }
};

TEST_F(OutfitTest, AFirstRunShowsTheBearUndressedAndEveryOutfitInTheDrawer) {
  enter();
  ASSERT_NE(bear(), nullptr);
  EXPECT_EQ(skeleton_hook::skin(*bear()), "skin_default");
  EXPECT_EQ(get_anim(*bear()), "attention");
  // Six outfits with a hat, a dress and a pair of shoes each.
  EXPECT_EQ(game.all<outfit>().size(), 18u);
  for (outfit* p : game.all<outfit>()) EXPECT_FALSE(p->in_use);
  EXPECT_EQ(drawer()->x, view_globals().view_x - 416);
  // The strip's middle is 207.5 from the drawer's left edge and the columns are 323 apart. Outfit
  // n therefore starts at 207.5 + 323 * n, which puts outfit 1 one column to the right of the
  // strip.
  EXPECT_EQ(piece(1, outfit::kDressY)->x, drawer()->x + 207.5 + 323);
  EXPECT_EQ(arrow<outfit_arrow_left>()->x, drawer()->x + 70);
  EXPECT_EQ(arrow<outfit_arrow_right>()->offset_x, 340);
  EXPECT_EQ(open_button()->depth, -10);
  ASSERT_TRUE(game.step_until([&] { return get_anim(*bear()) != "attention"; }, 200));
  EXPECT_TRUE(get_anim(*bear()) == "idle_0" || get_anim(*bear()) == "idle_1");
}

TEST_F(OutfitTest, OpeningSlidesTheDrawerUnderTheVeilAndASecondPressDoesNothing) {
  enter();
  // The closed drawer stands at view_x - 416 and the open one at view_x + 10. That is a way of
  // 426, the same amount by which the pieces' targets move below.
  const double open_x = view_globals().view_x + 10;
  game.press_room(0, open_button()->x, open_button()->y);
  game.step();
  EXPECT_TRUE(drawer()->open);
  EXPECT_EQ(open_button()->image_index, 1);
  EXPECT_EQ(open_button()->depth, -150);
  double x = drawer()->x;
  for (int i = 0; i < 3; ++i) {
    game.step();
    // Each frame covers 0.4 of the way that is left, so a distance of 100 shrinks to 60, then 36,
    // then 21.6. The drawer starts fast and settles gently.
    EXPECT_NEAR(drawer()->x, x + (open_x - x) * 0.4, 1e-9);
    x = drawer()->x;
  }
  game.step(6);
  ASSERT_NE(game.find<outfit_bg_fade>(), nullptr);
  // One frame for the press, three in the loop and six more make ten, at 0.05 each.
  EXPECT_NEAR(game.find<outfit_bg_fade>()->alpha, 0.5, 1e-5) << "after 10 frames";
  const cabinet_close_btn* close = game.find<cabinet_close_btn>();
  ASSERT_NE(close, nullptr);
  const ViewGlobals& v = view_globals();
  // Half of the button's 80 pixels plus a gap of 15 keeps it inside the view's lower right corner.
  EXPECT_EQ(close->x, v.view_x + v.view_width - 40 - 15);
  EXPECT_EQ(close->y, v.view_y + v.view_height - 40 - 15);
  for (outfit* p : game.all<outfit>()) EXPECT_EQ(p->target_x, p->create_x + 426);

  game.release_room(0, open_button()->x, open_button()->y);
  game.step();
  // A second full tap on an open drawer must not add another veil or close button, nor move the
  // pieces' targets by 426 again.
  tap(open_button());
  EXPECT_EQ(game.all<outfit_bg_fade>().size(), 1u);
  EXPECT_EQ(game.all<cabinet_close_btn>().size(), 1u);
  for (outfit* p : game.all<outfit>()) EXPECT_EQ(p->target_x, p->create_x + 426);
}

TEST_F(OutfitTest, TheOutfitComesAlongInAColumnWhicheverPieceIsTaken) {
  enter();
  open();
  scroll_to(2);
  // Each row is grabbed once, because the column must look the same whether the finger holds the
  // hat, the dress or the shoes. The other two pieces arrange themselves around the one that is
  // held.
  for (double row : {outfit::kHatY, outfit::kDressY, outfit::kShoesY}) {
    SCOPED_TRACE("row " + std::to_string(row));
    drag(piece(2, row), 300, 300);
    outfit* hat = piece(2, outfit::kHatY);
    outfit* dress = piece(2, outfit::kDressY);
    outfit* shoes = piece(2, outfit::kShoesY);
    EXPECT_NEAR(dress->y - hat->y, 110.6, 1e-6);
    EXPECT_NEAR(shoes->y - dress->y, 128.4, 1e-6);
    EXPECT_EQ(hat->x, dress->x);
    EXPECT_EQ(shoes->x, dress->x);
    // While one is dragged, the arrows, the close button and the other pieces refuse.
    const int position = arrow<outfit_arrow_right>()->position;
    // A second finger is used, since finger 0 still holds the piece. The tries must have no effect
    // for as long as that hold lasts.
    game.press_room(1, arrow<outfit_arrow_right>()->x, arrow<outfit_arrow_right>()->y);
    game.step();
    game.release_room(1, arrow<outfit_arrow_right>()->x, arrow<outfit_arrow_right>()->y);
    game.step(12);
    EXPECT_EQ(arrow<outfit_arrow_right>()->position, position);
    const cabinet_close_btn* close = game.find<cabinet_close_btn>();
    ASSERT_NE(close, nullptr);
    game.press_room(1, close->x, close->y);
    game.step();
    game.release_room(1, close->x, close->y);
    game.step(12);
    EXPECT_NE(game.find<cabinet_close_btn>(), nullptr);
    drop(300, 300);
    game.step(60);
    EXPECT_NEAR(dress->y, outfit::kDressY, 1) << "glides back";
  }
}

TEST_F(OutfitTest, ADropOnTheBearDressesItAndSavesTheOutfit) {
  enter();
  open();
  scroll_to(2);
  // The bear's greeting animation has to be over first. Otherwise it could end during the first
  // drag, and the comparison with the kept animation would fail for a reason that has nothing to
  // do with the drop.
  ASSERT_TRUE(game.step_until([&] { return get_anim(*bear()) != "attention"; }, 200));
  const std::string before = get_anim(*bear());
  // Beside the bear: nothing is saved, the bear goes on.
  drag(piece(2, outfit::kDressY), 450, 300);
  drop(450, 300);
  EXPECT_FALSE(piece(2, outfit::kDressY)->in_use);
  EXPECT_EQ(get_anim(*bear()), before);
  EXPECT_EQ(shell_globals().pombly_skin_map["skin"], "default");
  game.step(60);

  drag(piece(2, outfit::kDressY), 700, 200);
  drop(700, 200);
  EXPECT_EQ(skeleton_hook::skin(*bear()), "skin_2");
  EXPECT_TRUE(get_anim(*bear()) == "right_0" || get_anim(*bear()) == "right_1");
  // The outfit is read back from the file and not from the globals, so this checks what the next
  // start of the game would find.
  const std::optional<plat::Json> saved = plat::protected_map_load(plat::data_path("outfit_skin.dat"));
  ASSERT_TRUE(saved);
  EXPECT_EQ((*saved)["skin"], 2);
  // Only the dress was dropped, yet the outfit is worn as a whole and all three pieces count as
  // used.
  for (double row : {outfit::kHatY, outfit::kDressY, outfit::kShoesY}) EXPECT_TRUE(piece(2, row)->in_use);

  // The strip: outfit 2's hat and shoes show nothing, its dress slot the empty frame.
  game.step(40);
  // The space after the 6 ends the frame number, so the text cannot match a longer number that
  // begins with 6. One such call is expected, for the slot of outfit 2.
  const std::string empty_dress = "draw_image spr_dress 6 ";
  EXPECT_EQ(std::count_if(g.calls.begin(), g.calls.end(),
                          [&](const std::string& c) { return c.rfind(empty_dress, 0) == 0; }),
            1);
  for (const std::string& c : g.calls) {
    EXPECT_NE(c.rfind("draw_image spr_hat 2 ", 0), 0u) << c;
    EXPECT_NE(c.rfind("draw_image spr_shoes 2 ", 0), 0u) << c;
  }

  // A later drop of outfit 4 returns outfit 2 to its slots.
  scroll_to(4);
  drag(piece(4, outfit::kHatY), 700, 200);
  drop(700, 200);
  EXPECT_EQ(skeleton_hook::skin(*bear()), "skin_4");
  for (double row : {outfit::kHatY, outfit::kDressY, outfit::kShoesY}) {
    EXPECT_FALSE(piece(2, row)->in_use);
    EXPECT_TRUE(piece(4, row)->in_use);
  }
  EXPECT_EQ(shell_globals().pombly_skin_map["skin"], 4);

  // Leaving and coming back: on the bear, out of the drawer.
  e.room_goto("room_start");
  game.step();
  enter();
  EXPECT_EQ(skeleton_hook::skin(*bear()), "skin_4");
  EXPECT_TRUE(piece(4, outfit::kDressY)->in_use);
  EXPECT_FALSE(piece(2, outfit::kDressY)->in_use);
}

TEST_F(OutfitTest, TheArrowsWrapAndMoveEveryPiece) {
  enter();
  open();
  tap(arrow<outfit_arrow_left>());
  game.step(12);
  EXPECT_EQ(arrow<outfit_arrow_left>()->position, 5);
  EXPECT_EQ(arrow<outfit_arrow_right>()->position, 5);
  // Going left from 0 leads to 5, so the pieces move five columns back: 426 - 1615 = -1189 from
  // where they were created. For outfit 5 this cancels its own 5 * 323 and leaves it in the
  // strip's middle.
  for (outfit* p : game.all<outfit>()) EXPECT_EQ(p->target_x, p->create_x + 426 - 323 * 5);
  game.step(40);
  // Outfit 5's column stands in the strip.
  EXPECT_NEAR(piece(5, outfit::kDressY)->x, drawer()->x + 207.5, 1);
  tap(arrow<outfit_arrow_right>());
  game.step(12);
  EXPECT_EQ(arrow<outfit_arrow_right>()->position, 0);
  for (outfit* p : game.all<outfit>()) EXPECT_EQ(p->target_x, p->create_x + 426);
}

TEST_F(OutfitTest, ClosingGlidesBackAndTheVeilFadesOutInTenFrames) {
  enter();
  open();
  cabinet_close_btn* close = game.find<cabinet_close_btn>();
  game.press_room(0, close->x, close->y);
  game.step();
  game.release_room(0, close->x, close->y);
  // The close button does not act in the frame of the release, so the test waits for the drawer to
  // turn closed and takes that frame as the start of the fade.
  ASSERT_TRUE(game.step_until([&] { return !drawer()->open; }, 12));
  EXPECT_FALSE(e.exists<cabinet_close_btn>());
  EXPECT_EQ(open_button()->image_index, 0);
  for (outfit* p : game.all<outfit>()) EXPECT_EQ(p->target_x, p->create_x);
  ASSERT_NE(game.find<outfit_bg_fade>(), nullptr);
  EXPECT_EQ(open_button()->depth, -150);
  EXPECT_NEAR(game.find<outfit_bg_fade>()->alpha, 0.45, 1e-9) << "the first step down in the closing frame";
  // After the first step down to 0.45, eight more frames of 0.05 leave 0.05, so the veil still
  // exists. The ninth brings it to 0 and removes it, ten frames in all. The open button returns to
  // its usual depth only then.
  game.step(8);
  EXPECT_TRUE(e.exists<outfit_bg_fade>());
  game.step();
  EXPECT_FALSE(e.exists<outfit_bg_fade>());
  EXPECT_EQ(open_button()->depth, -10);
  EXPECT_EQ(open_button()->image_index, 0);
  game.step(40);
  EXPECT_NEAR(drawer()->x, drawer()->closed_x, 1e-3);
}

TEST_F(OutfitTest, TheStripIsMadeAgainAfterALostContext) {
  enter();
  open();
  const int strip = drawer()->strip;
  ASSERT_TRUE(g.target_exists(strip));
  g.lose_targets();
  // One frame must be enough both to make a new target and to fill it again, which is why the
  // drawing of dress 0 is looked for right after it.
  game.step();
  EXPECT_TRUE(g.target_exists(drawer()->strip));
  EXPECT_NE(drawer()->strip, strip);
  EXPECT_TRUE(std::find_if(g.calls.begin(), g.calls.end(), [](const std::string& c) {
                return c.rfind("draw_image spr_dress 0 ", 0) == 0;
              }) != g.calls.end());
}

// The saved skin may be a word, a number or a number written as text. The word default gives no
// index and so no skin. An index of 2 is used as it is for skin_2, while the race looks it up in a
// table and gets 4.
TEST(OutfitMap, WhatEachBearWearsForTheSavedSkin) {
  test::TestGame game{test::bare_options()};
  struct Case {
    plat::Json skin;
    std::string laundry, race;  // "" no skin set
  } cases[] = {{"default", "", ""}, {2, "skin_2", "skin_4"}, {"3", "skin_3", "skin_6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin.dump());
    shell_globals().pombly_skin_map = plat::Json{{"skin", c.skin}};
    const std::optional<int> i = outfit_index();
    EXPECT_EQ(i ? "skin_" + std::to_string(*i) : "", c.laundry);
    EXPECT_EQ(i ? "skin_" + std::to_string(outfit_skin_number(*i)) : "", c.race);
  }
  // The race's skins are numbered from 1 to 6 in another order than the outfits, with each number
  // used once.
  const int table[] = {5, 2, 4, 6, 3, 1};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(outfit_skin_number(n), table[n]);

  // A failed save keeps the choice in memory and says so once.
  ASSERT_TRUE(save_outfit(3));
  EXPECT_EQ((*plat::protected_map_load(plat::data_path("outfit_skin.dat")))["skin"], 3);
  std::filesystem::create_directories(plat::data_path("outfit_skin.dat") + ".blocker");
  std::filesystem::remove(plat::data_path("outfit_skin.dat"));
  // A folder that bears the file's name cannot be written as a file, so the save has to fail. The
  // file from the successful save is removed first, because the folder could not be created while
  // it is there.
  std::filesystem::create_directories(plat::data_path("outfit_skin.dat"));  // a folder in its place
  EXPECT_FALSE(save_outfit(1));
  EXPECT_EQ(shell_globals().pombly_skin_map["skin"], 1);
  EXPECT_TRUE(game.has_debug_line("outfit: outfit_skin.dat could not be written; the outfit is kept for this run"));
}

}  // namespace
