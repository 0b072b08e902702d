/*
 * Builds and moves the scenery behind the race. The creation functions place the sky, clouds and
 * hills; afterwards each object works out its position from its start, the camera and its own
 * factor, and clouds and hills shift their start forward when the bear has passed them. Hills take
 * images and anchor points from the `hills` tables of the first `race_control`, so `create_hills`
 * must be given that controller's tables for its loaded images to be used.
 */
#include "action_games/race/race_scenery.h"

#include <algorithm>
#include <string>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_control.h"
#include "action_games/race/race_globals.h"
#include "platform/runtime/engine.h"
#include "shell/view/load_sprite.h"

namespace {

constexpr double kSkyDepth = 20;
constexpr double kSkyFromCam = 720;
constexpr double kCloudSpan = 1600, kCloudBehind = 540;
constexpr double kHillBehind = 1500;

// How many decoration images each type has: back, front.
constexpr int kBackImages[3] = {4, 4, 5};
// The counts also set the file numbers loaded: type 2 has back images 0 to 4 and front images 0
// and 1.
constexpr int kFrontImages[3] = {4, 3, 2};

// k of n points at random, in table order.
std::vector<size_t> choose_points(size_t n) {
  plat::Random& r = plat::eng().rng();
  const long long half = static_cast<long long>(n / 2);
  // Picks about half, give or take one: 7 points give 2 to 4. The clamp matters for very short
  // tables, where `half - 1` is negative.
  const long long k = std::clamp<long long>(r.irandom_range(half - 1, half + 1), 0, static_cast<long long>(n));
  std::vector<size_t> idx(n);
  for (size_t i = 0; i < n; ++i) idx[i] = i;
  r.shuffle(idx);
  // The indexes left keep their shuffled order; a caller that needs table order has to sort them.
  idx.erase(idx.begin(), idx.begin() + static_cast<long>(n - static_cast<size_t>(k)));
  return idx;
}

int random_image(const std::vector<int>& images) { return images.empty() ? -1 : plat::eng().rng().choose(images); }

void draw_if(int image, double x, double y, double xs, double ys) {
  plat::Graphics& g = plat::eng().gfx();
  if (image >= 0 && g.image_exists(image)) g.draw_image(image, 0, x, y, xs, ys);
}

}  // namespace

const std::array<std::array<std::vector<HillPoint>, 2>, 3>& hill_anchor_table() {
  // Built on the first call and shared afterwards. The order of the front points matters: it sets
  // which decorations overlap others, and the first three are drawn smaller.
  static const std::array<std::array<std::vector<HillPoint>, 2>, 3> t = {{
      {{{{-60, -435}, {-185, -425}, {-310, -400}, {-435, -355}, {60, -435}, {185, -425}, {310, -400}, {435, -345}},
        {{-220, -370}, {-50, -370}, {140, -370}, {-350, -320}, {-150, -320}, {90, -320}, {320, -320}}}},
      {{{{-20, -530},
         {-80, -528},
         {-150, -525},
         {-230, -515},
         {-300, -500},
         {-370, -480},
         {40, -528},
         {100, -525},
         {170, -520},
         {240, -510},
         {310, -495},
         {380, -473}},
        {{0, -500}, {-130, -500}, {155, -490}, {-310, -450}, {-155, -450}, {20, -440}, {180, -440}, {350, -450}}}},
      {{{{-20, -573},
         {-70, -571},
         {-120, -563},
         {-180, -550},
         {-230, -535},
         {30, -575},
         {80, -573},
         {120, -570},
         {170, -563},
         {220, -550}},
        {{-140, -560}, {10, -570}, {155, -560}, {-220, -530}, {-70, -540}, {70, -540}, {230, -530}}}},
  }};
  return t;
}

void race_sky::on_end_step() {
  const RaceGlobals& r = race_globals();
  x = r.cam0x + kSkyFromCam;
  y = ystart + r.cam0y;
}

// Only the sign matters here; `create_sky_and_clouds` replaces the size and keeps the direction.
void race_cloud::on_create() { image_xscale = plat::eng().rng().irandom(1) == 0 ? 1 : -1; }

