/*
 * Runs one level as a state machine on turn. A level opens at 0, shows its targets in 1, then
 * passes through the pause 4 and the glide 5 to the player's turn 2; a flight in 3 returns by the
 * same 4 and 5, and a win check leads to 6. Timers and on_step move the turn on, while the ball
 * reports back through public fields such as ball_destroyed_off_screen. Sounds, background,
 * particles and the trail layer are obtained in on_create and given back once by release().
 */
#include "action_games/birds_attack/g14_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "action_games/birds_attack/g14_globals.h"
#include "action_games/birds_attack/g14_objects.h"
#include "action_games/birds_attack/g14_progress_bar.h"
#include "action_games/birds_attack/level_builder.h"
#include "action_games/birds_attack/trajectory.h"
#include "platform/files/files.h"
#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/graphics.h"
#include "shell/game_over/create_game_over.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"

namespace {

// The order must match G14Sound, because play(), stop() and sound() use the enum value as an index
// into the array filled from these names.
constexpr const char* kSoundFiles[7] = {
    "snd_birds_attack_ball_destroy", "snd_birds_attack_block_break", "snd_birds_attack_block_impact",
    "snd_birds_attack_drum",         "snd_birds_attack_flask",       "snd_birds_attack_shoot",
    "snd_birds_attack_stretch"};
constexpr const char* kIntro = "en_colors_bird_attack_info";
constexpr const char* kHelp2 = "en_colors_bird_attack_help_info_2";
constexpr const char* kCannonInfo = "en_colors_bird_attack_canon_info";
constexpr double kProgressDepth = -120;

void arm_hint(int frames) {
  if (controller_hand_help* h = plat::eng().first<controller_hand_help>()) h->alarm[0] = frames;
}

// The inner max matters when the view is wider than the range: a limit of -200 becomes 0 and the
// view stays at 0, where std::clamp with a negative upper bound would be undefined.
double clamp_view_x(double vx, double hi) { return std::clamp(vx, 0.0, std::max(hi, 0.0)); }

}  // namespace

bool g14_tutorial() {
  const G14Globals& g = g14_globals();
  return g.cur_level == 0 && g.g14_mode == 0;
}

g14_controller::~g14_controller() { release(); }

void g14_controller::on_create() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  mtObj::on_create();
  sprite_index = g.find_image("spr_mask_scr");
  b2d_traj_init(1);

  bg_ = load_sprite("spr_g14_bg", "sd/birds_attack/sprites/bg.png", 0, 2);
  e.with<g14_bg>([&](g14_bg& b) { b.sprite_index = bg_; });
  plat::Audio& a = game_audio();
  for (std::size_t i = 0; i < sounds_.size(); ++i) {
    if (sounds_[i] != plat::kNoSound) a.free_sound(sounds_[i]);
    const std::string path = plat::read_path(std::string("sd/birds_attack/sounds/") + kSoundFiles[i] + ".ogg");
    sounds_[i] = path.empty() ? plat::kNoSound : a.open_stream(path);
  }

  view_drag = false;
  ball_to_follow = plat::kNoInstance;
  ball_destroyed_off_screen = false;
  do_not_follow_the_ball = false;
  backTo = 0;
  wrong_hit_count = 0;
  game_over_flag = true;
  make_trail();

  if (g14_tutorial()) {
    help_state = 0;
    e.view().x = 0;
    const int voice = snd(kIntro);
    const double len = voice >= 0 ? a.length(voice) : 0;
    // The hint waits for the introduction to end: a voice of 4.25 s gives 255 frames at 60 a
    // second. A voice that did not start or has no known length counts as 6 s.
    arm_hint(len > 0 ? static_cast<int>(std::ceil(len * plat::kFps)) : 6 * plat::kFps);
  } else {
    help_state = 2;
    arm_hint(8 * plat::kFps);
  }
  ShellGlobals& s = shell_globals();
  if (s.g14_first_enter) {
    // In the tutorial the introduction already plays and the queue drops this one.
    snd(kIntro);
    s.g14_first_enter = false;
  }
  turn = 0;
  create_level();

  // Timer 2 measures the blocks to set the camera limits, so the level has to be built before it
  // fires.
  alarm[2] = 1;
  parts = plat::ParticleSystem(*this, kParticleDepth);
  puff.set_image(g.find_image("spr_poof"), plat::ParticleFrames::First);
  puff.set_size(0.5, 1.1);
  puff.set_speed(1, 4);
  puff.set_direction(0, 359);
  puff.set_alpha(1, 0);
  puff.set_orientation(0, 359, 0, 2);
  puff.set_life(24, 72);
  shard.set_image(g.find_image("spr_wood_shard"), plat::ParticleFrames::First);
  shard.set_size(0.4, 1);
  shard.set_speed(5, 8);
  shard.set_direction(0, 359);
  shard.set_gravity(0.4, 270);
  shard.set_orientation(0, 359, 1);
  shard.set_additive(false);
  shard.set_life(60, 60);
}

