/*
 * Fills one band of the rainbow frame by frame, then hands the race on. race_finish_approach picks
 * a finish near the bear and sets its start flag; from then on on_step sweeps the angle from left
 * to right, adding vertices to r_points and sending bottles whose landing calls splash. on_draw
 * only reads r_points, so the filled arc stays visible after end_filling has cleared start and set
 * passed. Both on_destroy and the destructor clean up through release.
 */
#include "action_games/race/race_finish.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_btn.h"
#include "action_games/race/race_control.h"
#include "action_games/race/race_draw_spr.h"
#include "action_games/race/race_item.h"
#include "action_games/race/race_progress.h"
#include "platform/gfx/colour.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/ads/show_inter_transition.h"
#include "services/analytics/send_event.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"
#include "shell/view/load_sprite.h"

namespace {

constexpr double kCloudDepth = -4, kSplashDepth = -3, kBottleDepth = -8;
// Radii for band 0; each band further in lies 36 closer to the centre, so band 6 runs from 134 to
// 184 with its bottles aimed at 152.
constexpr double kInner = 350, kOuter = 400, kBandStep = 36, kTarget = 368;
constexpr int kBottleEvery = 5, kLead = 10;
constexpr double kGainRamp = 300;

double rad(double deg) { return deg * std::numbers::pi / 180; }

}  // namespace

plat::Colour race_finish::band_colour(int b) {
  static const int kRgb[kBands][3] = {{0xF0, 0x09, 0x09}, {0xFF, 0x90, 0x00}, {0xFF, 0xBB, 0x00}, {0x1A, 0xEE, 0x15},
                                      {0x00, 0xC8, 0xFF}, {0x20, 0x50, 0xFF}, {0xB0, 0x25, 0xDB}};
  const int* c = kRgb[std::clamp(b, 0, kBands - 1)];
  return plat::make_colour_rgb(c[0], c[1], c[2]);
}

race_finish::~race_finish() { release(); }

void race_finish::on_create() {
  plat::Engine& e = plat::eng();
  const race_progress* bar = e.first<race_progress>();
  // Level 1 gives band 6, the innermost, and level 7 gives band 0; without a bar the level counts
  // as 1.
  lvl = std::clamp(kBands - (bar ? bar->level : 1), 0, kBands - 1);
  start = passed = false;
  ang = 180;
  // Outer bands are longer and fill in smaller steps: 2.5 degrees a frame for band 6, 1 degree for
  // band 0.
  ang_step = (lvl + 4) / 4.0;
  count = 0;
  const int cloud = load_sprite("spr_rainbow_cloud", "race_game/rainbow/spr_rainbow_cloud.png", 1, 1, true);
  cloud_id = e.create<race_draw_spr>(x, y, kCloudDepth, [&](race_draw_spr& d) { d.sprite_index = cloud; })->id();
  for (int b = 0; b < kBands; ++b) {
    const std::string n = std::to_string(b);
    arr_rainbow_wht[b] =
        load_sprite("spr_rainbow_w_" + n, "race_game/rainbow/spr_rainbow_white_" + n + ".png", 1, 2, true);
    arr_rainbow_col[b] =
        load_sprite("spr_rainbow_c_" + n, "race_game/rainbow/spr_rainbow_color_" + n + ".png", 1, 2, true);
  }
  // Keeps the image's top-left corner and inverse size, so on_step can turn room points into
  // texture coordinates from 0 to 1.
  if (const plat::ImageInfo* info = e.gfx().image_info(arr_rainbow_col[lvl]); info && info->width > 0) {
    tex_left = x - info->xorig;
    tex_top = y - info->yorig;
    tex_iw = 1.0 / info->width;
    tex_ih = 1.0 / std::max(1, info->height);
  }
  system = plat::ParticleSystem(*this, kSplashDepth);
  splash_type.set_shape(plat::ParticleShape::Disk);
  splash_type.set_size(0.15, 0.25);
  splash_type.set_scale(1, 0.6);
  splash_type.set_colour(band_colour(lvl));
  splash_type.set_alpha(1, 1, 0.2);
  splash_type.set_speed(8, 11, -0.2);
  splash_type.set_direction(0, 359);
  splash_type.set_gravity(0.4, 270);
  splash_type.set_orientation(0, 0, 0, 0, true);
  splash_type.set_life(10, 18);
}

void race_finish::splash(double px, double py, int n) {
  if (system.exists()) system.burst(splash_type, px, py, n);
}

