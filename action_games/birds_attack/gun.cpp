/*
 * Runs the cannon: a short tap turns the drum to the next ball, a longer press or a drag pulls the
 * sling, and letting go fires. on_global_press starts timer 0, whose expiry begins the pull;
 * on_step then moves the pull point, and on_global_release chooses between tap, cancelled pull and
 * shot. The offset of the pull point from pull_centre() feeds the animation, the dotted path and
 * the impulse alike, so they agree. After a shot canShoot stays false until the shot animation
 * ends.
 */
#include "action_games/birds_attack/gun.h"

#include <algorithm>
#include <cmath>

#include "action_games/birds_attack/g14_globals.h"
#include "action_games/birds_attack/g14_objects.h"
#include "action_games/birds_attack/trajectory.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/graphics.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/boot/outfit.h"
#include "shell/game_over/game_over.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kPredictorGravity = 30;  // px/s², the dots' parabola

double rad(double deg) { return deg * kPi / 180; }

// Degrees counter-clockwise with y down, 0 to 360.
double point_dir(double x1, double y1, double x2, double y2) {
  // The y difference is reversed so that up is 90: a point straight left gives 180, one straight
  // below 270.
  double d = std::atan2(y1 - y2, x2 - x1) * 180 / kPi;
  return d < 0 ? d + 360 : d;
}

