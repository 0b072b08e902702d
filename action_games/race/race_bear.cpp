/*
 * Drives the bear's motorbike along the race road and through its loops, forks and ramps. Each
 * step advances x, eases the camera, samples the road's height ahead and behind, and then lets the
 * current state set height and tilt: 0 rides the road, 2 a loop, 4 a fork, 5 a ramp, 1 is the
 * flight after a ramp and 12 brakes to a stop. State 0 hands over to an obstacle it meets and gets
 * control back once that is behind, after a ramp normally by way of the flight. The end of each
 * animation picks the next one.
 */
#include "action_games/race/race_bear.h"

#include <cmath>
#include <numbers>

#include "action_games/race/race_control.h"
#include "action_games/race/race_finish.h"
#include "action_games/race/race_globals.h"
#include "action_games/race/race_item.h"
#include "action_games/race/race_obstacles.h"
#include "action_games/race/race_progress.h"
#include "action_games/race/race_road.h"
#include "platform/curves/curve.h"
#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/boot/outfit.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"
#include "shell/view/load_sprite.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kProbeDown = 600;
constexpr double kRideLift = 20;
constexpr double kCamAhead = 300;
constexpr double kJarDepth = -9;

double point_dir(double x1, double y1, double x2, double y2) {
  // Screen y grows downwards, so its difference is negated to make angles run anticlockwise: from
  // (0, 0) to (10, -10) gives 45.
  return std::atan2(-(y2 - y1), x2 - x1) * 180 / std::numbers::pi;
}

// Degrees from a to b the short way, in (-180, 180].
double angle_difference(double a, double b) {
  // From 350 to 10 the remainder is -340, which the last correction turns into 20.
  double d = std::fmod(b - a, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

std::string race_outfit_skin() {
  // Without an outfit, or with a number of 0 or less, the result is empty and on_create leaves the
  // skin as it is.
  const std::optional<int> outfit = outfit_index();
  const int n = outfit ? outfit_skin_number(*outfit) : 0;
  return n > 0 ? "skin_" + std::to_string(n) : "";
}

race_bear::~race_bear() {
  if (plat::has_engine() && bike_rides_snd >= 0) game_audio().stop(bike_rides_snd);
}

void race_bear::on_create() {
  plat::Engine& e = plat::eng();
  move = 0;
  rise = true;
  state = 0;
  color = 0;
  jump_imp = 0;
  jump_delay = 0;
  ximp = 0;
  xdump = 0.5;
  count_eated_food = 0;
  camTrace = 0.4;
  cam_yoffset = -80;
  // Until the probes first meet the road they stand at the room's top, so the first
  // probe reaches down over the whole road.
  f0x = x + kProbe;
  f1x = x - kProbe;
  f0y = f1y = 0;
  sprite_index = e.gfx().find_image("spr_bear");
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) {
    if (const std::string skin = race_outfit_skin(); !skin.empty()) s->set_skin(skin);
  }
  set_color(0);
  e.create<race_flask>(x, y, kJarDepth);
  set_anim(*this, "action_0");
  image_speed = 1;
  anim_count = static_cast<int>(e.rng().irandom_range(3, 6));
  cam_x = x + 250;
  cam_y = y + cam_yoffset;
  start_engine();
}

void race_bear::set_color(int c) {
  color = c;
  const std::string n = std::to_string(c);
  headlight = load_sprite("spr_race_headlight_" + n, "race_game/bear/spr_light_" + n + ".png", 3, 62);
  plat::Graphics& g = plat::eng().gfx();
  // The headlight hangs in a skeleton slot, so the sprite must be set before this is called;
  // without a skeleton only the image handle changes.
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) {
    const plat::ImageInfo* info = g.image_info(headlight);
    s->set_slot_image("attachment_1",
                      plat::SkeletonLibrary::image_attachment(g, "spr_race_headlight", headlight,
                                                              info ? info->xorig : 0, info ? info->yorig : 0));
  }
}

void race_bear::set_off() {
  start_engine();
  image_speed = 1;
  state = 0;
  // With rise set, on_step adds 1 to the speed each frame until kCruise is reached.
  rise = true;
  set_anim(*this, "action_4_end");
}

