/*
 * Carries a shot ball from launch to removal and lets the view and the trail follow it. Each step
 * ages the sound lock, then checks in turn for sleep, for leaving the playfield and for rest;
 * contacts feed the rest check through touch(). The end step eases the view after the ball, and
 * drawing adds dots to a layer kept by g14_controller, which also holds the camera limit and the
 * sounds used here. Removal ends in on_destroy, which measures that limit again.
 */
#include "action_games/birds_attack/ball.h"

#include <algorithm>
#include <cmath>

#include "action_games/birds_attack/g14_globals.h"
#include "action_games/birds_attack/g14_objects.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/graphics.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

namespace {

constexpr const char* kHelpMore = "en_colors_bird_attack_help_more";
constexpr double kMarkGap = 30;

void say_help_more(const ball& b) {
  if (g14_tutorial() && !b.touched_block) snd(kHelpMore);
}

}  // namespace

void ball::on_create() {
  plat::Engine& e = plat::eng();
  color = g14_globals().BALL_COLOR;
  sprite_index = e.gfx().find_image("spr_ball");
  image_speed = 0;
  plat::FixtureDef d;
  d.density = kDensity;
  d.friction = 0.5;
  d.restitution = 0.3;
  plat::add_circle_fixture(*this, kRadius, 0, 0, d);
  plat::set_body_damping(*this, 0, 0.5);
  plat::set_body_bullet(*this, true);
  trail = true;
  if (g14_controller* c = e.first<g14_controller>()) {
    c->stop(G14Sound::Stretch);
    c->clear_trail();
  }
}

void ball::touch(int kind) {
  trail = false;
  touched = true;
  if (kind == 1) touched_block = true;
}

void ball::on_step() {
  plat::Engine& e = plat::eng();
  if (lock > 0) --lock;
  hspeed_now = x - xprevious;
  if (plat::has_body(*this) && !plat::body_awake(*this)) {
    e.destroy(this);
    return;
  }
  g14_controller* c = e.first<g14_controller>();
  if (c) {
    // A view that stays put ends at its own width. One that follows ends at the limit measured
    // from the blocks, so a ball is not removed while the camera can still reach it.
    const double bound = c->do_not_follow_the_ball ? e.view().w : c->max_camera_ball_follow_x;
    if (x < view_globals().view_x || x > bound) {
      c->ball_destroyed_off_screen = true;
      say_help_more(*this);
      e.destroy(this);
      return;
    }
  }
  // A steep shot may have almost no sideways speed at any moment, so rest is not judged before the
  // first contact.
  if (!touched) return;
  // Only sideways movement counts, in px per step. The first step under 1 px starts the 240-frame
  // timer, the resting flag keeps later slow steps from starting it afresh, and a faster step
  // cancels it.
  if (std::abs(hspeed_now) < 1) {
    if (!resting) {
      resting = true;
      alarm[0] = kRestFrames;
    }
  } else if (resting) {
    resting = false;
    alarm[0] = -1;
  }
}

void ball::on_timer(int n) {
  if (n != 0) return;
  say_help_more(*this);
  plat::eng().destroy(this);
}

void ball::on_end_step() {
  plat::Engine& e = plat::eng();
  g14_controller* c = e.first<g14_controller>();
  if (!c || c->ball_to_follow != id() || c->do_not_follow_the_ball) return;
  plat::View& v = e.view();
  const double hi = std::max(c->max_camera_ball_follow_x - v.w, 0.0);
  // Covers 30% of the remaining way: with the view at 0 and 1000 px wide and the ball at 700, the
  // goal is 200 and the view moves 60.
  v.x = std::clamp(v.x + (x - v.w / 2 - v.x) * 0.3, 0.0, hi);
}

void ball::on_collision(plat::Instance& other) {
  if (other.is<g14_floor>()) {
    touch(0);
    const bool moved = std::abs(x - xprevious) > parentBlock::limit || std::abs(y - yprevious) > parentBlock::limit;
    if (lock == 0 && moved)
      if (g14_controller* c = plat::eng().first<g14_controller>()) c->play(G14Sound::BlockImpact);
    // Renewed by each floor contact, so a ball that keeps touching the floor stays silent until
    // contacts pause long enough for on_step to count the lock down.
    lock = parentBlock::lockTime;
  } else if (other.is<parentBlock>()) {
    touch(1);
  } else if (other.is<flask>()) {
    touch(2);
  }
}

void ball::on_draw() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  if (sprite_index >= 0) {
    g.draw_image(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, g14_blend(color), image_alpha);
    g.draw_image(sprite_index, 1, x, y, image_xscale, image_yscale, image_angle, plat::kWhite, image_alpha);
  }
  if (!trail || (marked && std::hypot(x - mark_x, y - mark_y) <= kMarkGap)) return;
  g14_controller* c = e.first<g14_controller>();
  if (!c) return;
  const int layer = c->trail_layer();
  const int dot = g.find_image("spr_poo");
  if (layer < 0 || dot < 0 || !g.set_target(layer)) return;
  const double s = e.rng().random_range(0.3, 1);
  // The layer is as wide as the world but only as high as the view, so y is shifted by the view
  // and x is not.
  g.draw_image(dot, 0, x, y - e.view().y, s, s, 0, plat::kWhite, 0.8);
  g.reset_target();
  c->trail_marked();
  marked = true;
  mark_x = x;
  mark_y = y;
}

void ball::on_destroy() {
  plat::Engine& e = plat::eng();
  g14_controller* c = e.first<g14_controller>();
  if (!c) return;
  // Blocks may have moved or gone since the shot, so the next flight needs a fresh limit.
  c->max_camera_ball_follow_x = c->follow_bound();
  if (c->parts.exists()) c->parts.burst(c->puff, x, y, 4);
  c->play(G14Sound::BallDestroy);
}
