#include "action_games/race/race_bear.h"

#include <cmath>
#include <numbers>

#include "action_games/race/race_control.h"
#include "action_games/race/race_finish.h"
#include "action_games/race/race_globals.h"
#include "action_games/race/race_item.h"
#include "action_games/race/race_progress.h"
#include "action_games/race/race_road.h"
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
  return std::atan2(-(y2 - y1), x2 - x1) * 180 / std::numbers::pi;
}

// Degrees from a to b the short way, in (-180, 180].
double angle_difference(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

}  // namespace

std::string race_outfit_skin() {
  // The outfit cabinet's outfits 0 to 5 are these skins of the race bear.
  static constexpr int kSkin[6] = {5, 2, 4, 6, 3, 1};
  const std::optional<int> outfit = outfit_index();
  if (!outfit || *outfit < 0 || *outfit > 5) return "";
  return "skin_" + std::to_string(kSkin[*outfit]);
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
  rise = true;
  set_anim(*this, "action_4_end");
}

void race_bear::start_engine() {
  if (bike_rides_snd >= 0 && game_audio().is_playing(bike_rides_snd)) return;
  bike_rides_snd = snd("snd_bike_rides", true);
}

void race_bear::stop_engine() {
  if (bike_rides_snd >= 0) game_audio().stop(bike_rides_snd);
  bike_rides_snd = -1;
}

void race_bear::follow_camera() {
  const plat::View& v = plat::eng().view();
  const double tx = x - v.w / 2 + kCamAhead;
  const double ty = y - v.h / 2 + cam_yoffset;
  cam_x += (tx - cam_x) * camTrace;
  cam_y += (ty - cam_y) * camTrace;
  RaceGlobals& r = race_globals();
  r.cam0x = cam_x;
  r.cam0y = cam_y;
}

void race_bear::probe() {
  auto at = [&](double px, double& out_y) {
    plat::Instance* hit = plat::collision_line(race_road::static_type(), px, y - kProbe, px, y + kProbeDown);
    if (!hit) return false;
    const auto* road = static_cast<const race_road*>(hit);
    out_y = road->y + (px - road->x) * road->dy;
    return true;
  };
  double h = 0;
  if (at(x + kProbe, h)) {
    f0x = x + kProbe;
    f0y = h;
  }
  if (at(x - kProbe, h)) {
    f1x = x - kProbe;
    f1y = h;
  }
  center = f1y + (f0y - f1y) / 2 + kRideLift;
}

void race_bear::turn_towards(double target) {
  const double d = angle_difference(image_angle, target);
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
    --jump_delay;
    if (jump_delay == 0) {
      state = 1;
      stop_engine();
    }
  }
  follow_camera();
  probe();
  switch (state) {
    case 0:
      race_finish_approach();
      ride();
      break;
    case 1:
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
    if (--anim_count <= 0) set_anim(*this, e.rng().irandom(1) == 0 ? "action_0_2" : "action_0_3");
  } else if (a == "action_5" || a == "action_2") {
    if (a == "action_5") {
      if (race_control* c = e.first<race_control>()) c->end_game = 1;
    }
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
  if (const plat::RoomDef* room = e.room(); room && e.room_persistent(*room)) return;
  e.destroy(this);
}

void race_bear::on_destroy() { stop_engine(); }
