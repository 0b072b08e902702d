/*
 * Runs the year wheel as a position, offset, and a speed, v, that loses 2 every frame. While held,
 * on_step takes v from the finger; a release turns the drag or tap into a distance and a time, and
 * age_list_calc_spd adjusts them so that the run stops on a row. age follows offset each step, and
 * drawing, row_text() and OK work from it. The two buttons only raise event 0 or 1 on the wheel,
 * which destroys them when it goes.
 */
#include "front_end/age_gate/age_input_list.h"

#include <algorithm>
#include <cmath>

#include "front_end/age_gate/age_gate_texts.h"
#include "front_end/age_gate/age_input_window.h"
#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/text_to_sprite.h"

namespace {

constexpr plat::Colour kGreyRow = 0x808080;
constexpr plat::Colour kButtonInk = 0xF3B346;  // #46B3F3
constexpr int kFirstChoiceBlank = 14;           // the "----" row

double sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
// Halves away from zero.
int nearest(double v) { return static_cast<int>(std::round(v)); }

// A rendered label with its horizontal origin moved to one edge; the vertical stays.
int edge_label(const std::string& text, int style, bool right_edge) {
  const int img = text_to_sprite(text, 30, style, 300);
  plat::Graphics& g = plat::eng().gfx();
  // Moving the origin lets labels of different widths line up by one edge. The gear image is left
  // alone, as it is not this label's own.
  if (const plat::ImageInfo* info = g.image_info(img); info && img != g.gear()) {
    g.set_image_origin(img, right_edge ? info->width : 0, info->yorig);
  }
  return img;
}

}  // namespace

void age_input_list::on_create() {
  mtObj::on_create();
  mt_global = true;
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  sprite_index = g.find_image("spr_age_grey_mask");
  const int iw = g.image_width(sprite_index), ih = g.image_height(sprite_index);
  image_xscale = iw > 0 ? 900.0 / iw : 1;
  image_yscale = ih > 0 ? 500.0 / ih : 1;
  v = 0;
  held = drag = false;
  age_list_set_start_year();
  title_img_ = text_to_sprite(age_gate_text(AgeText::Title), 60, 5, 300);
  const int ok_label = edge_label(age_gate_text(AgeText::Ok), 5, true);
  const int cancel_label = edge_label(age_gate_text(AgeText::Cancel), 4, false);
  auto make = [&](int type, double bx, int label) {
    return e
        .create<age_input_btn>(bx, y + 155, depth - 1,
                               [&](age_input_btn& b) {
                                 b.kind = type;
                                 b.label = label;
                                 b.wheel = id();
                               })
        ->id();
  };
  cancel_ = make(0, x - 85, cancel_label);
  ok_ = make(1, x + 85, ok_label);
}

void age_input_list::age_list_set_start_year(int start_age) {
  // A negative age means no earlier choice. The extra "----" row makes the last row 121 instead of
  // 120.
  first = start_age < 0;
  last_row = first ? 121 : 120;
  age = first ? kFirstChoiceBlank : std::clamp(start_age, 0, last_row);
  offset = age * kRow;
}

// distance is the planned run and time half its starting speed: time 5 starts at v 10 and moves 8
// + 6 + 4 + 2 = 20 = 5 * 4.
void age_input_list::age_list_calc_spd(double distance, double time) {
  double k = time;
  // e is how far the landing misses a row: a landing at 130 leaves 50, folded to -30, so 30 short
  // of row 2.
  double e = std::fmod(offset + distance, kRow);
  if (e > kRow / 2) e -= kRow;
  const double s = sign(e);
  // Positive when the run overshoots in its own direction and must be shortened, negative when it
  // must grow. At time 0 it grows from nothing.
  const double q = k == 0 ? -1 : s * sign(k);
  double best = kRow, best_k = k;
  // Each pass shortens or lengthens the run by one step of the decaying speed; keep
  // the time with the smallest miss. The cap only guards against values that never settle.
  for (int pass = 0; pass < 1000 && std::abs(best) >= std::abs(e) && best != 0; ++pass) {
    best = e;
    best_k = k;
    if (q > 0) {
      k -= s;
      e -= 2 * k * q;
    } else {
      e -= 2 * k * q;
      k -= s;
    }
  }
  // The miss that is left goes into offset at once. From offset 0, distance 90 and time 10 miss
  // row 1 by 10, time 9 by -8 and time 8 by -24; time 9 wins, offset becomes 8 and v 18, and 8 +
  // 72 = 80.
  offset -= best;
  v = 2 * best_k;
}

void age_input_list::on_step() {
  const double top = last_row * kRow;
  if (held) {
    // Friction below still applies: a finger moving 10 px up gives v 20, of which 18 is moved, and
    // 1 px gives 2, which moves nothing.
    v = 2 * (prev_y - mt_mouse_y);
    if ((offset <= 0 && v < 0) || (offset >= top && v > 0)) v = 0;
    prev_y = mt_mouse_y;
    // Once set, drag stays so until the next press, even if the finger comes back.
    if (std::hypot(mt_mouse_x - press_x, mt_mouse_y - press_y) > 10) drag = true;
  }
  if (v != 0) {
    const double next = v - 2 * sign(v);
    if (next == 0 || sign(next) != sign(v)) {
      v = 0;
    } else {
      v = next;
      offset += v;
      if (offset < 0) {
        offset = 0;
        // Ends the run on the next step, since -1 + 2 changes sign; until then OK is still
        // refused.
        v = -1;
      } else if (offset > top) {
        offset = top;
        v = 1;
      }
    }
  }
  age = nearest(offset / kRow);
}

