/*
 * Runs the race's obstacles and the pieces they are made of. The create events set up what does
 * not depend on the colour; custom event 0 then loads the coloured images, so col must be set
 * before it is sent. After that the active flag and the bear's x decide in the step events when
 * the barrier, spring and barrel act, and they change the bear directly. Images belonging to one
 * obstacle are freed through delete_own or by the helper instance that holds them.
 */
#include "action_games/race/race_obstacles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_draw_spr.h"
#include "action_games/race/race_item.h"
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

// Resetting to -1 lets a release run from both on_destroy and the destructor without deleting an
// image twice.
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
  // The plate is an instance of its own, drawn at a different depth from the barrier; it deletes
  // its image itself, so on_destroy only has to destroy the instance.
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
    // Keeps the bump from repeating and lets the next step start the opening, as the barrier is
    // still in idle_close.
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
  // Room y grows downwards, hence the opposite signs: at angle 0 the ends are (x - 70, y) and (x +
  // 70, y), and the lift points straight up at 90.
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
    // Keeps the launch from repeating on the next step. The countdown below already runs in this
    // step, so the lift starts on the third step after it.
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
  // At rest the panel spans -6 to 6 along the lift; fully raised it spans 13 to 30, as the lower
  // edge only starts moving after 5 units.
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

namespace {

const std::vector<std::pair<double, double>> kForkLamps = {
    {-326, 36}, {-288, 17}, {-251, -3}, {-215, -26}, {-177, -47}, {-135, -62}, {-92, -73}, {-45, -80}, {0, -82},
    {45, -80},  {92, -75},  {135, -65}, {177, -50},  {215, -29},  {251, -5},   {287, 16},  {323, 32}};
const std::vector<std::pair<double, double>> kRampLamps = {
    {12, 39},   {42, 26},   {72, 13},   {102, 0},   {132, -13}, {162, -26}, {420, -95}, {460, -95},
    {500, -95}, {540, -95}, {580, -95}, {620, -95}, {660, -95}, {700, -95}, {740, -95}, {780, -95}};

// A lamp lit to 1 loses 0.08 a draw and is dark after 13, which gives the running light its tail.
constexpr double kDim = 0.08, kGlowScale = 0.6;

}  // namespace

race_chasing::~race_chasing() { release(); }

void race_chasing::set_lamps(const std::vector<std::pair<double, double>>& points) {
  ll_points = points;
  // draw_lamps indexes both lists together, so they must keep the same length.
  ll_act.assign(points.size(), 0);
  cur_ll = 0;
}

void race_chasing::load_lamps() {
  const std::string c = std::to_string(col);
  spr_little = load_sprite("spr_little_light_" + c, "race_game/indicator/spr_little_light_" + c + ".png", 1, 1, true);
  spr_glow = load_sprite("spr_race_glow_" + c, "race_game/indicator/spr_glow_" + c + ".png", 1, 1, true);
}

void race_chasing::on_timer(int n) {
  if (n != 0 || ll_act.empty()) return;
  ll_act[static_cast<size_t>(cur_ll)] = 1;
  cur_ll = (cur_ll + 1) % static_cast<int>(ll_act.size());
  // The timer rearms itself, so a single start keeps the light running; after the last of the
  // fork's 17 lamps it returns to the first.
  alarm[0] = 1;
}

void race_chasing::draw_lamps() {
  plat::Graphics& g = plat::eng().gfx();
  for (size_t i = 0; i < ll_points.size(); ++i) {
    const double lx = x + ll_points[i].first, ly = y + ll_points[i].second;
    if (g.image_exists(spr_little)) g.draw_image(spr_little, 0, lx, ly);
    if (g.image_exists(spr_glow)) g.draw_image(spr_glow, 0, lx, ly, kGlowScale, kGlowScale, 0, plat::kWhite, ll_act[i]);
    // Dimming comes after drawing, so a freshly lit lamp is seen once at full brightness.
    ll_act[i] = std::max(0.0, ll_act[i] - kDim);
  }
}

