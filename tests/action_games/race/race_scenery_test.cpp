// The scenery: the sky fixed on the screen, drifting clouds, dressed hills, and
// both jumping ahead once they fall behind the bear.
#include <cmath>

#include "tests/action_games/race/race_fixture.h"

namespace race {
namespace {

// Checks the backdrop behind the road in the entered room: where the rows of hills start, how a
// hill is dressed, and how clouds and sky follow the camera. Dressing is random, so it is repeated
// many times and compared with the anchor table by range. The movement tests first pin the bear
// and the camera through the fixture, because the camera would otherwise follow the bear and the
// expected offsets would not hold.
struct RaceScenery : RaceTest {
  void SetUp() override {
    boot();
    enter();
  }
  std::vector<race_hill*> hills_of(int type) {
    std::vector<race_hill*> out;
    for (race_hill* h : game->all<race_hill>()) {
      // Types 2 and 3 share the far row and a hill can change between them, so asking for either
      // returns both.
      if (h->h_type == type || (type >= 2 && h->h_type >= 2)) out.push_back(h);
    }
    return out;
  }
};

TEST_F(RaceScenery, TheHillsStandInTheirRows) {
  struct Row {
    int type, count;
    double x0, dx, y_offset, step, depth;
  } rows[] = {{0, 3, 0, 1100, 430, 0.5, 10}, {1, 3, 300, 1100, 470, 0.7, 11}, {2, 5, 100, 660, 510, 0.9, 12}};
  const race_control* c = ctrl();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type);
    std::vector<race_hill*> h = hills_of(r.type);
    ASSERT_EQ(static_cast<int>(h.size()), r.count);
    for (int i = 0; i < r.count; ++i) {
      // Compared by index, so the hills must come in the order of their row; the fifth far hill
      // stands at 100 + 660 x 4 = 2740.
      EXPECT_EQ(h[static_cast<size_t>(i)]->xstart, r.x0 + r.dx * i);
      EXPECT_EQ(h[static_cast<size_t>(i)]->ystart, c->y);
      EXPECT_EQ(h[static_cast<size_t>(i)]->y_offset, r.y_offset);
      EXPECT_EQ(h[static_cast<size_t>(i)]->step, r.step);
      EXPECT_EQ(h[static_cast<size_t>(i)]->depth, r.depth);
    }
  }
  const std::string hill = e->gfx().image_name(c->hills.spr_hill_arr[0]);
  EXPECT_NE(hill.find("race_game/hills/spr_hill_1.png"), std::string::npos) << hill;
  EXPECT_EQ(plat::value_number(e->vars()["spr_hill_1_front0"]), c->hills.draw_hill_spr_arr[0][1][0])
      << "the front decorations' keys have no \"_\" before the number";
}