void g14_controller::make_trail() {
  plat::Graphics& g = plat::eng().gfx();
  if (trail_ >= 0) g.free_target(trail_);
  trail_ = g.create_target(static_cast<int>(kWorld), static_cast<int>(std::ceil(plat::eng().view().h)));
  clear_trail();
}

int g14_controller::trail_layer() {
  // The platform can drop a render target, so the id is checked before each use. A layer made
  // again starts empty, and the dots drawn so far are gone.
  if (trail_ < 0 || !plat::eng().gfx().target_exists(trail_)) make_trail();
  return trail_;
}

void g14_controller::clear_trail() {
  plat::Graphics& g = plat::eng().gfx();
  // Reset before the early return, so on_draw skips the layer even when it could not be cleared.
  trail_marked_ = false;
  if (trail_ < 0 || !g.target_exists(trail_) || !g.set_target(trail_)) return;
  g.clear(plat::kBlack, 0);
  g.reset_target();
}

double g14_controller::follow_bound() const {
  plat::Engine& e = plat::eng();
  double right = 0;
  e.with<parentBlock>([&](parentBlock& b) { right = std::max(right, b.right_edge()); });
  // A last block ending at 1500 gives 1600 in a view 1300 px wide; one ending at 2850 would give
  // 2950 and is held to 2880. Without blocks the result is the view's width.
  return std::clamp(std::max(right + 100, e.view().w), 0.0, kWorld);
}

void g14_controller::on_timer(int n) {
  plat::Engine& e = plat::eng();
  plat::View& v = e.view();
  if (n == 0) {
    // One remaining target is enough to leave the turn as it is.
    if (!e.exists<flask>()) turn = 6;
  } else if (n == 1) {
    turn = 4;
  } else if (n == 2) {
    // Zoomed out over the world, standing on the room's bottom edge.
    v.w *= kZoom;
    v.h *= kZoom;
    v.y = (e.room() ? e.room()->height : 575) - v.h;
    // The layer made in on_create has the height of the view before the zoom, so it is replaced by
    // one that fits the higher view.
    make_trail();
    e.create<g14_progress_bar>(v.x + 205, v.y + 70, kProgressDepth);
    // Stretches the controller's mask over the zoomed view, so that presses across the view reach
    // on_touch_press; on_end_step moves the mask along.
    x = v.x;
    y = v.y;
    image_xscale = v.w;
    image_yscale = v.h;
    double right = 0;
    e.with<parentBlock>([&](parentBlock& b) { right = std::max(right, b.right_edge()); });
    // True when the last block and its 100 px margin already fit in the view. Such a level skips
    // the showing of targets, and the ball does not pull the camera.
    do_not_follow_the_ball = right + 100 < v.x + v.w;
    max_camera_ball_follow_x = follow_bound();
  }
}

void g14_controller::on_step() {
  plat::Engine& e = plat::eng();
  plat::View& v = e.view();
  if (view_drag && turn == 2 && view_drag_finger >= 0 && view_drag_finger < plat::kFingers) {
    const double fx = e.input().fingers[static_cast<std::size_t>(view_drag_finger)].x;
    // Dragging pulls the world along: a finger that moves 100 px left puts the goal 100 px right
    // of where the view began. Finger positions are taken from the input state rather than in room
    // units, so the moving view does not disturb them.
    const double goal = clamp_view_x(view_drag_x + view_drag_finger_x - fx, max_camera_ball_follow_x - v.w);
    v.x += (goal - v.x) * 0.3;
  }

  if (turn == 0) {
    if (!do_not_follow_the_ball) {
      double lo = 0, hi = 0;
      bool any = false;
      e.with<flask>([&](flask& f) {
        lo = any ? std::min(lo, f.x) : f.x;
        hi = any ? std::max(hi, f.x) : f.x;
        any = true;
      });
      // Centres the view between the outermost targets: at 1500 and 2100 in a view 1300 px wide, x
      // becomes 1150. Without targets the view stays, but the 2 s wait still runs.
      if (any) v.x = clamp_view_x((lo + hi) / 2 - v.w / 2, kWorld - v.w);
      turn = 1;
      alarm[1] = 2 * plat::kFps;
    } else {
      turn = 4;
      v.x = 0;
    }
  } else if (turn == 5) {
    if (v.x <= 0) {
      v.x = 0;
      e.with<gun>([](gun& g) { g.canShoot = true; });
      turn = 2;
    } else {
      // Each step removes a fifth of the distance, 100 to 80 to 64. That alone would never reach
      // 0, so 3 px or less snaps there, and the next step enables the cannon and starts turn 2.
      v.x = clamp_view_x(v.x - v.x * 0.2, kWorld - v.w);
      if (v.x <= 3) v.x = 0;
    }
  }

  // A separate chain from the one above, so a level that goes from turn 0 straight to 4 is handled
  // here in the same step and, with backTo at 0, moves on to 5 at once.
  if (turn == 6) {
    if (game_over_flag) {
      // Turn 6 lasts beyond this step, so the flag keeps the level from advancing and the end
      // screen from being made a second time.
      game_over_flag = false;
      g14_next_level();
      create_game_over(true);
    }
  } else if (turn == 3) {
    if (e.exists<ball>()) {
      // Refilled while a ball exists, so the 30-frame pause counts from its removal. A ball lost
      // off screen cancels the pause, as there is nothing left to look at.
      backTo = kBackTo;
    } else {
      if (ball_destroyed_off_screen) {
        backTo = 0;
        ball_destroyed_off_screen = false;
      }
      turn = 4;
    }
  } else if (turn == 4) {
    if (backTo > 0) --backTo;
    if (backTo <= 0) turn = 5;
  }
}

