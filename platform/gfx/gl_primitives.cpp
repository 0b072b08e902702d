// GlGraphics: rectangles, lines, circles, primitive strips and frozen vertex buffers.
#include "platform/gfx/gl_graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/gl_internal.h"

namespace plat {

using namespace gl;

// Builds the line as one quad: (nx, ny) is the unit normal scaled to half the width, added to both
// ends for one long side and subtracted for the other. From (0, 0) to (10, 0) with width 2 the
// normal is (0, 1), so the corners are (0, 1), (10, 1), (10, -1), (0, -1).
void GlGraphics::thick_line(double x1, double y1, double x2, double y2, double width, std::uint32_t rgba) {
  const double len = std::hypot(x2 - x1, y2 - y1);
  // A line of no length has no direction, and the division by len below would fail on it.
  if (len == 0 || width <= 0) return;
  const double nx = -(y2 - y1) / len * width / 2, ny = (x2 - x1) / len * width / 2;
  float u, v;
  white_uv(u, v);
  const float xs[4] = {float(x1 + nx), float(x2 + nx), float(x2 - nx), float(x1 - nx)};
  const float ys[4] = {float(y1 + ny), float(y2 + ny), float(y2 - ny), float(y1 - ny)};
  const float us[4] = {u, u, u, u}, vs[4] = {v, v, v, v};
  push_quad(xs, ys, us, vs, rgba);
}

void GlGraphics::draw_rect(double x1, double y1, double x2, double y2, bool outline) {
  if (!alive_) return;
  // Corners may come in either order; the outline below measures inwards from x1 and y1, so they
  // have to be the smaller ones.
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const std::uint32_t c = pack(colour_, alpha_);
  if (outline) {
    // One unit inside the edges.
    draw_rect_gradient(x1, y1, x2, y1 + 1, colour_, colour_, false);
    draw_rect_gradient(x1, y2 - 1, x2, y2, colour_, colour_, false);
    // The side strips start and stop one unit short of the top and bottom strips, so a translucent
    // outline does not blend twice at the corners. For (0, 0) to (10, 5) the top covers y 0 to 1,
    // the bottom 4 to 5 and the sides 1 to 4.
    draw_rect_gradient(x1, y1 + 1, x1 + 1, y2 - 1, colour_, colour_, false);
    draw_rect_gradient(x2 - 1, y1 + 1, x2, y2 - 1, colour_, colour_, false);
    return;
  }
  float u, v;
  white_uv(u, v);
  const float xs[4] = {float(x1), float(x2), float(x2), float(x1)}, ys[4] = {float(y1), float(y1), float(y2), float(y2)};
  const float us[4] = {u, u, u, u}, vs[4] = {v, v, v, v};
  push_quad(xs, ys, us, vs, c);
}

// The colour runs from left to right: both vertices at x1 take `left`, both at x2 take `right`,
// and the GPU interpolates between them. The corners are used as given, without sorting.
void GlGraphics::draw_rect_gradient(double x1, double y1, double x2, double y2, Colour left, Colour right,
                                    bool outline) {
  if (!alive_) return;
  if (outline) {
    // The fifth vertex repeats the first, because a line strip does not close itself.
    std::vector<Vertex> v = {{float(x1), float(y1), left, float(alpha_)},  {float(x2), float(y1), right, float(alpha_)},
                             {float(x2), float(y2), right, float(alpha_)}, {float(x1), float(y2), left, float(alpha_)},
                             {float(x1), float(y1), left, float(alpha_)}};
    emit_tris(v, Prim::LineStrip, false);
    return;
  }
  float u, v;
  white_uv(u, v);
  const std::uint32_t a = pack(left, alpha_), b = pack(right, alpha_);
  push_vertex(float(x1), float(y1), u, v, a);
  push_vertex(float(x2), float(y1), u, v, b);
  push_vertex(float(x2), float(y2), u, v, b);
  push_vertex(float(x1), float(y1), u, v, a);
  push_vertex(float(x2), float(y2), u, v, b);
  push_vertex(float(x1), float(y2), u, v, a);
}

// Collects the outline as a ring of four quarter arcs, nine points each, then draws it either as a
// closed strip or as a fan of triangles round the centre. The fan works because the shape is
// convex.
void GlGraphics::draw_round_rect(double x1, double y1, double x2, double y2, double rx, double ry, bool outline) {
  if (!alive_) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Limiting each radius to half the side keeps neighbouring arcs from crossing: a 100 by 40 box
  // with radii of 30 gets rx 30 and ry 20. The swaps above must come first, since std::clamp needs
  // an upper bound that is not below the lower one.
  rx = std::clamp(rx, 0.0, (x2 - x1) / 2);
  ry = std::clamp(ry, 0.0, (y2 - y1) / 2);
  const int seg = 8;
  std::vector<Vertex> ring;
  const double cx[4] = {x2 - rx, x1 + rx, x1 + rx, x2 - rx}, cy[4] = {y1 + ry, y1 + ry, y2 - ry, y2 - ry};
  for (int corner = 0; corner < 4; ++corner) {
    for (int k = 0; k <= seg; ++k) {
      double a = (corner * 90.0 + k * 90.0 / seg) * kDeg;
      // The sine is subtracted because y grows downwards. Corner 0 therefore runs from the right
      // edge up to the top edge, and the following corners go on anticlockwise on screen: top
      // left, bottom left, bottom right.
      ring.push_back({float(cx[corner] + rx * std::cos(a)), float(cy[corner] - ry * std::sin(a)), colour_,
                      float(alpha_)});
    }
  }
  if (outline) {
    ring.push_back(ring.front());
    emit_tris(ring, Prim::LineStrip, false);
    return;
  }
  std::vector<Vertex> tris;
  Vertex centre{float((x1 + x2) / 2), float((y1 + y2) / 2), colour_, float(alpha_)};
  for (size_t i = 0; i < ring.size(); ++i) {
    tris.push_back(centre);
    tris.push_back(ring[i]);
    // The modulo joins the last ring point back to the first, which closes the fan.
    tris.push_back(ring[(i + 1) % ring.size()]);
  }
  emit_tris(tris, Prim::TriangleList, false);
}

void GlGraphics::draw_line(double x1, double y1, double x2, double y2, double width) {
  if (!alive_) return;
  thick_line(x1, y1, x2, y2, width, pack(colour_, alpha_));
}

void GlGraphics::draw_circle(double x, double y, double r, bool outline) {
  if (!alive_ || r <= 0) return;
  // Larger circles get more segments, within limits: radius 10 gives 24, radius 100 gives 50 and
  // radius 400 gives 128.
  const int seg = std::clamp(static_cast<int>(r / 2), 24, 128);
  std::vector<Vertex> ring;
  // The loop includes k == seg, so the last point falls on the first. That closes the outline
  // strip and lets the fan below read ring[k + 1] without wrapping.
  for (int k = 0; k <= seg; ++k) {
    double a = 2 * kPi * k / seg;
    ring.push_back({float(x + r * std::cos(a)), float(y + r * std::sin(a)), colour_, float(alpha_)});
  }
  if (outline) {
    emit_tris(ring, Prim::LineStrip, false);
    return;
  }
  std::vector<Vertex> tris;
  Vertex centre{float(x), float(y), colour_, float(alpha_)};
  for (int k = 0; k < seg; ++k) {
    tris.push_back(centre);
    tris.push_back(ring[k]);
    tris.push_back(ring[k + 1]);
  }
  emit_tris(tris, Prim::TriangleList, false);
}

// Turns each primitive kind into separate triangles for the batch. Untextured vertices all take
// the white texel's UV, so the texture lookup leaves their packed colour unchanged; their own u
// and v are ignored.
void GlGraphics::emit_tris(const std::vector<Vertex>& v, Prim kind, bool textured) {
  float wu = 0, wv = 0;
  if (!textured) white_uv(wu, wv);
  auto put = [&](const Vertex& p) {
    push_vertex(p.x, p.y, textured ? p.u : wu, textured ? p.v : wv, pack(p.colour, p.alpha));
  };
  // Widens a segment into a quad one unit thick, half a unit to each side. The corners are copies
  // of a, b, b, a, so each end keeps its own colour and alpha. Repeated points are skipped, as
  // they give no direction to divide by.
  auto line = [&](const Vertex& a, const Vertex& b) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len == 0) return;
    const float nx = float(-(b.y - a.y) / len / 2), ny = float((b.x - a.x) / len / 2);
    Vertex q[4] = {a, b, b, a};
    q[0].x += nx, q[0].y += ny, q[1].x += nx, q[1].y += ny;
    q[2].x -= nx, q[2].y -= ny, q[3].x -= nx, q[3].y -= ny;
    for (int k : {0, 1, 2, 0, 2, 3}) put(q[k]);
  };
  switch (kind) {
    case Prim::TriangleList:
      // Writing the test as i + 2 < size leaves out an incomplete last triangle and avoids
      // unsigned underflow on an empty list.
      for (size_t i = 0; i + 2 < v.size(); i += 3) {
        put(v[i]);
        put(v[i + 1]);
        put(v[i + 2]);
      }
      break;
    case Prim::TriangleStrip:
      // Each vertex from the third on forms a triangle with the two before it: four vertices give
      // 0, 1, 2 and 1, 2, 3.
      for (size_t i = 2; i < v.size(); ++i) {
        put(v[i - 2]);
        put(v[i - 1]);
        put(v[i]);
      }
      break;
    case Prim::LineStrip:
      for (size_t i = 1; i < v.size(); ++i) line(v[i - 1], v[i]);
      break;
    case Prim::LineList:
      // Vertices pair up as 0-1, 2-3 and so on; an odd one at the end is dropped.
      for (size_t i = 1; i < v.size(); i += 2) line(v[i - 1], v[i]);
      break;
  }
}

