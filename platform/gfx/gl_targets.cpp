// GlGraphics: render targets and which buffer drawing goes to.
#include "platform/gfx/gl_graphics.h"

#include <algorithm>

#include "platform/gfx/gl_internal.h"
#include "platform/runtime/engine.h"

namespace plat {

using namespace gl;

// Maps l..r and t..b onto -1..1 in clip space. With l = 0 and r = 200 the scale is 0.01 and the
// offset -1, so x = 0 lands on -1 and x = 200 on 1. The top edge also maps to -1, which GL puts in
// the framebuffer's first row, so pictures are stored top row first.
void GlGraphics::set_projection(double l, double t, double r, double b) {
  proj_.fill(0);
  proj_[0] = static_cast<float>(2.0 / (r - l));
  proj_[5] = static_cast<float>(2.0 / (b - t));
  proj_[10] = -1;
  proj_[12] = static_cast<float>(-(r + l) / (r - l));
  proj_[13] = static_cast<float>(-(b + t) / (b - t));
  proj_[15] = 1;
}

// Picks the output by priority: the innermost render target, then the GUI on the screen buffer,
// then the game surface seen through the camera. Viewport and projection change along with it, so
// this has to run after anything that binds another framebuffer.
void GlGraphics::bind_output() {
  if (!alive_) return;
  if (!target_stack_.empty()) {
    // The subscript would insert an empty entry for an unknown handle, so the stack must hold only
    // live targets; free_target and lose_targets keep it that way.
    const Fbo& f = targets_[target_stack_.back()];
    glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
    glViewport(0, 0, f.w, f.h);
    set_projection(0, 0, f.w, f.h);
  } else if (in_gui_) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glViewport(0, 0, screen_.w, screen_.h);
    double gw = has_engine() ? eng().gui_w() : display_w_, gh = has_engine() ? eng().gui_h() : display_h_;
    // A GUI size of zero would divide by zero in set_projection, so 1 stands in for it.
    set_projection(0, 0, gw > 0 ? gw : 1, gh > 0 ? gh : 1);
  } else {
    // The game surface is made on first use.
    if (!surface_.fbo) make_fbo(surface_, surface_width(), surface_height());
    glBindFramebuffer(GL_FRAMEBUFFER, surface_.fbo);
    glViewport(0, 0, surface_.w, surface_.h);
    set_projection(cam_x_, cam_y_, cam_x_ + cam_w_, cam_y_ + cam_h_);
  }
}

// Leaves the new framebuffer bound on success, so callers go on to bind an output. Sizes below 1
// are raised to 1; a size over the GL limit fails before anything is allocated or written to f.
bool GlGraphics::make_fbo(Fbo& f, int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  GLint max_tex = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_tex);
  if (w > max_tex || h > max_tex) return false;
  f.w = w;
  f.h = h;
  glGenTextures(1, &f.tex);
  glBindTexture(GL_TEXTURE_2D, f.tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &f.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, f.tex, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    free_fbo(f);
    return false;
  }
  // Storage allocated without data has undefined contents, so it is cleared to transparent black.
  // glClear obeys the colour mask, which is why all channels are opened first.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  apply_blend();
  return true;
}

void GlGraphics::free_fbo(Fbo& f) {
  if (alive_) {
    if (f.fbo) glDeleteFramebuffers(1, &f.fbo);
    if (f.tex) glDeleteTextures(1, &f.tex);
  }
  // Resetting the struct zeroes the names, so freeing the same Fbo again does nothing.
  f = Fbo{};
}

std::vector<std::uint8_t> GlGraphics::read_fbo(const Fbo& f, int x, int y, int w, int h) {
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
  // Queued drawing has to land in its framebuffer before the binding changes and the pixels are
  // read.
  flush();
  glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  bind_output();
  return px;
}

