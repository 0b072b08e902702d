/*
 * Shows a row of square columns that bounce with the radio's sound while locked and build a
 * right-pointing arrow once unlocked. The equalizer creates the columns and switches their state
 * in `set_lock`; each column then changes on its own timer, looking up its owner by id. A press
 * counts only when unlocked, and only once.
 */
#include "action_games/radio/equalizer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "action_games/radio/radio.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/game_over/create_game_over.h"
#include "shell/services_globals.h"

namespace {

// Each column's share of the right-pointing arrow: squares, then the lift under them.
struct ArrowShare {
  int squares, lift;
};
ArrowShare arrow_share(int ind) {
  switch (ind) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 11:
      // Two squares lifted by two fill rows 2 and 3, the shaft and the tip. Column 9 fills rows 0
      // to 5 and column 10 rows 1 to 4, which narrows the head.
      return {2, 2};
    case 9:
      return {6, 0};
    case 10:
      return {4, 1};
    default:
      return {-1, -1};
  }
}

}  // namespace

void equalizer::on_create() {
  mtObj::on_create();
  plat::Engine& e = plat::eng();
  if (const radio* r = e.first<radio>()) sprite_index = r->spr_equalizer;
  image_speed = 0;
  if (sprite_index != -1) {
    width = e.gfx().image_width(sprite_index) - 32;
    height = e.gfx().image_height(sprite_index) - 32;
  }
  const plat::InstId me = id();
  for (int ind = 1; ind <= columns_count; ++ind) {
    const double cx = x - width / 2 + width / columns_count * (ind - 1);
    eq_column* c = e.create<eq_column>(cx, y - height / 2, eq_column::kDepth, [&](eq_column& col) {
      col.ind = ind;
      col.owner = me;
      // A sixth of the height, so the arrow's tallest column fills it exactly.
      col.square_height = height / 6;
    });
    columns.push_back(c->id());
  }
}

eq_column* equalizer::column(int ind) const {
  // Columns count from 1; an index past either end gives null, which the edge columns rely on when
  // they ask for neighbours.
  if (ind < 1 || ind > static_cast<int>(columns.size())) return nullptr;
  return plat::eng().find_as<eq_column>(columns[static_cast<size_t>(ind - 1)]);
}

void equalizer::set_lock(bool locked) {
  lock = locked;
  for (int ind = 1; ind <= static_cast<int>(columns.size()); ++ind) {
    eq_column* c = column(ind);
    if (!c) continue;
    // Starting from nothing makes the arrow grow square by square after unlocking.
    c->squares = 0;
    c->bottom = 0;
    const ArrowShare a = locked ? ArrowShare{-1, -1} : arrow_share(ind);
    c->arrow_squares = a.squares;
    c->bottom_gap = a.lift;
  }
}

void equalizer::on_touch_press() {
  if (lock || pressed) return;
  pressed = true;
  if (const radio* r = plat::eng().first<radio>())
    send_event(services_globals().radio_prefix, "color_" + std::to_string(r->color_num), "tap_next");
  create_game_over(true);
}

void eq_column::on_create() { alarm[0] = kTick; }

void eq_column::on_timer(int n) {
  if (n != 0) return;
  // Set again before the checks, so the timer keeps running even when the owner or the radio is
  // absent.
  alarm[0] = kTick;
  plat::Engine& e = plat::eng();
  const equalizer* q = e.find_as<equalizer>(owner);
  const radio* r = e.first<radio>();
  if (!q || !r) return;
  if (q->lock) {
    const eq_column* left = q->column(ind - 1);
    const eq_column* right = q->column(ind + 1);
    // A missing neighbour counts as 3. Neighbours of 3 and 5 average 4; a listed peak for this
    // sound and column replaces that average. With a random +1 and `sound_percent` 0.4, 5 becomes
    // 2.
    const double lh = left ? left->squares : 3, rh = right ? right->squares : 3;
    double h = (lh + rh) / 2;
    if (const auto peaks = r->eq_peaks.find(r->sound); peaks != r->eq_peaks.end()) {
      if (const auto base = peaks->second.find(ind); base != peaks->second.end()) h = base->second;
    }
    h += static_cast<double>(e.rng().irandom_range(-1, 1));
    squares = std::clamp(h * r->sound_percent, 0.0, static_cast<double>(max_squares));
  } else if (squares < arrow_squares) {
    squares += 1;
  } else if (arrow_squares >= 0 && bottom < bottom_gap) {
    bottom += 1;
  }
}

void eq_column::on_draw() {
  plat::Engine& e = plat::eng();
  const equalizer* q = e.find_as<equalizer>(owner);
  if (!q) return;
  plat::Graphics& g = e.gfx();
  const double w = q->width / q->columns_count;
  const double lift = q->lock ? 0 : bottom * square_height;
  g.set_colour(kColour);
  g.set_alpha(1);
  for (int i = 0; i < squares; ++i) {
    // The inset of 1 at the top and bottom leaves a gap of 2 between stacked squares.
    const double top = y + q->height - square_height * (i + 1) + 1 - lift;
    const double bot = y + q->height - square_height * i - 1 - lift;
    g.draw_round_rect(x + 1, top, x + w - 1, bot, 4, 4, false);
  }
  // The drawing colour persists between calls, so white is put back for whatever draws next.
  g.set_colour(plat::kWhite);
}