void GlGraphics::draw_primitive(Prim kind, const std::vector<Vertex>& v) {
  if (alive_) emit_tris(v, kind, false);
}

void GlGraphics::draw_primitive_textured(Prim kind, const std::vector<Vertex>& v, int image, int frame) {
  const Placed* p = placed(image);
  if (!alive_ || !p || p->tex.empty()) return;
  GLuint t = p->tex[frame_of(frame, static_cast<int>(p->tex.size()))];
  if (!t) return;
  use_texture(t);
  // Only the triangle kinds use the image's UVs; line kinds are drawn in their plain vertex
  // colours.
  emit_tris(v, kind, kind == Prim::TriangleList || kind == Prim::TriangleStrip);
}

// Colours are packed into the data here, so later changes to the current colour or alpha do not
// affect a frozen buffer. The returned handle stays valid until delete_vertex_buffer.
int GlGraphics::freeze_vertices(const std::vector<Vertex>& v) {
  if (!alive_) return -1;
  std::vector<BatchVertex> data;
  data.reserve(v.size());
  for (const Vertex& p : v) {
    std::uint32_t c = pack(p.colour, p.alpha);
    data.push_back({p.x, p.y, p.u, p.v, std::uint8_t(c & 0xFF), std::uint8_t((c >> 8) & 0xFF),
                    std::uint8_t((c >> 16) & 0xFF), std::uint8_t(c >> 24)});
  }
  Buffer b;
  glGenBuffers(1, &b.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(BatchVertex)), data.data(),
               GL_STATIC_DRAW);
  b.count = static_cast<GLsizei>(data.size());
  int h = next_buffer_++;
  buffers_[h] = b;
  return h;
}

