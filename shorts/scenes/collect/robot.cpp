// Scene 12, the robot: two batteries into the robot, whose verdict counts the right ones.
#include <cmath>

#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"
#include "shorts/scenes/collect/collect.h"

namespace {

constexpr int kWhite = 16777215;
constexpr double kResize = 0.05;         // scale step a frame
constexpr double kRest = 0.4, kBay = 0.2;  // above the stage scale

struct Spot {
  double dx, dy;
};
constexpr Spot kBatteries[6] = {{-201, 76}, {183, 73}, {-206, 202}, {-235, 140}, {221, 132}, {171, 191}};

// The box is given in stage units from the centre and grows with the stage, edges included: at
// scale 2, a left of -85 lies 170 pixels left of g_x.
bool inside(double x, double y, double left, double top, double right, double bottom) {
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  return x >= g.g_x + left * s && x <= g.g_x + right * s && y >= g.g_y + top * s && y <= g.g_y + bottom * s;
}

double sx(double u) { return shorts_globals().g_x + u * shorts_globals().g_scale; }
double sy(double u) { return shorts_globals().g_y + u * shorts_globals().g_scale; }
bool loaded(int image) { return image >= 0 && image != plat::eng().gfx().find_image("spr_gear"); }

}  // namespace

// --- The controller ---

void short_12_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  e.create<short_12_robot>(sx(-20), sy(-70), 0);
  short_contr::make_pieces();
  for (int i = 0; i < 6; ++i) {
    const Spot& p = kBatteries[i];
    auto* b = e.create<short_12_battery>(sx(p.dx), sy(p.dy), -2);
    const auto at = static_cast<std::size_t>(i);
    // irandom(1) gives 0 or 1, so a battery is as likely to be mirrored as not.
    b->setup(i, at < colors_list.size() ? colors_list[at] : kWhite, e.rng().irandom(1) == 1 ? -1 : 1);
    b->mt_enable = g.is_game_restart;
  }
}

void short_12_contr::rearm_hint() {
  // Once two batteries are in, this scene arms no further hint.
  if (cnt < 2) short_collect_contr::rearm_hint();
}

void short_12_contr::turn_hand(short_hand_help& hand, const short_collect_piece& piece) {
  const ShortsGlobals& g = shorts_globals();
  // A piece exactly on the centre line counts as right, and gets the mirrored hand with the
  // opposite turn.
  const bool left = piece.x < g.g_x;
  hand.image_xscale = left ? g.g_scale : -g.g_scale;
  hand.image_angle = left ? 90 : -90;
}

// --- The batteries ---

void short_12_battery::setup(int, int colour, int mirror_sign) {
  plat::Graphics& gfx = plat::eng().gfx();
  const double s = shorts_globals().g_scale;
  col = colour;
  mirror = mirror_sign;
  sprite_index = load_sprite("spr_short_19_battery", "shorts/short_19/bat.png");
  overlay = load_sprite("spr_short_19_battery_1", "shorts/short_19/bat_1.png");
  if (loaded(sprite_index)) gfx.set_image_mask(sprite_index, plat::MaskBounds::Whole, {});
  image_xscale = (s + kRest) * mirror;
  image_yscale = s + kRest;
  start_xx = x;
  start_yy = y;
}

// The scale moves 0.05 a frame towards its goal: at stage scale 1, from 1.4 down to 1.2 in four
// frames while md is set and the battery is inside the inner box, and back up otherwise. A battery
// that is done keeps its size.
void short_12_battery::on_step() {
  short_collect_piece::on_step();
  if (done) return;
  const double s = shorts_globals().g_scale;
  // The sign of image_xscale holds the mirroring, so the size is worked out without it and the
  // sign is put back after.
  double size = std::abs(image_xscale);
  if (md && inside(x, y, -85, -10, 70, 130)) {
    size = short_step_real(size, -kResize, s + kBay);
  } else {
    size = short_step_real(size, kResize, s + kRest);
  }
  const double sign = image_xscale < 0 ? -1 : 1;
  image_xscale = size * sign;
  image_yscale = size;
}

bool short_12_battery::in_drop_zone() const { return inside(x, y, -140, -120, 120, 210); }

void short_12_battery::go_in() {
  plat::Engine& e = plat::eng();
  auto* c = e.first<short_12_contr>();
  auto* r = e.first<short_12_robot>();
  const double s = shorts_globals().g_scale;
  // The count before this battery sets its place: the first lies at sy(40), the second at sy(64).
  const int k = c ? c->cnt : 0;
  depth = -3;
  x = sx(-10);
  y = sy(40 + 24 * k);
  snd("snd_short_19_installation");
  const bool right = col == shorts_globals().short_color;
  if (c) {
    ++c->cnt;
    c->count_arrival(right);
  }
  if (!r) return;
  ++r->bat_cnt;
  if (r->bat_cnt == 1) {
    short_colour_slots(*r, "slot1_1", col, true);
    image_xscale = image_yscale = s + kBay;
    r->col1 = col;
  } else if (r->bat_cnt == 2) {
    short_colour_slots(*r, "slot1_2", col, true);
    image_xscale = -(s + kBay);
    image_yscale = s + kBay;
    r->col2 = col;
    // With the second battery in, the robot's two slots carry the colours, so every battery, the
    // unused ones included, loses its touch and turns invisible.
    e.with<short_12_battery>([](short_12_battery& b) {
      b.mt_enable = false;
      b.image_alpha = 0;
    });
    // Sent last, because the verdict reads col1 and col2 and both must be stored by now.
    r->user_event(3);
  }
}

void short_12_battery::on_draw() {
  plat::Graphics& gfx = plat::eng().gfx();
  gfx.draw_image(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle, col, image_alpha);
  if (loaded(overlay)) {
    // Drawn in white, so the overlay keeps its own colours, and with the battery's alpha, so both
    // vanish together.
    gfx.draw_image(overlay, 0, x, y, image_xscale, image_yscale, image_angle, plat::kWhite, image_alpha);
  }
}

// --- The robot ---

void short_12_robot::on_create() {
  sprite_index = load_sprite("spr_short_19_robot", "shorts/short_19/20_robot.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "idle");
}

void short_12_robot::on_user_event(int n) {
  if (n != 3) return;
  const int target = shorts_globals().short_color;
  // Each slot counts for itself, whatever the order: with target 255, the colours 255 and 65280
  // give 1 + 0 = 1 and the true_false outcome.
  const int right = (col1 == target ? 1 : 0) + (col2 == target ? 1 : 0);
  if (right == 2) {
    short_set_anim(*this, "true");
    snd("snd_short_19_dance");
  } else if (right == 1) {
    short_set_anim(*this, "true_false");
    snd("snd_short_19_lag");
  } else {
    short_set_anim(*this, "false");
    snd("snd_short_19_self_destruction");
  }
}

void short_12_robot::on_animation_end() {
  if (ended) return;
  const std::string a = short_get_anim(*this);
  if (a != "true" && a != "true_false" && a != "false") return;
  // Set before the outcome is held, so later animation ends return at the top and the controller's
  // event is raised once.
  ended = true;
  short_hold_outcome(*this, a, 2);
  if (short_contr* c = plat::eng().first<short_contr>()) c->user_event(2);
}

void short_12_robot::on_draw() {
  StageClip clip(1);
  draw_self();
}