void race_cloud::on_step() {
  plat::Engine& e = plat::eng();
  const RaceGlobals& r = race_globals();
  // Clouds follow the camera fully in x, so only the growing `step` carries them left across the
  // screen.
  x = xstart + r.cam0x - step;
  y = ystart + r.cam0y * ycof + ysh;
  step += spd;
  const race_bear* bear = e.first<race_bear>();
  if (bear && x + kCloudBehind < bear->x) {
    // The start moves, not `x`, so the jump shows on the next step. The random extra keeps clouds
    // from returning in the same pattern, and `ysh` is replaced rather than added to, so the
    // height cannot wander off.
    xstart += kCloudSpan + static_cast<double>(e.rng().irandom(200));
    ysh = static_cast<double>(e.rng().irandom_range(-50, 50));
  }
}

void race_hill::on_step() {
  const RaceGlobals& r = race_globals();
  // With `step` 0.5, a camera move of 100 shifts the hill by 50, so it slips back 50 on the
  // screen.
  x = xstart + x_sh + r.cam0x * step;
  // `step` is a divisor here and must not be 0. A `y_sh` of 35 at `step` 0.5 lowers the hill by
  // 70.
  y = y_offset + y_sh / step + (ystart + r.cam0y) * step;
  const race_bear* bear = plat::eng().first<race_bear>();
  if (bear && x + kHillBehind < bear->x) {
    // 3300 is three spacings of 1100 or five of 660, so a hill that jumps lands one spacing beyond
    // the last of its row, apart from the random shift.
    xstart += kJump;
    user_event(0);
  }
}

void race_hill::on_user_event(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  plat::Random& r = e.rng();
  const race_control* c = e.first<race_control>();
  // Types 0 and 1 keep their shape; the last row tosses between 2 and 3 at each dressing.
  if (h_type >= 2) h_type = r.irandom(1) == 0 ? 2 : 3;
  if (c) sprite_index = c->hills.spr_hill_arr[static_cast<size_t>(h_type)];
  x_sh = 5.0 * static_cast<double>(r.irandom_range(-15, 15));
  y_sh = 5.0 * static_cast<double>(r.irandom_range(0, 15));
  // Cleared before the early returns, so a hill that becomes type 3 loses its old decorations.
  back_items.clear();
  front_items.clear();
  // Type 3 has no entry in the anchor or decoration tables, so it must leave before they are
  // indexed. With nothing attached it can be mirrored; the other types stay unmirrored to match
  // their anchors.
  if (h_type == 3) {
    image_xscale = r.irandom(1) == 0 ? 1 : -1;
    return;
  }
  image_xscale = 1;
  if (!c) return;
  const size_t t = static_cast<size_t>(h_type);
  const std::vector<HillPoint> back = copy_array(c->hills.draw_hill_pnt_arr[t][0]);
  for (size_t i : choose_points(back.size())) {
    HillItem item{back[i].x, back[i].y, random_image(c->hills.draw_hill_spr_arr[t][0]), r.random_range(0.7, 1)};
    back_items.push_back(item);
  }
  const std::vector<HillPoint> front = copy_array(c->hills.draw_hill_pnt_arr[t][1]);
  std::vector<size_t> chosen = choose_points(front.size());
  // Sorting restores table order, so later points are painted over earlier ones.
  std::sort(chosen.begin(), chosen.end());
  for (size_t i : chosen) {
    HillItem item{front[i].x, front[i].y + static_cast<double>(r.irandom(20)),
                  random_image(c->hills.draw_hill_spr_arr[t][1]), r.random_range(0.8, 1)};
    // `i` is the table index, not the place in the chosen list. The scale of 0.8 to 1 becomes 0.68
    // to 0.85 for these points.
    if (i < 3) item.scale *= 0.85;
    front_items.push_back(item);
  }
}

