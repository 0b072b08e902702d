/*
 * Lets a finger stretch a tongue towards three ice creams and lick them down stage by stage. Each
 * step the tongue turns and stretches towards the finger, then tests a circle at its tip; an ice
 * touched there counts the contact and, at its last stage, sets a timer that ends the scene
 * through the controller. Drawing is part of the logic: on_draw renders the stretched tongue into
 * an image that is also its mask, and places the tip that the next step tests.
 */
#include "shorts/scenes/lick/lick.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"

namespace {

constexpr const char* kIdleLoop = "snd_short_17_idle";
constexpr const char* kLickLoop = "snd_short_17_lick";
constexpr double kPi = 3.14159265358979323846;

short_11_contr* controller() { return plat::eng().first<short_11_contr>(); }

bool playing(const char* name) {
  const int sound = sound_named(name);
  return sound >= 0 && game_audio().is_playing(sound);
}

void stop(const char* name) {
  const int sound = sound_named(name);
  if (sound >= 0) game_audio().stop(sound);
}

// Images with their origin at the middle of the bottom edge, sticks at the top's.
int load_bottom(const std::string& key, const std::string& path) { return load_sprite(key, path, 1, 2); }

}  // namespace

// --- short_11_ice ---

void short_11_ice::load(int i) {
  num = i;
  const std::string n = std::to_string(i);
  const std::string dir = "shorts/short_17/";
  spr_ice_cream[0] = load_bottom("spr_short_17_ice_" + n, dir + "ice_cream_" + n + "_0.png");
  for (int k = 1; k <= kStages; ++k) {
    const std::string ks = std::to_string(k);
    spr_ice_cream[static_cast<std::size_t>(k)] =
        load_bottom("spr_short_17_ice" + ks + "_" + n, dir + "ice_cream_" + n + "_" + ks + ".png");
  }
  spr_stick = load_sprite("spr_short_17_ice_stick_" + n, dir + "stick_" + n + ".png", 1, 0);
  // Entries left at -1 draw no light, so an ice with fewer light images simply loses its light at
  // an earlier stage.
  spr_lights.fill(-1);
  spr_lights[0] = load_bottom("spr_short_17_ice_light_" + n, dir + "light_" + n + "_0.png");
  // The last light number: ice 0 has only light 0, ice 1 has 0 to 4, ice 2 has 0 to 5.
  const int last = i == 0 ? 0 : i == 1 ? 4 : 5;
  for (int k = 1; k <= last; ++k) {
    const std::string ks = std::to_string(k);
    spr_lights[static_cast<std::size_t>(k)] =
        load_bottom("spr_short_17_ice_light" + ks + "_" + n, dir + "light_" + n + "_" + ks + ".png");
  }
  spr_light = spr_lights[0];
  sprite_index = spr_ice_cream[0];
}

void short_11_ice::licked() {
  // Licked down: the exit transition may hold the finish back, and there is no tenth stage.
  if (stage >= kStages) return;
  // Contacts add up over separate licks, since cnt returns to 0 only when a stage is gained.
  if (++cnt < kContact) return;
  cnt = 0;
  ++stage;
  // Every stage of a target-coloured ice adds one to the bar; other colours melt without counting.
  if (col == shorts_globals().short_color) {
    if (short_11_contr* c = controller()) ++c->correct_answ_cnt;
  }
  sprite_index = spr_ice_cream[static_cast<std::size_t>(stage)];
  if (stage <= 5) {
    spr_light = spr_lights[static_cast<std::size_t>(stage)];
  } else if (stage == 6) {
    spr_light = -1;
  }
  if (stage == kStages) alarm[0] = kFinishAfter;
}

void short_11_ice::on_timer(int n) {
  if (n != 0) return;
  short_11_contr* c = controller();
  // Two ices may both be licked down; finish_g keeps the second timer from finishing the scene
  // again.
  if (!c || c->finish_g) return;
  if (col != shorts_globals().short_color) c->f_koef = 0;
  c->user_event(2);
}

void short_11_ice::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  const double s = shorts_globals().g_scale;
  // The stick hangs from its top edge and the ice stands on its bottom edge, so starting 15 stage
  // units higher tucks the stick's end behind the ice. Only the ice is tinted.
  if (spr_stick >= 0) g.draw_image(spr_stick, 0, x, y - 15 * s, image_xscale, image_yscale, 0, plat::kWhite, image_alpha);
  if (sprite_index >= 0) {
    g.draw_image(sprite_index, 0, x, y, image_xscale, image_yscale, 0, static_cast<plat::Colour>(col), image_alpha);
  }
  if (spr_light >= 0) g.draw_image(spr_light, 0, x, y, image_xscale, image_yscale, 0, plat::kWhite, image_alpha);
}