// The shorter way round, above -180 and up to 180: from 350 to 10 the raw -340 becomes 20.
double angle_difference(double from, double to) {
  double d = std::fmod(to - from, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// The world's launch speed for the dots' launch speed: the same parabola under the
// world's gravity.
double world_factor() {
  const plat::RoomDef* r = plat::eng().room();
  const double g = r && r->world ? r->world->gravity_y : kPredictorGravity;
  // A parabola keeps its shape when speed grows with the root of gravity: at gravity_y 120 the
  // root is 2 and the result 2 * kPi. A room without a world uses a root of 1, and negative
  // gravity counts as 0, which leaves a shot without impulse.
  return kPi * std::sqrt(std::max(g, 0.0) / kPredictorGravity);
}

plat::SkeletonState* skel_of(plat::Instance& i) { return plat::skeletons().state(i); }

void animate(plat::Instance& i, const std::string& name) {
  if (plat::SkeletonState* s = skel_of(i)) s->set_animation(name);
  // A pull freezes the animation with image_speed 0, so playing must be switched on again here.
  i.image_speed = 1;
}

}  // namespace

std::string gun_outfit_skin() {
  const std::optional<int> outfit = outfit_index();
  if (!outfit) return "";
  const int n = outfit_skin_number(*outfit);
  // An empty result tells on_create to leave the skeleton's skin as it is.
  return n > 0 ? "skin_" + std::to_string(n) : "";
}

gun::~gun() {
  // The gun owns the drum's layer, but the engine may already be gone when the gun is destroyed.
  if (plat::has_engine() && drum_target_ >= 0) plat::eng().gfx().free_target(drum_target_);
}

void gun::on_create() {
  plat::Engine& e = plat::eng();
  mtObj::on_create();
  g14_globals().BALL_COLOR = 0;
  sprite_index = e.gfx().find_image("spr_gun");
  if (plat::SkeletonState* s = skel_of(*this))
    if (const std::string skin = gun_outfit_skin(); !skin.empty()) s->set_skin(skin);

  // One ball's mass for the dots, measured before any controller is there to see it.
  ball* probe = e.create<ball>(-100, -100, 1000);
  // A mass that is zero or negative is replaced by 1. The probe is destroyed at once and takes no
  // part in play.
  b2d_traj().b2dTraj_mass = plat::body_mass(*probe) > 0 ? plat::body_mass(*probe) : 1;
  e.destroy(probe);

  mt_global = true;
  canShoot = true;
  pressed = dragging = pull_passed = false;
  pull_x = pull_centre().x;
  pull_y = pull_centre().y;
  drum_angle = drum_target = spin_speed = 0;
  front_ball = 0;
  front_alpha = 1;
  ball_distance = 13;
  animate(*this, "idle");
  if (plat::SkeletonState* s = skel_of(*this)) {
    // Index of the last tension frame, which on_step uses for a full pull: 21 frames give 20.
    tension_frames = std::max(s->frame_count("tension") - 1, 0);
    // The bone's rest height is kept so that each step of a pull sets it from the same base and
    // offsets do not pile up.
    if (auto b = s->bone_local("control_main")) aim_rest_y = b->y;
  }
}

// On failure bx and by are left as they were; shoot() relies on this to fire from the pull centre
// when the bone is missing.
bool gun::bone(const std::string& name, double& bx, double& by, double* angle) {
  if (!skel_of(*this)) return false;
  const auto w = plat::skeletons().bone_world(plat::eng().gfx(), *this, name);
  if (!w) return false;
  bx = w->x;
  by = w->y;
  if (angle) *angle = w->angle;
  return true;
}

// Twice the pull, reversed: 50 px left and 10 px down of the centre gives (100, -20), to the right
// and up.
plat::PhysPoint gun::impulse() const {
  const plat::PhysPoint c = pull_centre();
  return {2 * (c.x - pull_x), 2 * (c.y - pull_y)};
}

void gun::on_global_press() {
  plat::Engine& e = plat::eng();
  if (e.exists<game_over>()) return;
  const plat::PhysPoint c = pull_centre();
  if (std::hypot(mt_mouse_x - c.x, mt_mouse_y - c.y) > kDragMax || !canShoot) return;
  pressed = true;
  press_x = mt_mouse_x;
  press_y = mt_mouse_y;
  // Ten frames separate a tap from a pull. Letting go while this timer runs turns the drum;
  // on_step cuts it to 1 once the pointer has moved more than 5 px.
  alarm[0] = 10;
}

void gun::on_timer(int n) {
  if (n != 0) return;
  dragging = true;
  ball_distance = 13;
  pull_x = pull_centre().x;
  pull_y = pull_centre().y;
  if (plat::SkeletonState* s = skel_of(*this)) s->set_animation("tension");
  plat::skeletons().stop_on_frame(*this, 0);
  image_speed = 0;
}

void gun::end_pull() {
  dragging = false;
  if (g14_controller* c = plat::eng().first<g14_controller>()) c->stop(G14Sound::Stretch);
  stretch_voice_ = -1;
  animate(*this, "idle");
}

void gun::on_step() {
  const plat::PhysPoint c = pull_centre();
  if (pressed && !dragging && canShoot && std::hypot(mt_mouse_x - press_x, mt_mouse_y - press_y) > 5) alarm[0] = 1;
  if (!dragging) return;
  // Dragging over 100 px to the right cancels the pull, but not once it has passed the firing
  // threshold.
  if (mt_mouse_x > c.x + 100 && !pull_passed) {
    end_pull();
    return;
  }
  const double len = std::clamp(c.x - mt_mouse_x, 0.0, kDragMax);
  // The length comes from the horizontal distance alone, and the aim stays within 10 degrees of
  // straight left. A pointer 100 px left and 50 px below has direction 206.6, which becomes 190:
  // the goal lies about 98 px left and 17 px down.
  const double dir = std::clamp(point_dir(c.x, c.y, mt_mouse_x, mt_mouse_y), 170.0, 190.0);
  const double tx = c.x + std::cos(rad(dir)) * len, ty = c.y - std::sin(rad(dir)) * len;
  // The sling follows with 40 percent of the remaining way per step, so a quick release fires from
  // where the pull point has got to and not from the pointer.
  pull_x += (tx - pull_x) * 0.4;
  pull_y += (ty - pull_y) * 0.4;
  plat::skeletons().stop_on_frame(*this, std::max(tension_frames * (c.x - pull_x) / kDragMax, 1.0));
  g14_controller* ctl = plat::eng().first<g14_controller>();
  if (std::hypot(pull_x - c.x, pull_y - c.y) > kPassed) {
    if (stretch_voice_ < 0) {
      pull_passed = true;
      if (ctl) {
        ctl->stop(G14Sound::Stretch);
        // A voice number of 0 or more marks the sound as started. Raising a failed play to 0 keeps
        // it from being tried again on each step.
        stretch_voice_ = std::max(ctl->play(G14Sound::Stretch), 0);
      }
    }
    // The drum spins faster the further the pull: 54 px left gives 13 degrees per draw, 108 px
    // gives 33.
    spin_speed = (c.x - pull_x) / 108 * 40 - 7;
  } else {
    if (ctl) ctl->stop(G14Sound::Stretch);
    stretch_voice_ = -1;
  }
  if (plat::SkeletonState* s = skel_of(*this)) s->set_bone_y("control_main", aim_rest_y - 2 * (c.y - pull_y));
}

void gun::turn_drum() {
  plat::Engine& e = plat::eng();
  G14Globals& g = g14_globals();
  // A third of a turn per ball. on_draw eases drum_angle towards this target, while the colour to
  // fire changes at once.
  drum_target -= 120;
  if (!g.balls.empty()) {
    front_ball = (front_ball + 1) % static_cast<int>(g.balls.size());
    g.BALL_COLOR = g.balls[static_cast<std::size_t>(front_ball)];
  }
  plat::Audio& a = game_audio();
  snd_controller* q = e.first<snd_controller>();
  // The last colour's name is cut off so that quick taps do not talk over each other.
  if (last_colour_voice >= 0 && a.is_playing(last_colour_voice)) {
    a.stop(last_colour_voice);
    if (q) q->allow_sound = true;
  }
  // A help voice has priority: while it plays, the new colour is not named.
  if (!(q && q->g14_help_snd >= 0 && a.is_playing(q->g14_help_snd))) {
    const double c = g.BALL_COLOR;
    if (c >= 0 && c < static_cast<double>(g.g14_colors_sounds.size()) && c == std::floor(c))
      last_colour_voice = snd(g.g14_colors_sounds[static_cast<std::size_t>(c)]);
  }
  // Both angles shift together so the remaining turn is unchanged: target -480 and angle -360
  // become -120 and 0.
  if (drum_target < -360) {
    drum_target += 360;
    drum_angle += 360;
  }
  if (g14_controller* ctl = e.first<g14_controller>()) {
    if (g14_tutorial() && ctl->help_state == 1) ctl->help_state = 2;
    ctl->play(G14Sound::Drum);
  }
}

void gun::shoot() {
  plat::Engine& e = plat::eng();
  const plat::PhysPoint c = pull_centre();
  const double d = std::hypot(pull_x - c.x, pull_y - c.y);
  // Picks the shot animation by strength: half of kDragMax gives 3, and the weakest shot still
  // gives 1.
  const int n = std::clamp(static_cast<int>(std::lround(d / kDragMax * 6)), 1, 6);
  animate(*this, "shot_" + std::to_string(n));
  dragging = false;
  pull_passed = false;
  canShoot = false;
  // on_draw takes 2 off per draw, so the drum whirls for 40 draws before it settles on its target.
  spin_speed = 80;
  stretch_voice_ = -1;
  double bx = c.x, by = c.y;
  bone("ball", bx, by);
  const plat::PhysPoint imp = impulse();
  ball* b = e.create<ball>(bx, by, 0);
  const double k = world_factor();
  plat::apply_body_impulse(*b, imp.x * k, imp.y * k);
  if (g14_controller* ctl = e.first<g14_controller>()) {
    ctl->ball_to_follow = b->id();
    ctl->play(G14Sound::Shoot);
    ctl->turn = 3;
  }
}

void gun::on_global_release() {
  const bool was_pressed = pressed;
  pressed = false;
  // The timer is still running, so this was a tap. It must be cancelled, or the pull would begin
  // after the release. In the tutorial's first state a tap does nothing.
  if (was_pressed && alarm[0] > 0 && !dragging) {
    alarm[0] = -1;
    g14_controller* ctl = plat::eng().first<g14_controller>();
    if (g14_tutorial() && ctl && ctl->help_state == 0) return;
    turn_drum();
    return;
  }
  if (!dragging) return;
  const plat::PhysPoint c = pull_centre();
  // A pull let go short of kPassed goes back to idle without a shot.
  if (std::hypot(pull_x - c.x, pull_y - c.y) < kPassed) {
    end_pull();
    pull_passed = false;
    return;
  }
  shoot();
}

void gun::on_animation_end() {
  plat::SkeletonState* s = skel_of(*this);
  // Other animations end too, idle among them; just the "shot_" ones reload the cannon.
  if (!s || s->animation().rfind("shot", 0) != 0) return;
  canShoot = true;
  animate(*this, "idle");
}

void gun::on_draw() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  double bx = 0, by = 0, dx = 0, dy = 0, dangle = 0;
  // Without both bones neither the cannon nor the drum is drawn.
  if (!bone("ball", bx, by) || !bone("baraban", dx, dy, &dangle)) return;
  // The drum bone's angle as the drum turns: clockwise on screen.
  const double ba = -dangle;
  const plat::PhysPoint c = pull_centre();
  const G14Globals& gl = g14_globals();
  if (dragging && std::hypot(pull_x - c.x, pull_y - c.y) > kPassed) {
    front_alpha = std::max(front_alpha - 0.05, 0.0);
    // The ball slides from 13 to 38 px out of the drum at 2 px per draw, then sits on the "ball"
    // bone. Meanwhile its picture in the drum fades out over 20 draws.
    ball_distance = std::min(ball_distance + 2, 38.0);
    const double dir = rad(270 - ba);
    const double lx = ball_distance < 38 ? dx + std::cos(dir) * ball_distance : bx;
    const double ly = ball_distance < 38 ? dy - std::sin(dir) * ball_distance : by;
    const int img = g.find_image("spr_ball");
    g.draw_image(img, 0, lx, ly, 0.53, 0.53, 270 - ba, g14_blend(gl.BALL_COLOR), 1);
    g.draw_image(img, 1, lx, ly, 0.53, 0.53, 270 - ba, plat::kWhite, 1);
    b2d_traj_prepare({bx, by}, impulse());
    g.set_colour(plat::kWhite);
    g.set_alpha(1);
    for (int i = 2; i <= 14; ++i) {
      const plat::PhysPoint p = b2d_traj_get_point(i);
      // The dots shrink along the path, from radius 5.6 at i = 2 to 3.2 at i = 14.
      g.draw_circle(p.x, p.y, 6 - 0.2 * i, false);
    }
  } else if (dragging) {
    ball_distance = 13;
    front_alpha = std::min(front_alpha + 0.05, 1.0);
    drum_angle += angle_difference(drum_angle, drum_target) * 0.2;
  } else {
    if (spin_speed > 0) spin_speed = std::max(spin_speed - 2, 0.0);
    // The plain difference keeps the drum turning one way: two quick taps leave -240 to go, where
    // the shorter way would be 120 backwards.
    if (spin_speed <= 0) drum_angle += (drum_target - drum_angle) * 0.2;
    front_alpha = std::min(front_alpha + 0.05, 1.0);
    ball_distance = 13;
  }

  draw_self();

  drum_angle -= spin_speed;
  if (drum_angle < -360) drum_angle += 360;
  const double screen = drum_angle - ba;
  draw_drum(dx, dy, ba, screen);
}

