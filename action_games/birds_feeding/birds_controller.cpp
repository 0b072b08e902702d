/*
 * Plays one round per bird, driven by timers and a step each frame. Creation loads the assets,
 * places the pieces and ends in next_bird(), which picks a colour, resets the small birds and
 * starts the seed timer. Until start_snap() sets `free_wire_seq`, on_step() turns the big bird's
 * `fullness` into spacing and sag; after that snap_step() moves the wire and waits for the small
 * birds to land. The other pieces look the controller up through the engine and read its fields as
 * shared state.
 */
#include "action_games/birds_feeding/birds_controller.h"

#include <algorithm>
#include <cmath>

#include "action_games/birds_feeding/bird.h"
#include "action_games/birds_feeding/birds_pieces.h"
#include "action_games/birds_feeding/mini_bird.h"
#include "action_games/birds_feeding/seed.h"
#include "platform/curves/curve.h"
#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/colours/cols.h"
#include "shell/game_over/create_game_over.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shell/view/setup_view.h"

namespace {

constexpr const char* kDir = "sd/birds/";
constexpr int kSmallBirds = 6;
constexpr double kSpacing = 130;
// At fullness 4 the spacing is 130 - 4 * 25 = 30 and the wire's middle control point hangs 4 * 70
// = 280 lower.
constexpr double kSpacingPerSeed = 25;
constexpr double kSagPerSeed = 70;
constexpr double kSnapStep = 0.02;

const char* const kStreams[] = {"snd_birds_birds",   "snd_birds_bird",    "snd_birds_eat",   "snd_birds_panic",
                                "snd_birds_voice",   "snd_birds_rope",    "snd_birds_tense", "snd_birds_shot",
                                "snd_birds_fli",     "snd_birds_down",    "snd_birds_jamp",  "snd_birds_fall",
                                "snd_birds_belch_0", "snd_birds_belch_1", "bg_music"};

double room_width() {
  const plat::RoomDef* r = plat::eng().room();
  return r ? r->width : 1024;
}
double room_height() {
  const plat::RoomDef* r = plat::eng().room();
  return r ? r->height : 575;
}
bool ads_on() { return services_globals().ad != 0; }

}  // namespace

// load_assets() fills `spr_bushes` in this order and on_create() pairs the two by index, so both
// must walk the whole table.
const std::vector<birds_controller::Bush>& birds_controller::bush_table() {
  static const std::vector<Bush> kBushes{
      {"spr_bush_left_center", "bush_5.png", 242, 436, 0, 1, 1, {{142, 446}, {342, 446}}},
      {"spr_bush_right_center", "bush_10.png", 684, 421, 0, 1, 1, {{604, 436}, {764, 441}}},
      {"spr_bush_left_under_center", "bush_7.png", 274, 460, -1, 1, 1, {{274, 465}}},
      {"spr_bush_right_under_center", "bush_8.png", 667, 458, -1, 1, 1, {{667, 458}}},
      {"spr_bush_left", "bush_2.png", -208, 384, -2, 0, 1, {{-158, 454}, {42, 454}}},
      {"spr_bush_right", "bush_1.png", 1232, 384, -2, 2, 1, {{1182, 434}, {982, 434}}},
      {"spr_bush_bottom_left", "bush_0.png", -208, 688, -3, 0, 2, {{-208, 688}}},
      {"spr_bush_bottom_right", "bush.png", 1232, 688, -3, 2, 2, {{1232, 688}}},
  };
  return kBushes;
}

// Sorting and dropping duplicates makes the order offered irrelevant: {4, 2, 2} becomes {2, 4} and
// gives 4. An empty list gives 8.
int birds_controller::multisample_level(const std::vector<int>& offered) {
  std::vector<int> s = offered;
  std::sort(s.begin(), s.end());
  s.erase(std::unique(s.begin(), s.end()), s.end());
  if (s == std::vector<int>{2}) return 2;
  if (s == std::vector<int>{2, 4}) return 4;
  return 8;
}

// With bird_x 512, d 130 and offset 50 this gives 692, 822, 952, 332, 202, 72. A small bird's
// `ind` is the index, so the order must stay right side first.
std::vector<double> get_bird_x(double offset) {
  const birds_controller* c = plat::eng().first<birds_controller>();
  const double bx = c ? c->bird_x : 512, d = c ? c->dist_from_main_bird : kSpacing;
  return {bx + offset + d, bx + offset + 2 * d, bx + offset + 3 * d,
          bx - offset - d, bx - offset - 2 * d, bx - offset - 3 * d};
}