void g14_controller::on_end_step() {
  plat::Engine& e = plat::eng();
  plat::View& v = e.view();
  v.x = clamp_view_x(v.x, kWorld - v.w);
  x = v.x;
  y = v.y;
  if (g14_progress_bar* bar = e.first<g14_progress_bar>()) bar->x = v.x + 205;
}

void g14_controller::on_draw() {
  plat::Engine& e = plat::eng();
  const int t = trail_layer();
  // The layer starts at the world's left edge and at the view's top, which undoes the shift the
  // ball applies when it draws a dot.
  if (t >= 0 && trail_marked_) e.gfx().draw_target(t, 0, e.view().y);
}

void g14_controller::on_user_event(int n) {
  if (n == 0) plat::eng().room_restart();
}

void g14_controller::on_room_end() { release(); }

void g14_controller::on_touch_press() {
  plat::Engine& e = plat::eng();
  if (turn != 2) return;
  const double px = mt_mouse_x, py = mt_mouse_y;
  bool near_cannon = false;
  e.with<gun>([&](gun& g) {
    // A press within the cannon's drag radius or on its shape belongs to aiming and must not move
    // the view as well.
    if (std::hypot(g.x - px, g.y - py) <= g.dragMax || plat::hit_point(g, px, py)) near_cannon = true;
  });
  if (near_cannon || mt_devId_p < 0 || mt_devId_p >= plat::kFingers) return;
  view_drag = true;
  view_drag_finger = mt_devId_p;
  view_drag_x = e.view().x;
  view_drag_finger_x = e.input().fingers[static_cast<std::size_t>(mt_devId_p)].x;
}

void g14_controller::on_global_release() {
  view_drag = false;
  view_drag_finger = -1;
}

int g14_controller::play(G14Sound s, bool loop) {
  const plat::SoundId id = sounds_[static_cast<std::size_t>(s)];
  return id == plat::kNoSound ? -1 : snd(id, loop);
}

void g14_controller::stop(G14Sound s) {
  const plat::SoundId id = sounds_[static_cast<std::size_t>(s)];
  if (id != plat::kNoSound && plat::has_engine()) game_audio().stop(id);
}

void g14_controller::wrong_hit() {
  // Only the locked state 0 moves to 1; outside the tutorial the state stays 2. The first hit
  // plays both voices, the third repeats one and brings the hint on the next frame, the second and
  // fourth are silent, and from the fifth on the cannon voice plays each time.
  if (help_state == 0) help_state = 1;
  ++wrong_hit_count;
  if (wrong_hit_count == 1) {
    snd(kHelp2);
    snd(kCannonInfo, false, true);
  } else if (wrong_hit_count == 3) {
    snd(kHelp2);
    arm_hint(1);
  } else if (wrong_hit_count >= 5) {
    snd(kCannonInfo, false, true);
  }
}

void g14_controller::release() {
  if (released_) return;
  // Both the room's end and the destructor come here. The flag is set before the engine check, so
  // the resources are given back at most once.
  released_ = true;
  if (!plat::has_engine()) return;
  parts.destroy();
  // Streams still playing are let go when they end.
  plat::Audio& a = game_audio();
  for (plat::SoundId& s : sounds_) {
    if (s != plat::kNoSound) a.free_sound(s);
    s = plat::kNoSound;
  }
  plat::Graphics& g = plat::eng().gfx();
  if (trail_ >= 0) g.free_target(trail_);
  trail_ = -1;
  // load_sprite's result may equal the gear() image, and that one must not be deleted here.
  if (bg_ >= 0 && bg_ != g.gear()) g.delete_image(bg_);
  bg_ = -1;
}
