/*
 * Controls the drone room: loads its images and sounds, deals tasks, sends clouds across and
 * decides when the game is won. A task is up to three colours, each with a drone, a helipad and
 * three parcels. Event 0 deals a new one, and event 1, sent by a departing drone, runs the end
 * check. The assets must be loaded before the first task, since the pieces read their images from
 * here when created. The controller owns these assets and frees them once.
 */
#include "action_games/drone_delivery/mail_controller.h"

#include <algorithm>
#include <cmath>

#include "action_games/drone_delivery/box.h"
#include "action_games/drone_delivery/drone.h"
#include "action_games/drone_delivery/mail_pieces.h"
#include "action_games/drone_delivery/phantom_drone.h"
#include "platform/files/files.h"
#include "platform/gfx/collision.h"
#include "platform/gfx/colour.h"
#include "platform/runtime/engine.h"
#include "shell/colours/cols.h"
#include "shell/game_over/create_game_over.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shell/view/setup_view.h"

namespace {

constexpr const char* kDir = "sd/drone_delivery/";
constexpr double kBrighter = 25;  // HSV value (0-255) added to a shown colour
constexpr double kParcelSpacing = 100;
constexpr int kTriesPerShrink = 5;
constexpr int kPerColour = 3;

bool ads_on() { return services_globals().ad != 0; }

void arm_hint(int frames) {
  // Sets the delay of the shared hint, or does nothing where there is no hint controller.
  if (controller_hand_help* c = plat::eng().first<controller_hand_help>()) c->alarm[0] = frames;
}

// True when a placed parcel's box reaches into the circle.
bool crowded(double x, double y, double r) {
  bool hit = false;
  plat::eng().with<box>([&](box& b) {
    if (hit) return;
    const auto m = plat::mask_box(b);
    if (!m) return;
    // Clamping gives the point of the parcel's box nearest to the circle's centre. For a box from
    // 100 to 150 and a centre at 90 on the same height, that is 10 away; a centre inside the box
    // gives 0.
    const double cx = std::clamp(x, m->left, m->right), cy = std::clamp(y, m->top, m->bottom);
    if (std::hypot(cx - x, cy - y) < r) hit = true;
  });
  return hit;
}

}  // namespace

int drone_colour(int row) {
  const int c = get_colored(row);
  // The brightness is capped, so 240 becomes 255 and not 265.
  const double v = std::min(255.0, plat::colour_get_value(c) + kBrighter);
  return plat::make_colour_hsv(plat::colour_get_hue(c), plat::colour_get_saturation(c), v);
}

std::string drone_colour_clip(int row) {
  const auto r = cols.row(row == 11 ? turquoise_rule() : row);
  // An unknown row gives an empty name, which the drone takes as no sound to play.
  return r ? std::string(r->clip) : "";
}

mail_controller* mail_ctl() { return plat::eng().first<mail_controller>(); }

mail_controller::~mail_controller() { release(); }

std::vector<int*> mail_controller::streams() {
  // Pointers to the fields, so that release() can set each one to -1 after freeing it.
  return {&snd_drone_background, &snd_drone_fly, &snd_drone_box_pickup, &snd_drone_box_unload,
          &snd_drone_phantom_box_pickup, &snd_drone_phantom_fail};
}

