// Dragging a creature: the match while held, the drop elsewhere, the fade-in, the back
// button and the margins, and the banner's keep-out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gfx/collision.h"
#include "shell/colours/cols.h"
#include "shell/game_over/button_back.h"
#include "shell/view/setup_view.h"
#include "tests/colour_games/g3/g3_fixture.h"

namespace {

using g3::G3Test;
using g3::Visit;

// Drives one creature with simulated presses, moves and releases, steps the game and reads back
// its position, drag, sel and depth. A press sets drag to 1; touching its own frame while held
// matches it and starts a glide into the frame, after which the next creature appears. A release
// without a match sends it gliding home. Presses are refused during the fade-in and the way home,
// so tests wait with until_ready() or for the glide to end before dragging again.
constexpr double kEps = 1e-6;

// Starts tasks until the creature is grey.
void until_grey_creature(G3Test& t) {
  // The limit makes a colour that never comes up a failure instead of an endless loop.
  for (int task = 0; task < 500; ++task) {
    const g3_drag* d = t.free_creature();
    if (d && d->image_blend == cols.row(5)->value) return;
    t.control()->user_event(g3_control::kNewTask);
  }
  // FAIL leaves only this helper, not the test that called it; the caller's ASSERT on the frame's
  // colour ends the test.
  FAIL() << "no grey creature";
}

TEST_F(G3Test, HeldOntoItsFrameItMatchesAtOnceSaysTheColourAfterTheVoiceAndGlidesIn) {
  enter({"en", 1, 0});
  // The clip checked below is en_gc_grey, so the creature has to be the grey one.
  until_grey_creature(*this);
  g3_drag* d = free_creature();
  g3_frame* f = frame_of(d);
  ASSERT_EQ(f->color, "gray");
  until_ready();
  const int task_voice = sound_named("en_gb_insert_right");
  ASSERT_TRUE(game_audio().is_playing(task_voice)) << "the task voice still speaks";

  game.press_room(0, d->x, d->y);
  game.step();
  EXPECT_TRUE(playing("gc_drag_start"));
  // A held creature goes from depth -1 to -2, which draws it over those at rest.
  EXPECT_EQ(d->depth, -2);
  // Toward the frame a few px a frame until the masks touch: matched in that frame.
  double fx = d->x, fy = d->y;
  int frames_held = 0;
  while (!d->sel && frames_held < 200) {
    // The offset is scaled to a 4 px step: 30 across and 40 down has length 50 and gives a move of
    // 2.4 and 3.2.
    const double dx = f->x - fx, dy = f->y - fy, len = std::hypot(dx, dy);
    fx += dx / len * 4;
    fy += dy / len * 4;
    // Tested at the old position, before the move: contact here would mean the frame before had
    // missed a match.
    const bool touching_before = plat::hit_instance(*d, d->x, d->y, *f);
    EXPECT_FALSE(touching_before) << "it would have matched already";
    game.move_room(0, fx, fy);
    game.step();
    ++frames_held;
  }
  ASSERT_TRUE(d->sel);
  EXPECT_TRUE(f->sel);
  // The match itself ends the drag, so the finger no longer carries the creature during the glide.
  EXPECT_EQ(d->drag, 0) << "the finger is still down";
  EXPECT_TRUE(playing("gc_drag_success"));
  EXPECT_FALSE(playing("en_gc_grey")) << "queued behind the task voice";
  EXPECT_TRUE(d->gliding());

  // Glides to the frame's centre at up to 100 px a frame; the next creature comes at its end.
  double last = std::hypot(f->x - d->x, f->y - d->y);
  while (d->gliding()) {
    // Checked before each step, because the step that ends the glide also brings the next
    // creature.
    EXPECT_EQ(e.count<g3_drag>(), 1);
    game.step();
    const double now = std::hypot(f->x - d->x, f->y - d->y);
    EXPECT_LE(last - now, 100 + kEps);
    last = now;
  }
  EXPECT_NEAR(d->x, f->x, kEps);
  EXPECT_NEAR(d->y, f->y, kEps);
  EXPECT_EQ(d->depth, -1);
  ASSERT_EQ(e.count<g3_drag>(), 2);
  const g3_drag* next = free_creature();
  EXPECT_NE(next->image_blend, d->image_blend) << "its frame is taken";

  // The later release finds it matched and does nothing.
  game.release_room(0, fx, fy);
  game.step();
  EXPECT_FALSE(playing("gc_drag_fail"));
  EXPECT_EQ(d->x, f->x);
  ASSERT_TRUE(game.step_until([&] { return playing("en_gc_grey"); }, 600));
  // The colour waits in the queue, so by the time it is heard the task voice must have ended.
  EXPECT_FALSE(game_audio().is_playing(task_voice));
}

TEST_F(G3Test, DroppedOnAnotherFrameItGlidesHomeAndRefusesPressesOnTheWay) {
  enter({"en", 1, 0});
  until_ready();
  g3_drag* d = free_creature();
  const g3_frame* other = frame_of(d, false);
  ASSERT_TRUE(other);
  // Otherwise the path to the other frame could touch this one and match on the way.
  frame_of(d)->y = -1000;  // its own frame out of the way
  const double ox = other->x, oy = other->y;
  drag_to(d, ox, oy, 10);
  game.step(5);
  EXPECT_FALSE(d->sel) << "nothing while held";
  EXPECT_EQ(d->drag, 1);
  EXPECT_FALSE(playing("gc_drag_success"));
  EXPECT_FALSE(playing("gc_drag_fail"));

  game.release_room(0, ox, oy);
  game.step();
  EXPECT_TRUE(playing("gc_drag_fail"));
  EXPECT_EQ(d->drag, 0);
  ASSERT_TRUE(d->gliding());
  int frames_home = 0;
  double last = std::hypot(d->x - d->xstart, d->y - d->ystart);
  while (d->gliding() && frames_home < 100) {
    // A second finger presses during the glide and lifts a frame later; drag must stay 0
    // throughout.
    if (frames_home == 1) game.press_room(1, d->x, d->y);
    if (frames_home == 2) game.release_room(1, d->x, d->y);
    game.step();
    ++frames_home;
    const double now = std::hypot(d->x - d->xstart, d->y - d->ystart);
    // The last step may be shorter and is left out, as gliding() is false by then. From 120 px
    // away the steps are 50, 50 and 20, and the first two are compared.
    if (d->gliding()) EXPECT_NEAR(last - now, 50, kEps);
    last = now;
    EXPECT_EQ(d->drag, 0) << "refused on its way";
  }
  EXPECT_EQ(d->x, d->xstart);
  EXPECT_EQ(d->y, d->ystart);
  EXPECT_EQ(d->depth, -1);
  EXPECT_EQ(e.count<g3_drag>(), 1) << "no next creature after a drop";
  game.press_room(2, d->x, d->y);
  game.step();
  EXPECT_EQ(d->drag, 1) << "taken once home";
}

TEST_F(G3Test, APressWhileItFadesInIsRefusedAndTheFramesFadeInTwentyFrames) {
  enter({"en", 1, 0});
  g3_drag* d = free_creature();
  int opaque_at = -1;
  for (int f = 1; f <= 21 && opaque_at == -1; ++f) {
    // Frame 19 is the last one before the creature is opaque, so this is the latest press that
    // must be refused. The finger lifts again at once, leaving the later press a fresh one.
    if (f == 19) game.press_room(0, d->x, d->y);
    game.step();
    if (f == 19) {
      EXPECT_EQ(d->drag, 0);
      EXPECT_FALSE(playing("gc_drag_start"));
      game.release_room(0, d->x, d->y);
    }
    if (g3_opaque(*d)) opaque_at = f;
  }
  EXPECT_EQ(opaque_at, 20);
  for (const g3_frame* f : frames()) EXPECT_TRUE(g3_opaque(*f));
  game.step(30);
  EXPECT_NEAR(d->image_alpha, 1, 1e-9) << "no further once opaque";
  game.press_room(1, d->x, d->y);
  game.step();
  EXPECT_EQ(d->drag, 1);
}

TEST_F(G3Test, ItStopsAtTheBackButtonAndAtTheMarginsOfTheView) {
  enter({"en", 0, 0});
  until_ready();
  // Frames out of the way: this is about the edges.
  for (g3_frame* f : frames()) f->y = -1000;
  g3_drag* d = free_creature();
  const ViewGlobals& v = view_globals();
  const button_back* back = game.find<button_back>();
  ASSERT_TRUE(back);
  const double half_w = 80 * d->image_xscale, half_h = 80 * d->image_yscale;
  // Up beside the back button, then right into it.
  const double row = v.view_y + half_h + 10;
  ASSERT_LT(row - half_h, back->y);
  drag_to(d, d->x, row, 15);
  EXPECT_NEAR(d->y, row, kEps) << "the top of the view is not reached";
  drag_to(d, v.view_x + v.view_width, row, 7, 0);
  EXPECT_FALSE(plat::place_meeting(*d, d->x, d->y, button_back::static_type()));
  // Moves come 7 px at a time, so one more step would overlap the button while the present place
  // does not.
  EXPECT_TRUE(plat::place_meeting(*d, d->x + 7, d->y, button_back::static_type())) << "stopped at its edge";
  game.release_room(0, v.view_x + v.view_width, row);
  game.step();
  ASSERT_TRUE(game.step_until([&] { return !d->gliding(); }, 100));

  // These are limits for the creature's centre, so half its size is added to the margin. The top
  // has no margin: there the picture may reach the view's edge.
  const double left = v.view_x + g3_drag::kMargin + half_w, right = v.view_x + v.view_width - g3_drag::kMargin - half_w;
  const double bottom = v.view_y + v.view_height - g3_drag::kMargin - half_h, top = v.view_y + half_h;
  struct Edge {
    const char* name;
    double tx, ty;
  } edges[] = {
      {"left", v.view_x, d->ystart},
      {"right", v.view_x + v.view_width, d->ystart},
      {"bottom", d->xstart, v.view_y + v.view_height},
      {"top", d->xstart - 200, v.view_y},
  };
  for (const Edge& edge : edges) {
    SCOPED_TRACE(edge.name);
    drag_to(d, edge.tx, edge.ty, 5);
    EXPECT_GE(d->x - half_w, v.view_x + g3_drag::kMargin - kEps);
    EXPECT_LE(d->x + half_w, v.view_x + v.view_width - g3_drag::kMargin + kEps);
    EXPECT_LE(d->y + half_h, v.view_y + v.view_height - g3_drag::kMargin + kEps);
    EXPECT_GE(d->y - half_h, v.view_y - kEps);
    const std::string name = edge.name;
    // Distance still left to the limit on the side being tried.
    const double gap = name == "left" ? d->x - left : name == "right" ? right - d->x : name == "bottom" ? bottom - d->y
                                                                                                       : d->y - top;
    // The bounds above would also hold for a creature that never moved. A step that would cross
    // the limit is not taken, so from 12 px away two steps of 5 leave a gap of 2.
    EXPECT_LT(gap, 5 + kEps) << "it came up to its limit";
    EXPECT_EQ(d->drag, 1);
    game.release_room(0, edge.tx, edge.ty);
    game.step();
    // It must be home before the next edge, since a press on the way is refused.
    ASSERT_TRUE(game.step_until([&] { return !d->gliding(); }, 100));
  }
  // A stop on one axis leaves the other free: along the bottom margin.
  drag_to(d, d->xstart, v.view_y + v.view_height, 5);
  const double stuck_y = d->y;
  // The finger stays below the limit while moving 150 px left: x must follow in full and y must
  // not change.
  drag_to(d, d->xstart - 150, v.view_y + v.view_height, 5);
  EXPECT_NEAR(d->x, d->xstart - 150, kEps);
  EXPECT_EQ(d->y, stuck_y);
}

TEST_F(G3Test, WithAdsTheCreatureStarts20pxHigher) {
  for (double ad : {0.0, 1.0}) {
    SCOPED_TRACE(ad);
    enter({"en", 0, ad});
    const g3_drag* d = free_creature();
    EXPECT_DOUBLE_EQ(d->x, 512);
    // 575 * 0.78 is 448.5, so the creature starts at 398.5 without ads and at 378.5 with them.
    EXPECT_DOUBLE_EQ(d->y, 575 * 0.78 - 50 - 20 * ad);
    EXPECT_EQ(d->depth, -1);
    // Leaves the room so that the next pass enters it anew with the other ad value.
    e.room_goto("room_menu_old");
    game.step();
  }
}

}  // namespace