// Needs samples running left to right. The sample's y is taken without interpolation, and an empty
// curve falls through to `ystart`.
double get_bird_y(double x, const std::vector<CurvePoint>& curve) {
  for (size_t i = 0; i + 1 < curve.size(); ++i) {
    if (curve[i].x > x - 10) return curve[i].y;
  }
  const birds_controller* c = plat::eng().first<birds_controller>();
  return c ? c->ystart : 0;
}

birds_controller::~birds_controller() { release(); }

int birds_controller::stream(const std::string& name) const {
  for (const auto& [n, s] : sounds) {
    if (n == name) return s;
  }
  return -1;
}

void birds_controller::load_assets() {
  const std::string dir = kDir;
  spr_g11_bg = load_sprite("spr_g11_bg", dir + "bg.png");
  spr_feather = load_sprite("spr_feather", dir + "spr_feather.png", 9, 79);
  spr_bird = load_sprite("spr_bird", dir + "bird_game.json");
  spr_mini_bird = load_sprite("spr_mini_bird", dir + "bird_gray.json");
  spr_seed = load_sprite("spr_seed", dir + "seed.png");
  for (const Bush& b : bush_table()) spr_bushes.push_back(load_sprite(b.key, dir + b.file, b.xo, b.yo));

  plat::Graphics& g = plat::eng().gfx();
  if (spr_seed != g.gear()) {
    // A box easier for a small finger than the seed itself.
    const int w = g.image_width(spr_seed), h = g.image_height(spr_seed);
    // For a 40 by 30 image `grow` is 30, so the box runs from -30 to 69 across and from -30 to 59
    // down.
    const int grow = w / 2 + 10;
    g.set_image_mask(spr_seed, plat::MaskBounds::Manual, plat::MaskRect{-grow, -h, w - 1 + grow, 2 * h - 1});
  }

  plat::Audio& a = game_audio();
  for (const char* name : kStreams) {
    const std::string path = plat::read_path(dir + "sounds/" + name + ".ogg");
    sounds.emplace_back(name, path.empty() ? plat::kNoSound : a.open_stream(path));
  }
  if (const int s = stream("snd_birds_tense"); s != -1) a.set_pitch(s, 1.6);
  if (const int s = stream("bg_music"); s != -1) a.set_gain(s, 0.4);
}

void birds_controller::on_create() {
  plat::Engine& e = plat::eng();
  plat::Graphics& g = e.gfx();
  multisample = multisample_level(g.multisample_levels());
  g.set_multisample(multisample);
  g.set_vsync(false);

  // Must precede the pieces: mini_bird::on_create() copies `spr_mini_bird` from the controller,
  // and the bushes below take their images from `spr_bushes`.
  load_assets();
  const double rw = room_width(), rh = room_height();
  e.create<g11_bg>(rw / 2, rh / 2, 10, [&](g11_bg& b) { b.sprite_index = spr_g11_bg; });
  if (shell_globals().music != 0) {
    game_audio().stop(sound_named("snd_music"));
    snd(stream("bg_music"), true);
  }

  all_colors.clear();
  for (int c = 0; c < kColours; ++c) all_colors.push_back(c);
  colors = all_colors;
  e.rng().shuffle(colors);

  const ViewGlobals& v = view_globals();
  const auto inside = [&](const CurvePoint& p) {
    return p.x >= v.view_x && p.x <= v.view_x + v.view_width && p.y >= v.view_y && p.y <= v.view_y + v.view_height;
  };
  // Only spots inside the view, edges included, can be landed on. A 1024 by 575 view at 0, 0 keeps
  // (42, 454) and drops (-158, 454).
  birds_targets.clear();
  const std::vector<Bush>& bushes = bush_table();
  for (size_t i = 0; i < bushes.size(); ++i) {
    const Bush& b = bushes[i];
    for (const CurvePoint& p : b.spots) {
      if (inside(p)) birds_targets.push_back(p);
    }
    const int image = spr_bushes[i];
    e.create<bush>(b.x, b.y, b.depth, [&](bush& o) { o.sprite_index = image; });
  }

  ystart = rh * 2 / 3 - (ads_on() ? v.banner_h : 0);
  bird_x = rw / 2;
  bird_y = curve_y = ystart;
  dist_from_main_bird = kSpacing;
  // get_bird_x() reads `bird_x` and `dist_from_main_bird` back from the controller, so both are
  // set first. For a view 1024 wide and bird_x 512 the nearest starts are 1154 and -130, out of
  // sight.
  side_birds_start_x = get_bird_x(v.view_width / 2);
  seed_time_gap = 1;
  seed_speed = 5;

  feathers = plat::ParticleSystem(*this, kFeatherDepth);
  feather.set_image(spr_feather, plat::ParticleFrames::First);
  feather.set_life(120, 300);
  feather.set_speed(4, 10, -0.05);
  feather.set_direction(0, 360);
  feather.set_size(0.1, 0.6, -0.01);
  feather.set_gravity(0.1, 270);
  feather.set_orientation(0, 359, 2, 1);
  feather.set_alpha(1, 0.8, 0);
  feather.set_colour(0x404040);

  free_wire_seq = false;
  free_wire_anim_x = 0;
  bol_feathers = bol_game_over = true;
  side_birds_slide = false;
  wrong_seeds_spawned = 0;
  bird_num = 0;

  e.create<bird>(bird_x, bird_y, -6);
  for (int i = 0; i < kSmallBirds; ++i)
    e.create<mini_bird>(side_birds_start_x[static_cast<size_t>(i)], ystart, -7, [&](mini_bird& m) { m.ind = i; });
  e.create<wire>(0, 0, -5);

  user_event(1);
  greeting_sound = snd("en_birds_enter");
}

