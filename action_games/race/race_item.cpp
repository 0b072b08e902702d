/*
 * Moves paint bottles and paint drops each frame. A road bottle waits until the bear is near,
 * closes in on it and ends in collect, which queues its portion on the bar and sets the jar's
 * fill. A bottle with pick_able off either flies a straight line to the rainbow, when finish is
 * set, or stays put for another object to move.
 */
#include "action_games/race/race_item.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_control.h"
#include "action_games/race/race_finish.h"
#include "action_games/race/race_globals.h"
#include "action_games/race/race_progress.h"
#include "platform/curves/curve.h"
#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"

namespace {

constexpr double kBob = 5, kBobStep = 12;
constexpr double kFade = 0.02;

double rad(double deg) { return deg * std::numbers::pi / 180; }

}  // namespace

// The bounds are strict: 0.5 still gives step 2, and 0.001 gives 0.
int race_jar_fill(double v) {
  if (v > 0.99) return 5;
  if (v > 0.75) return 4;
  if (v > 0.5) return 3;
  if (v > 0.25) return 2;
  if (v > 0.001) return 1;
  return 0;
}

double race_bar_outlook() {
  const race_progress* bar = plat::eng().first<race_progress>();
  return bar ? bar->progress + bar->pradd : 0;
}

int race_band_colour() {
  const race_progress* bar = plat::eng().first<race_progress>();
  return std::clamp(kRaceColours - (bar ? bar->level : 1), 0, kRaceColours - 1);
}

void race_item::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_race_bottle");
  image_index = race_band_colour();
  image_speed = 0;
}

void race_item::collect() {
  plat::Engine& e = plat::eng();
  const race_control* c = e.first<race_control>();
  const double portion = c ? c->adding_portion : 0.04;
  const double outlook = race_bar_outlook();
  if (race_progress* bar = e.first<race_progress>()) bar->items.push_back(portion);
  if (race_bear* bear = e.first<race_bear>()) ++bear->count_eated_food;
  snd("snd_paints_fly_into_the_jar");
  // The portion was only queued, not added to the bar's progress, so it is added to the outlook
  // here: 0.48 with a portion of 0.04 makes 0.52, step 3.
  if (race_flask* jar = e.first<race_flask>()) jar->fill = race_jar_fill(outlook + portion);
  e.destroy(this);
}

void race_item::on_step() {
  plat::Engine& e = plat::eng();
  if (pick_able) {
    const race_bear* bear = e.first<race_bear>();
    if (!bear) return;
    const double px = bear->x, py = bear->y - kPickLift;
    if (!kabanosi && std::hypot(px - x, py - y) < kDrawFrom) kabanosi = true;
    if (!kabanosi) return;
    x += (px - x) / n;
    y += (py - y) / n;
    // The divisor falls from 20 to 1 in 22 frames; at 1 a move covers the whole distance, so even
    // a fast bear is reached.
    n = std::max(1.0, n - 0.9);
    if (std::hypot(px - x, py - y) < kCollectAt) collect();
    return;
  }
  if (!finish) return;
  ++count;
  if (count <= kFinishFlight) {
    // Works from the fixed start rather than the last position, so count 12 lands on the target;
    // the splash follows a frame later.
    x = xstart - delta_x * count / kFinishFlight;
    y = ystart - delta_y * count / kFinishFlight;
    return;
  }
  if (race_finish* f = e.find_as<race_finish>(finish_id)) f->splash(x, y, kSplashes);
  e.destroy(this);
}

void race_item::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (!g.image_exists(sprite_index)) return;
  if (pick_able) {
    // The circle of radius 5 is only drawn; x and y stay put, so bobbing does not disturb the
    // distance tests.
    g.draw_image(sprite_index, image_index, x + kBob * std::cos(rad(ang)), y - kBob * std::sin(rad(ang)));
    ang += kBobStep;
    if (ang > 360) ang -= 360;
  } else {
    g.draw_image(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, plat::kWhite, image_alpha);
  }
}

void race_drop::on_create() {
  plat::Engine& e = plat::eng();
  sprite_index = e.gfx().find_image("spr_race_bottle");
  image_index = race_band_colour();
  image_speed = 0;
  accelerator = e.rng().random_range(-5, 5);
}

void race_drop::on_step() {
  if (disappear) {
    image_alpha = std::max(0.0, image_alpha - kFade);
    if (image_alpha <= 0) {
      plat::eng().destroy(this);
      return;
    }
  }
  if (!drop_fly) return;
  t += 1.0 / plat::kFps;
  double s = t;
  if (t > 1) {
    t -= 1;
    // Holding s at 1 on the last frame makes the scale end on the curve's last value, although t
    // has wrapped.
    s = 1;
    drop_fly = false;
  }
  const plat::Curve& c = plat::find_curve("race_drop_curve");
  y -= 5 * c.value(c.channel_index("drop_y"), t);
  x -= 2 * accelerator * c.value(c.channel_index("drop_x"), t);
  const double k = c.value(c.channel_index("drop_scale"), s);
  // A curve that is missing reads 0: the drop keeps its size.
  image_xscale = image_yscale = k > 0 ? 1 / k : 1;
}
