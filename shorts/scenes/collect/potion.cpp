// Scene 2, the potion: the ingredients into the boiler, the fire, the bellows and the ball.
#include <cmath>

#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/scenes/collect/collect.h"

namespace {

constexpr int kWhite = 16777215;
constexpr int kIngredients = 4;  // right ones the potion needs
constexpr int kWrongColourFrames = 40;
constexpr double kItemOriginY = 40;  // pixels from the ingredient image's top

// Drop zone: room units from the stage centre at every stage scale.
constexpr double kZoneHalf = 120, kZoneDepth = 240;

int target() { return shorts_globals().short_color; }
// The scale applies to the offset, not to the stage centre. With g_x 500 and g_scale 2, sx(-225)
// gives 500 - 450 = 50.
double sx(double u) { return shorts_globals().g_x + u * shorts_globals().g_scale; }
double sy(double u) { return shorts_globals().g_y + u * shorts_globals().g_scale; }

bool playing(const char* name) { return game_audio().is_playing(sound_named(name)); }
void loop_once(const char* name) {
  if (!playing(name)) snd(name, true);
}
void stop_sound(const char* name) { game_audio().stop(sound_named(name)); }

// A loaded image only: every placeholder is the gear.
bool loaded(int image) { return image >= 0 && image != plat::eng().gfx().find_image("spr_gear"); }

short_2_contr* potion() { return plat::eng().first<short_2_contr>(); }

}  // namespace

// --- The controller ---

void short_2_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  e.create<short_2_bellows>(sx(-225), sy(213), -1);
  e.create<short_2_boiler>(sx(-1), sy(253), -5);
  e.create<short_2_fire>(sx(-1), sy(255), -6);
  e.create<short_2_magic_ball>(sx(193), sy(103), -1);
  short_contr::make_pieces();
  for (int i = 0; i < 8; ++i) {
    // The first three stand in a top row at -117, 23 and 143: the integer i / 2 is 1 only for i =
    // 2, which pulls the third back by 20 (-117 + 280 - 20). The other five stand 115 apart, from
    // -230 to 230.
    const double dx = i < 3 ? -117 + 140 * i - 20 * (i / 2) : -230 + 115 * (i - 3);
    const double dy = i < 3 ? -235 : -100;
    auto* item = e.create<short_2_item>(sx(dx), sy(dy), -4);
    const auto at = static_cast<std::size_t>(i);
    // Must follow create(), since setup() takes the start position from the x and y set there. A
    // colour list shorter than eight leaves the rest white.
    item->setup(i, at < colors_list.size() ? colors_list[at] : kWhite);
    item->mt_enable = g.is_game_restart;
  }
}

void short_2_contr::set_pieces_touch(bool on) { touch_resting(on); }

// locked is set by a wrong ingredient and held until free_pieces(); the lock of the collecting
// base still counts beside it.
bool short_2_contr::pieces_locked() const { return locked || short_collect_contr::pieces_locked(); }

void short_2_contr::draw_backdrop() {
  if (loaded(bg_image)) short_contr::draw_backdrop();
}

void short_2_contr::free_pieces() {
  locked = false;
  touch_resting(true);
}

// --- The ingredients ---

void short_2_item::setup(int i, int colour) {
  plat::Graphics& gfx = plat::eng().gfx();
  const ShortsGlobals& g = shorts_globals();
  num = i;
  col = colour;
  // The origin 40 pixels below the top: a top-row ingredient's touch box then starts
  // inside the drag base's upper bound, so a press does not push it off its start.
  sprite_index = load_sprite("spr_short_2_item" + std::to_string(i), "shorts/short_2/spr_" + std::to_string(i) + ".png",
                             1, kItemOriginY);
  // The mask is set on the image, so the placeholder gear is skipped: a change would reach
  // whatever else uses it.
  if (loaded(sprite_index)) gfx.set_image_mask(sprite_index, plat::MaskBounds::Manual, {0, 10, 110, 130});
  image_xscale = image_yscale = g.g_scale + 0.05;
  start_xx = x;
  start_yy = y;
  targ_xx = sx(-1);
  targ_yy = sy(78);
}