void race_bear::start_engine() {
  // Landing and setting off both call this, so a sound that is still playing is kept rather than
  // doubled.
  if (bike_rides_snd >= 0 && game_audio().is_playing(bike_rides_snd)) return;
  bike_rides_snd = snd("snd_bike_rides", true);
}

void race_bear::stop_engine() {
  if (bike_rides_snd >= 0) game_audio().stop(bike_rides_snd);
  bike_rides_snd = -1;
}

void race_bear::follow_camera() {
  const plat::View& v = plat::eng().view();
  if (state == 2 && poehali) {
    // Around the loop the camera holds its left edge and eases its top.
    cam_y += ((y - v.h / 2) / 2 + cam_yoffset - cam_y) * camTrace;
  } else {
    // Puts the bear kCamAhead left of the view's centre, showing more of the road in front. Each
    // frame closes camTrace, 0.4, of the remaining gap.
    const double tx = x - v.w / 2 + kCamAhead;
    const double ty = y - v.h / 2 + cam_yoffset;
    cam_x += (tx - cam_x) * camTrace;
    cam_y += (ty - cam_y) * camTrace;
  }
  RaceGlobals& r = race_globals();
  r.cam0x = cam_x;
  r.cam0y = cam_y;
}

void race_bear::probe() {
  auto at = [&](double px, double& out_y) {
    // The line starts above the bear, so road that has risen past its centre is still met.
    plat::Instance* hit = plat::collision_line(race_road::static_type(), px, y - kProbe, px, y + kProbeDown);
    if (!hit) return false;
    const auto* road = static_cast<const race_road*>(hit);
    // dy is the road's height change per pixel, which gives the height at any x from the piece's
    // origin.
    out_y = road->y + (px - road->x) * road->dy;
    return true;
  };
  double h = 0;
  // A probe that meets no road keeps its last point, so the bear carries on at the last known
  // height and slope.
  if (at(x + kProbe, h)) {
    f0x = x + kProbe;
    f0y = h;
  }
  if (at(x - kProbe, h)) {
    f1x = x - kProbe;
    f1y = h;
  }
  // The ride height is the mean of the two probes plus kRideLift, which on screen is lower: 400
  // behind and 440 ahead give 440.
  center = f1y + (f0y - f1y) / 2 + kRideLift;
}

void race_bear::turn_towards(double target) {
  const double d = angle_difference(image_angle, target);
  // Steps of one degree could swing to and fro around a fractional target, so the last 2 degrees
  // are taken at once.
  if (std::abs(d) < 2) {
    image_angle = target;
  } else {
    image_angle += d > 0 ? 1 : -1;
  }
}

void race_bear::ride() {
  y = center;
  turn_towards(point_dir(f1x, f1y, f0x, f0y));
}

void race_bear::face_motion() {
  // Keeps the old angle when the bear has not moved, as there is no direction to take.
  if (x != prev_x || y != prev_y) image_angle = point_dir(prev_x, prev_y, x, y);
  prev_x = x;
  prev_y = y;
}

bool race_bear::enter_obstacle() {
  plat::Engine& e = plat::eng();
  if (plat::Instance* fork = plat::collision_point(race_fork::static_type(), x, y)) {
    // Places the previous point one frame's travel behind, so the first face_motion sees forward
    // movement.
    prev_x = x - move;
    prev_y = y;
    root = fork->id();
    state = 4;
    return true;
  }
  if (plat::Instance* hit = plat::collision_point(race_loop::static_type(), x, y)) {
    root = hit->id();
    // Angles run from -90 at the bottom, through 0 on the right and 90 at the top, to 270 at the
    // bottom again.
    loop_ang = -90;
    ang_step = 6;
    poehali = false;
    prev_x = x;
    prev_y = y;
    state = 2;
    if (static_cast<race_loop*>(hit)->active) snd("snd_bear_rides_the_noose");
    return true;
  }
  // Goes through all ramps at the point, so an inactive one does not hide an active one.
  for (plat::Instance* hit : plat::collision_point_list(race_ramp::static_type(), x, y)) {
    auto* ramp = static_cast<race_ramp*>(hit);
    if (!ramp->active) continue;
    prev_x = x - move;
    prev_y = y;
    root = ramp->id();
    image_speed = 1.5;
    // A burst that fades by xdump a frame: 10, 9.5 and so on down to 0.5 adds 105 px over 20
    // frames.
    ximp = 10;
    state = 5;
    stop_engine();
    snd("snd_bear_ides_on_the_shelf");
    return true;
  }
  (void)e;
  return false;
}

