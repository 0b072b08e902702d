// The task's layout: the drones' places, three distinct colours, three parcels of each
// inside the parcel area and apart, clear of the banner with ads on.
#include <cmath>
#include <set>

#include "platform/gfx/collision.h"
#include "platform/gfx/colour.h"
#include "shell/colours/cols.h"
#include "tests/action_games/drone_delivery/drone_fixture.h"

namespace {

using dronet::DroneTest;

// Checks what a new task puts into the room. The first test lays the room out without and then
// with ads, and measures the drones, the parcels and the gaps between them against the view and
// the banner. The second checks the shown colours and their spoken names row by row, and the last
// draws thirty tasks in a row to catch a repeated colour or leftover instances.
TEST_F(DroneTest, DronesAndParcelsWithAdsOffAndOn) {
  for (bool ads : {false, true}) {
    SCOPED_TRACE(ads ? "ads on" : "ads off");
    dronet::enter(game, {"en", 0, ads});
    const ViewGlobals& v = view_globals();
    const std::vector<drone*> ds = drones();
    ASSERT_EQ(ds.size(), 3u);
    // With ads the margin at top and bottom is 120 instead of 150, and the lower two drones are
    // placed in the height the banner leaves free. Without ads the middle drone stands at 287.5.
    const std::vector<double> want =
        ads ? std::vector<double>{v.view_y + 120, v.view_y + (v.view_height - v.banner_h) / 2,
                                  v.view_y + v.view_height - v.banner_h - 120}
            : std::vector<double>{v.view_y + 150, 575.0 / 2, v.view_y + v.view_height - 150};
    std::set<int> rows;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(ds[i]->x, v.view_x + 80);
      EXPECT_DOUBLE_EQ(ds[i]->y, want[i]);
      EXPECT_EQ(ds[i]->color, ctl().task_colors[i]);
      rows.insert(ds[i]->color);
      EXPECT_EQ(parcels(ds[i]->color).size(), 3u);
    }
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_EQ(game.all<box>().size(), 9u);
    EXPECT_EQ(game.all<helipad>().size(), 3u);
    const double bottom = ads ? v.view_y + v.view_height - v.banner_h - 50 : 540;
    for (box* b : game.all<box>()) {
      EXPECT_GE(b->x, 290);
      EXPECT_LE(b->x, 800);
      EXPECT_GE(b->y, 65);
      EXPECT_LE(b->y, bottom);
      EXPECT_DOUBLE_EQ(b->xstart, b->x);
      EXPECT_DOUBLE_EQ(b->ystart, b->y);
    }
    if (ads) {
      const double banner_top = v.view_y + v.view_height - v.banner_h;
      for (drone* d : ds) EXPECT_LT(plat::mask_box(*d)->bottom, banner_top);
    }
    // Each parcel keeps 100 px from the boxes of those placed before it; the smaller area
    // with the banner may run short, and then the spacing shrinks a pixel every five tries.
    const double spacing = ads ? 90 : 100;
    std::vector<box*> all = game.all<box>();
    int close = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      // Only earlier parcels are compared, because the distance runs from the later one's centre
      // to the earlier one's box and is not the same the other way round.
      for (size_t j = 0; j < i; ++j) {
        const auto m = plat::mask_box(*all[j]);
        // Clamping the centre into the box gives the box's nearest point. For a box from 300 to
        // 360 and a centre at 400 on the same height that is 360, so the gap is 40; a centre
        // inside the box gives 0.
        const double cx = std::clamp(all[i]->x, m->left, m->right), cy = std::clamp(all[i]->y, m->top, m->bottom);
        if (std::hypot(cx - all[i]->x, cy - all[i]->y) < spacing) ++close;
      }
    }
    EXPECT_EQ(close, 0);
    // Leaving the room lets the second round enter it anew with the banner.
    e.room_goto("room_menu_old");
    game.step(2);
  }
}

TEST_F(DroneTest, ShownColoursAreBrightenedAndFollowTheTwelfthColourRule) {
  dronet::enter(game);
  for (int row = 0; row < 12; ++row) {
    const int c = drone_colour(row);
    const int base = get_colored(row);
    // The brightening stops at 255: a base value of 240 gives 255, not 265.
    EXPECT_NEAR(plat::colour_get_value(c), std::min(255.0, plat::colour_get_value(base) + 25), 1.5) << row;
  }
  // Gray is darker in this room than the table's own.
  EXPECT_LT(plat::colour_get_value(get_colored(5)), plat::colour_get_value(cols.row(5)->value));
  struct Case {
    const char* language;
    const char* clip;
  };
  for (const Case& c : {Case{"en", "en_gc_turquoise"}, Case{"fr", "en_gc_turquoise"}, Case{"de", "en_gc_lightblue"},
                        Case{"ru", "en_gc_lightblue"}}) {
    // Set straight in the globals, without entering the room again, so the clip must be chosen
    // from the language at the time of the call.
    shell_globals().current_mod = c.language;
    EXPECT_EQ(drone_colour_clip(11), c.clip) << c.language;
  }
  shell_globals().current_mod = "en";
  EXPECT_EQ(drone_colour_clip(8), "en_gc_red");
}

TEST_F(DroneTest, EachTaskDrawsThreeDistinctColours) {
  dronet::enter(game);
  for (int task = 0; task < 30; ++task) {
    // Starts a new task in the same room. The counts below stay at 3 and 9 only if the previous
    // task's drones and parcels are gone.
    ctl().user_event(0);
    std::set<int> rows(ctl().task_colors.begin(), ctl().task_colors.end());
    ASSERT_EQ(rows.size(), 3u);
    for (int r : rows) {
      ASSERT_GE(r, 0);
      ASSERT_LE(r, 11);
    }
    ASSERT_EQ(game.all<drone>().size(), 3u);
    ASSERT_EQ(game.all<box>().size(), 9u);
  }
}

}  // namespace
