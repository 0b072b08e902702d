// GlGraphics: the triangle batch, blend state and sprite drawing.
#include "platform/gfx/gl_graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/gl_internal.h"
#include "platform/runtime/instance.h"

namespace plat {

using namespace gl;

// --- Batch ---

void GlGraphics::use_texture(GLuint tex) {
  // The flush comes before the new name is stored because flush() draws the waiting triangles with
  // batch_tex_. Stored first, they would be drawn with the wrong picture.
  if (tex != batch_tex_) {
    flush();
    batch_tex_ = tex;
  }
}

// Gives untextured shapes a texture coordinate that reads white, so that their vertex colour comes
// out unchanged. It may switch texture and so flush, which is why it has to run before the caller
// pushes vertices.
void GlGraphics::white_uv(float& u, float& v) {
  // Every atlas page has white in its corner: primitives join a sprite batch.
  bool on_page = std::find(pages_.begin(), pages_.end(), batch_tex_) != pages_.end();
  if (!on_page) {
    if (pages_.empty()) {
      // With no page yet, reserving one pixel makes the atlas open its first page, and the upload
      // gives that page its white corner.
      atlas_.reserve(1, 1);
      ensure_atlas_pages();
    }
    use_texture(pages_[0]);
  }
  // The middle of the second texel from the corner on both axes, 1.5 / 2048 on a 2048-pixel page,
  // so the sample doesn't sit on a texel border.
  u = v = 1.5f / static_cast<float>(atlas_.page_size());
}

void GlGraphics::push_vertex(float x, float y, float u, float v, std::uint32_t c) {
  // Red is the low byte and alpha the high one: 0x80FF0000 becomes r 0, g 0, b 255, a 128.
  batch_.push_back({x, y, u, v, static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                    static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>(c >> 24)});
}

// Corners must come in order around the quad. The two triangles share the diagonal from corner 0
// to corner 2. Mirrored quads wind the other way and still show, since init() turns face culling
// off.
void GlGraphics::push_quad(const float* xs, const float* ys, const float* us, const float* vs, std::uint32_t c) {
  static const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int k : order) push_vertex(xs[k], ys[k], us[k], vs[k], c);
}