void mail_controller::load_assets() {
  struct Image {
    int mail_controller::*field;
    const char* key;
    const char* file;
    double xo, yo;
    int frames;
  };
  // Each row names the field to fill, so a new image needs a field and a row here but no further
  // loading code.
  static const Image kImages[] = {
      {&mail_controller::spr_bg_clouds, "spr_bg_clouds", "bg_clouds.png", 1, 1, 7},
      {&mail_controller::spr_cloud, "spr_cloud", "cloud.png", 40, 35, 1},
      {&mail_controller::spr_drone, "spr_drone", "drone.json", 1, 1, 1},
      {&mail_controller::spr_helipad, "spr_helipad", "h.png", 1, 1, 1},
      {&mail_controller::spr_lane, "spr_lane", "lane.png", 0, 0, 1},
      {&mail_controller::spr_mail, "spr_mail", "office.png", 69, 172, 1},
      {&mail_controller::spr_mail_bg, "spr_mail_bg", "bg.png", 1, 1, 1},
      {&mail_controller::spr_box_0, "spr_box_0", "box_0.png", 1, 1, 2},
      {&mail_controller::spr_box_1, "spr_box_1", "box_1.png", 1, 1, 2},
      {&mail_controller::spr_box_2, "spr_box_2", "box_2.png", 1, 1, 2},
      {&mail_controller::spr_box_top_0, "spr_box_top_0", "box_top_0.png", 1, 1, 2},
      {&mail_controller::spr_box_top_1, "spr_box_top_1", "box_top_1.png", 1, 1, 2},
      {&mail_controller::spr_box_top_2, "spr_box_top_2", "box_top_2.png", 1, 1, 2},
      {&mail_controller::spr_mail_arrow, "spr_mail_arrow", "arrow.png", 1, 2, 1},
  };
  for (const Image& i : kImages) {
    this->*i.field = load_sprite(i.key, std::string(kDir) + "sprites/" + i.file, i.xo, i.yo, false, i.frames);
  }
  plat::Graphics& g = plat::eng().gfx();
  // The skeleton's own bounds would follow its pose; the game hit-tests a fixed body.
  if (spr_drone != g.gear() && g.image_exists(spr_drone)) {
    g.set_image_mask(spr_drone, plat::MaskBounds::Manual, {0, 0, 88, 84});
  }

  plat::Audio& a = game_audio();
  auto open = [&](const char* name) {
    const std::string path = plat::read_path(std::string(kDir) + "sounds/" + name + ".ogg");
    // A file that cannot be located leaves kNoSound in its field instead of opening a stream.
    return path.empty() ? plat::kNoSound : a.open_stream(path);
  };
  snd_drone_background = open("snd_drone_background");
  snd_drone_fly = open("snd_drone_fly");
  snd_drone_box_pickup = open("snd_drone_box_pickup");
  snd_drone_box_unload = open("snd_drone_box_unload");
  snd_drone_phantom_box_pickup = open("snd_drone_phantom_box_pickup");
  snd_drone_phantom_fail = open("snd_drone_phantom_fail");
}

void mail_controller::on_create() {
  plat::Engine& e = plat::eng();
  // Comes before everything created below, because the drones and boxes take their images from
  // these fields.
  load_assets();
  all_colors.clear();
  for (int r = 0; r < kRows; ++r) all_colors.push_back(r);
  e.rng().shuffle(all_colors);
  task_colors.clear();

  e.create<mail>(996, 420, -3);
  e.create<mail_arrow>(973, 292, -4);
  e.create<lane>(985, 364, -1);
  e.create<g13_draw_path>(0, 0, -7);
  alarm[0] = kFirstCloud;
  new_task();

  snd(snd_drone_background, true);
  snd("en_drone_help_1");
  snd("en_drone_help_2", false, true);
  // Follows new_task, which sets the same alarm to kHintDelay; the start of the room uses its own
  // delay instead.
  arm_hint(kStartHintDelay);
}

double mail_controller::parcel_bottom() {
  const ViewGlobals& v = view_globals();
  // With a banner the limit moves up: a view at 0, 575 high, with a banner of 60 gives 465.
  return ads_on() ? v.view_y + v.view_height - v.banner_h - 50 : 540;
}

std::vector<double> mail_controller::drone_heights() {
  const ViewGlobals& v = view_globals();
  if (ads_on()) {
    // With a view at 0, 575 high, and a banner of 60, the heights are 120, 257.5 and 395. new_task
    // indexes this list by colour, so both branches must return at least three values.
    return {v.view_y + 120, v.view_y + (v.view_height - v.banner_h) / 2,
            v.view_y + v.view_height - v.banner_h - 120};
  }
  const plat::RoomDef* room = plat::eng().room();
  const double h = room ? room->height : 575;
  return {v.view_y + 150, h / 2, v.view_y + v.view_height - 150};
}

