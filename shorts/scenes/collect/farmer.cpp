// Scene 4, the farmer: the sheep of the target colour into the tractor's trailer.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/stage_clip.h"
#include "shorts/scenes/collect/collect.h"

namespace {

constexpr int kWhite = 16777215;
constexpr double kLift = 0.01, kSettle = 0.05;  // scale steps a frame
constexpr double kCloudDrift = 0.175;

struct Place {
  double dx, dy;
  int facing;
};
// Offsets from the centre in stage units, then the facing. The index also sets the sheep's depth,
// size, colour and start delay, so reordering the rows changes more than positions.
constexpr Place kFlock[13] = {{142, -200, -1}, {-67, -202, 1}, {-190, -180, -1}, {30, -136, 1}, {200, -103, -1},
                              {-112, -129, 1}, {-232, -61, 1}, {105, -49, 1},    {230, 5, -1},   {-29, -46, -1},
                              {-205, 33, -1},  {94, 26, -1},   {-100, 57, 1}};

// Stage units from the centre; edges count as inside.
bool inside(double x, double y, double left, double top, double right, double bottom) {
  const ShortsGlobals& g = shorts_globals();
  // The limits scale with the stage: at 0.5, a right edge of 250 lies 125 room units from the
  // centre.
  const double s = g.g_scale;
  return x >= g.g_x + left * s && x <= g.g_x + right * s && y >= g.g_y + top * s && y <= g.g_y + bottom * s;
}

double sx(double u) { return shorts_globals().g_x + u * shorts_globals().g_scale; }
double sy(double u) { return shorts_globals().g_y + u * shorts_globals().g_scale; }
// A negative handle or the "spr_gear" image counts as absent, and the backdrop skips that layer.
bool loaded(int image) { return image >= 0 && image != plat::eng().gfx().find_image("spr_gear"); }

}  // namespace

// --- The controller ---

void short_4_contr::on_create() {
  back = load_sprite("spr_short_4_bg_back", "shorts/short_4/short_bg_back.png");
  front = load_sprite("spr_short_4_bg_front", "shorts/short_4/short_bg_front.png");
  cloud1 = load_sprite("spr_short_4_bg_cloud1", "shorts/short_4/cloud1.png");
  cloud2 = load_sprite("spr_short_4_bg_cloud2", "shorts/short_4/cloud2.png");
  cnt1 = cnt2 = 0;
  short_collect_contr::on_create();
}

void short_4_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  // The tractor at -15 is nearer than the trailer at -14, and both stand in front of the flock,
  // whose depths run from -1 to -13.
  e.create<short_4_traktor>(g.g_x, g.g_y, -15);
  e.create<short_4_pricep>(g.g_x, g.g_y, -14);
  short_contr::make_pieces();
  for (int k = 0; k < 13; ++k) {
    const Place& p = kFlock[k];
    auto* sheep = e.create<short_4_sheep>(sx(p.dx), sy(p.dy), -1 - k);
    const auto at = static_cast<std::size_t>(k);
    // A colour list shorter than the flock leaves the remaining sheep white.
    sheep->setup(k, p.facing, at < colors_list.size() ? colors_list[at] : kWhite);
    // Only a restarted game gives touch at once; otherwise the sheep wait for `set_pieces_touch`.
    sheep->mt_enable = g.is_game_restart;
  }
}

void short_4_contr::draw_backdrop() {
  plat::Graphics& gfx = plat::eng().gfx();
  const double s = shorts_globals().g_scale;
  if (loaded(back)) gfx.draw_image(back, 0, x, y, s, s);
  {
    StageClip clip(1);
    if (loaded(cloud1)) gfx.draw_image(cloud1, 0, x - 140 * s + cnt1, y - 290 * s, s, s);
    if (loaded(cloud2)) gfx.draw_image(cloud2, 0, x + 110 * s + cnt2, y - 270 * s, s, s);
  }
  // The drift advances once per draw, about 10.5 room units a second at 60 frames.
  cnt1 += kCloudDrift;
  cnt2 += kCloudDrift;
  // Past its right limit a cloud starts again on the left. A full lap of the first is 720 units,
  // from -270 to 450; the opening lap is shorter because it begins at 0.
  if (cnt1 > 450) cnt1 = -270;
  if (cnt2 > 250) cnt2 = -460;
  if (loaded(front)) gfx.draw_image(front, 0, x, y, s, s);
}