void race_finish::on_step() {
  if (!start) return;
  plat::Engine& e = plat::eng();
  plat::Audio& audio = game_audio();
  if (!sounding) {
    sounding = true;
    stepler = snd("snd_filling_the_rainbow", true);
    if (stepler >= 0) {
      audio.set_gain(stepler, 0);
      audio.set_pitch(stepler, 1);
    }
  }
  // The strip trails the bottles' aim by roughly their 12-frame flight: with a step of 2.5, da
  // starts at 205 and the first vertices come when ang reaches 155.
  const double da = ang + kLead * ang_step;
  if (da <= 180) {
    for (const double r : {kInner - kBandStep * lvl, kOuter - kBandStep * lvl}) {
      plat::Vertex p;
      const double px = x + r * std::cos(rad(da)), py = y - r * std::sin(rad(da));
      p.x = static_cast<float>(px);
      p.y = static_cast<float>(py);
      p.u = static_cast<float>(std::clamp((px - tex_left) * tex_iw, 0.0, 1.0));
      p.v = static_cast<float>(std::clamp((py - tex_top) * tex_ih, 0.0, 1.0));
      r_points.push_back(p);
    }
    // Two vertices exist only right after the first pair, so the silent sound is faded in once.
    if (r_points.size() == 2 && stepler >= 0) audio.set_gain(stepler, 1, kGainRamp);
  }
  if (stepler >= 0) audio.set_pitch(stepler, 1.4 - 0.4 * std::max(0.0, da) / 180);
  // Bottles stop once their aim passes the arc's right end, while the strip still has its last
  // steps to catch up.
  if (ang >= 0) {
    const double r = kTarget - kBandStep * lvl;
    const double tx = x - 1 + r * std::cos(rad(ang)), ty = y - 6 - r * std::sin(rad(ang));
    ++count;
    if (count % kBottleEvery == 0) {
      const race_flask* jar = e.first<race_flask>();
      const double bx = jar ? jar->x : x, by = (jar ? jar->y : y) - 20;
      const plat::InstId me = id();
      e.create<race_item>(bx, by, kBottleDepth, [&](race_item& b) {
        b.pick_able = false;
        b.finish = true;
        b.delta_x = bx - tx;
        b.delta_y = by - ty;
        b.finish_id = me;
      });
    }
  }
  // A step of 1.75 never hits 0 exactly: da ends at -0.25, hence the comparison with <=.
  if (da <= 0) {
    end_filling();
    return;
  }
  ang -= ang_step;
}

void race_finish::end_filling() {
  plat::Engine& e = plat::eng();
  if (stepler >= 0) game_audio().stop(stepler);
  stepler = -1;
  start = false;
  passed = true;
  snd("en_gc_inspiration_" + std::to_string(e.rng().irandom_range(1, 10)));
  race_bear* bear = e.first<race_bear>();
  // Band 0 is the last, so only the other bands raise the level; that comes before the
  // controller's event and set_off, which therefore run with the new level.
  if (lvl > 0) {
    race_progress* bar = e.first<race_progress>();
    if (bar) {
      ++bar->level;
      send_event("bear_race", "level", std::to_string(bar->level));
    }
    if (race_control* c = e.first<race_control>()) c->user_event(3);
    if (bear) bear->set_off();
    if (race_flask* jar = e.first<race_flask>()) jar->image_speed = 1;
    show_inter_transition();
  } else if (bear) {
    bear->image_speed = 1;
    set_anim(*bear, "action_5");
  }
}

void race_finish::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  for (int b = 0; b < kBands; ++b) {
    // Bands above lvl belong to earlier levels and show their colour; band lvl itself stays white
    // beneath its strip.
    const int image = b > lvl ? arr_rainbow_col[b] : arr_rainbow_wht[b];
    if (g.image_exists(image)) g.draw_image(image, 0, x, y);
  }
  const int tex = arr_rainbow_col[lvl];
  if (r_points.size() < 4 || !g.image_exists(tex)) return;
  const plat::UvBox uv = g.image_uv(tex, 0);
  // Works on a copy, since r_points must keep its 0 to 1 coordinates for the next frame's mapping.
  std::vector<plat::Vertex> strip = r_points;
  const double n = static_cast<double>(strip.size());
  for (size_t i = 0; i < strip.size(); ++i) {
    plat::Vertex& p = strip[i];
    // The newest six vertices fade towards the leading edge, from 1 down to 1/6 for the last.
    p.alpha = static_cast<float>(std::clamp((n - static_cast<double>(i)) / 6, 0.0, 1.0));
    p.u = uv.u0 + (uv.u1 - uv.u0) * p.u;
    p.v = uv.v0 + (uv.v1 - uv.v0) * p.v;
  }
  g.draw_primitive_textured(plat::Prim::TriangleStrip, strip, tex, 0);
}

void race_finish::on_destroy() { release(); }

// Can run twice, from on_destroy and again from the destructor; setting the image numbers and
// stepler to -1 keeps the second run from freeing them again.
void race_finish::release() {
  if (!plat::has_engine()) return;
  plat::Engine& e = plat::eng();
  if (stepler >= 0) game_audio().stop(stepler);
  stepler = -1;
  system.destroy();
  e.destroy(cloud_id);
  cloud_id = plat::kNoInstance;
  for (int b = 0; b < kBands; ++b) {
    for (int* image : {&arr_rainbow_wht[b], &arr_rainbow_col[b]}) {
      if (*image >= 0) e.gfx().delete_image(*image);
      *image = -1;
    }
  }
}

bool race_finish_approach() {
  plat::Engine& e = plat::eng();
  race_bear* bear = e.first<race_bear>();
  if (!bear) return false;
  race_finish* finish = nullptr;
  e.with<race_finish>([&](race_finish& f) {
    if (!finish && !f.passed && !f.start && f.x < bear->x + race_finish::kApproach) finish = &f;
  });
  if (!finish) return false;
  if (race_control* c = e.first<race_control>()) c->adding_portion *= 0.75;
  bear->count_eated_food = 0;
  bear->state = 12;
  set_anim(*bear, "action_4_start");
  if (race_flask* jar = e.first<race_flask>()) {
    jar->fill = 0;
    const plat::SkeletonState* s = plat::skeletons().state(*jar);
    const int frames = s ? s->frame_count("action_6") : 0;
    // Spreads the animation over the filling time: for band 6 that is 180 / 2.5 + 6 = 78 frames,
    // so 156 animation frames would play at speed 2.
    jar->image_speed = frames / (180 / finish->ang_step + 6);
    set_anim(*jar, "action_6");
  }
  if (race_progress* bar = e.first<race_progress>()) bar->items.push_back(-1);
  finish->start = true;
  e.with<race_btn>([](race_btn& b) { b.vis = false; });
  return true;
}