void race_chasing::on_destroy() { release(); }

void race_chasing::release() {
  delete_own(spr_little);
  delete_own(spr_glow);
}

void race_fork::on_create() {
  sprite_index = load_sprite("spr_race_fork", "race_game/spr_follow.png");
  const plat::ImageInfo* info = plat::eng().gfx().image_info(sprite_index);
  c_step = info && info->width > 0 ? 1.0 / info->width : 0;
  set_lamps(kForkLamps);
}

void race_fork::on_user_event(int n) {
  if (n == 0) load_lamps();
}

void race_fork::on_draw() {
  draw_self();
  draw_lamps();
}

race_loop::~race_loop() { release(); }

void race_loop::on_create() {
  // The front part exists before its image is known; event 0 supplies the image, which the part
  // then deletes itself.
  draw_part = plat::eng().create<race_loop_draw>(x, y, kFrontDepth)->id();
}

void race_loop::on_user_event(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  const std::string c = std::to_string(col);
  sprite_index = load_sprite("spr_race_loop_" + c + "_back", "race_game/road_ring/spr_road_ring_" + c + "_back.png", 1,
                             1, true);
  const int front = load_sprite("spr_race_loop_" + c + "_front",
                                "race_game/road_ring/spr_road_ring_" + c + "_front.png", 1, 1, true);
  if (plat::Instance* d = e.find(draw_part)) d->sprite_index = front;
  const plat::ImageInfo* info = e.gfx().image_info(sprite_index);
  c_step = info && info->width > 0 ? 1.0 / info->width : 0;
}

void race_loop::on_destroy() { release(); }

void race_loop::release() {
  if (!plat::has_engine()) return;
  plat::eng().destroy(draw_part);
  draw_part = plat::kNoInstance;
  // Only the back image is deleted here; the front one goes with its part.
  delete_own(sprite_index);
}

race_loop_draw::~race_loop_draw() { delete_own(sprite_index); }

void race_ramp::on_create() {
  spr_shelf = load_sprite("spr_shelf", "race_game/ramp/spr_shelf.png");
  ramp_length = kLength;
  c_step = 1 / kLength;
  set_lamps(kRampLamps);
}

void race_ramp::on_user_event(int n) {
  if (n != 0) return;
  const std::string c = std::to_string(col);
  spr_ramp = load_sprite("spr_tramplin_" + c, "race_game/ramp/spr_tramplin_" + c + ".png", 1, 1, true);
  // Both fields hold the same image, so on_destroy deletes it through spr_ramp and merely clears
  // sprite_index.
  sprite_index = spr_ramp;
  load_lamps();
}

void race_ramp::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (g.image_exists(spr_ramp)) g.draw_image(spr_ramp, 0, x + 60, y);
  if (g.image_exists(spr_shelf)) g.draw_image(spr_shelf, 0, x + 600, y - 100);
  draw_lamps();
}

void race_ramp::on_destroy() {
  // This override replaces the base event, so the lamp images have to be freed by an explicit
  // call.
  race_chasing::on_destroy();
  delete_own(spr_ramp);
  sprite_index = -1;
}

race_barrel::~race_barrel() { release(); }

void race_barrel::on_create() {
  active = false;
  y_spd = -10;
  count = 0;
  for (int i = 0; i < kPieces; ++i) {
    const std::string n = std::to_string(i);
    barrel_part_arr.push_back(
        load_sprite("spr_barrel_part_" + n, "race_game/barrel/spr_barre_part_" + n + ".png", 1, 1, true));
  }
}

void race_barrel::on_user_event(int n) {
  if (n != 0) return;
  const std::string c = std::to_string(col);
  sprite_index = load_sprite("spr_race_barrel_" + c, "race_game/barrel/spr_barrel_" + c + ".png", 1, 1, true);
}

