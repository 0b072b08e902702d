#include "action_games/race/race_obstacles.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_draw_spr.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"
#include "shell/view/load_sprite.h"

namespace {

constexpr double kPlateDepth = -11;
constexpr double kSpringHalf = 70;

// The barrier skeleton's skins by race colour.
const char* const kBarrierSkins[7] = {"red", "orang", "yellow", "green", "blu", "cyan", "violet"};

double rad(double deg) { return deg * std::numbers::pi / 180; }

void delete_own(int& image) {
  if (image >= 0 && plat::has_engine()) plat::eng().gfx().delete_image(image);
  image = -1;
}

}  // namespace

void race_set_active(plat::Instance& inst, bool on) {
  if (inst.is<race_obstacle>()) static_cast<race_obstacle&>(inst).active = on;
}

void race_barrier::on_create() {
  sprite_index = load_sprite("spr_barrier", "race_game/barrier/barrier.json");
  set_anim(*this, "idle_close");
}

void race_barrier::on_user_event(int n) {
  if (n != 0) return;
  const std::string c = std::to_string(col);
  const int plate = load_sprite("spr_barrier_front_" + c, "race_game/barrier/spr_barrier_" + c + ".png", 1, 1, true);
  front_id = plat::eng()
                 .create<race_draw_spr>(x + 11, y - 29, kPlateDepth, [&](race_draw_spr& d) { d.sprite_index = plate; })
                 ->id();
  if (plat::SkeletonState* s = plat::skeletons().state(*this); s && col >= 0 && col < 7)
    s->set_skin(kBarrierSkins[col]);
}

void race_barrier::on_step() {
  race_bear* bear = plat::eng().first<race_bear>();
  if (active) {
    if (get_anim(*this) == "idle_close") {
      snd("snd_raising_the_barrier");
      set_anim(*this, "open");
    }
  } else if (bear && x < bear->x + kBumpAhead) {
    snd("snd_raising_the_barrier");
    active = true;
    bear->user_event(0);
  }
}

void race_barrier::on_animation_end() {
  if (get_anim(*this) == "open") set_anim(*this, "idle_open");
}

void race_barrier::on_destroy() { plat::eng().destroy(front_id); }

race_spring::~race_spring() { delete_own(panel); }

void race_spring::on_create() {
  sprite_index = load_sprite("spr_race_spring", "race_game/spring/spr_spring.png", 58, 30);
}

void race_spring::on_user_event(int n) {
  if (n != 0) return;
  const std::string c = std::to_string(col);
  panel = load_sprite("spr_race_spring_panel_" + c, "race_game/spring/spr_panel_" + c + ".png", 1, 1, true);
  const double a = rad(image_angle);
  x1 = x - kSpringHalf * std::cos(a);
  y1 = y + kSpringHalf * std::sin(a);
  x2 = x + kSpringHalf * std::cos(a);
  y2 = y - kSpringHalf * std::sin(a);
  ang = image_angle + 90;
}

void race_spring::on_step() {
  if (race_bear* bear = plat::eng().first<race_bear>(); bear && active && bear->x >= x - kLaunchAhead) {
    bear->jump_imp = -30;
    bear->jump_delay = 4;
    set_anim(*bear, "action_2");
    bear->image_speed = 1.5;
    active = false;
    delay = 4;
  }
  if (delay > 0) {
    if (--delay == 0) {
      snd("snd_lifting_the_springboard");
      run = 0.2;
    }
  } else if (run > 0 && run < 1) {
    run = std::min(1.0, run + 0.2);
  }
}

void race_spring::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (g.image_exists(sprite_index)) g.draw_image(sprite_index, 0, x, y + 8, 1, run, image_angle);
  if (!g.image_exists(panel)) return;
  const double a = rad(ang);
  const double top = 6 + 24 * run, bottom = -6 + std::clamp(24 * run - 5, 0.0, 19.0);
  const float v1 = static_cast<float>(24 * run >= 5 ? 1 : 1 + 0.3 * (24 * run - 5) / 5);
  const plat::UvBox uv = g.image_uv(panel, 0);
  auto at = [&](double px, double py, double shift, float u, float v) {
    plat::Vertex p;
    p.x = static_cast<float>(px + shift * std::cos(a));
    p.y = static_cast<float>(py - shift * std::sin(a));
    p.u = uv.u0 + (uv.u1 - uv.u0) * u;
    p.v = uv.v0 + (uv.v1 - uv.v0) * v;
    return p;
  };
  const std::vector<plat::Vertex> quad = {at(x1, y1, top, 0, 0), at(x1, y1, bottom, 0, v1), at(x2, y2, top, 1, 0),
                                          at(x2, y2, bottom, 1, v1)};
  g.draw_primitive_textured(plat::Prim::TriangleStrip, quad, panel, 0);
}