void race_bear::ride_loop() {
  plat::Engine& e = plat::eng();
  race_loop* loop = e.find_as<race_loop>(root);
  if (!loop) {
    state = 0;
    poehali = false;
    ride();
    return;
  }
  const plat::Curve& curve = plat::find_curve("race_loop_curve");
  const double lx = loop->x, ly = loop->y;
  if (poehali) {
    // Past 180 the bear is on the lower left quarter coming down; the loop's separate piece
    // changes depth there, once per loop.
    if (loop_ang > 180 && !loop->draw_part_pass) {
      if (plat::Instance* front = e.find(loop->draw_part)) front->depth = race_loop::kOverDepth;
      loop->draw_part_pass = true;
    }
    // The curve gives the radius by progress round the loop: 0 at the start, 0.5 at the top, 1 at
    // the end. The x set here replaces the advance made in on_step.
    const double r = curve.value(2, (loop_ang + 90) / 360);
    x = lx - 18 + r * std::cos(loop_ang * std::numbers::pi / 180);
    y = ly - 32 - r * std::sin(loop_ang * std::numbers::pi / 180);
    // Slows the turn on the way up and quickens it on the way down, starting from 6 degrees a
    // frame.
    ang_step += loop_ang < 90 ? -0.04 : 0.04;
    loop_ang += ang_step;
    if (loop_ang >= 270) {
      loop->passed = true;
      poehali = false;
      image_angle = 0;
    } else {
      image_angle = loop_ang + 90;
    }
    prev_x = x;
    prev_y = y;
    return;
  }
  const std::optional<plat::Box> box = plat::mask_box(*loop);
  if (box && x >= box->right) state = 0;
  if (loop->active) {
    // An active loop is first approached at unchanged height; circling starts 50 px before its
    // origin. After the round, passed keeps it from starting again and curve 0 leads the bear out.
    if (!loop->passed) {
      if (x >= lx - 50) poehali = true;
      prev_x = x;
      return;
    }
    y = ly - curve.value(0, (x - lx + 8) / 345);
    face_motion();
    return;
  }
  // An inactive loop is crossed along curve 1 without circling.
  y = ly - curve.value(1, (x - (box ? box->left : lx)) * loop->c_step);
  face_motion();
}

void race_bear::ride_fork() {
  race_fork* fork = plat::eng().find_as<race_fork>(root);
  const std::optional<plat::Box> box = fork ? plat::mask_box(*fork) : std::nullopt;
  if (!fork || !box || x > box->right) {
    state = 0;
    return;
  }
  const plat::Curve& curve = plat::find_curve("race_fork_curve");
  // The fork's active flag picks the branch, curve 1 or 0; c_step scales the distance from the
  // left edge to the curve's position.
  y = fork->y - curve.value(fork->active ? 1 : 0, (x - box->left) * fork->c_step);
  face_motion();
}

void race_bear::ride_ramp() {
  race_ramp* ramp = plat::eng().find_as<race_ramp>(root);
  const std::optional<plat::Box> box = ramp ? plat::mask_box(*ramp) : std::nullopt;
  if (!ramp || !box) {
    state = 0;
    return;
  }
  const double left = box->left;
  // Take-off is prepared once, 70 px before the end: for a ramp 600 long, beyond 530. The value -7
  // doubles as the mark that this was done, and landing resets it to 0.
  if (x > left + ramp->ramp_length - 70 && jump_imp != -7) {
    jump_imp = -7;
    jump_delay = 4;
    set_anim(*this, "action_2");
    image_speed = 1.2;
  } else if (x >= left + 170 && x <= left + 220 && get_anim(*this) != "action_2") {
    set_anim(*this, "action_2");
    image_speed = 1.2;
  }
  y = ramp->y - plat::find_curve("race_ramp_curve").value(0, (x - left) / ramp->ramp_length);
  face_motion();
}