// --- short_11_tongue ---

short_11_tongue::~short_11_tongue() {
  // A room change drops the tongue without its destroy handler.
  if (plat::has_engine()) release();
}

void short_11_tongue::on_create() {
  mtObj::on_create();
  plat::Graphics& g = plat::eng().gfx();
  const double s = shorts_globals().g_scale;
  const int size = load_sprite("spr_short_17_t", "shorts/short_17/tongue.png");
  // At least 1, so that an empty image cannot give the render target a zero width.
  spr_w = std::max(1, g.image_width(size));
  spr_h = std::max(1, g.image_height(size));
  sprite_index = load_sprite("spr_short_17_tongue", "shorts/short_17/18_icecream.json");
  anim = "idle2";
  short_set_anim(*this, anim);
  snd(kIdleLoop, true);
  image_xscale = s;
  image_yscale = 0.95 * s;
  press = false;
  dir = dist = y_s = cnt = 0;
  t_x = t_y = 0;
  col = kNoColour;
}

void short_11_tongue::on_touch_press() {
  hide_short_help_hand();
  press = true;
  // Must come from the same finger that on_step reads, as the stretch is the difference between
  // the two heights.
  press_y = plat::eng().finger_room_y(0);
}

void short_11_tongue::on_global_release() {
  press = false;
  // Restarts the easing in on_step that draws the tongue back.
  cnt = 0;
  if (short_11_contr* c = controller()) c->alarm[10] = kRearm;
}

double short_11_tongue::dir_to(double px, double py) const {
  // Room y grows downward; directions grow counter-clockwise.
  double d = std::atan2(-(py - y), px - x) * 180 / kPi - 90;
  while (d > 180) d -= 360;
  while (d <= -180) d += 360;
  return std::clamp(d, -kMaxDir, kMaxDir);
}

void short_11_tongue::on_step() {
  if (!mt_enable) return;
  const double s = shorts_globals().g_scale;
  if (press) {
    plat::Engine& e = plat::eng();
    const double px = e.finger_room_x(0), py = e.finger_room_y(0);
    dir = dir_to(px, py);
    // Only an upward drag stretches; below the press point dist stays 0. At stage scale 1 and dir
    // 0, a dist of kReach gives a y_s of 1, added to the resting 0.95.
    dist = std::clamp((press_y - py) * s, 0.0, kReach + std::abs(dir));
    y_s = ((dist + std::abs(dir)) / kReach) * s;
    image_angle = dir;
  } else {
    cnt = short_step_real(cnt, 0.1, 1);
    // Each step removes the fraction cnt of what is left: with cnt at 0.1, 0.2 and 0.3, a dist of
    // 100 falls to 90, 72 and 50.4. The angle stays as it was.
    dist += (0 - dist) * cnt;
    y_s += (0 - y_s) * cnt;
  }
  // Also runs after the finger lifts, so a tongue on its way back can still lick.
  lick_test();
}

void short_11_tongue::set_anim(const std::string& a) {
  if (anim == a) return;
  anim = a;
  short_set_anim(*this, a);
}

void short_11_tongue::swap_loop(const char* from, const char* to) {
  // Does nothing unless the first loop is playing, so calling it every step neither restarts the
  // second nor starts a sound from silence.
  if (!playing(from) || playing(to)) return;
  stop(from);
  snd(to, true);
}

void short_11_tongue::lick_test() {
  // The tip is where the last on_draw put it. One ice at most is licked per step.
  auto* ice = static_cast<short_11_ice*>(plat::collision_circle(short_11_ice::static_type(), t_x, t_y, kTip, true));
  if (!ice) {
    swap_loop(kLickLoop, kIdleLoop);
    if (anim == "action") set_anim("idle");
    return;
  }
  if (anim == "idle2" || anim == "idle") set_anim("action");
  col = ice->col;
  swap_loop(kIdleLoop, kLickLoop);
  ice->licked();
  short_colour_slots(*this, "slot_3_0", static_cast<plat::Colour>(col), true);
}

void short_11_tongue::rest() {
  mt_enable = false;
  press = false;
  // Zeroed directly, because on_step returns early once mt_enable is false and would never ease
  // them back.
  dist = y_s = 0;
  stop(kLickLoop);
  snd(kIdleLoop, true);
}

void short_11_tongue::release() {
  // May run repeatedly, from the destructor, the room end and the controller: each handle becomes
  // -1 once freed. The mask goes too, as it refers to the deleted image.
  plat::Graphics& g = plat::eng().gfx();
  if (spr_1 >= 0) g.delete_image(spr_1);
  spr_1 = -1;
  if (surf >= 0 && g.target_exists(surf)) g.free_target(surf);
  surf = -1;
  mask_index = -1;
}