// --- The sheep ---

void short_4_sheep::setup(int k, int facing, int colour) {
  const double s = shorts_globals().g_scale;
  num = k;
  col = colour;
  sprite_index = load_sprite("spr_short_4_sheep", "shorts/short_4/sheep.json");
  // Sheep farther back are smaller: k = 0 rests at s - 0.24 and k = 12 at exactly s. The facing
  // goes into the sign, so a negative scale mirrors the sheep.
  start_scale = (s - 0.24 + 0.02 * k) * facing;
  image_xscale = start_scale;
  // Always positive, or a mirrored sheep would also stand upside down.
  image_yscale = std::abs(start_scale);
  start_xx = x;
  start_yy = y;
  targ_xx = sx(85);
  targ_yy = sy(145);
  short_colour_slots(*this, "slot1", col);
  short_set_anim(*this, "s_idle");
  image_speed = 0;
  // Playback is stopped above and released after 1 to 13 frames, so the flock does not move in
  // step.
  alarm[0] = 1 + k;
}

void short_4_sheep::on_timer(int n) {
  // A stand-in is held by short_set_anim and stays so.
  if (n == 0 && short_has_anim(*this, short_get_anim(*this))) image_speed = 1;
}

void short_4_sheep::on_step() {
  const double rest = std::abs(start_scale);
  const double sign = start_scale < 0 ? -1 : 1;
  double size = std::abs(image_xscale);
  if (md) {
    // A held sheep grows by 0.01 a frame up to full size; from 0.76 that takes 24 frames. The
    // outer `max` keeps a sheep whose resting size is above 1 from shrinking when lifted.
    size = std::max(rest, std::min(1.0, size + kLift));
  } else if (!done && !short_real_eq(size, rest)) {
    // Shrinking back is gradual, but a sheep smaller than its new resting size jumps to it at
    // once. A sheep that is done takes neither branch and keeps its size.
    size = size > rest ? short_step_real(size, -kSettle, rest) : rest;
  }
  image_xscale = size * sign;
  image_yscale = size;
  short_collect_piece::on_step();
}

void short_4_sheep::pressed() {
  short_set_anim(*this, "s_up");
  snd("snd_short_4_capture");
}

// Overlaps the meadow between 90 and 120 down. The release code asks for the drop zone first, so a
// sheep let go at (0, 100) goes into the trailer.
bool short_4_sheep::in_drop_zone() const { return inside(x, y, -70, 90, 250, 270); }

bool short_4_sheep::own_drop() {
  if (!inside(x, y, -320, -170, 320, 120)) return false;
  const short_collect_contr* c = contr();
  // The goal may have been reached while this sheep was held, in which case it is laid down
  // untouchable.
  mt_enable = !c || !c->pieces_locked();
  short_set_anim(*this, "s_down");
  relayer(this);
  return true;
}

void short_4_sheep::back_home() {
  short_set_anim(*this, "s_down");
  // `rest_depth` returns the current depth, here still the -20 of a held sheep, so this call is
  // what puts it back among the flock's layers.
  relayer(this);
}

void short_4_sheep::relayer(short_4_sheep* moved) {
  std::vector<short_4_sheep*> flock;
  plat::eng().with<short_4_sheep>([&](short_4_sheep& p) {
    // Sheep that are in, or on their way in, take no layer.
    if (!p.done) flock.push_back(&p);
  });
  // A stable sort keeps creation order for sheep at equal height, so they do not swap layers
  // between calls.
  std::stable_sort(flock.begin(), flock.end(),
                   [](const short_4_sheep* a, const short_4_sheep* b) { return a->y < b->y; });
  const double s = shorts_globals().g_scale;
  const auto n = static_cast<double>(flock.size());
  for (std::size_t i = 0; i < flock.size(); ++i) {
    short_4_sheep* p = flock[i];
    p->depth = -1 - static_cast<double>(i);
    if (p != moved) continue;
    const double sign = p->start_scale < 0 ? -1 : 1;
    // Only the moved sheep is resized; the others keep their scale. With 13 in the flock the
    // farthest gets s - 0.24, as in `setup`; with 5 it gets s - 0.08, and the nearest gets s
    // either way.
    p->start_scale = (s - 0.02 * (n - 1) + 0.02 * static_cast<double>(i)) * sign;
  }
}

