/*
 * Eases a bar's value towards a moving target and poses a skeletal jar on the bear. The bar folds
 * its queued changes into one target per step, and drawing reads only the eased `progress`. The
 * jar is driven by its own animation name: each time an animation finishes, `decide` reads the
 * level reached from that name and plays one more step towards `fill`. Its position comes from the
 * bear's bone through `follow`, once at the end of the step and again when it is drawn.
 */
#include "action_games/race/race_progress.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_globals.h"
#include "platform/curves/curve.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/utilities/utilities.h"
#include "shell/view/load_sprite.h"

namespace {

constexpr double kEps = 1e-9;
constexpr double kFillHalf = 16, kFillLeft = 129;
constexpr double kIconX = 151, kIconY = 15, kBadgeX = 156, kBadgeY = 3;

int image(const char* name) { return plat::eng().gfx().find_image(name); }

// A strip from x0 to x1 over the fill band, showing the texture from u0 to u1.
void fill_part(plat::Graphics& g, int tex, double x0, double x1, double top, double bottom, double u0, double u1) {
  // An empty strip is dropped here, so zero progress or a zero `bar_width` draws nothing.
  if (x1 - x0 <= 0) return;
  const plat::UvBox uv = g.image_uv(tex, 0);
  auto at = [&](double px, double py, double u, double v) {
    plat::Vertex p;
    p.x = static_cast<float>(px);
    p.y = static_cast<float>(py);
    // Maps the 0 to 1 share into the image's own box within its texture.
    p.u = static_cast<float>(uv.u0 + (uv.u1 - uv.u0) * u);
    p.v = static_cast<float>(uv.v0 + (uv.v1 - uv.v0) * v);
    return p;
  };
  g.draw_primitive_textured(plat::Prim::TriangleStrip,
                            {at(x0, top, u0, 0), at(x0, bottom, u0, 1), at(x1, top, u1, 0), at(x1, bottom, u1, 1)},
                            tex, 0);
}

}  // namespace

void race_progress::on_create() {
  sprite_index = image("spr_status_bar");
  const plat::ImageInfo* info = plat::eng().gfx().image_info(sprite_index);
  // Without image data the width is 0 and the fill stays empty.
  bar_width = info ? info->width - 16 : 0;
}

void race_progress::on_step() {
  const double sum = std::accumulate(items.begin(), items.end(), 0.0);
  items.clear();
  // Changes that cancel out leave a running animation undisturbed.
  if (sum != 0) {
    curv_pos = 0;
    // Keeps the distance still to go when a change arrives mid-animation. With a start of 0.2,
    // `pradd` 0.4 and `progress` now 0.3, 0.3 remains; a sum of 0.2 makes it 0.5, so the new
    // target is 0.8.
    if (go) pradd += progressStart - progress;
    pradd += sum;
    progressStart = progress;
    pradd = std::clamp(progress + pradd, 0.0, 1.0) - progress;
    go = std::abs(pradd) > kEps;
    if (!go) pradd = 0;
  }
  if (!go) return;
  curv_pos += curve_speed;
  // The tolerance absorbs rounding from adding 0.05 twenty times. The last frame sets the target
  // directly, so the result does not depend on the curve's end value.
  if (curv_pos >= 1 - kEps) {
    progress = progressStart + pradd;
    pradd = 0;
    curv_pos = 0;
    go = false;
    return;
  }
  progress = progressStart + pradd * plat::find_curve("race_bar_curve").value(0, curv_pos);
}

void race_progress::on_end_step() {
  const RaceGlobals& r = race_globals();
  // Adding the camera offset cancels scrolling: with `cam0x` at 1000 the bar stands at x 1205.
  x = kX + r.cam0x;
  y = kY + r.cam0y;
}

void race_progress::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (g.image_exists(sprite_index)) g.draw_image(sprite_index, 0, x, y);
  const int tex = image("spr_status_bar_color");
  if (g.image_exists(tex) && progress > 0) {
    // The fill is drawn as two halves so both ends of the texture stay visible and the cut falls
    // in the middle. At progress 0.5 and width 200, the first 50 units show shares 0 to 0.25 and
    // the next 50 show 0.75 to 1.
    const double left = x - kFillLeft, w = bar_width * progress;
    fill_part(g, tex, left, left + w / 2, y - kFillHalf, y + kFillHalf, 0, progress / 2);
    fill_part(g, tex, left + w / 2, left + w, y - kFillHalf, y + kFillHalf, 1 - progress / 2, 1);
  }
  if (const int ico = image("spr_status_bar_ico"); g.image_exists(ico)) g.draw_image(ico, 0, x - kIconX, y - kIconY);
  if (const int lvl = image("spr_status_bar_lvl"); g.image_exists(lvl)) {
    // Level 1 is frame 0; levels outside the range take the nearest end frame.
    g.draw_image(lvl, std::clamp(level - 1, 0, kRaceColours - 1), x - kBadgeX, y - kBadgeY);
  }
}