TEST_F(RaceScenery, DressingFollowsTheTypesRules) {
  int type3 = 0;
  for (int round = 0; round < 200; ++round) {
    for (race_hill* h : game->all<race_hill>()) {
      // This event dresses the hill afresh, so each round is a new random sample.
      h->user_event(0);
      SCOPED_TRACE(h->h_type);
      const race_control* c = ctrl();
      EXPECT_EQ(h->sprite_index, c->hills.spr_hill_arr[static_cast<size_t>(h->h_type)]);
      EXPECT_EQ(std::fmod(h->x_sh, 5), 0);
      EXPECT_LE(std::abs(h->x_sh), 75);
      EXPECT_GE(h->y_sh, 0);
      EXPECT_LE(h->y_sh, 75);
      if (h->h_type == 3) {
        ++type3;
        EXPECT_TRUE(h->back_items.empty());
        EXPECT_TRUE(h->front_items.empty());
        // A type 3 hill carries no decorations, so the anchor checks below do not apply to it.
        continue;
      }
      EXPECT_EQ(h->image_xscale, 1);
      const auto& anchors = hill_anchor_table()[static_cast<size_t>(h->h_type)];
      const size_t nb = anchors[0].size(), nf = anchors[1].size();
      // Half the anchors in integer division, give or take one: eight anchors allow three to five
      // decorations.
      EXPECT_GE(h->back_items.size(), nb / 2 - 1);
      EXPECT_LE(h->back_items.size(), nb / 2 + 1);
      EXPECT_GE(h->front_items.size(), nf / 2 - 1);
      EXPECT_LE(h->front_items.size(), nf / 2 + 1);
      if (h->h_type == 0) {
        EXPECT_GE(h->back_items.size(), 3u);
        EXPECT_LE(h->back_items.size(), 5u);
        EXPECT_GE(h->front_items.size(), 2u);
        EXPECT_LE(h->front_items.size(), 4u);
      }
      for (const HillItem& b : h->back_items) {
        EXPECT_GE(b.scale, 0.7);
        EXPECT_LE(b.scale, 1);
      }
      // Front decorations in table order, a little lower, smaller on the first
      // three anchors.
      size_t last = 0;
      for (const HillItem& f : h->front_items) {
        // nf stands for "no anchor found". A decoration keeps its anchor's exact x and may sit up
        // to 20 lower, which is how it is traced back.
        size_t at = nf;
        for (size_t a = 0; a < nf; ++a) {
          if (anchors[1][a].x == f.x && f.y >= anchors[1][a].y && f.y <= anchors[1][a].y + 20) at = a;
        }
        ASSERT_LT(at, nf);
        EXPECT_GE(at, last);
        last = at;
        // The first three anchors shrink the usual 0.8 to 1 by 0.85, giving 0.68 to 0.85.
        const double lo = at < 3 ? 0.8 * 0.85 : 0.8, hi = at < 3 ? 0.85 : 1;
        EXPECT_GE(f.scale, lo - 1e-9);
        EXPECT_LE(f.scale, hi + 1e-9);
      }
    }
  }
  // Five far hills over 200 rounds make 1000 dressings, of which more than 100 must come out as
  // type 3.
  EXPECT_GT(type3, 100) << "the far row trades between its two hills";
}

TEST_F(RaceScenery, ACloudDriftsOnTheScreenWhileTheCameraMoves) {
  still_bear(-100000);
  set_camera(0, 0);
  race_cloud* cloud = game->all<race_cloud>()[5];
  game->step();
  RaceGlobals& r = race_globals();
  // Subtracting the camera corner gives the place on the screen, which is what the drift is
  // measured in.
  const double sx = cloud->x - r.cam0x, sy = cloud->y - r.cam0y;
  set_camera(300, -50);
  game->step();
  EXPECT_NEAR(cloud->x - r.cam0x, sx - cloud->spd, 1e-9);
  // The camera rose by 50. With ycof at 1 the cloud would keep its screen height, and with 0 it
  // would shift by the full 50.
  EXPECT_NEAR(cloud->y - r.cam0y, sy + 50 * (1 - cloud->ycof), 1e-9);
  race_sky* sky = game->find<race_sky>();
  EXPECT_EQ(sky->x, r.cam0x + 720);
  EXPECT_EQ(sky->y, sky->ystart + r.cam0y);
  EXPECT_EQ(sky->depth, 20);
}

TEST_F(RaceScenery, CloudsAndHillsFallingBehindJumpAhead) {
  race_cloud* cloud = game->all<race_cloud>()[0];
  race_hill* hill = hills_of(0)[0];
  const double cloud_start = cloud->xstart, hill_start = hill->xstart;
  set_camera(0, 0);
  still_bear(0);
  game->step();
  // The larger of the two limits, so that one bear position leaves both the cloud and the hill
  // behind.
  still_bear(std::max(cloud->x + 541, hill->x + 1501));
  game->step();
  EXPECT_GE(cloud->xstart - cloud_start, 1600);
  EXPECT_LE(cloud->xstart - cloud_start, 1800);
  EXPECT_GE(cloud->ysh, -50);
  EXPECT_LE(cloud->ysh, 50);
  // Three hills 1100 apart make 3300, so the hill moves by one whole row and the spacing stays
  // even.
  EXPECT_EQ(hill->xstart - hill_start, 3300);
}

}  // namespace
}  // namespace race