// The zone lies below the stage centre and does not grow with g_scale. With the centre at (300,
// 500) it takes x from 180 to 420 and y from 500 to 740, edges included.
bool short_2_item::in_drop_zone() const {
  const ShortsGlobals& g = shorts_globals();
  return x >= g.g_x - kZoneHalf && x <= g.g_x + kZoneHalf && y >= g.g_y && y <= g.g_y + kZoneDepth;
}

void short_2_item::go_in() { short_fly(*this, targ_xx, targ_yy, kFlightSpeed, kPathFactor); }

// The boiler gets the colour and the verdict first, then the controller's count and locks change.
// A right ingredient is counted before goal_reached() is asked, so the one that completes the goal
// stops touch at once. A wrong one locks the scene until its explosion has played out.
void short_2_item::arrived() {
  const bool right = col == target();
  if (short_2_boiler* b = plat::eng().first<short_2_boiler>()) b->take(col, right);
  if (short_2_contr* c = potion()) {
    if (right) {
      ++c->correct_answ_cnt;
      if (c->goal_reached()) c->touch_resting(false);
    } else {
      c->locked = true;
      c->touch_resting(false);
    }
    c->count_arrival(right);
  }
  plat::eng().destroy(this);
}

void short_2_item::on_draw() {
  plat::eng().gfx().draw_image(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, col, 1);
}

// --- The boiler ---

void short_2_boiler::on_create() {
  const double s = shorts_globals().g_scale;
  sprite_index = load_sprite("spr_short_2_boiler", "shorts/short_2/boiler.json");
  wood = load_sprite("spr_short_2_wood", "shorts/short_2/wood.png");
  image_xscale = image_yscale = s;
  short_set_anim(*this, "liquid");
  short_colour_slots(*this, "slot9", target());
}

void short_2_boiler::take(int colour, bool right) {
  alarm[0] = -1;  // the new ingredient's colour shows, not the last explosion's end
  // Kept for on_animation_end(), which picks the next animation from it. An ingredient that lands
  // before then overwrites it, so the latest one decides.
  correct = right;
  short_colour_slots(*this, "slot9", colour);
  short_set_anim(*this, "water_reaction");
  snd("snd_short_2_throw");
}

void short_2_boiler::on_timer(int n) {
  if (n == 0) short_colour_slots(*this, "slot9", target());
}

// After water_reaction, a right ingredient with the goal met leads to firework and a wrong one to
// explosion; any other right one goes straight back to liquid and frees the pieces. The finish,
// user_event(2), waits until the firework has ended.
void short_2_boiler::on_animation_end() {
  short_2_contr* c = potion();
  const bool full = c && c->goal_reached();
  const std::string a = short_get_anim(*this);
  if (a == "water_reaction") {
    if (correct && full) {
      short_set_anim(*this, "firework");
      snd("snd_short_2_firework");
    } else if (!correct) {
      short_set_anim(*this, "explosion");
      snd("snd_short_2_explosion");
      // The wrong colour stays for 40 frames, then on_timer(0) puts the target colour back.
      alarm[0] = kWrongColourFrames;
    } else {
      short_set_anim(*this, "liquid");
      short_colour_slots(*this, "slot9", target());
      if (c) c->free_pieces();
    }
  } else if (a == "firework" || a == "explosion") {
    short_set_anim(*this, "liquid");
    if (!c) return;
    // Asked after either animation, so an explosion that ends with the goal already met also goes
    // to the finish.
    if (full) {
      c->user_event(2);
    } else {
      c->free_pieces();
    }
  }
}

void short_2_boiler::on_draw() {
  const double s = shorts_globals().g_scale;
  if (loaded(wood)) plat::eng().gfx().draw_image(wood, 0, x + 2, y - 8, s, s);
  draw_self();
}