void short_11_tongue::on_room_end() { release(); }

void short_11_tongue::make_frame() {
  plat::Graphics& g = plat::eng().gfx();
  plat::SkeletonLibrary& lib = plat::skeletons();
  const double s = shorts_globals().g_scale;
  const int w = spr_w, h = spr_h + static_cast<int>(kReach);
  if (surf < 0 || !g.target_exists(surf)) surf = g.create_target(w, h);
  // On failure the previous frame's image and mask stay in use.
  if (surf < 0 || !g.set_target(surf)) return;
  g.clear(plat::kBlack, 0);
  const double ax = spr_w / 2.0, ay = 2.0 * spr_h;
  if (lib.is_skeleton(sprite_index)) {
    plat::Placement at = lib.placement(g, *this);
    at.x = ax;
    at.y = ay;
    at.xscale = s;
    at.yscale = 0.95 * s + y_s;
    // Drawn upright; on_draw applies the turn to the finished image.
    at.angle = 0;
    at.colour = plat::kWhite;
    at.alpha = image_alpha;
    const plat::SkeletonState* st = lib.state(*this);
    lib.draw_frozen(g, *this, anim, st ? st->frame() : 0, at);
  } else if (sprite_index >= 0) {
    g.draw_image(sprite_index, 0, ax, ay, s, 0.95 * s + y_s, 0, plat::kWhite, image_alpha);
  }
  g.reset_target();
  // Only one such image lives at a time.
  if (spr_1 >= 0) g.delete_image(spr_1);
  spr_1 = g.image_from_target(surf, 0, 0, w, h, w / 2.0, h);
  if (spr_1 >= 0) {
    g.set_image_name(spr_1, "spr_short_17_tongue_frame");
    g.set_image_mask(spr_1, plat::MaskBounds::Auto);
  }
  mask_index = spr_1;
}

void short_11_tongue::on_draw() {
  const ShortsGlobals& sg = shorts_globals();
  const double s = sg.g_scale;
  make_frame();
  if (spr_1 >= 0) {
    StageClip clip(1);
    plat::eng().gfx().draw_image(spr_1, 0, x, y, s, 0.95 * s, dir);
  }
  // Each degree moves the tip 7 units sideways, so a dir of 10 puts it 70 to the left. At scale 1,
  // a dist of 100 puts it 180 - 65 = 115 below the stage centre.
  t_x = sg.g_x - 7 * dir;
  t_y = sg.g_y - 0.65 * dist + 180 * s;
}

// --- short_11_contr ---

void short_11_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  short_contr::make_pieces();
  auto* t = e.create<short_11_tongue>(g.g_x, g.g_y + 360 * s, -3);
  t->mt_enable = g.is_game_restart;
  for (int i = 0; i < 3; ++i) {
    // The offsets come to -180, 20 and 220 stage units from the centre.
    auto* ice = e.create<short_11_ice>(g.g_x + (200 * i - 180) * s, g.g_y + 70 * s, -2);
    ice->load(i);
    ice->image_xscale = ice->image_yscale = s;
    const std::size_t at = static_cast<std::size_t>(i);
    ice->col = at < colors_list.size() ? colors_list[at] : kNoColour;
  }
}

short_11_tongue* short_11_contr::tongue() const { return plat::eng().first<short_11_tongue>(); }

short_11_ice* short_11_contr::ice(int i) const {
  short_11_ice* found = nullptr;
  plat::eng().with<short_11_ice>([&](short_11_ice& c) {
    if (c.num == i && !found) found = &c;
  });
  return found;
}

void short_11_contr::set_pieces_touch(bool on) {
  if (short_11_tongue* t = tongue()) t->mt_enable = on;
}

void short_11_contr::hint_cue() {
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  const short_11_tongue* t = tongue();
  if (!t) return;
  // The hand is shown for the first ice of the target colour; without one, or without a tongue,
  // there is no hint.
  for (int i = 0; i < 3; ++i) {
    const short_11_ice* c = ice(i);
    if (!c || c->col != g.short_color) continue;
    call_short_help_hand(hint_voice(), t->x, t->y - 200 * s, c->x, c->y - 100 * s);
    return;
  }
}

void short_11_contr::finish_steps() {
  if (short_11_tongue* t = tongue()) t->rest();
}

double short_11_contr::bar_count() const { return correct_answ_cnt; }

void short_11_contr::on_room_end() {
  colors_list.clear();
  if (short_11_tongue* t = tongue()) t->release();
  short_contr::on_room_end();
}

void register_shorts_lick(plat::Engine&) {
  for (const plat::ObjectType* t :
       {&short_11_contr::static_type(), &short_11_tongue::static_type(), &short_11_ice::static_type()}) {
    plat::TypeRegistry::get().add(*t);
  }
}