void age_input_list::on_touch_press() {
  // Only a touch near the centre line takes hold of the wheel, not one elsewhere on the veil.
  if (held || std::abs(mt_mouse_x - x) > half_w || mt_mouse_y < y - 100 || mt_mouse_y > y + 100) return;
  held = true;
  prev_y = press_y = mt_mouse_y;
  press_x = mt_mouse_x;
  drag = false;
}

void age_input_list::on_global_release() {
  if (!held) return;
  held = false;
  if (drag) {
    v = std::clamp(v, -90.0, 90.0);
    // The limit of 90 gives time 45 and a run of 45 * 44 = 1980 px, nearly 25 rows.
    double k = std::trunc(v / 2);
    double d = (std::abs(k) - 1) * std::abs(k) * sign(k);
    // Too weak a flick to reach another row.
    if (nearest((offset + d) / kRow) == nearest(offset / kRow)) d = k = 0;
    // With both at 0 this rolls to the nearest row: offset 90 becomes 92 with v -8, which runs
    // back 12 to 80.
    age_list_calc_spd(d, k);
    return;
  }
  const double dy = mt_mouse_y - y;
  // A tap 50 px below the centre gives 80, the next row; one 30 px below gives 0 and only snaps.
  const double r = std::trunc((dy + 40 * sign(dy)) / kRow) * kRow;
  double d = 0, k = 0;
  // Finds the shortest run that covers r: for 80 the distance grows 0, 2, 6, 12 and so on to 90,
  // at time 10.
  do {
    d += 2 * k;
    k += sign(r);
  } while (std::abs(d) < std::abs(r));
  // Twice: from a rest between rows the second pass can still move the stop by a row.
  age_list_calc_spd(d, k);
  age_list_calc_spd(d, k);
}

void age_input_list::on_user_event(int n) {
  plat::Engine& e = plat::eng();
  if (n == 0) {
    e.destroy(this);
    return;
  }
  if (n != 1 || held || v != 0 || (first && age == kFirstChoiceBlank)) return;
  // Rows below "----" stand one further down than their age: row 15 is age 14, while row 13 is age
  // 13.
  const int chosen = first && age > kFirstChoiceBlank ? age - 1 : age;
  if (auto* w = e.find_as<age_input_window>(window)) w->choose(chosen);
  e.destroy(this);
}

std::string age_input_list::row_text(int r) const {
  const int year = plat::current_year();
  if (!first) return std::to_string(year - r);
  if (r == kFirstChoiceBlank) return "----";
  // Matches the age OK hands over: row 15 shows the current year less 14.
  return std::to_string(r < kFirstChoiceBlank ? year - r : year - r + 1);
}

void age_input_list::release_images() { delete_text_image(title_img_); }

void age_input_list::on_destroy() {
  release_images();
  plat::Engine& e = plat::eng();
  // The buttons are separate instances and would otherwise outlive the wheel.
  e.destroy(cancel_);
  e.destroy(ok_);
}

void age_input_list::on_room_end() { release_images(); }

void age_input_list::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  draw_self();
  g.draw_image(g.find_image("spr_age_window"), 0, x, y);
  // Rendered texts are white: the title is inked like the rows' centre.
  if (title_img_ >= 0) g.draw_image(title_img_, 0, x, y - 180, 1, 1, 0, plat::kBlack, 1);
  const int clip = g.find_shader("shd_rectCutOutSmooth");
  if (clip > 0) {
    g.set_uniform(g.shader_uniform(clip, "v_rect"), {static_cast<float>(x - 90), static_cast<float>(y + 15 - 90),
                                                     static_cast<float>(x + 90), static_cast<float>(y + 15 + 90)});
    g.set_uniform(g.shader_uniform(clip, "f_border"), {20});
    g.set_shader(clip);
  }
  g.set_font("fnt_age");
  g.set_halign(plat::HAlign::Centre);
  g.set_valign(plat::VAlign::Middle);
  // Two rows either side of the centre are enough to draw; those beyond the ends are skipped.
  for (int r = age - 2; r <= age + 2; ++r) {
    if (r < 0 || r > last_row) continue;
    g.set_colour(r == age ? plat::kBlack : kGreyRow);
    g.draw_text(x, y + r * kRow - offset, row_text(r));
  }
  if (clip > 0) g.reset_shader();
  g.set_colour(plat::kBlack);
  g.draw_line(x - 70, y - 41, x + 68, y - 41, 4);
  g.draw_line(x - 70, y + 40, x + 68, y + 40, 4);
  g.set_halign(plat::HAlign::Left);
  g.set_valign(plat::VAlign::Top);
  g.set_colour(plat::kWhite);
}

void age_input_btn::on_create() {
  mtObj::on_create();
  mt_global = true;
  mt_enable = false;
  held = false;
  sprite_index = plat::eng().gfx().find_image("spr_age_ok_mask");
  alarm[0] = 5;
}

void age_input_btn::on_timer(int n) {
  if (n == 0) mt_enable = true;
}

void age_input_btn::on_touch_press() {
  if (held) return;
  held = true;
  // kind doubles as the event number, so its values must match the wheel's on_user_event.
  if (auto* w = plat::eng().find(wheel)) w->user_event(kind);
}

void age_input_btn::on_global_release() { held = false; }

void age_input_btn::on_draw() {
  if (label < 0) return;
  // With the buttons 85 px either side of the wheel, the labels' outer edges stand 130 px from its
  // centre.
  plat::eng().gfx().draw_image(label, 0, x - 45 + 90 * kind, y - 2, 1, 1, 0, kButtonInk, 1);
}

void age_input_btn::on_destroy() { delete_text_image(label); }

void age_input_btn::on_room_end() { delete_text_image(label); }