void gun::draw_drum(double dx, double dy, double ba, double screen) {
  plat::Graphics& g = plat::eng().gfx();
  const int drum = g.find_image("spr_drum");
  if (drum < 0) return;
  g.draw_image(drum, 5, dx, dy, 1, 1, -ba);
  const int w = g.image_width(drum), h = g.image_height(drum);
  // A layer can be lost by the graphics side, so it is checked on each draw and made anew at the
  // drum image's size.
  if (drum_target_ < 0 || !g.target_exists(drum_target_)) {
    if (drum_target_ >= 0) g.free_target(drum_target_);
    drum_target_ = g.create_target(w, h);
  }
  if (drum_target_ >= 0 && g.set_target(drum_target_)) {
    g.clear(plat::kBlack, 0);
    // The whole drum turns about its pivot: drawn turned into the layer, which is then
    // laid on the drum bone as it stands.
    g.draw_image(drum, 3, kPivotX, kPivotY, 1, 1, screen);
    // With alpha writing off, the balls colour the drum's own pixels but cannot add any outside
    // it, so a ball sliding out is cut at the drum's edge.
    g.set_alpha_write(false);
    const std::vector<double>& balls = g14_globals().balls;
    for (std::size_t i = 0; i < balls.size() && i < 3; ++i) {
      double px = kPivotX, py = kPivotY, alpha = 1;
      if (static_cast<int>(i) == front_ball) {
        // Out of the drum's bottom, whichever way the drum stands.
        const double dir = rad(270 - ba);
        // ball_distance rests at 13, which means no shift; at 38 the front ball is 25 px out.
        px += std::cos(dir) * (ball_distance - 13);
        py -= std::sin(dir) * (ball_distance - 13);
        alpha = front_alpha;
      }
      g.draw_image(drum, static_cast<double>(i), px, py, 1, 1, screen, g14_blend(balls[i]), alpha);
      g.draw_image(drum, static_cast<double>(i + 6), px, py, 1, 1, screen, plat::kWhite, alpha);
    }
    // Must be switched back on before leaving, or later drawing would write no alpha either.
    g.set_alpha_write(true);
    g.reset_target();
    // Shifted by the pivot so that the point the drum turned about lands on the drum bone.
    g.draw_target(drum_target_, dx - kPivotX, dy - kPivotY);
  }
  g.draw_image(drum, 4, dx, dy, 1, 1, screen);
}
