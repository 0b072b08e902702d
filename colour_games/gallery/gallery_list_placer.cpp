/*
 * Creates the gallery's rows and moves them as one list. Presses and releases only set the drag
 * state and the fling speed; each step, scroll() turns these into dy, and fix_dy then places every
 * row through row_y(). Dragging comes first, then a fling, and the spring back runs only once spee
 * is 0.
 */
#include "colour_games/gallery/gallery_list_placer.h"

#include <algorithm>
#include <cmath>

#include "colour_games/gallery/gal_color_item.h"
#include "colour_games/gallery/gallery_list_item.h"
#include "platform/runtime/engine.h"

namespace {

constexpr double kFriction = 0.9;
constexpr double kStop = 2;  // a fling slower than this ends
constexpr double kRowDepth = -10;

double room_width() {
  const plat::RoomDef* r = plat::eng().room();
  return r ? r->width : 1024;
}

double room_height() {
  const plat::RoomDef* r = plat::eng().room();
  return r ? r->height : 575;
}

}  // namespace

void fix_dy(gallery_list_item& row, const gallery_list_placer& list) {
  row.x = 0.2 * room_width();
  row.y = list.row_y(row.numb);
}

double gallery_list_placer::row_y(int n) const {
  double ry = y + dy + h * n;
  static constexpr double f[] = {1.7, 0.7, 0.1};
  // Rows near the overscrolled end lag behind the list: at dy 90 row 0 moves only 90 - 30 * 1.7 =
  // 39 px, row 1 69 and row 2 87.
  if (dy > 0 && n < 3) ry -= dy / 3 * f[n];
  const int r = rows();
  const int from_end = r - 1 - n;
  if (dy < her && r > 3 && from_end >= 0 && from_end < 3) ry += (her - dy) / 3 * f[from_end];
  return ry;
}

void gallery_list_placer::on_create() {
  mtObj::on_create();
  mt_global = true;
  sprite_index = -1;
  // With 5 rows of 160, a room height of 575 and y at -70 this is -(800 - 575 + 300 - 58.3), about
  // -466.7.
  her = -(rows() * h - room_height() + 300 + y / 1.2);
  const int per_last = kPictures % kPerRow;
  for (int r = 0; r < rows(); ++r) {
    const int left = kPictures - r * kPerRow;
    plat::eng().create<gallery_list_item>(0.2 * room_width(), row_y(r), kRowDepth, [&](gallery_list_item& row) {
      row.numb = r;
      // When the pictures fill the last row, per_last is 0, but left is then kPerRow and the row
      // still gets its four.
      row.col_cnt = left >= kPerRow ? kPerRow : per_last;
      row.list = id();
    });
  }
}

void gallery_list_placer::scroll() {
  plat::Engine& e = plat::eng();
  her = -(rows() * h - room_height() + 300 + y / 1.2);
  if (drag) {
    sp1 = sp2;
    sp2 = sp3;
    sp3 = sp4;
    sp4 = e.finger_room_y(drag_by);
    dy = std::clamp(sp4 - grab_y, her - stretch, stretch);
  } else if (spee != 0) {
    spee = std::clamp(spee, -kMaxFling, kMaxFling);
    dy += spee;
    if (dy > stretch) {
      dy = stretch;
      spee = 0;
    }
    if (dy < her - stretch) {
      dy = her - stretch;
      spee = 0;
    }
    // From the top speed of 130 a fling lasts at most 40 frames before it falls under kStop.
    spee *= kFriction;
    if (std::abs(spee) < kStop) spee = 0;
  } else if (dy < her) {
    // The step shrinks with the distance, 30 px at 100 past the end, and min stops it at her.
    dy = std::min(her, dy + std::max(1.0, 3 * std::sqrt(her - dy)));
  } else if (dy > 0) {
    dy = std::max(0.0, dy - std::max(1.0, 3 * std::sqrt(dy)));
  }
}

void gallery_list_placer::on_step() {
  scroll();
  plat::eng().with<gallery_list_item>([&](gallery_list_item& row) { fix_dy(row, *this); });
}

void gallery_list_placer::on_global_press() {
  if (drag) return;
  drag = 1;
  drag_by = mt_devId_p;
  grab_y = plat::eng().finger_room_y(drag_by) - dy;
}

void gallery_list_placer::on_global_release() {
  // The pool's second release of the lifting finger, or another finger's:
  // nothing.
  if (!drag || mt_devId_r != drag_by) return;
  drag = 0;
  drag_by = -1;
  if (sp1 != 0 && sp2 != 0 && sp3 != 0 && sp4 != 0) {
    // The mean comes to (sp4 - sp1) / 3: samples 400, 410, 425, 445 give 15.
    spee = ((sp4 - sp3) + (sp3 - sp2) + (sp2 - sp1)) / 3;
    sp1 = sp2 = sp3 = sp4 = 0;
  }
}

void gallery_list_placer::on_room_end() {
  plat::Engine& e = plat::eng();
  e.with<gal_color_item>([](gal_color_item& t) { t.release_image(); });
  e.gfx().flush_textures();
}