// --- The fire ---

void short_2_fire::on_create() {
  sprite_index = load_sprite("spr_short_2_fire", "shorts/short_2/fire.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "idle_small_fire");
  next_anim = "idle_small_fire";
  loop_once("snd_short_2_fire1");
}

// next_anim is the request that the bellows leaves. The fire takes it up when an idle loop ends,
// so the change does not cut a loop short. From idle_small_fire a press leads to
// from_small_to_medium, whose end swaps the sound loop and goes on to idle_medium_fire.
void short_2_fire::on_animation_end() {
  const std::string a = short_get_anim(*this);
  if (a == "idle_small_fire" || a == "idle_medium_fire" || a == "idle_big_fire") {
    if (next_anim != a) short_set_anim(*this, next_anim);
  } else if (a == "from_small_to_medium") {
    stop_sound("snd_short_2_fire1");
    loop_once("snd_short_2_fire2");
    // Left at from_small_to_medium, next_anim would start that change again at the end of the
    // first medium loop.
    next_anim = "idle_medium_fire";
    short_set_anim(*this, next_anim);
  } else if (a == "from_medium_to_big") {
    stop_sound("snd_short_2_fire2");
    loop_once("snd_short_2_fire3");
    next_anim = "idle_big_fire";
    short_set_anim(*this, next_anim);
  }
}

// --- The bellows ---

void short_2_bellows::on_create() {
  sprite_index = load_sprite("spr_short_2_bellows", "shorts/short_2/bellows.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "idle");
}

// press holds off new presses until the action animation ends. The fire takes a request only in
// its small or medium idle: during a change, or at the big fire, the bellows moves without raising
// it.
void short_2_bellows::on_touch_press() {
  if (press) return;
  press = true;
  short_set_anim(*this, "action");
  snd("snd_short_2_bellows");
  short_2_fire* f = plat::eng().first<short_2_fire>();
  if (!f) return;
  const std::string a = short_get_anim(*f);
  if (a == "idle_small_fire") {
    f->next_anim = "from_small_to_medium";
  } else if (a == "idle_medium_fire") {
    f->next_anim = "from_medium_to_big";
  }
}

void short_2_bellows::on_animation_end() {
  if (short_get_anim(*this) != "action") return;
  short_set_anim(*this, "idle");
  press = false;
}

// --- The magic ball ---

void short_2_magic_ball::on_create() {
  sprite_index = load_sprite("spr_short_2_magic_ball", "shorts/short_2/spr_222.png");
  image_xscale = image_yscale = shorts_globals().g_scale;
  system = plat::ParticleSystem(*this, -1);
  auto shape = [](int n) { return plat::particle_shape_by_number(n).value_or(plat::ParticleShape::Pixel); };
  const ShortParticle kinds[3] = {
      {shape(0), 2, 3, {65535, 65280, 255}, 10, 15, 5, 5, {}},
      {shape(8), 0.3, 0.5, {65280, 8454016, 8454143}, 5, 10, 5, 5, {}},
      {shape(7), 0.1, 0.12, {65535, 4259584, 65535}, 10, 15, 5, 5, {}},
  };
  for (int k = 0; k < 3; ++k) {
    short_particle_type(sparkle[k], kinds[k]);
    emitter[k] = system.add_emitter();
  }
}

void short_2_magic_ball::on_touch_press() {
  static constexpr int kBurst[3] = {35, 30, 90};  // types 1 to 3
  for (int k = 0; k < 3; ++k) short_emitter_square(system, emitter[k], x, y, kHalf);
  // Bursts run from the last type to the first, 90, 30 and 35, so one press gives 155 particles.
  for (int k = 2; k >= 0; --k) system.emitter_burst(emitter[k], sparkle[k], kBurst[k]);
  snd("snd_short_2_magic_ball");
}