const char* race_flask_skin(int index) {
  static const char* const kSkins[kRaceColours] = {"red",        "orange", "yellow", "green",
                                                   "light_blue", "blue",   "violet"};
  return kSkins[std::clamp(index, 0, kRaceColours - 1)];
}

void race_flask::on_create() {
  sprite_index = load_sprite("spr_race_flask", "race_game/bear/bears_banka.json");
  num = kRaceColours - 1;
  fill = 0;
  wear(num);
  set_anim(*this, "idle_0");
  image_speed = 1;
}

void race_flask::wear(int index) {
  // `num` keeps the index as given; only the skin lookup clamps it.
  num = index;
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) s->set_skin(race_flask_skin(index));
}

void race_flask::decide() {
  const std::string a = get_anim(*this);
  // Must come before the number is parsed: read as level 6, it would exceed a `fill` of 0 to 5 and
  // be played backwards. This branch moves to the next lower skin, stopping at 0, and does not
  // look at `fill`.
  if (a == "action_6") {
    image_speed = 0;
    set_anim(*this, "idle_0");
    if (num >= 1) wear(num - 1);
    return;
  }
  const size_t digit = a.find_first_of("0123456789");
  if (digit == std::string::npos) return;
  int k = std::stoi(a.substr(digit));
  // An action played backwards ends one level lower. With `fill` 1 at "idle_3", "action_3" runs
  // back to level 2, then "action_2" to level 1, then "idle_1" plays.
  if (image_speed < 0) --k;
  if (fill > k) {
    image_speed = 1;
    set_anim(*this, "action_" + std::to_string(k + 1));
  } else if (fill == k) {
    image_speed = 1;
    set_anim(*this, "idle_" + std::to_string(k));
  } else {
    image_speed = -1;
    set_anim(*this, "action_" + std::to_string(k));
    if (plat::SkeletonState* s = plat::skeletons().state(*this)) {
      // Backward play has to start on the last frame; the floor of 0 covers an animation with no
      // frames.
      s->set_frame(std::max(0, s->frame_count("action_" + std::to_string(k)) - 1));
    }
  }
}

void race_flask::on_animation_end() { decide(); }

void race_flask::on_step() {
  // Backward play raises no end: a frame below 1 stands for it.
  if (image_speed >= 0) return;
  const plat::SkeletonState* s = plat::skeletons().state(*this);
  if (s && s->frame() < 1) decide();
}

bool race_flask::follow(double& angle, double& xs, double& ys) {
  plat::Engine& e = plat::eng();
  race_bear* bear = e.first<race_bear>();
  // The outputs are written only when the bone is found, so callers preset them. Without a bear
  // the position also stays; without the bone it becomes the bear's.
  if (!bear) return false;
  const std::optional<plat::BoneWorld> bone = plat::skeletons().bone_world(e.gfx(), *bear, "attachment_2_bone");
  if (!bone) {
    x = bear->x;
    y = bear->y;
    return false;
  }
  x = bone->x - 10;
  y = bone->y;
  angle = -90 - bone->angle;
  xs = bone->scale_x;
  ys = bone->scale_y;
  return true;
}

void race_flask::on_end_step() {
  double a = 0, xs = 1, ys = 1;
  follow(a, xs, ys);
}

void race_flask::on_draw_end() {
  double a = 0, xs = 1, ys = 1;
  // `follow` runs before the visibility test, so a hidden jar still moves with the bear.
  if (!follow(a, xs, ys) || !visible) return;
  plat::Engine& e = plat::eng();
  plat::SkeletonLibrary& lib = plat::skeletons();
  const plat::SkeletonState* s = lib.state(*this);
  if (!s) return;
  // The placement starts from the instance's own, then takes the bone's position, angle and
  // scales, which are not stored on the instance.
  plat::Placement at = lib.placement(e.gfx(), *this);
  at.x = x;
  at.y = y;
  at.angle = a;
  at.xscale = xs;
  at.yscale = ys;
  lib.draw_state(e.gfx(), *s, at);
}
