#include "platform/runtime/named_shaders.h"

namespace plat {

namespace {

const char* const kRectCutOutSmooth = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
in vec2 v_pos;
uniform sampler2D u_tex;
uniform vec4 v_rect;
uniform float f_border;
out vec4 o_col;
void main() {
  float d = min(min(v_pos.x - v_rect.x, v_rect.z - v_pos.x), min(v_pos.y - v_rect.y, v_rect.w - v_pos.y));
  if (d < 0.0) discard;
  float a = f_border > 0.0 ? clamp(d / f_border, 0.0, 1.0) : 1.0;
  vec4 c = texture(u_tex, v_uv) * v_col;
  o_col = vec4(c.rgb, c.a * a);
}
)";

// Grey by luminance, alpha kept: a game whose pack is missing.
const char* const kDesaturateL = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
out vec4 o_col;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_col;
  float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  o_col = vec4(vec3(l), c.a);
}
)";

}  // namespace

const std::vector<NamedShader>& named_shaders() {
  static const std::vector<NamedShader> all = {
      {"shd_rectCutOutSmooth", kRectCutOutSmooth},
      {"shd_desaturateL", kDesaturateL},
  };
  return all;
}

}  // namespace plat
