// Hit tests through the recording backend: masks follow origin, scale, mirroring and angle.
#include <gtest/gtest.h>

#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"

namespace {

// The three types serve the queries by type: a search for probe must also find probe_child, while
// other is unrelated and must stay out.
class probe : public plat::Instance {
  OBJECT(probe, plat::Instance)
};
class probe_child : public probe {
  OBJECT(probe_child, probe)
};
class other : public plat::Instance {
  OBJECT(other, plat::Instance)
};

class Collision : public ::testing::Test {
 protected:
  plat::Engine engine;
  // The cast relies on the engine's graphics being the recording backend, which lets tests add
  // images and set masks by hand.
  plat::RecordingGraphics& gfx() { return static_cast<plat::RecordingGraphics&>(engine.gfx()); }
  probe* at(double x, double y, int image) {
    // The image is set in the callback passed to create; -1 gives an instance without one.
    return engine.create<probe>(x, y, 0, [image](probe& p) { p.sprite_index = image; });
  }
};

// The instance stands at 100, 100 with a 40 by 20 image, and px, py are room coordinates. With the
// origin at 20, 10 the box spans 80 to 120 across and 90 to 110 down, edges included. Doubling the
// width stretches it about the origin, to 60 to 140.
struct PointCase {
  const char* what;
  double xorig, yorig, xscale, yscale, angle;
  double px, py;
  bool hit;
};

TEST_F(Collision, PointFollowsOriginScaleMirrorAndAngle) {
  const PointCase cases[] = {
      {"top-left corner counts", 20, 10, 1, 1, 0, 80, 90, true},
      {"bottom-right corner counts", 20, 10, 1, 1, 0, 120, 110, true},
      {"just right of the box", 20, 10, 1, 1, 0, 120.5, 100, false},
      {"doubled width reaches further", 20, 10, 2, 1, 0, 140, 100, true},
      {"doubled width, past it", 20, 10, 2, 1, 0, 140.5, 100, false},
      {"mirrored box lies left of the origin", 0, 0, -1, 1, 0, 70, 105, true},
      {"mirrored box leaves the right side", 0, 0, -1, 1, 0, 110, 105, false},
      {"mirrored vertically lies above", 0, 0, 1, -1, 0, 110, 95, true},
      {"turned 90 degrees the width points up", 0, 0, 1, 1, 90, 110, 70, true},
      {"turned 90 degrees nothing below", 0, 0, 1, 1, 90, 110, 105, false},
      {"turned 90 degrees nothing right of the height", 0, 0, 1, 1, 90, 130, 70, false},
      {"turned 45 about the centre: corner of the old box is out", 20, 10, 1, 1, 45, 119, 109, false},
      {"turned 45 about the centre: along the long axis", 20, 10, 1, 1, 45, 112, 88, true},
  };
  for (const PointCase& c : cases) {
    int img = gfx().add_image("spr_box", 40, 20, 1, c.xorig, c.yorig);
    probe* p = at(100, 100, img);
    p->image_xscale = c.xscale;
    p->image_yscale = c.yscale;
    // Angles turn counter-clockwise on screen while y grows downwards. At 90 degrees with the
    // origin in the corner, the box covers 100 to 120 across and 60 to 100 down.
    p->image_angle = c.angle;
    EXPECT_EQ(plat::hit_point(*p, c.px, c.py), c.hit) << c.what;
    engine.destroy(p);
  }
}

TEST_F(Collision, ExactShapeFollowsFrameScaleAndMirroring) {
  // An L in frame 0, its mirror image in frame 1.
  int img = gfx().add_image("spr_l", {"#...\n#...\n#...\n####", "...#\n...#\n...#\n####"}, 0, 0);
  probe* p = at(10, 10, img);
  // Each pixel now covers 10 by 10 units from 10, 10 on, so the point 35, 15 falls in the third
  // column of the top row, which is empty in both frames.
  p->image_xscale = p->image_yscale = 10;
  EXPECT_TRUE(plat::hit_point(*p, 15, 15, true));
  EXPECT_FALSE(plat::hit_point(*p, 35, 15, true)) << "inside the box, outside the shape";
  EXPECT_TRUE(plat::hit_point(*p, 35, 15, false)) << "the box test ignores the shape";
  EXPECT_TRUE(plat::hit_point(*p, 45, 45, true));
  p->image_index = 1;
  EXPECT_FALSE(plat::hit_point(*p, 15, 15, true)) << "frame 1 has its own shape";
  EXPECT_TRUE(plat::hit_point(*p, 45, 15, true));
  p->image_index = 0;
  p->x = 50;
  p->image_xscale = -10;  // frame 0 mirrored about x = 50: the stem on the right
  EXPECT_TRUE(plat::hit_point(*p, 45, 15, true));
  EXPECT_FALSE(plat::hit_point(*p, 15, 15, true));
  // The foot of the mirrored L still spans the full width from 10 to 50.
  EXPECT_TRUE(plat::hit_point(*p, 15, 45, true));
  // A mask marked exact makes every test exact.
  p->image_xscale = 10;
  p->x = 10;
  gfx().set_image_mask(img, plat::MaskBounds::Auto, {}, true);
  EXPECT_FALSE(plat::hit_point(*p, 35, 15));
  // The rectangle covers only empty pixels of the L; the next one reaches down to y = 45 and
  // touches the foot, which starts at 40.
  EXPECT_FALSE(plat::hit_rect(*p, 30, 12, 40, 20));
  EXPECT_TRUE(plat::hit_rect(*p, 30, 12, 40, 45));
}

TEST_F(Collision, MaskKindsAndMissingMasks) {
  // Solid only in the middle 2x2 of a 4x4 frame.
  int img = gfx().add_image("spr_dot", {"....\n.##.\n.##.\n...."}, 0, 0);
  probe* p = at(0, 0, img);
  EXPECT_FALSE(plat::hit_point(*p, 0.5, 0.5)) << "the image box is the box of its solid pixels";
  EXPECT_TRUE(plat::hit_point(*p, 1.5, 1.5));
  gfx().set_image_mask(img, plat::MaskBounds::Whole);
  EXPECT_TRUE(plat::hit_point(*p, 0.5, 0.5));
  gfx().set_image_mask(img, plat::MaskBounds::Manual, {-10, -10, 20, 2});
  EXPECT_TRUE(plat::hit_point(*p, -9, -9)) << "a hand-set box may reach beyond the image";
  EXPECT_FALSE(plat::hit_point(*p, 0, 5));
  auto box = plat::mask_box(*p);
  ASSERT_TRUE(box);
  EXPECT_DOUBLE_EQ(box->left, -10);
  // Mask bounds name the last pixel inside, so a bottom of 2 puts the edge of the box at 3.
  EXPECT_DOUBLE_EQ(box->bottom, 3);

  // Another image's mask, scaled with the instance.
  int big = gfx().add_image("spr_big", 10, 10, 1, 5, 5);
  probe* q = at(100, 100, img);
  // The mask comes from the other image together with its origin at 5, 5. Doubled in width it
  // spans 90 to 110 across and 95 to 105 down.
  q->mask_index = big;
  q->image_xscale = 2;
  EXPECT_TRUE(plat::hit_point(*q, 109, 104));
  EXPECT_FALSE(plat::hit_point(*q, 111, 100));

  probe* none = at(0, 0, -1);
  EXPECT_FALSE(plat::hit_point(*none, 0, 0)) << "no image, no mask: never hit";
  EXPECT_FALSE(plat::mask_box(*none));
  probe* flat = at(100, 100, big);
  // A scale of 0 leaves no area, so even the instance's own position is a miss.
  flat->image_yscale = 0;
  EXPECT_FALSE(plat::hit_point(*flat, 100, 100));
  int empty = gfx().add_image("spr_empty", {"..\n.."}, 0, 0);
  EXPECT_FALSE(plat::hit_point(*at(0, 0, empty), 1, 1)) << "an image with no solid pixel";
}

TEST_F(Collision, ShapesAgainstARotatedBox) {
  // A 20x20 square about its centre turned 45 degrees: the diamond |x| + |y| <= 14.14.
  int img = gfx().add_image("spr_sq", 20, 20, 1, 10, 10);
  probe* p = at(0, 0, img);
  p->image_angle = 45;
  // The nearest corner has |x| + |y| = 16, just past the diamond's 14.14; with 5, 5 the sum is 10
  // and the shapes meet.
  EXPECT_FALSE(plat::hit_rect(*p, 8, 8, 12, 12)) << "inside the unturned box only";
  EXPECT_TRUE(plat::hit_rect(*p, 5, 5, 12, 12));
  EXPECT_TRUE(plat::hit_rect(*p, -30, -30, 30, 30)) << "a rectangle around it";
  // The point 10, 10 lies (20 - 14.14) / 1.414, about 4.14, from the edge, so a radius of 3 falls
  // short and 5 reaches it.
  EXPECT_FALSE(plat::hit_circle(*p, 10, 10, 3));
  EXPECT_TRUE(plat::hit_circle(*p, 10, 10, 5));
  EXPECT_TRUE(plat::hit_circle(*p, 0, 0, 1)) << "a circle inside";
  // Runs along |x| + |y| = 20, parallel to an edge and outside it.
  EXPECT_FALSE(plat::hit_segment(*p, 0, 20, 20, 0));
  EXPECT_TRUE(plat::hit_segment(*p, -20, 0, 20, 0));
  EXPECT_TRUE(plat::hit_segment(*p, 1, 1, 2, 2)) << "a segment inside";
  EXPECT_FALSE(plat::hit_segment(*p, 20, -20, 20, 20));
}

TEST_F(Collision, InstanceAgainstInstanceAndQueries) {
  int sq = gfx().add_image("spr_sq", 10, 10, 1, 0, 0);
  int l = gfx().add_image("spr_l", {"#...\n#...\n#...\n####"}, 0, 0);
  probe* a = at(0, 0, sq);
  // Spans 9 to 19 across and so overlaps the first square, 0 to 10, by one unit.
  probe_child* b = engine.create<probe_child>(9, 0, 0, [sq](probe_child& c) { c.sprite_index = sq; });
  other* o = engine.create<other>(30, 0, 0, [l](other& c) { c.sprite_index = l; });
  o->image_xscale = o->image_yscale = 10;

  EXPECT_TRUE(plat::hit_instance(*a, a->x, a->y, *b));
  // The position passed in replaces the instance's own: moved to -2 the square ends at 8, one
  // short of the other.
  EXPECT_FALSE(plat::hit_instance(*a, -2, 0, *b));
  EXPECT_EQ(plat::instance_place(*a, a->x, a->y, probe::static_type()), b) << "children count, the asker never";
  EXPECT_TRUE(plat::instance_place_list(*a, -20, 0, probe::static_type()).empty());
  // In the empty corner of the L: the boxes meet, the exact shape does not.
  EXPECT_TRUE(plat::place_meeting(*a, 50, 5, other::static_type()));
  gfx().set_image_mask(l, plat::MaskBounds::Auto, {}, true);
  EXPECT_FALSE(plat::place_meeting(*a, 50, 5, other::static_type()));
  // At y = 28 the square reaches down to 38 and meets the foot of the L, which starts at 30.
  EXPECT_TRUE(plat::place_meeting(*a, 50, 28, other::static_type()));

  EXPECT_EQ(plat::collision_point(probe::static_type(), 9.5, 5), a) << "the first in instance order";
  // The last argument leaves out one instance, so the next match is returned.
  EXPECT_EQ(plat::collision_point(probe::static_type(), 9.5, 5, false, a), b);
  EXPECT_EQ(plat::collision_point_list(probe::static_type(), 9.5, 5).size(), 2u);
  EXPECT_EQ(plat::collision_rectangle(other::static_type(), 31, 1, 32, 2), o);
  // The circle reaches to x = -1, one unit short of the first square.
  EXPECT_EQ(plat::collision_circle(probe::static_type(), -5, 5, 4), nullptr);
  // The line crosses both squares; with the first left out, the child is the answer.
  EXPECT_EQ(plat::collision_line(probe::static_type(), -5, 5, 25, 5, false, a), b);
}

}  // namespace
