/*
 * Moves a small bird through the states "static", "rising", "falling", "bouncing" and "fallen".
 * The controller writes `def_x`, calls reset() for each new bird and switches the state to
 * "rising" at the snap; on_step() makes the later changes itself. The controller holds back the
 * game over until "fallen", so each path must lead there.
 */
#include "action_games/birds_feeding/mini_bird.h"

#include <algorithm>
#include <cmath>

#include "action_games/birds_feeding/bird.h"
#include "action_games/birds_feeding/birds_controller.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "platform/skeleton/skeleton_state.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kWalk = 5;      // px a frame walking in
constexpr double kShuffle = 1;   // px a frame sliding closer
constexpr double kStepMix = 30;  // frames: a walk into the first idles
constexpr double kPi = 3.14159265358979323846;

birds_controller* controller() { return plat::eng().first<birds_controller>(); }

void play(const char* name) {
  if (const birds_controller* c = controller(); c && c->stream(name) != -1) snd(c->stream(name));
}

}  // namespace

void mini_bird::on_create() {
  if (const birds_controller* c = controller()) sprite_index = c->spr_mini_bird;
}

std::string mini_bird::animation() const { return skeleton ? skeleton->animation() : std::string(); }

void mini_bird::set_animation(const std::string& name) {
  plat::SkeletonState* s = plat::skeletons().state(*this);
  if (!s) return;
  const std::string from = s->animation();
  // The mix is set before the switch and on every call, so the 30 frames of one walk-to-idle blend
  // do not carry over to the next change.
  const bool walk_to_idle = (from == "step" || from == "step_2") && (name == "idle_0" || name == "idle_0_1");
  s->set_mix(walk_to_idle ? kStepMix : 0);
  s->set_animation(name);
}

double mini_bird::target_sign() const {
  const plat::RoomDef* r = plat::eng().room();
  return target.x < (r ? r->width : 1024) / 2 ? 1 : -1;
}

void mini_bird::reset(double start_x, const CurvePoint& spot) {
  plat::Random& r = plat::eng().rng();
  target = spot;
  x = start_x;
  scale = 1;
  xspeed = r.random_range(-4.5, 4.5);
  yspeed = static_cast<double>(r.irandom_range(3, 20));
  image_speed = r.random_range(1, 2.3);
  distance_from_target = static_cast<int>(r.irandom_range(30, 100));
  state = "static";
  depth = -7;
  image_angle = 0;
  set_animation(r.irandom_range(0, 1) == 0 ? "step" : "step_2");
}

void mini_bird::set_idle() {
  const bird* b = plat::eng().first<bird>();
  const int need = b ? b->need_fullness : 0;
  std::string name = "idle_" + std::to_string(need);
  // The random sign of `xspeed` also picks the idle variant: need 2 gives "idle_2" or "idle_2_1",
  // need 3 only "idle_3".
  if (xspeed < 0 && need % 2 == 0) name += "_1";
  if (animation() != name) set_animation(name);
}

void mini_bird::on_wire() {
  const birds_controller* c = controller();
  if (!c) return;
  const double toward = ind <= 2 ? -1 : 1;
  // The tolerance equals the walking step, so a bird cannot overshoot: 12 away becomes 7, then 2,
  // then it is set on `def_x`.
  if (std::abs(x - def_x) > 5) {
    if (c->side_birds_slide) {
      set_idle();
      x += kShuffle * toward;
    } else {
      x += kWalk * toward;
    }
  } else {
    x = def_x;
    set_idle();
  }
  y = get_bird_y(x, c->curve);
  if (const bird* b = plat::eng().first<bird>()) {
    // Subtracting 180 on the left makes both sides lean alike: a big bird 20 lower and 180 away
    // gives about 6.3 on the right and -6.3 on the left.
    image_angle = std::atan2(b->y - y, x - b->x) * 180 / kPi - (ind >= 3 ? 180 : 0);
  }
}

void mini_bird::on_step() {
  const ViewGlobals& v = view_globals();
  const double sign = target_sign();
  if (state == "static") {
    on_wire();
  } else if (state == "rising") {
    // The easing aims 10 units beyond this limit; aimed at the limit itself, it would only creep
    // towards it and the state might not change.
    if (y > v.view_y - 90) {
      y += (v.view_y - 100 - y) * 0.2;
      x += xspeed;
    } else {
      plat::Random& r = plat::eng().rng();
      x = target.x + (distance_from_target + static_cast<double>(r.irandom_range(50, 150))) * sign;
      y = static_cast<double>(r.irandom_range(static_cast<long long>(std::ceil(v.view_y - 500)),
                                              static_cast<long long>(std::floor(v.view_y - 50))));
      scale = 0.65;
      state = "falling";
      if (ind == 0) play("snd_birds_fall");
    }
  } else if (state == "falling") {
    if (skeleton) plat::skeletons().stop_on_frame(*this, 0);
    image_speed = 0;
    depth = 1;
    image_angle += 5 * sign;
    const double px = target.x + distance_from_target * sign, py = target.y;
    // Limiting the step to `d` keeps the bird from shooting past its aim, and the check for 0
    // avoids a division by zero.
    const double dx = px - x, dy = py - y, d = std::hypot(dx, dy);
    if (d > 0) {
      const double m = std::min(yspeed, d);
      x += dx / d * m;
      y += dy / d * m;
    }
    yspeed += 0.2;
    scale = std::max(0.1, scale - 0.01);
    if (y >= target.y - 10) {
      x = px;
      y = target.y - 10;
      // Turns the fall into a hop: a speed of 12 becomes -12, and the 2 added each frame brings
      // the bird down again.
      yspeed = -yspeed;
      play("snd_birds_jamp");
      state = "bouncing";
    }
  } else if (state == "bouncing") {
    image_angle += 10 * sign;
    yspeed += 2;
    y += yspeed;
    x += (target.x - x) * 0.05;
    scale = std::max(0.1, scale - 0.01);
    if (y >= target.y) {
      x = target.x;
      y = target.y;
      scale = 0.1;
      state = "fallen";
    }
  }
  image_xscale = kDrawScale * scale * (ind <= 2 ? -1 : 1);
  image_yscale = kDrawScale * scale;
}