void race_bear::on_step() {
  if (rise) {
    if (move < kCruise) ++move;
    if (move >= kCruise) rise = false;
  }
  x += move;
  if (ximp > 0) {
    x += ximp;
    ximp -= xdump;
  }
  if (jump_delay > 0) {
    // The countdown lets the bear stay on the ramp's curve for the first frames of the jump
    // animation before flight takes over.
    --jump_delay;
    if (jump_delay == 0) {
      state = 1;
      stop_engine();
    }
  }
  follow_camera();
  // Must run before the state's code, since riding and landing both depend on this frame's center.
  probe();
  switch (state) {
    case 0:
      race_finish_approach();
      if (!enter_obstacle()) ride();
      break;
    case 2: ride_loop(); break;
    case 4: ride_fork(); break;
    case 5: ride_ramp(); break;
    case 1:
      // The speed grows by 1 a frame from -7, so the bear climbs 28 px before falling, and it
      // lands as soon as it reaches the ride height.
      y += jump_imp;
      if (y >= center) {
        jump_imp = 0;
        y = center;
        image_angle = point_dir(f1x, f1y, f0x, f0y);
        state = 0;
        start_engine();
        set_anim(*this, "action_0");
        move = kCruise;
      } else {
        jump_imp += 1;
      }
      break;
    case 12:
      stop_engine();
      if (move > 0) move = std::max(0.0, move - 1);
      // Without this the climb to cruising speed would add back each frame what the brake takes
      // off.
      rise = false;
      turn_towards(0);
      break;
    default: ride(); break;
  }
  ViewGlobals& v = view_globals();
  plat::View& view = plat::eng().view();
  view.x = v.view_x = cam_x;
  view.y = v.view_y = cam_y;
}

void race_bear::on_user_event(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  move = kBumpSpeed;
  rise = true;
  set_anim(*this, "action_1");
  // Losses never exceed what was eaten, so the count cannot fall below zero. With two items lost
  // and the fallback portion 0.04, the bar receives -0.08.
  const int lost = std::min(count_eated_food, kMaxLost);
  count_eated_food -= lost;
  const race_control* c = e.first<race_control>();
  const double portion = c ? c->adding_portion : 0.04;
  if (race_progress* bar = e.first<race_progress>(); bar && lost > 0) bar->items.push_back(-lost * portion);
  for (int i = 0; i < lost; ++i) e.create<race_drop>(x - 20, y - 50, race_drop::kDepth);
  if (race_flask* jar = e.first<race_flask>()) jar->fill = race_jar_fill(race_bar_outlook() - lost * portion);
}

void race_bear::on_animation_end() {
  plat::Engine& e = plat::eng();
  const std::string a = get_anim(*this);
  auto back_to_ride = [&] {
    set_anim(*this, "action_0");
    anim_count = static_cast<int>(e.rng().irandom_range(2, 5));
  };
  if (a == "action_0") {
    // anim_count is the number of plain riding rounds left before one of two variations is played
    // at random.
    if (--anim_count <= 0) set_anim(*this, e.rng().irandom(1) == 0 ? "action_0_2" : "action_0_3");
  } else if (a == "action_5" || a == "action_2") {
    if (a == "action_5") {
      if (race_control* c = e.first<race_control>()) c->end_game = 1;
    }
    // Still on the ramp, the bear goes back to riding; otherwise it passes into action_4, which
    // has no successor here and lasts until landing or set_off changes it.
    if (state != 5) {
      image_speed = 1;
      set_anim(*this, "action_4_start");
    } else {
      back_to_ride();
    }
  } else if (a == "action_0_2" || a == "action_0_3" || a == "action_1" || a == "action_3" || a == "action_4_end") {
    back_to_ride();
  } else if (a == "action_4_start") {
    set_anim(*this, "action_4");
  }
}

void race_bear::on_room_end() {
  plat::Engine& e = plat::eng();
  // A persistent room keeps its bear for the next visit.
  if (const plat::RoomDef* room = e.room(); room && e.room_persistent(*room)) return;
  e.destroy(this);
}

void race_bear::on_destroy() { stop_engine(); }