// glUniform calls act on the program in use, so glUseProgram comes first.
void GlGraphics::bind_program(GLuint tex) {
  const Program& p = programs_[program_];
  glUseProgram(p.id);
  glUniformMatrix4fv(p.proj, 1, GL_FALSE, proj_.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  // A location of -1 means that the program has no such sampler.
  if (p.tex >= 0) glUniform1i(p.tex, 0);
  glBindVertexArray(vao_);
}

void GlGraphics::flush() {
  if (!alive_ || batch_.empty()) return;
  bind_program(batch_tex_);
  // The vertex array remembers which buffer its attributes read, but not the GL_ARRAY_BUFFER
  // binding, so the buffer is bound again for the upload.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(BatchVertex)), batch_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  ++calls_;
  // Measured before the batch is cleared, because batch_pixels() reads its vertices.
  if (measuring_) pixels_ += batch_pixels();
  batch_.clear();
}

// Sums triangle areas in drawing units and scales them to pixels. With proj_[0] = 2/640 and a
// viewport 1280 wide, sx is 2; with sy also 2, a 10 x 10 quad counts 400. Overlapping triangles
// count each time, and parts outside the viewport count too.
double GlGraphics::batch_pixels() const {
  GLint vp[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, vp);
  // From drawing units to pixels: the projection maps onto [-1, 1], the viewport onto pixels.
  const double sx = proj_[0] * vp[2] / 2.0, sy = proj_[5] * vp[3] / 2.0;
  double area = 0;
  for (size_t k = 0; k + 2 < batch_.size(); k += 3) {
    const BatchVertex &a = batch_[k], &b = batch_[k + 1], &c = batch_[k + 2];
    // Half the cross product of two edges; abs() makes the winding irrelevant.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
  }
  return area * std::abs(sx * sy);
}

void GlGraphics::finish() {
  if (!alive_) return;
  // Sends the waiting triangles first, so that glFinish() waits for them as well.
  flush();
  glFinish();
}

void GlGraphics::apply_blend() {
  if (blending_) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  if (blend_ == BlendMode::Add) {
    // Colour is added in proportion to the source alpha, while the alphas themselves are simply
    // summed.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
  } else {
    // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75. The colour factors used for alpha would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, alpha_write_ ? GL_TRUE : GL_FALSE);
}

void GlGraphics::set_blend(BlendMode m) {
  if (m == blend_) return;
  // Waiting triangles were pushed under the old mode and must be drawn with it. Before init() the
  // mode is only remembered, and init() applies it.
  flush();
  blend_ = m;
  if (alive_) apply_blend();
}

void GlGraphics::set_blending(bool on) {
  if (on == blending_) return;
  flush();
  blending_ = on;
  if (alive_) apply_blend();
}

void GlGraphics::set_alpha_write(bool on) {
  if (on == alpha_write_) return;
  flush();
  alpha_write_ = on;
  if (alive_) apply_blend();
}

// --- Sprites ---

void GlGraphics::clear(Colour c, double alpha) {
  if (!alive_) return;
  flush();
  // glClear obeys the colour mask, so with alpha writing off the alpha channel would keep its old
  // values. apply_blend() puts the mask back afterwards.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f,
               static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  glClear(GL_COLOR_BUFFER_BIT);
  apply_blend();
}

// Draws the source rectangle (sx, sy, sw, sh), in image pixels, of one frame into the local
// rectangle (dx, dy, dw, dh), which `xf` then moves and turns. Negative dw or dh mirrors the
// picture.
void GlGraphics::emit_frame(int image, int frame, double sx, double sy, double sw, double sh, double dx, double dy,
                            double dw, double dh, const Xform& xf, std::uint32_t rgba) {
  // placed() goes first because it can load the picture, and load_pixels() may then replace the
  // size that the divisions below use.
  const Placed* p = placed(image);
  const ImageInfo* info = image_info(image);
  if (!p || !info || p->uv.empty() || info->width <= 0 || info->height <= 0) return;
  const int f = frame_of(frame, static_cast<int>(p->uv.size()));
  if (!p->tex[f]) return;
  const UvBox& uv = p->uv[f];
  // Texture units per image pixel. An image 32 wide at u 0 to 0.5 has fu = 1/64, so sx = 8 and sw
  // = 16 give u from 0.125 to 0.375.
  const float fu = (uv.u1 - uv.u0) / info->width, fv = (uv.v1 - uv.v0) / info->height;
  const float u0 = uv.u0 + static_cast<float>(sx) * fu, u1 = uv.u0 + static_cast<float>(sx + sw) * fu;
  const float v0 = uv.v0 + static_cast<float>(sy) * fv, v1 = uv.v0 + static_cast<float>(sy + sh) * fv;
  use_texture(p->tex[f]);
  float xs[4], ys[4];
  xf.apply(dx, dy, xs[0], ys[0]);
  xf.apply(dx + dw, dy, xs[1], ys[1]);
  xf.apply(dx + dw, dy + dh, xs[2], ys[2]);
  xf.apply(dx, dy + dh, xs[3], ys[3]);
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  push_quad(xs, ys, us, vs, rgba);
}

void GlGraphics::emit_image(int image, int frame, double sx, double sy, double sw, double sh, double dx, double dy,
                            double dw, double dh, const Xform& xf, std::uint32_t rgba) {
  const ImageInfo* info = image_info(image);
  if (!info) return;
  const NineSlice& n = info->nine;
  const bool whole = sx == 0 && sy == 0 && sw == info->width && sh == info->height;
  // One plain quad does when there is no nine-slice, when only a part is drawn, or when the size
  // is the image's own, mirrored or not.
  if (!n.enabled || !whole || (std::abs(dw) == sw && std::abs(dh) == sh)) {
    emit_frame(image, frame, sx, sy, sw, sh, dx, dy, dw, dh, xf, rgba);
    return;
  }
  // Borders keep their size (shrunk together when the image is drawn smaller than them).
  auto cuts = [](double src, double dst, double a, double b, double* s, double* d) {
    const double sgn = dst < 0 ? -1 : 1, len = std::abs(dst);
    // For src 32 and borders of 8, dst 100 gives cuts at 0, 8, 92, 100. With dst 10, k is 10/16 =
    // 0.625 and the cuts are 0, 5, 5, 10, so the middle vanishes. With dst -100 they are 0, -8,
    // -92, -100.
    double k = a + b > len && a + b > 0 ? len / (a + b) : 1;
    s[0] = 0, s[1] = a, s[2] = src - b, s[3] = src;
    d[0] = 0, d[1] = sgn * a * k, d[2] = dst - sgn * b * k, d[3] = dst;
  };
  double su[4], du[4], sv[4], dv[4];
  cuts(sw, dw, n.left, n.right, su, du);
  cuts(sh, dh, n.top, n.bottom, sv, dv);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      // A border of zero, or borders that use up the whole source, leave cells without source
      // pixels.
      if (su[c + 1] <= su[c] || sv[r + 1] <= sv[r]) continue;
      emit_frame(image, frame, su[c], sv[r], su[c + 1] - su[c], sv[r + 1] - sv[r], dx + du[c], dy + dv[r],
                 du[c + 1] - du[c], dv[r + 1] - dv[r], xf, rgba);
    }
  }
}