void birds_controller::on_user_event(int n) {
  if (n == 1) next_bird();
}

void birds_controller::next_bird() {
  plat::Engine& e = plat::eng();
  plat::Random& r = e.rng();
  // Colours leave a shuffled bag one by one, so the ten birds of a bag all differ; a colour can
  // follow itself only where two bags meet.
  if (colors.empty()) {
    colors = all_colors;
    r.shuffle(colors);
  }
  const int colour = colors.front();
  colors.erase(colors.begin());

  if (bird* b = e.first<bird>()) {
    b->color = colour;
    b->bol = true;
    b->tint(getColor(colour));
    b->play("action");
    b->image_speed = 1;
    b->depth = -6;
    // Cancels a belch still pending from the previous round, which would otherwise go off on the
    // new bird.
    b->alarm[1] = -1;
    b->alarm[2] = bird::kNameDelay;
  }
  e.with<mini_bird>([&](mini_bird& m) {
    const CurvePoint spot = birds_targets.empty() ? CurvePoint{m.x, ystart} : r.choose(birds_targets);
    m.reset(side_birds_start_x[static_cast<size_t>(std::clamp(m.ind, 0, kSmallBirds - 1))], spot);
  });
  if (wire* w = e.first<wire>()) w->depth = -5;
  if (controller_hand_help* h = e.first<controller_hand_help>()) h->alarm[0] = kHintDelay;

  alarm[0] = static_cast<int>(seed_time_gap * 60);
  alarm[1] = -1;
  seed_speed = 5;
  free_wire_seq = false;
  free_wire_anim_x = 0;
  bol_feathers = bol_game_over = true;
  side_birds_slide = false;
  wrong_seeds_spawned = 0;

  snd(stream("snd_birds_birds"));
  // Counted before the report, so the first bird is sent as bird_1. The bird's colour must be set
  // by now too, as report() reads it.
  ++bird_num;
  report("bird_appeared");
}

void birds_controller::report(const std::string& value) const {
  const bird* b = plat::eng().first<bird>();
  const auto row = cols.short_row(b ? b->color : -1);
  send_event("bird_" + std::to_string(bird_num), row ? std::string(row->name) : std::string(), value);
}

void birds_controller::on_timer(int n) {
  if (n == 0) {
    spawn_seed();
    alarm[0] = static_cast<int>(seed_time_gap * 60);
  } else if (n == 1) {
    side_birds_slide = true;
  }
}

// Lets at most three wrong colours through in a row. For target 3, draws of 7, 1 and 9 bring the
// counter to 3, so the next seed is a 3 without a draw and the counter returns to 0.
void birds_controller::spawn_seed() {
  plat::Engine& e = plat::eng();
  const bird* b = e.first<bird>();
  const int target = b ? b->color : 0;
  int c = target;
  if (wrong_seeds_spawned < 3) {
    c = static_cast<int>(e.rng().irandom_range(0, kColours - 1));
    wrong_seeds_spawned = c == target ? 0 : wrong_seeds_spawned + 1;
  } else {
    wrong_seeds_spawned = 0;
  }
  const ViewGlobals& v = view_globals();
  e.create<seed>(v.view_x - 50, ystart - 200, 0, [&](seed& s) {
    s.color = c;
    s.sprite_index = spr_seed;
    s.image_blend = getColor(c);
  });
}