// Clears the old pieces and deals a new task, first the drones, then the parcels. It serves both
// the room's start and a restart, so it must not rely on an empty room.
void mail_controller::new_task() {
  plat::Engine& e = plat::eng();
  plat::Random& r = e.rng();
  e.destroy_all<phantom_drone>();
  e.destroy_all<box>();
  e.destroy_all<drone>();
  e.destroy_all<helipad>();
  mail_arrow::show(false);

  task_colors.clear();
  while (task_colors.size() < 3 && !all_colors.empty()) {
    const int c = r.choose(all_colors);
    // Repeated colours are rejected and drawn again, so the loop ends only if `all_colors` holds
    // three different rows.
    if (std::find(task_colors.begin(), task_colors.end(), c) == task_colors.end()) task_colors.push_back(c);
  }
  const ViewGlobals& v = view_globals();
  const std::vector<double> ys = drone_heights();
  for (size_t i = 0; i < task_colors.size(); ++i) {
    const int row = task_colors[i];
    drone* d = e.create<drone>(v.view_x + 80, ys[i], drone::kDepth, [&](drone& dr) {
      dr.color = row;
      dr.color_blend = drone_colour(row);
    });
    // Painting works on the skeleton state of a created instance, so it follows the creation.
    drone::paint(*d, d->color_blend);
    e.create<helipad>(d->x, d->y, d->depth + 1);
  }

  const long long bottom = static_cast<long long>(std::floor(parcel_bottom()));
  int count[3] = {0, 0, 0};
  // Three colours give nine parcels.
  const int total = static_cast<int>(task_colors.size()) * kPerColour;
  for (int n = 0; n < total; ++n) {
    double radius = kParcelSpacing;
    double px = 0, py = 0;
    int tries = 0;
    do {
      px = static_cast<double>(r.irandom_range(290, 800));
      // The max keeps the range valid even when the banner leaves almost no room above it.
      py = static_cast<double>(r.irandom_range(65, std::max<long long>(65, bottom)));
      // Every fifth try gives up one pixel of spacing: after 50 tries the radius is 90. However
      // full the field is, the search ends, because no distance is below a radius of 0.
      if (++tries % kTriesPerShrink == 0) radius -= 1;
    } while (crowded(px, py, radius));
    size_t k = 0;
    do {
      k = static_cast<size_t>(r.irandom_range(0, static_cast<long long>(task_colors.size()) - 1));
    } while (count[k] >= kPerColour);
    ++count[k];
    const int row = task_colors[k];
    const int type = static_cast<int>(r.irandom_range(0, 2));
    e.create<box>(px, py, box::kDepth, [&](box& b) {
      b.color = row;
      b.color_blend = drone_colour(row);
      b.box_type = type;
    });
  }
  arm_hint(kHintDelay);
}

void mail_controller::end_check() {
  plat::Engine& e = plat::eng();
  // The task is over only when the last drone has left and no parcel is still on the belt.
  if (e.exists<drone>() || e.exists<box_unloaded>()) return;
  if (shell_globals().voice != 0 && !shell_globals().game_over_show) {
    praise = snd("en_gc_inspiration_" + std::to_string(e.rng().irandom_range(1, 10)), false, true);
    if (praise != -1) {
      // Holds the result back until the praise has been heard: 2.5 seconds make 150 frames, and
      // 1.01 seconds make 61. The 1e-9 keeps a rounding error from adding a frame, and the alarm
      // is at least 1.
      alarm[1] = std::max(1, static_cast<int>(std::ceil(game_audio().length(praise) * 60 - 1e-9)));
      return;
    }
  }
  // Reached at once when the voice is off, the result is already showing, or no praise could be
  // played.
  create_game_over(true);
}

void mail_controller::on_timer(int n) {
  plat::Engine& e = plat::eng();
  if (n == 0) {
    const ViewGlobals& v = view_globals();
    plat::Graphics& g = e.gfx();
    const double half = spr_bg_clouds != -1 ? g.image_width(spr_bg_clouds) / 2.0 : 0;
    const double cy = static_cast<double>(e.rng().irandom_range(static_cast<long long>(std::ceil(v.view_y)),
                                                                static_cast<long long>(std::floor(v.view_y + v.view_height))));
    const int frames = spr_bg_clouds != -1 ? std::max(1, g.image_frames(spr_bg_clouds)) : 1;
    // Picks one of the cloud pictures: with seven frames the index runs from 0 to 6.
    const double frame = static_cast<double>(e.rng().irandom_range(0, frames - 1));
    const double speed = static_cast<double>(e.rng().irandom_range(1, 5));
    e.create<bg_cloud>(v.view_x - half, cy, bg_cloud::kDepth, [&](bg_cloud& c) {
      c.image_index = frame;
      c.set_hspeed(speed);
    });
    // Each cloud sets the timer for the next, 60 to 180 frames later, so the chain keeps itself
    // going.
    alarm[0] = static_cast<int>(e.rng().irandom_range(60, 180));
  } else if (n == 1) {
    praise = -1;
    create_game_over(true);
  }
}

void mail_controller::on_user_event(int n) {
  if (n == 0) new_task();
  if (n == 1) end_check();
}

void mail_controller::on_room_end() {
  plat::eng().destroy(this);
  release();
}

void mail_controller::on_destroy() { release(); }

void mail_controller::release() {
  // on_room_end, on_destroy and the destructor all lead here, and the flag lets only the first
  // call free anything.
  if (released_) return;
  released_ = true;
  all_colors.clear();
  task_colors.clear();
  if (!plat::has_engine()) return;
  plat::Audio& a = game_audio();
  for (int* s : streams()) {
    if (*s == -1) continue;
    // A looping sound may still be playing, so each stream is stopped before it is freed.
    a.stop(*s);
    a.free_sound(*s);
    *s = -1;
  }
  free_res();
}