int GlGraphics::create_target(int w, int h) {
  Fbo f;
  if (!alive_ || w <= 0 || h <= 0 || !make_fbo(f, w, h)) {
    log_line("render target " + std::to_string(w) + " x " + std::to_string(h) + " cannot be made");
    // make_fbo may have left another framebuffer bound, on failure as well as on success, so both
    // paths restore the current output.
    if (alive_) bind_output();
    return -1;
  }
  int t = next_target_++;
  targets_[t] = f;
  bind_output();
  return t;
}

bool GlGraphics::target_exists(int target) const { return targets_.count(target) != 0; }

int GlGraphics::target_width(int target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.w;
}

int GlGraphics::target_height(int target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.h;
}

// Targets nest: each call pushes one, and reset_target returns to the one before it.
bool GlGraphics::set_target(int target) {
  if (!alive_ || !target_exists(target)) return false;
  // The queue still belongs to the previous output and must be drawn there before the binding
  // moves.
  flush();
  target_stack_.push_back(target);
  bind_output();
  return true;
}

bool GlGraphics::reset_target() {
  if (target_stack_.empty()) return false;
  flush();
  target_stack_.pop_back();
  bind_output();
  return true;
}

void GlGraphics::free_target(int target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  // Queued quads may sample this target or be bound for it, so they are drawn while its texture
  // still exists.
  flush();
  free_fbo(it->second);
  targets_.erase(it);
  const size_t before = target_stack_.size();
  // A target can be on the stack more than once, and each occurrence goes: freeing 1 turns 1, 2, 1
  // into 2. The output is rebound only if something was removed.
  target_stack_.erase(std::remove(target_stack_.begin(), target_stack_.end(), target), target_stack_.end());
  if (target_stack_.size() != before) bind_output();
}

void GlGraphics::draw_fbo(const Fbo& f, double x, double y, double w, double h, std::uint32_t rgba) {
  if (!f.tex) return;
  use_texture(f.tex);
  const float xs[4] = {float(x), float(x + w), float(x + w), float(x)};
  const float ys[4] = {float(y), float(y), float(y + h), float(y + h)};
  // v runs from 0 at the top, matching the top-first rows that set_projection produces, so the
  // picture is not flipped.
  const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  push_quad(xs, ys, us, vs, rgba);
}

void GlGraphics::draw_target(int target, double x, double y, double xscale, double yscale, Colour c,
                             double alpha) {
  auto it = targets_.find(target);
  if (!alive_ || it == targets_.end()) return;
  draw_fbo(it->second, x, y, it->second.w * xscale, it->second.h * yscale, pack(c, alpha));
}

void GlGraphics::draw_target_stretched(int target, double x, double y, double w, double h, Colour c,
                                       double alpha) {
  auto it = targets_.find(target);
  if (!alive_ || it == targets_.end()) return;
  draw_fbo(it->second, x, y, w, h, pack(c, alpha));
}

// Gives four bytes per pixel, RGBA with the top row first, or an empty vector for an unknown
// target.
std::vector<std::uint8_t> GlGraphics::read_target(int target) {
  auto it = targets_.find(target);
  if (!alive_ || it == targets_.end()) return {};
  return read_fbo(it->second, 0, 0, it->second.w, it->second.h);
}

bool GlGraphics::save_target_png(int target, const std::string& path) {
  auto it = targets_.find(target);
  if (!alive_ || it == targets_.end()) return false;
  std::vector<std::uint8_t> px = read_fbo(it->second, 0, 0, it->second.w, it->second.h);
  std::string error;
  if (!write_png(path, px, it->second.w, it->second.h, error)) {
    log_line("cannot save " + path + ": " + error);
    return false;
  }
  return true;
}

// Drops every target at once; handles given out before are unknown afterwards. With the stack
// empty, drawing returns to the GUI or the game surface.
void GlGraphics::lose_targets() {
  flush();
  for (auto& [h, f] : targets_) free_fbo(f);
  targets_.clear();
  target_stack_.clear();
  bind_output();
}

}  // namespace plat