void birds_controller::on_step() {
  plat::Engine& e = plat::eng();
  const ViewGlobals& v = view_globals();
  bird* b = e.first<bird>();
  const double fullness = b ? b->fullness : 0;
  dist_from_main_bird = kSpacing - kSpacingPerSeed * fullness;

  // The ends lie 10 units outside the view to stay hidden. `curve_y` is updated further down, so
  // the wire shows a change of fullness one step later.
  curve = bezier({{v.view_x - 10, ystart}, {room_width() / 2, curve_y}, {v.view_x + v.view_width + 10, ystart}}, 0.01);
  // The bird sits on a sample of the curve, not at `curve_y`, which is only a control point. A
  // shorter curve leaves the last `bird_y` in place.
  if (curve.size() > 49) bird_y = curve[49].y;

  const std::vector<double> places = get_bird_x(side_birds_slide ? 10 : 50);
  e.with<mini_bird>(
      [&](mini_bird& m) { m.def_x = places[static_cast<size_t>(std::clamp(m.ind, 0, kSmallBirds - 1))]; });

  if (!free_wire_seq) {
    curve_y = ystart + kSagPerSeed * fullness;
    if (b) b->y = bird_y;
    if (b && b->need_fullness >= kFullSeeds) {
      // Feeding is closed: the conveyor runs back and empties.
      alarm[0] = -1;
      seed_speed = 0;
      const double home = v.view_x - 50;
      e.with<seed>([&](seed& s) {
        // Covers 30% of the remaining way each step: with home at -50, 500 becomes 335. Home lies
        // 40 units past the removal line, so the seed crosses it although the easing never quite
        // arrives.
        s.xx += (home - s.xx) * 0.3;
        if (s.x < v.view_x - 10) e.destroy(&s);
      });
    }
    return;
  }
  snap_step();
}

void birds_controller::snap_step() {
  plat::Engine& e = plat::eng();
  free_wire_anim_x = std::min(1.0, free_wire_anim_x + kSnapStep);
  // Repeated additions of 0.02 need not sum to exactly 1, so a value within rounding error counts
  // as the end and the `< 1` test below passes on that step.
  if (free_wire_anim_x > 1 - 1e-9) free_wire_anim_x = 1;
  curve_y = plat::find_curve(kCurve).value(0, free_wire_anim_x) - (ads_on() ? view_globals().banner_h : 0);

  // Done on the first step of the snap only. `need_fullness` drops to 0 here, yet seeds still
  // cannot be picked up because seed::on_touch_press() also checks `free_wire_seq`.
  if (bol_feathers) {
    bol_feathers = false;
    e.with<mini_bird>([&](mini_bird& m) {
      m.state = "rising";
      feathers.burst(feather, m.x, m.y - 50, static_cast<int>(e.rng().irandom_range(5, 9)));
    });
    if (bird* b = e.first<bird>()) b->need_fullness = 0;
  }

  if (free_wire_anim_x < 1 || !bol_game_over) return;
  // The curve must have ended and every small bird must be "fallen"; with no small birds this
  // stays true. Clearing `bol_game_over` then keeps later steps from creating a second game over.
  bool all_down = true;
  e.with<mini_bird>([&](mini_bird& m) { all_down = all_down && m.state == "fallen"; });
  if (!all_down) return;
  bol_game_over = false;
  create_game_over();
}

// A repeated call during the shot does not restart the sounds. When the shot stream did not open,
// the second sound is still requested.
void birds_controller::start_snap() {
  free_wire_seq = true;
  plat::Audio& a = game_audio();
  const int shot = stream("snd_birds_shot");
  if (shot == -1 || !a.is_playing(shot)) {
    snd(shot);
    snd(stream("snd_birds_fli"));
  }
}

void birds_controller::on_room_end() {
  if (greeting_sound != -1) game_audio().stop(greeting_sound);
  greeting_sound = -1;
  plat::eng().destroy(this);
  // Frees everything now, whenever the engine gets to on_destroy(); the later calls from there and
  // from the destructor find `released_` set and return.
  release();
}

void birds_controller::on_destroy() { release(); }

void birds_controller::release() {
  if (released_) return;
  released_ = true;
  feathers.destroy();
  all_colors.clear();
  colors.clear();
  birds_targets.clear();
  curve.clear();
  side_birds_start_x.clear();
  // The destructor can run after the engine has gone, and then only the lists are cleared.
  if (!plat::has_engine()) return;
  plat::Audio& a = game_audio();
  for (auto& [name, s] : sounds) {
    if (s == -1) continue;
    a.stop(s);
    a.free_sound(s);
    s = -1;
  }
  sounds.clear();
  plat::Graphics& g = plat::eng().gfx();
  // Pointers let one loop delete each image and reset its field to -1. `spr_bushes` must keep its
  // size until the loop ends, or the pointers into it would dangle.
  std::vector<int*> images{&spr_g11_bg, &spr_feather, &spr_bird, &spr_mini_bird, &spr_seed};
  for (int& i : spr_bushes) images.push_back(&i);
  for (int* i : images) {
    if (*i != -1 && *i != g.gear()) g.delete_image(*i);
    *i = -1;
  }
  spr_bushes.clear();
}