void race_hill::on_draw() {
  // Back decorations are painted first so the hill covers their lower parts where they overlap;
  // those left of its centre are mirrored.
  for (const HillItem& i : back_items) draw_if(i.image, x + i.x, y + i.y, i.x < 0 ? -i.scale : i.scale, i.scale);
  draw_if(sprite_index, x, y, image_xscale, image_yscale);
  for (const HillItem& i : front_items) draw_if(i.image, x + i.x, y + i.y, i.scale, i.scale);
}

void create_sky_and_clouds(double cx, double cy) {
  plat::Engine& e = plat::eng();
  const int sky = load_sprite("spr_skyPR", "race_game/spr_skyPR.png", 1, 397);
  e.create<race_sky>(cx, cy, kSkyDepth, [&](race_sky& s) { s.sprite_index = sky; });
  const int clouds[2] = {load_sprite("spr_cloud_1", "race_game/spr_cloud_1.png"),
                         load_sprite("spr_cloud_2", "race_game/spr_cloud_2.png")};
  for (int i = 0; i < race_cloud::kPerLayer; ++i) {
    for (int j = 0; j < race_cloud::kLayers; ++j) {
      const double x = static_cast<double>(e.rng().irandom(1600));
      const double y = cy - static_cast<double>(e.rng().irandom_range(100, 350));
      race_cloud* c = e.create<race_cloud>(x, y, 19 - 2 * j);
      // Higher `j` means a nearer layer: speeds 0.1, 0.3, 0.5, scales 0.2, 0.5, 0.8 and vertical
      // factors 0.98, 0.94, 0.90.
      c->spd = 0.1 + 0.2 * j;
      const double s = 0.2 + 0.3 * j;
      c->image_xscale = c->image_xscale < 0 ? -s : s;
      c->image_yscale = s;
      c->ycof = 0.98 - 0.04 * j;
      c->sprite_index = clouds[e.rng().irandom(1)];
    }
  }
}

void create_hills(HillTables& t, double cy) {
  plat::Engine& e = plat::eng();
  for (int n = 0; n < 4; ++n) {
    const std::string num = std::to_string(n + 1);
    t.spr_hill_arr[static_cast<size_t>(n)] =
        load_sprite("spr_hill_" + num, "race_game/hills/spr_hill_" + num + ".png", 1, 2);
  }
  t.draw_hill_pnt_arr = hill_anchor_table();
  for (int type = 0; type < 3; ++type) {
    const std::string h = "spr_hill_" + std::to_string(type + 1);
    const std::string file = "race_game/hills/" + h;
    std::vector<int>& back = t.draw_hill_spr_arr[static_cast<size_t>(type)][0];
    std::vector<int>& front = t.draw_hill_spr_arr[static_cast<size_t>(type)][1];
    // Emptied first so that a second call does not list the images twice.
    back.clear();
    front.clear();
    for (int k = 0; k < kBackImages[type]; ++k) {
      const std::string num = std::to_string(k);
      back.push_back(load_sprite(h + "_back_" + num, file + "_back_" + num + ".png", 1, 2));
    }
    // The front decorations' keys have no "_" before the number; their files
    // do.
    for (int k = 0; k < kFrontImages[type]; ++k) {
      const std::string num = std::to_string(k);
      front.push_back(load_sprite(h + "_front" + num, file + "_front_" + num + ".png", 1, 2));
    }
  }
  struct Row {
    int type, count;
    double x0, dx, y_offset, step, depth;
  };
  const Row rows[] = {{0, 3, 0, 1100, 430, 0.5, 10}, {1, 3, 300, 1100, 470, 0.7, 11}, {2, 5, 100, 660, 510, 0.9, 12}};
  for (const Row& row : rows) {
    for (int i = 0; i < row.count; ++i) {
      // Type and `step` are set during creation, and the images are loaded above, because the
      // dressing that follows uses them at once.
      race_hill* hill = e.create<race_hill>(row.x0 + row.dx * i, cy, row.depth, [&](race_hill& h) {
        h.h_type = row.type;
        h.y_offset = row.y_offset;
        h.step = row.step;
      });
      hill->user_event(0);
    }
  }
}
