/*
 * Deals the tasks and supplies their creatures. The room start raises the new-task event, which
 * clears the old pieces, lays out frames in different colours and brings the first creature. From
 * then on g3_drag drives the game: when a creature has settled in its frame it raises the
 * next-creature event, and the colours of the frames still open are gathered again. The set and
 * scale drawn for a task stay fixed until the next, so creatures brought later fit their frames.
 */
#include "colour_games/g3/g3_control.h"

#include <algorithm>
#include <string>

#include "colour_games/g3/buble.h"
#include "colour_games/g3/g3_drag.h"
#include "colour_games/g3/g3_frame.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/colours/cols.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"

namespace {

using Positions = std::vector<std::pair<double, double>>;

constexpr int kTallSet = 2;
constexpr double kStartLift = 50;  // above 0.78 of the room's height
constexpr double kAdLift = 20;     // the banner's keep-out

// [count - 3][layout]: sets 0, 1 and 3, then the tall set.
const Positions& layout_row(int count, int layout, bool tall) {
  // The table is static, so the reference returned from it stays valid after the call.
  static const Positions rows[3][3][2] = {
      {{{{256, 194}, {512, 130}, {768, 194}}, {{256, 194}, {512, 130}, {768, 194}}},
       {{{256, 162}, {512, 162}, {768, 162}}, {{256, 162}, {512, 162}, {768, 162}}},
       {{{256, 162}, {512, 162}, {768, 162}}, {{256, 162}, {512, 162}, {768, 162}}}},
      {{{{192, 248}, {384, 120}, {608, 120}, {800, 248}}, {{192, 248}, {384, 120}, {608, 120}, {800, 248}}},
       {{{256, 248}, {416, 88}, {608, 248}, {768, 88}}, {{256, 248}, {416, 120}, {608, 248}, {768, 120}}},
       {{{256, 248}, {416, 88}, {608, 248}, {768, 88}}, {{256, 248}, {416, 120}, {608, 248}, {768, 120}}}},
      {{{{160, 270}, {320, 142}, {512, 78}, {704, 132}, {864, 270}},
        {{160, 270}, {320, 142}, {512, 120}, {704, 132}, {864, 270}}},
       {{{160, 238}, {320, 78}, {512, 238}, {704, 78}, {864, 238}},
        {{160, 238}, {320, 120}, {512, 238}, {704, 120}, {864, 238}}},
       {{{288, 78}, {288, 270}, {512, 174}, {736, 78}, {736, 270}},
        {{288, 120}, {288, 310}, {512, 204}, {736, 120}, {736, 310}}}},
  };
  // Out-of-range values are clamped to the nearest row. Count 4, layout 1 and set 2 read
  // rows[1][1][1], which starts at (256, 248) and (416, 120).
  const int c = std::clamp(count, 3, 5) - 3;
  const int l = std::clamp(layout, 0, 2);
  return rows[c][l][tall ? 1 : 0];
}

}  // namespace

// The scale falls as the frames grow in number: task 5 gets four at 0.72, task 7 and later five at
// 0.68.
G3TaskSize g3_task_size(int task) {
  if (task <= 3) return {3, 0.9};
  if (task <= 6) return {4, 0.72};
  return {5, 0.68};
}

std::vector<std::pair<double, double>> random_pos(int count, int layout, int set) {
  return layout_row(count, layout, set == kTallSet);
}

void g3_control::on_create() {
  plat::eng().create<buble>(0, 0, buble::kDepth);
  lvl_count = 0;
  snd("en_gb_insert_right");
}

// The first task comes once the room has started, in the same frame: the analytics
// controller counts the visit's tasks from its own room start, which runs after the
// creation of the room's instances.
void g3_control::on_room_start() {
  // new_task raises the count, so another room start would not replace a running task.
  if (lvl_count == 0) user_event(kNewTask);
}

void g3_control::on_user_event(int n) {
  if (n == kNewTask) new_task();
  if (n == kNextCreature) next_creature();
}

void g3_control::on_timer(int n) {
  if (n == 0) user_event(kNewTask);
}

void g3_control::new_task() {
  plat::Engine& e = plat::eng();
  // Old pieces go first, because next_creature and g3_drag look through every frame in the room
  // and would count an unfilled leftover as open.
  e.destroy_all<g3_frame>();
  e.destroy_all<g3_drag>();
  ++lvl_count;
  const G3TaskSize size = g3_task_size(lvl_count);
  scale = size.scale;
  set = e.rng().irandom_range(0, 3);
  const int layout = e.rng().irandom_range(0, 2);

  const int image = e.gfx().find_image("spr_g3_frame");
  std::vector<int> taken, tints;
  for (const auto& [fx, fy] : random_pos(size.frames, layout, set)) {
    // The tint is what matches a creature to its frame, so no row may come twice in a task. The
    // loop ends only if the colour choice can give as many different rows as there are frames, up
    // to five.
    int row = 0;
    do {
      row = choose_active_colors_g2();
    } while (std::find(taken.begin(), taken.end(), row) != taken.end());
    taken.push_back(row);
    const ColourRow colour = cols.row(row).value_or(ColourRow{"white", "en_gc_white", 0xFFFFFF});
    tints.push_back(colour.value);
    // The controller is placed at depth 1, so the frames lie at 0, behind the creature at -1.
    e.create<g3_frame>(fx, fy, depth - 1, [&](g3_frame& f) {
      f.sprite_index = image;
      f.image_index = set;
      f.image_xscale = f.image_yscale = scale;
      f.image_blend = colour.value;
      f.color = std::string(colour.name);
    });
  }
  // The match count starts again for each task; g3_drag raises it at every match.
  if (analytics* a = e.first<analytics>()) {
    a->g3_match_counter = 0;
    a->g3_task_counter += 1;
    a->g3_show = true;
  }
  bring_creature(tints);
}

// A frame is marked as filled at the match, before the glide ends, so the one just filled is left
// out here.
void g3_control::next_creature() {
  std::vector<int> tints;
  plat::eng().with<g3_frame>([&](g3_frame& f) {
    if (!f.sel) tints.push_back(f.image_blend);
  });
  bring_creature(tints);
}

// An empty list means that no frame is open, and no creature comes.
void g3_control::bring_creature(const std::vector<int>& tints) {
  if (tints.empty()) return;
  plat::Engine& e = plat::eng();
  const plat::RoomDef* room = e.room();
  const double w = room ? room->width : 1024, h = room ? room->height : 575;
  const double lift = services_globals().ad != 0 ? kAdLift : 0;
  const int tint = e.rng().choose(tints);
  const int image = e.gfx().find_image("spr_g3_drag");
  // In a room 575 high the creature starts at 448.5 - 50 = 398.5, or at 378.5 while the ad setting
  // is not 0.
  e.create<g3_drag>(w / 2, h * 0.78 - kStartLift - lift, -1, [&](g3_drag& d) {
    d.sprite_index = image;
    d.image_index = set;
    d.set = set;
    d.image_xscale = d.image_yscale = scale;
    d.image_blend = tint;
    d.image_alpha = 0;
  });
}
