/*
 * Turns three surface heights into frozen road and grass strips, draws them each frame and removes
 * the piece once the bear has left it behind. The strips hold room coordinates, so `x`, `dig` and
 * `py` must be set before event 0, and later changes to them do not move the picture.
 */
#include "action_games/race/race_road.h"

#include <cmath>
#include <numbers>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_globals.h"
#include "platform/runtime/engine.h"

namespace {

constexpr double kGrassTop = 30, kGrassBottom = 458;

plat::Vertex corner(double x, double y, float u, float v) {
  plat::Vertex p;
  p.x = static_cast<float>(x);
  p.y = static_cast<float>(y);
  p.u = u;
  p.v = v;
  return p;
}

}  // namespace

// Adding 2 before the second remainder makes negative odd numbers give 1, as C++ remainders keep
// the sign. Piece 0 spans 0 to 0.5 and piece 1 spans 0.5 to 1, so neighbours join without a seam.
double race_grass_column(int n, int k) { return (k + 2 * (((n % 2) + 2) % 2)) / 4.0; }

race_road::~race_road() { free_strips(); }

void race_road::on_destroy() {
  plat::Engine& e = plat::eng();
  for (plat::InstId id : dest) e.destroy(id);
  dest.clear();
}

void race_road::free_strips() {
  // A destructor can run after the engine is gone, when there are no graphics to free the buffers
  // from.
  if (!plat::has_engine()) return;
  plat::Graphics& g = plat::eng().gfx();
  if (road_strip >= 0) g.delete_vertex_buffer(road_strip);
  if (grass_strip >= 0) g.delete_vertex_buffer(grass_strip);
  road_strip = grass_strip = -1;
}

void race_road::on_step() {
  plat::Engine& e = plat::eng();
  const race_bear* bear = e.first<race_bear>();
  if (!bear) return;
  visible = !(x - bear->x > kShowAhead);
  // At exactly 960 the piece stays; its right end is then 768 behind the bear.
  if (bear->x - x > kDropBehind) e.destroy(this);
}

void race_road::on_user_event(int n) {
  if (n != 0 || road_strip >= 0) return;
  plat::Graphics& g = plat::eng().gfx();
  // y grows downwards, so a climb gives a positive angle: heights 300 to 108 rise 192 over 192,
  // which is 45 degrees and a `dy` of about -0.707.
  const double slope = std::atan2(-(py[2] - py[0]), kWidth);
  image_angle = slope * 180 / std::numbers::pi;
  dy = -std::sin(slope);
  const int road = race_cached_image("spr_road_part");
  sprite_index = road;
  if (road >= 0) {
    const plat::UvBox uv = g.image_uv(road, 0);
    const double h = g.image_height(road);
    std::vector<plat::Vertex> v;
    for (int k = 0; k < 3; ++k) {
      const float u = uv.u0 + (uv.u1 - uv.u0) * static_cast<float>(k) / 2;
      // Each column adds its top point, then its bottom one, the order a triangle strip needs.
      v.push_back(corner(x + 96 * k, py[k], u, uv.v0));
      v.push_back(corner(x + 96 * k, py[k] + h, u, uv.v1));
    }
    road_strip = g.freeze_vertices(v);
  }
  const int grass = race_cached_image("spr_grass_front");
  if (grass >= 0) {
    const plat::UvBox uv = g.image_uv(grass, 0);
    std::vector<plat::Vertex> v;
    for (int k = 0; k < 3; ++k) {
      const float u = uv.u0 + (uv.u1 - uv.u0) * static_cast<float>(race_grass_column(dig, k));
      v.push_back(corner(x + 96 * k, py[k] + kGrassTop, u, uv.v0));
      v.push_back(corner(x + 96 * k, py[k] + kGrassBottom, u, uv.v1));
    }
    grass_strip = g.freeze_vertices(v);
  }
}

void race_road::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  // Grass goes first so that the road covers it where they overlap.
  const int grass = race_cached_image("spr_grass_front");
  if (grass_strip >= 0 && grass >= 0) g.draw_vertex_buffer(grass_strip, plat::Prim::TriangleStrip, grass, 0);
  const int road = race_cached_image("spr_road_part");
  if (road_strip >= 0 && road >= 0) g.draw_vertex_buffer(road_strip, plat::Prim::TriangleStrip, road, 0);
  if (start) {
    const int finish = g.find_image("spr_finish");
    if (finish >= 0) g.draw_image(finish, 0, x, y);
  }
}