void GlGraphics::draw_instance(const Instance& inst) {
  const ImageInfo* info = image_info(inst.sprite_index);
  if (!info) return;
  if (info->kind == ImageKind::Skeleton) {
    if (skeleton_driver()) skeleton_driver()->draw(*this, inst);
    return;
  }
  draw_image(inst.sprite_index, inst.image_index, inst.x, inst.y, inst.image_xscale, inst.image_yscale,
             inst.image_angle, inst.image_blend, inst.image_alpha);
}

void GlGraphics::draw_image(int image, double frame, double x, double y, double xscale, double yscale,
                            double angle, Colour c, double alpha) {
  const ImageInfo* info = image_info(image);
  if (!info || !alive_) return;
  Xform xf{x, y, std::cos(angle * kDeg), std::sin(angle * kDeg)};
  // The rectangle is placed relative to the origin, so the origin lands on (x, y) and is the
  // pivot. With width 32, xorig 16 and xscale 2 it runs from -32 to 32. floor() takes frame -0.5
  // to -1, where a plain cast would give 0.
  emit_image(image, static_cast<int>(std::floor(frame)), 0, 0, info->width, info->height, -info->xorig * xscale,
             -info->yorig * yscale, info->width * xscale, info->height * yscale, xf, pack(c, alpha));
}

void GlGraphics::draw_image_part(int image, double frame, double left, double top, double w, double h, double x,
                                 double y, double xscale, double yscale, Colour c, double alpha) {
  const ImageInfo* info = image_info(image);
  if (!info || !alive_) return;
  // Cutting off what lies left of the image also shifts the target, so the remaining pixels stay
  // in place: left -4, w 20 and xscale 2 give x + 8, w 16, left 0.
  if (left < 0) {
    x -= left * xscale;
    w += left;
    left = 0;
  }
  if (top < 0) {
    y -= top * yscale;
    h += top;
    top = 0;
  }
  w = std::min(w, info->width - left);
  h = std::min(h, info->height - top);
  if (w <= 0 || h <= 0) return;
  // Goes straight to emit_frame(), so a part is never nine-sliced.
  emit_frame(image, static_cast<int>(std::floor(frame)), left, top, w, h, 0, 0, w * xscale, h * yscale,
             Xform{x, y, 1, 0}, pack(c, alpha));
}

void GlGraphics::draw_image_stretched(int image, double frame, double x, double y, double w, double h, Colour c,
                                      double alpha) {
  const ImageInfo* info = image_info(image);
  if (!info || !alive_) return;
  // (x, y) is the top left corner here; the image's origin plays no part.
  emit_image(image, static_cast<int>(std::floor(frame)), 0, 0, info->width, info->height, 0, 0, w, h,
             Xform{x, y, 1, 0}, pack(c, alpha));
}

}  // namespace plat
