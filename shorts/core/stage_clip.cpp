/*
 * Switches a clipping shader on at construction and off at destruction, so that what is drawn in
 * between is cut to the rectangle. Both constructors go through `set`.
 */
#include "shorts/core/stage_clip.h"

#include "platform/runtime/engine.h"
#include "shorts/core/shorts_globals.h"

namespace {
constexpr double kStageHalf = 320;
}

StageClip::StageClip(double border) {
  const ShortsGlobals& g = shorts_globals();
  // With the centre at (640, 360) and scale 1.5, `h` is 480 and the square runs from 160 to 1120
  // across and from -120 to 840 down.
  const double h = kStageHalf * g.g_scale;
  set(g.g_x - h, g.g_y - h, g.g_x + h, g.g_y + h, border);
}

StageClip::StageClip(double left, double top, double right, double bottom, double border) {
  set(left, top, right, bottom, border);
}

void StageClip::set(double left, double top, double right, double bottom, double border) {
  plat::Graphics& g = plat::eng().gfx();
  const int shader = g.find_shader("shd_rectCutOutSmooth");
  // Without the shader `active_` stays false, so the destructor does not reset a shader this
  // object did not set.
  if (shader <= 0) return;
  g.set_uniform(g.shader_uniform(shader, "v_rect"), {static_cast<float>(left), static_cast<float>(top),
                                                     static_cast<float>(right), static_cast<float>(bottom)});
  g.set_uniform(g.shader_uniform(shader, "f_border"), {static_cast<float>(border)});
  active_ = g.set_shader(shader);
}

StageClip::~StageClip() {
  if (active_) plat::eng().gfx().reset_shader();
}
