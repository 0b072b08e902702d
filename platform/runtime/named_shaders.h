#pragma once
// The game's named shaders. Every graphics backend makes them when it starts, so game
// code finds them by name (`Graphics::find_shader`) and only sets their uniforms. Each
// takes the default vertex shader's `v_uv`, `v_col` and `v_pos` (drawing units).
//
//   shd_rectCutOutSmooth  keeps what lies inside the rectangle "v_rect" (left, top,
//                         right, bottom, drawing units), its alpha rising from 0 at an
//                         edge to full "f_border" units inside; drops what lies outside.
//   shd_desaturateL       draws in grey by luminance, alpha kept (a menu's greyed game).
//   shd_qb_blur           blurs with taps "blur_lvl" texels apart, a texel being
//                         "pixel_size" (1 / the texture's width in pixels).
//   shd_round_rect_mask   keeps what lies inside two rounded rectangles (the static promo's
//                         panel box and icon box); uniforms in named_shaders.cpp.
//   shd_fade_top          alpha 0 above "top_start", full below "top_end" (drawing
//                         units, y down), eased between (the gallery's top band).
//   shd_transparency      a sheen: colour times "coef".x, alpha times "coef".y, lifted
//                         toward white by 1 - 1 / "coef".z (the birds-attack bar).
#include <vector>

namespace plat {

struct NamedShader {
  const char* name;
  const char* fragment;  // GLSL ES 3.00
};

const std::vector<NamedShader>& named_shaders();

}  // namespace plat