void short_4_sheep::arrived() {
  plat::Engine& e = plat::eng();
  // One step behind the trailer, so the sheep appears to land inside it.
  depth = -13;
  snd("snd_short_4_seat");
  short_4_contr* c = e.first<short_4_contr>();
  short_4_traktor* t = e.first<short_4_traktor>();
  const bool right = col == shorts_globals().short_color;
  if (t) short_set_anim(*t, right ? "good_s" : "bad_s");
  if (c) {
    // Raised before the goal check and before the seat is chosen below, since both read it.
    if (right) ++c->correct_answ_cnt;
    c->count_arrival(right);
    if (c->goal_reached()) {
      c->touch_resting(false);
      // The tractor does not leave yet: it first plays out its reaction and tests this flag when
      // that ends.
      if (t) t->finish = true;
    }
  }
  if (!right) {
    short_set_anim(*this, "s_jump");
    snd("snd_short_4_jumping_out");
    return;
  }
  // The sheep object is hidden, not destroyed; from here the trailer's own skeleton shows it
  // seated.
  image_alpha = 0;
  const int seated = c ? c->correct_answ_cnt : 0;
  static const char* const kSeats[6] = {"l_s1", "l_s2", "l_s3", "r_s1", "r_s2", "r_s3"};
  short_4_pricep* p = e.first<short_4_pricep>();
  // Guards the index into the six seats. Without a controller `seated` is 0, and no seat is
  // filled.
  if (!p || seated < 1 || seated > 6) return;
  // Each seat has its own track, so filling one leaves the earlier ones playing: the third sheep
  // puts "l_s3" on track 3.
  if (plat::SkeletonState* st = plat::skeletons().state(*p)) st->set_track(seated, kSeats[seated - 1]);
}

void short_4_sheep::on_animation_end() {
  const std::string a = short_get_anim(*this);
  if (a == "s_up") {
    short_set_anim(*this, "s_fly");
  } else if (a == "s_down") {
    short_set_anim(*this, "s_idle");
  } else if (a == "s_jump") {
    // A wrong sheep stays done throughout its jump, so the hint and the layering ignore it until
    // it is removed here.
    plat::eng().destroy(this);
  }
}

void short_4_sheep::on_draw() {
  StageClip clip(1);
  draw_self();
}

// --- The tractor and the trailer ---

void short_4_traktor::on_create() {
  sprite_index = load_sprite("spr_short_1_traktor", "shorts/short_4/traktor.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "t_start");
  short_colour_slots(*this, "slot2", shorts_globals().short_color);
}

void short_4_traktor::on_animation_end() {
  if (ended) return;
  const std::string a = short_get_anim(*this);
  if (a == "t_start") {
    short_set_anim(*this, "t_idle");
  } else if (a == "good_s" || a == "bad_s") {
    // A wrong sheep after the sixth right one takes the last "good_s"'s place: the
    // tractor leaves at the end of either.
    if (!finish) {
      short_set_anim(*this, "t_idle");
      return;
    }
    short_set_anim(*this, "t_finish");
    // Started together with the tractor's own exit, so the two leave as one.
    if (short_4_pricep* p = plat::eng().first<short_4_pricep>()) short_set_anim(*p, "p_finish");
    snd("snd_short_4_departure");
  } else if (a == "t_finish") {
    // Set before the outcome is held and the controller told, so a further animation end cannot
    // send event 2 twice.
    ended = true;
    short_hold_outcome(*this, a);
    if (short_contr* c = plat::eng().first<short_contr>()) c->user_event(2);
  }
}

void short_4_traktor::on_draw() {
  StageClip clip(1);
  draw_self();
}

void short_4_pricep::on_create() {
  sprite_index = load_sprite("spr_short_1_pricep", "shorts/short_4/pricep.json");
  image_xscale = image_yscale = shorts_globals().g_scale;
  short_set_anim(*this, "p_start");
  snd("snd_short_4_entry");
  short_colour_slots(*this, "slot3", shorts_globals().short_color);
}

void short_4_pricep::on_animation_end() {
  const std::string a = short_get_anim(*this);
  if (a == "p_start") {
    short_set_anim(*this, "p_idle");
  } else if (a == "p_finish") {
    // The trailer only holds its last pose; the tractor alone reports the end to the controller.
    short_hold_outcome(*this, a);
  }
}

void short_4_pricep::on_draw() {
  StageClip clip(1);
  draw_self();
}
