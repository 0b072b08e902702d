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

// Partial grey-out: "f_amount" 1 shows the picture grey, 0 in full colour.
const char* const kDesaturateAmount = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
uniform float f_amount;
out vec4 o_col;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_col;
  float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  o_col = vec4(mix(c.rgb, vec3(l), clamp(f_amount, 0.0, 1.0)), c.a);
}
)";

// A soft blur: a 5 x 5 Gaussian whose taps lie "blur_lvl" texels apart, a texel being
// "pixel_size" of the texture's width (the same step is taken down).
const char* const kQbBlur = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
uniform float blur_lvl;
uniform float pixel_size;
out vec4 o_col;
void main() {
  float w[5] = float[5](1.0, 4.0, 6.0, 4.0, 1.0);
  vec2 step = vec2(pixel_size, pixel_size * float(textureSize(u_tex, 0).x) / float(textureSize(u_tex, 0).y)) * blur_lvl;
  vec4 sum = vec4(0.0);
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 5; ++i) {
      sum += texture(u_tex, v_uv + vec2(float(i - 2), float(j - 2)) * step) * (w[i] * w[j]);
    }
  }
  o_col = sum / 256.0 * v_col;
}
)";

// Alpha fades from full at "top_end" to nothing at "top_start" (drawing units, y down),
// on an eased curve: the gallery's thumbnails going up under its top band.
const char* const kFadeTop = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
in vec2 v_pos;
uniform sampler2D u_tex;
uniform float top_start;
uniform float top_end;
out vec4 o_col;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_col;
  float a = top_end > top_start ? smoothstep(top_start, top_end, v_pos.y) : step(top_start, v_pos.y);
  o_col = vec4(c.rgb, c.a * a);
}
)";

// Keeps what lies inside two rounded rectangles, each given by its centre
// ("positionSprite", "positionSprite2"), its full size ("size", "size2") and corner
// radius ("radius", "radius2"), in drawing units, the edge ramping over
// "edgeSoftness"; "bol" false draws unmasked.
const char* const kRoundRectMask = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
in vec2 v_pos;
uniform sampler2D u_tex;
uniform float edgeSoftness;
uniform vec2 size;
uniform vec2 positionSprite;
uniform vec2 size2;
uniform vec2 positionSprite2;
uniform float radius;
uniform float radius2;
uniform bool bol;
out vec4 o_col;
float round_box(vec2 p, vec2 centre, vec2 full, float r) {
  vec2 half_size = full * 0.5;
  r = min(r, min(half_size.x, half_size.y));
  vec2 q = abs(p - centre) - half_size + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  vec4 c = texture(u_tex, v_uv) * v_col;
  if (bol) {
    float soft = max(edgeSoftness, 0.0001);
    float d = max(round_box(v_pos, positionSprite, size, radius), round_box(v_pos, positionSprite2, size2, radius2));
    float a = clamp(0.5 - d / soft, 0.0, 1.0);
    if (a <= 0.0) discard;
    c.a *= a;
  }
  o_col = c;
}
)";

// A sheen over a bar's fill: the drawn colour scaled by "coef".x, its alpha by
// "coef".y, and lifted toward white by 1 - 1 / "coef".z.
const char* const kTransparency = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
uniform vec3 coef;
out vec4 o_col;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_col;
  float lift = coef.z > 1.0 ? 1.0 - 1.0 / coef.z : 0.0;
  o_col = vec4(mix(clamp(c.rgb * coef.x, 0.0, 1.0), vec3(1.0), lift), clamp(c.a * coef.y, 0.0, 1.0));
}
)";

// The drawn image where a second image (the same size, on "s_tex") is opaque: a piece
// cut out of a picture by a mask.
const char* const kInvAlpha = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
uniform sampler2D s_tex;
out vec4 o_col;
void main() {
  vec4 c = texture(u_tex, v_uv) * v_col;
  o_col = vec4(c.rgb, c.a * texture(s_tex, v_uv).a);
}
)";

}  // namespace

const std::vector<NamedShader>& named_shaders() {
  static const std::vector<NamedShader> all = {
      {"shd_rectCutOutSmooth", kRectCutOutSmooth},
      {"shd_desaturateL", kDesaturateL},
      {"shd_g10_desaturate", kDesaturateAmount},
      {"shd_qb_blur", kQbBlur},
      {"shd_round_rect_mask", kRoundRectMask},
      {"shd_fade_top", kFadeTop},
      {"shd_transparency", kTransparency},
      {"shd_inv_alpha", kInvAlpha},
  };
  return all;
}

}  // namespace plat