void GlGraphics::draw_vertex_buffer(int buffer, Prim kind, int image, int frame) {
  auto it = buffers_.find(buffer);
  if (!alive_ || it == buffers_.end()) return;
  GLuint tex = 0;
  if (const Placed* p = image >= 0 ? placed(image) : nullptr; p && !p->tex.empty()) {
    tex = p->tex[frame_of(frame, static_cast<int>(p->tex.size()))];
  }
  if (!tex) {
    float u, v;
    // The UV results are not used; the call is made for batch_tex_, read just below. Frozen
    // vertices keep their own UVs, so those left at (0, 0) show their plain colour.
    white_uv(u, v);  // UV (0, 0) of a page is white
    tex = batch_tex_;
  }
  // Anything still queued was drawn earlier and must reach the output before this buffer, or the
  // drawing order would change.
  flush();
  bind_program(tex);
  attrib_pointers(it->second.vbo);
  GLenum mode = kind == Prim::TriangleStrip  ? GL_TRIANGLE_STRIP
                : kind == Prim::TriangleList ? GL_TRIANGLES
                : kind == Prim::LineStrip    ? GL_LINE_STRIP
                                             : GL_LINES;
  glDrawArrays(mode, 0, it->second.count);
  ++calls_;
  // Points the layout back at the batch's own buffer; otherwise the next batch would read its
  // vertices from the frozen one.
  attrib_pointers(vbo_);
}

// The handle is forgotten even when the context is gone; only the GL call depends on alive_.
// Unknown handles are ignored.
void GlGraphics::delete_vertex_buffer(int buffer) {
  auto it = buffers_.find(buffer);
  if (it == buffers_.end()) return;
  if (alive_) glDeleteBuffers(1, &it->second.vbo);
  buffers_.erase(it);
}

}  // namespace plat