void race_barrel::burst() {
  plat::Engine& e = plat::eng();
  if (race_bear* bear = e.first<race_bear>()) set_anim(*bear, "action_3");
  // Hides the barrel but keeps it alive: it still steers the bottles and owns the image its
  // fragments draw.
  image_alpha = 0;
  snd("snd_breaking_a_barrel");
  for (int i = 0; i < kPieces; ++i) {
    // With pick_able off, race_item's own step leaves the bottles alone while the barrel's on_step
    // fans them out.
    race_item* b = e.create<race_item>(x, y - 2 * i, kRaceObstacleDepth, [](race_item& it) { it.pick_able = false; });
    snd("snd_paints_fly_out");
    arr.push_back(b->id());
  }
  active = false;
  for (int i = 0; i < kPieces; ++i) {
    const int image = sprite_index;
    const int m = barrel_part_arr[static_cast<size_t>(i)];
    const double speed = 15.0 + static_cast<double>(i * e.rng().irandom_range(3, 6));
    parts.push_back(e.create<race_barrel_part>(x, y, depth, [&](race_barrel_part& p) {
                       p.sprite_index = image;
                       p.mask = m;
                       p.x_spd = speed;
                     })->id());
  }
}

void race_barrel::on_step() {
  plat::Engine& e = plat::eng();
  const race_bear* bear = e.first<race_bear>();
  if (active && bear && x - bear->x <= kBurstAhead) burst();
  if (arr.empty()) return;
  for (size_t i = 0; i < arr.size(); ++i) {
    race_item* b = e.find_as<race_item>(arr[i]);
    if (!b) continue;
    if (count < kFlight) {
      // Bottle 0 goes 25 to the right each frame, bottle 4, at 80 degrees, only about 4. y_spd
      // runs from -10 to -1, so over the flight bottle 0 rises 55 and bottle 4 rises 95.
      b->x += 25 * std::cos(rad(20.0 * static_cast<double>(i)));
      b->y += y_spd - static_cast<double>(i);
    } else {
      b->pick_able = true;
      // Skips the distance test of 150, so the bottles are drawn in wherever the bear is.
      b->kabanosi = true;
    }
  }
  if (count >= kFlight) arr.clear();
  y_spd += 1;
  ++count;
}

void race_barrel::on_destroy() { release(); }

void race_barrel::release() {
  if (!plat::has_engine()) return;
  // Fragments go first, because they draw with the barrel's image and masks, which are deleted
  // next.
  for (plat::InstId id : parts) plat::eng().destroy(id);
  parts.clear();
  for (int& m : barrel_part_arr) delete_own(m);
  barrel_part_arr.clear();
  delete_own(sprite_index);
}

void race_barrel_part::on_create() {
  plat::Random& r = plat::eng().rng();
  y_spd = static_cast<double>(r.irandom_range(-2, 3));
  spin = static_cast<double>(r.irandom_range(-15, 15));
}

void race_barrel_part::on_step() {
  plat::Engine& e = plat::eng();
  // The fall lasts 13 to 18 frames, depending on the random y_spd; x_spd loses 1 in each, so
  // fragments slow down as they drop.
  if (y <= ystart + kFall) {
    y += y_spd;
    y_spd += 1;
    x += x_spd;
    x_spd -= 1;
    image_angle += spin;
  }
  // A landed fragment lies still until the bear is more than 960 past it.
  if (const race_bear* bear = e.first<race_bear>(); bear && bear->x - x > kBehind) e.destroy(this);
}

void race_barrel_part::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  if (!g.image_exists(sprite_index) || !g.image_exists(mask)) return;
  const int shader = g.find_shader("shd_inv_alpha");
  // Without the shader nothing is drawn, since the barrel would appear whole instead of as one
  // piece.
  if (shader >= 0 && g.set_shader(shader)) {
    g.set_uniform_image(g.shader_uniform(shader, "s_tex"), mask, 0);
    g.draw_image(sprite_index, 0, x, y, 1, 1, image_angle);
    // Later draws would otherwise go through the mask shader too.
    g.reset_shader();
  }
}
