#include "platform/gfx/gl_graphics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/runtime/engine.h"
#include "platform/runtime/instance.h"

namespace plat {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_col;
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_col;
out vec2 v_pos;
void main() {
  v_uv = a_uv;
  v_col = a_col;
  v_pos = a_pos;
  gl_Position = u_proj * vec4(a_pos, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_col;
uniform sampler2D u_tex;
out vec4 o_col;
void main() { o_col = texture(u_tex, v_uv) * v_col; }
)";

std::uint32_t pack(Colour c, double alpha) {
  double a = std::clamp(alpha, 0.0, 1.0);
  std::uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  auto ab = static_cast<std::uint32_t>(std::lround(a * 255.0));
  return r | (g << 8) | (b << 16) | (ab << 24);
}

void log_line(const std::string& s) {
  if (has_engine()) {
    eng().log().line(s);
  } else {
    std::fprintf(stderr, "%s\n", s.c_str());
  }
}

// RGBA32 pixels of a PNG, or empty.
std::vector<std::uint8_t> read_png(const std::string& path, int& w, int& h) {
  std::vector<std::uint8_t> px;
  SDL_Surface* s = IMG_Load(path.c_str());
  if (!s) return px;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return px;
  w = c->w;
  h = c->h;
  px.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    std::memcpy(&px[static_cast<size_t>(y) * w * 4], static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch,
                static_cast<size_t>(w) * 4);
  }
  SDL_FreeSurface(c);
  return px;
}

// Writes through a temporary file so a crash never leaves half a PNG.
bool write_png(const std::string& path, std::vector<std::uint8_t>& px, int w, int h, std::string& error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  const std::string tmp = path + ".tmp";
  int rc = IMG_SavePNG(s, tmp.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = IMG_GetError();
    std::remove(tmp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = ec.message();
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

void attrib_pointers(GLuint vbo) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizei stride = sizeof(float) * 4 + 4;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 2));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(sizeof(float) * 4));
}

int frame_of(double frame, int frames) {
  if (frames <= 0) return 0;
  long f = static_cast<long>(std::floor(frame));
  f %= frames;
  if (f < 0) f += frames;
  return static_cast<int>(f);
}

}  // namespace

GlGraphics::GlGraphics(const std::string& asset_dir, int display_w, int display_h)
    : display_w_(std::max(1, display_w)), display_h_(std::max(1, display_h)), asset_dir_(asset_dir) {
  read_index(asset_dir);
}

GlGraphics::~GlGraphics() { release_gl(); }

void GlGraphics::read_index(const std::string& asset_dir) {
  if (asset_dir.empty()) return;
  std::ifstream in(asset_dir + "/sprites.json");
  if (!in) return;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("images") || !j["images"].is_object()) {
    std::fprintf(stderr, "colours: %s/sprites.json is not a valid image index\n", asset_dir.c_str());
    return;
  }
  for (auto& [name, e] : j["images"].items()) {
    if (name == "spr_gear" || !e.is_object() || !e.contains("file") || !e["file"].is_string()) continue;
    ImageInfo i;
    i.name = name;
    i.builtin = true;
    i.path = asset_dir + "/" + e["file"].get<std::string>();
    i.frames = std::max(1, e.value("frames", 1));
    i.width = e.value("width", 0);
    i.height = e.value("height", 0);
    i.xorig = e.value("xorig", 0.0);
    i.yorig = e.value("yorig", 0.0);
    add_image(std::move(i));
  }
}

bool GlGraphics::init(std::string& error) {
  const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!ver) {
    error = "no OpenGL ES context";
    return false;
  }
  std::string log;
  GLuint prog = compile(kVertex, kFragment, log);
  if (!prog) {
    error = "the default shader does not compile: " + log;
    return false;
  }
  alive_ = true;
  programs_.push_back({"", prog, glGetUniformLocation(prog, "u_proj"), glGetUniformLocation(prog, "u_tex")});
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  attrib_pointers(vbo_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  apply_blend();
  if (!make_fbo(screen_, display_w_, display_h_)) {
    error = "cannot make the screen buffer";
    alive_ = false;
    return false;
  }
  in_gui_ = true;
  bind_output();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  in_gui_ = false;
  return true;
}

void GlGraphics::release_gl() {
  if (!alive_) return;
  for (auto& [h, f] : targets_) free_fbo(f);
  targets_.clear();
  free_fbo(surface_);
  free_fbo(screen_);
  for (auto& [h, p] : placed_) {
    if (p.own_texture) {
      for (GLuint t : p.tex) glDeleteTextures(1, &t);
    }
  }
  placed_.clear();
  for (GLuint t : pages_) glDeleteTextures(1, &t);
  pages_.clear();
  for (auto& [h, b] : buffers_) glDeleteBuffers(1, &b.vbo);
  buffers_.clear();
  for (Program& p : programs_) glDeleteProgram(p.id);
  programs_.clear();
  for (auto& [n, f] : fonts_) f->release();
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  alive_ = false;
}

// --- Images ---

GLuint GlGraphics::make_texture(const std::uint8_t* rgba, int w, int h, bool smooth) const {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  const GLint f = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

void GlGraphics::ensure_atlas_pages() const {
  for (int p : atlas_.new_pages()) {
    const int s = atlas_.page_size();
    std::vector<std::uint8_t> px(static_cast<size_t>(s) * s * 4, 0);
    for (int y = 0; y < Atlas::kWhiteSize; ++y) {
      for (int x = 0; x < Atlas::kWhiteSize; ++x) std::fill_n(&px[(static_cast<size_t>(y) * s + x) * 4], 4, 255);
    }
    if (static_cast<int>(pages_.size()) <= p) pages_.resize(p + 1, 0);
    pages_[p] = make_texture(px.data(), s, s, false);
  }
}

void GlGraphics::place_pixels(int image, const std::uint8_t* rgba, int frame_w, int h, int frames, bool smooth,
                              bool atlas) const {
  Placed pl;
  const int strip_w = frame_w * frames;
  GLint max_tex = 2048;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_tex);
  if (!atlas && strip_w <= max_tex && h <= max_tex) {
    GLuint t = make_texture(rgba, strip_w, h, smooth);
    pl.own_texture = true;
    pl.tex.assign(frames, t);
    for (int f = 0; f < frames; ++f) {
      pl.uv.push_back({static_cast<float>(f) / frames, 0, static_cast<float>(f + 1) / frames, 1});
    }
    placed_[image] = std::move(pl);
    return;
  }
  const float s = static_cast<float>(atlas_.page_size());
  std::vector<std::uint8_t> block;
  for (int f = 0; f < frames; ++f) {
    // One pixel of each edge is repeated around the frame, so filtering never reads a neighbour.
    const int bw = frame_w + 2, bh = h + 2;
    Atlas::Place at = atlas ? atlas_.reserve(bw, bh) : Atlas::Place{};
    block.assign(static_cast<size_t>(bw) * bh * 4, 0);
    for (int y = 0; y < bh; ++y) {
      const int sy = std::clamp(y - 1, 0, h - 1);
      for (int x = 0; x < bw; ++x) {
        const int sx = std::clamp(x - 1, 0, frame_w - 1);
        std::memcpy(&block[(static_cast<size_t>(y) * bw + x) * 4],
                    &rgba[(static_cast<size_t>(sy) * strip_w + f * frame_w + sx) * 4], 4);
      }
    }
    if (at.page < 0) {
      if (bw > max_tex || bh > max_tex) {
        pl.tex.push_back(0);
        pl.uv.push_back({});
        continue;
      }
      GLuint t = make_texture(block.data(), bw, bh, smooth);
      pl.own_texture = true;
      pl.tex.push_back(t);
      pl.uv.push_back({1.0f / bw, 1.0f / bh, static_cast<float>(bw - 1) / bw, static_cast<float>(bh - 1) / bh});
      continue;
    }
    ensure_atlas_pages();
    glBindTexture(GL_TEXTURE_2D, pages_[at.page]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    pl.tex.push_back(pages_[at.page]);
    pl.uv.push_back({(at.x + 1) / s, (at.y + 1) / s, (at.x + 1 + frame_w) / s, (at.y + 1 + h) / s});
  }
  placed_[image] = std::move(pl);
}

int GlGraphics::gear_for_failed(ImageInfo& info) const {
  const ImageInfo* g = mutable_info(gear());
  info.width = g->width;
  info.height = g->height;
  info.frames = 1;
  info.xorig = g->xorig;
  info.yorig = g->yorig;
  info.solid = g->solid;
  return gear();
}

void GlGraphics::load_pixels(int image, ImageInfo& info) const {
  info.pixels_loaded = true;
  if (!alive_ || info.path.empty() || placed_.count(image)) return;
  int w = 0, h = 0;
  std::vector<std::uint8_t> px = read_png(info.path, w, h);
  if (px.empty() || w % info.frames != 0) {
    std::fprintf(stderr, "colours: image %s: cannot use %s%s\n", info.name.c_str(), info.path.c_str(),
                 px.empty() ? "" : " (width is not a whole number of frames)");
    gear_for_failed(info);
    placed(gear());
    placed_[image] = placed_[gear()];
    placed_[image].own_texture = false;
    return;
  }
  // The file's own size wins over the index.
  info.width = w / info.frames;
  info.height = h;
  info.solid = solid_from_rgba(px.data(), info.width, h, info.frames);
  place_pixels(image, px.data(), info.width, h, info.frames, false, true);
}

const GlGraphics::Placed* GlGraphics::placed(int image) const {
  auto it = placed_.find(image);
  if (it != placed_.end()) return &it->second;
  if (!alive_) return nullptr;
  if (image == gear()) {
    std::vector<std::uint8_t> px = gear_pixels(kGearSize);
    place_pixels(image, px.data(), kGearSize, kGearSize, 1, false, true);
    return &placed_[image];
  }
  ImageInfo* i = mutable_info(image);
  if (!i || i->pixels_loaded) return nullptr;
  image_info(image);
  it = placed_.find(image);
  return it == placed_.end() ? nullptr : &it->second;
}

void GlGraphics::image_deleted(int image) {
  auto it = placed_.find(image);
  if (it == placed_.end()) return;
  flush();
  if (it->second.own_texture && alive_) {
    std::vector<GLuint> done;
    for (GLuint t : it->second.tex) {
      if (t && std::find(done.begin(), done.end(), t) == done.end()) {
        glDeleteTextures(1, &t);
        done.push_back(t);
      }
    }
  }
  placed_.erase(it);
}

int GlGraphics::load_image(const std::string& path, int frames, bool remove_back, bool smooth, double xorig,
                           double yorig) {
  if (!alive_ || frames < 1) return gear();
  int w = 0, h = 0;
  std::vector<std::uint8_t> px = read_png(path, w, h);
  if (px.empty() || w % frames != 0) return gear();
  if (remove_back) {
    const std::uint8_t* key = &px[static_cast<size_t>(h - 1) * w * 4];
    const std::uint8_t kr = key[0], kg = key[1], kb = key[2];
    for (size_t i = 0; i < px.size(); i += 4) {
      if (px[i] == kr && px[i + 1] == kg && px[i + 2] == kb) px[i + 3] = 0;
    }
  }
  ImageInfo i;
  i.name = std::filesystem::path(path).stem().string();
  i.path = path;
  i.frames = frames;
  i.width = w / frames;
  i.height = h;
  i.xorig = xorig;
  i.yorig = yorig;
  i.solid = solid_from_rgba(px.data(), i.width, h, frames);
  i.pixels_loaded = true;
  int img = add_image(std::move(i));
  place_pixels(img, px.data(), w / frames, h, frames, smooth, false);
  return img;
}

int GlGraphics::image_from_fbo(const Fbo& f, int x, int y, int w, int h, double xorig, double yorig,
                               const std::string& name) {
  x = std::max(0, x);
  y = std::max(0, y);
  w = std::min(w, f.w - x);
  h = std::min(h, f.h - y);
  if (w <= 0 || h <= 0) return -1;
  std::vector<std::uint8_t> px = read_fbo(f, x, y, w, h);
  ImageInfo i;
  i.name = name;
  i.width = w;
  i.height = h;
  i.xorig = xorig;
  i.yorig = yorig;
  i.solid = solid_from_rgba(px.data(), w, h, 1);
  i.pixels_loaded = true;
  int img = add_image(std::move(i));
  place_pixels(img, px.data(), w, h, 1, true, false);
  return img;
}

int GlGraphics::image_from_target(int target, int x, int y, int w, int h, double xorig, double yorig) {
  auto it = targets_.find(target);
  if (!alive_ || it == targets_.end()) return -1;
  return image_from_fbo(it->second, x, y, w, h, xorig, yorig, "target");
}

int GlGraphics::image_from_surface(double xorig, double yorig) {
  if (!alive_ || !surface_.fbo) return -1;
  return image_from_fbo(surface_, 0, 0, surface_.w, surface_.h, xorig, yorig, "surface");
}

UvBox GlGraphics::image_uv(int image, int frame) const {
  const Placed* p = placed(image);
  if (!p || p->uv.empty()) return {};
  return p->uv[frame_of(frame, static_cast<int>(p->uv.size()))];
}

// --- Batch ---

void GlGraphics::use_texture(GLuint tex) {
  if (tex != batch_tex_) {
    flush();
    batch_tex_ = tex;
  }
}

void GlGraphics::white_uv(float& u, float& v) {
  // Every atlas page has white in its corner: primitives join a sprite batch.
  bool on_page = std::find(pages_.begin(), pages_.end(), batch_tex_) != pages_.end();
  if (!on_page) {
    if (pages_.empty()) {
      atlas_.reserve(1, 1);
      ensure_atlas_pages();
    }
    use_texture(pages_[0]);
  }
  u = v = 1.5f / static_cast<float>(atlas_.page_size());
}

void GlGraphics::push_vertex(float x, float y, float u, float v, std::uint32_t c) {
  batch_.push_back({x, y, u, v, static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                    static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>(c >> 24)});
}

void GlGraphics::push_quad(const float* xs, const float* ys, const float* us, const float* vs, std::uint32_t c) {
  static const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int k : order) push_vertex(xs[k], ys[k], us[k], vs[k], c);
}

void GlGraphics::flush() {
  if (!alive_ || batch_.empty()) return;
  const Program& p = programs_[program_];
  glUseProgram(p.id);
  glUniformMatrix4fv(p.proj, 1, GL_FALSE, proj_.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batch_tex_);
  if (p.tex >= 0) glUniform1i(p.tex, 0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(BatchVertex)), batch_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  ++calls_;
  batch_.clear();
}

void GlGraphics::apply_blend() {
  if (blending_) {
    glEnable(GL_BLEND);
  } else {
    glDisable(GL_BLEND);
  }
  if (blend_ == BlendMode::Add) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, alpha_write_ ? GL_TRUE : GL_FALSE);
}

void GlGraphics::set_blend(BlendMode m) {
  if (m == blend_) return;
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

void GlGraphics::set_projection(double l, double t, double r, double b) {
  proj_.fill(0);
  proj_[0] = static_cast<float>(2.0 / (r - l));
  proj_[5] = static_cast<float>(2.0 / (b - t));
  proj_[10] = -1;
  proj_[12] = static_cast<float>(-(r + l) / (r - l));
  proj_[13] = static_cast<float>(-(b + t) / (b - t));
  proj_[15] = 1;
}

void GlGraphics::bind_output() {
  if (!alive_) return;
  if (!target_stack_.empty()) {
    const Fbo& f = targets_[target_stack_.back()];
    glBindFramebuffer(GL_FRAMEBUFFER, f.fbo);
    glViewport(0, 0, f.w, f.h);
    set_projection(0, 0, f.w, f.h);
  } else if (in_gui_) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glViewport(0, 0, screen_.w, screen_.h);
    double gw = has_engine() ? eng().gui_w() : display_w_, gh = has_engine() ? eng().gui_h() : display_h_;
    set_projection(0, 0, gw > 0 ? gw : 1, gh > 0 ? gh : 1);
  } else {
    if (!surface_.fbo) make_fbo(surface_, surface_width(), surface_height());
    glBindFramebuffer(GL_FRAMEBUFFER, surface_.fbo);
    glViewport(0, 0, surface_.w, surface_.h);
    set_projection(cam_x_, cam_y_, cam_x_ + cam_w_, cam_y_ + cam_h_);
  }
}

// --- Frame ---

void GlGraphics::begin_frame() {
  if (!alive_) return;
  flush();
  calls_at_frame_ = calls_;
  target_stack_.clear();
  in_frame_ = true;
  in_gui_ = false;
  Colour back = kBlack;
  if (has_engine()) {
    Engine& e = eng();
    const View& v = e.view();
    if (v.enabled) {
      cam_x_ = v.x, cam_y_ = v.y, cam_w_ = v.w, cam_h_ = v.h;
    } else if (e.room()) {
      cam_x_ = 0, cam_y_ = 0, cam_w_ = e.room()->width, cam_h_ = e.room()->height;
    }
    if (cam_w_ == 0) cam_w_ = 1;
    if (cam_h_ == 0) cam_h_ = 1;
    if (e.room()) back = e.room()->background_colour;
  }
  const int sw = surface_width(), sh = surface_height();
  if (surface_.fbo && (surface_.w != sw || surface_.h != sh)) free_fbo(surface_);
  bind_output();
  glClearColor((back & 0xFF) / 255.0f, ((back >> 8) & 0xFF) / 255.0f, ((back >> 16) & 0xFF) / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlGraphics::begin_gui() {
  if (!alive_ || in_gui_) return;
  flush();
  target_stack_.clear();
  in_gui_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
  glViewport(0, 0, screen_.w, screen_.h);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  set_projection(0, 0, screen_.w, screen_.h);
  const bool was = blending_;
  const int prog = program_;
  program_ = 0;
  set_blending(false);
  draw_fbo(surface_, 0, 0, screen_.w, screen_.h, pack(kWhite, 1));
  flush();
  set_blending(was);
  program_ = prog;
  bind_output();
}

void GlGraphics::end_frame() {
  if (!alive_) return;
  if (in_frame_ && !in_gui_) begin_gui();
  flush();
  frame_calls_ = calls_ - calls_at_frame_;
  in_frame_ = false;
  in_gui_ = false;
  target_stack_.clear();
  bind_output();
}

void GlGraphics::set_display_size(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (w == display_w_ && h == display_h_) return;
  flush();
  display_w_ = w;
  display_h_ = h;
  if (alive_) {
    free_fbo(screen_);
    make_fbo(screen_, w, h);
  }
}

void GlGraphics::present_to_window(int w, int h) {
  if (!alive_) return;
  flush();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, screen_.w, screen_.h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  bind_output();
}

bool GlGraphics::save_screen_png(const std::string& path, std::string& error) {
  if (!alive_) {
    error = "no OpenGL ES context";
    return false;
  }
  std::vector<std::uint8_t> px = read_fbo(screen_, 0, 0, screen_.w, screen_.h);
  return write_png(path, px, screen_.w, screen_.h, error);
}

void GlGraphics::resize_surface(int w, int h) {
  if (w <= 0 || h <= 0) return;
  surface_req_w_ = w;
  surface_req_h_ = h;
}

int GlGraphics::surface_width() const {
  if (surface_req_w_ > 0) return surface_req_w_;
  return has_engine() ? std::max(1, eng().view().port_w) : display_w_;
}

int GlGraphics::surface_height() const {
  if (surface_req_h_ > 0) return surface_req_h_;
  return has_engine() ? std::max(1, eng().view().port_h) : display_h_;
}

void GlGraphics::set_vsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

// --- Drawing ---

void GlGraphics::clear(Colour c, double alpha) {
  if (!alive_) return;
  flush();
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor((c & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, ((c >> 16) & 0xFF) / 255.0f,
               static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
  glClear(GL_COLOR_BUFFER_BIT);
  apply_blend();
}

void GlGraphics::emit_frame(int image, int frame, double sx, double sy, double sw, double sh, double dx, double dy,
                            double dw, double dh, const Xform& xf, std::uint32_t rgba) {
  const Placed* p = placed(image);
  const ImageInfo* info = image_info(image);
  if (!p || !info || p->uv.empty() || info->width <= 0 || info->height <= 0) return;
  const int f = frame_of(frame, static_cast<int>(p->uv.size()));
  if (!p->tex[f]) return;
  const UvBox& uv = p->uv[f];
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
  if (!n.enabled || !whole || (std::abs(dw) == sw && std::abs(dh) == sh)) {
    emit_frame(image, frame, sx, sy, sw, sh, dx, dy, dw, dh, xf, rgba);
    return;
  }
  // Borders keep their size (shrunk together when the image is drawn smaller than them).
  auto cuts = [](double src, double dst, double a, double b, double* s, double* d) {
    const double sgn = dst < 0 ? -1 : 1, len = std::abs(dst);
    double k = a + b > len && a + b > 0 ? len / (a + b) : 1;
    s[0] = 0, s[1] = a, s[2] = src - b, s[3] = src;
    d[0] = 0, d[1] = sgn * a * k, d[2] = dst - sgn * b * k, d[3] = dst;
  };
  double su[4], du[4], sv[4], dv[4];
  cuts(sw, dw, n.left, n.right, su, du);
  cuts(sh, dh, n.top, n.bottom, sv, dv);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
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
  emit_image(image, static_cast<int>(std::floor(frame)), 0, 0, info->width, info->height, -info->xorig * xscale,
             -info->yorig * yscale, info->width * xscale, info->height * yscale, xf, pack(c, alpha));
}

void GlGraphics::draw_image_part(int image, double frame, double left, double top, double w, double h, double x,
                                 double y, double xscale, double yscale, Colour c, double alpha) {
  const ImageInfo* info = image_info(image);
  if (!info || !alive_) return;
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
  emit_frame(image, static_cast<int>(std::floor(frame)), left, top, w, h, 0, 0, w * xscale, h * yscale,
             Xform{x, y, 1, 0}, pack(c, alpha));
}

void GlGraphics::draw_image_stretched(int image, double frame, double x, double y, double w, double h, Colour c,
                                      double alpha) {
  const ImageInfo* info = image_info(image);
  if (!info || !alive_) return;
  emit_image(image, static_cast<int>(std::floor(frame)), 0, 0, info->width, info->height, 0, 0, w, h,
             Xform{x, y, 1, 0}, pack(c, alpha));
}

void GlGraphics::thick_line(double x1, double y1, double x2, double y2, double width, std::uint32_t rgba) {
  const double len = std::hypot(x2 - x1, y2 - y1);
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
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const std::uint32_t c = pack(colour_, alpha_);
  if (outline) {
    // One unit inside the edges.
    draw_rect_gradient(x1, y1, x2, y1 + 1, colour_, colour_, false);
    draw_rect_gradient(x1, y2 - 1, x2, y2, colour_, colour_, false);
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

void GlGraphics::draw_rect_gradient(double x1, double y1, double x2, double y2, Colour left, Colour right,
                                    bool outline) {
  if (!alive_) return;
  if (outline) {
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

void GlGraphics::draw_round_rect(double x1, double y1, double x2, double y2, double rx, double ry, bool outline) {
  if (!alive_) return;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  rx = std::clamp(rx, 0.0, (x2 - x1) / 2);
  ry = std::clamp(ry, 0.0, (y2 - y1) / 2);
  const int seg = 8;
  std::vector<Vertex> ring;
  const double cx[4] = {x2 - rx, x1 + rx, x1 + rx, x2 - rx}, cy[4] = {y1 + ry, y1 + ry, y2 - ry, y2 - ry};
  for (int corner = 0; corner < 4; ++corner) {
    for (int k = 0; k <= seg; ++k) {
      double a = (corner * 90.0 + k * 90.0 / seg) * kDeg;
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
  const int seg = std::clamp(static_cast<int>(r / 2), 24, 128);
  std::vector<Vertex> ring;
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

void GlGraphics::emit_tris(const std::vector<Vertex>& v, Prim kind, bool textured) {
  float wu = 0, wv = 0;
  if (!textured) white_uv(wu, wv);
  auto put = [&](const Vertex& p) {
    push_vertex(p.x, p.y, textured ? p.u : wu, textured ? p.v : wv, pack(p.colour, p.alpha));
  };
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
      for (size_t i = 0; i + 2 < v.size(); i += 3) {
        put(v[i]);
        put(v[i + 1]);
        put(v[i + 2]);
      }
      break;
    case Prim::TriangleStrip:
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
  emit_tris(v, kind, kind == Prim::TriangleList || kind == Prim::TriangleStrip);
}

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
    white_uv(u, v);  // UV (0, 0) of a page is white
    tex = batch_tex_;
  }
  flush();
  const Program& p = programs_[program_];
  glUseProgram(p.id);
  glUniformMatrix4fv(p.proj, 1, GL_FALSE, proj_.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex);
  if (p.tex >= 0) glUniform1i(p.tex, 0);
  glBindVertexArray(vao_);
  attrib_pointers(it->second.vbo);
  GLenum mode = kind == Prim::TriangleStrip  ? GL_TRIANGLE_STRIP
                : kind == Prim::TriangleList ? GL_TRIANGLES
                : kind == Prim::LineStrip    ? GL_LINE_STRIP
                                             : GL_LINES;
  glDrawArrays(mode, 0, it->second.count);
  ++calls_;
  attrib_pointers(vbo_);
}

void GlGraphics::delete_vertex_buffer(int buffer) {
  auto it = buffers_.find(buffer);
  if (it == buffers_.end()) return;
  if (alive_) glDeleteBuffers(1, &it->second.vbo);
  buffers_.erase(it);
}

// --- Text ---

Font* GlGraphics::font() {
  auto it = fonts_.find(font_name_);
  if (it != fonts_.end()) return it->second->is_open() ? it->second.get() : nullptr;
  const std::string noto = "/usr/share/fonts/truetype/noto/", dejavu = "/usr/share/fonts/truetype/dejavu/";
  const bool bold = font_name_ != "font1";
  const int px = font_name_ == "font1" ? 20 : font_name_ == "font2" ? 34 : 60;
  std::vector<std::string> paths = {asset_dir_ + "/fonts/" + font_name_ + ".ttf",
                                    noto + (bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf"),
                                    dejavu + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")};
  auto f = std::make_unique<Font>();
  if (!f->open(paths, px)) std::fprintf(stderr, "colours: no face for the font %s\n", font_name_.c_str());
  Font* out = f->is_open() ? f.get() : nullptr;
  fonts_[font_name_] = std::move(f);
  return out;
}

bool GlGraphics::set_font(const std::string& name) {
  if (name != "font1" && name != "font2" && name != "fnt_age") return false;
  font_name_ = name;
  return true;
}

namespace {
std::vector<std::u32string> split_lines(const std::u32string& s) {
  std::vector<std::u32string> out(1);
  for (char32_t c : s) {
    if (c == '\n') {
      out.emplace_back();
    } else if (c != '\r') {
      out.back().push_back(c);
    }
  }
  return out;
}

double line_width(Font& f, const std::u32string& line) {
  double w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += f.glyph(line[i]).advance;
    if (i > 0) w += f.kerning(line[i - 1], line[i]);
  }
  return w;
}
}  // namespace

double GlGraphics::text_width(const std::string& text) {
  Font* f = font();
  if (!f) return 0;
  double w = 0;
  for (const auto& l : split_lines(utf8_decode(text))) w = std::max(w, line_width(*f, l));
  return w;
}

double GlGraphics::text_height(const std::string& text) {
  Font* f = font();
  if (!f) return 0;
  return static_cast<double>(split_lines(utf8_decode(text)).size()) * f->line_height();
}

void GlGraphics::draw_text(double x, double y, const std::string& text, double xscale, double yscale,
                           double angle) {
  Font* f = font();
  if (!alive_ || !f) return;
  const auto lines = split_lines(utf8_decode(text));
  const double lh = f->line_height(), total = lh * static_cast<double>(lines.size());
  const double top = valign_ == VAlign::Top ? 0 : valign_ == VAlign::Middle ? -total / 2 : -total;
  // Glyph pictures first: making one may bind the font's texture.
  for (const auto& l : lines) {
    for (char32_t c : l) f->glyph(c);
  }
  use_texture(f->texture());
  Xform xf{x, y, std::cos(angle * kDeg), std::sin(angle * kDeg)};
  const std::uint32_t rgba = pack(colour_, alpha_);
  for (size_t n = 0; n < lines.size(); ++n) {
    const double w = line_width(*f, lines[n]);
    double pen = halign_ == HAlign::Left ? 0 : halign_ == HAlign::Centre ? -std::round(w / 2) : -w;
    const double ly = top + lh * static_cast<double>(n);
    for (size_t i = 0; i < lines[n].size(); ++i) {
      if (i > 0) pen += f->kerning(lines[n][i - 1], lines[n][i]);
      const Font::Glyph& g = f->glyph(lines[n][i]);
      if (g.ok && g.w > 0) {
        float xs[4], ys[4];
        const double gx0 = pen * xscale, gx1 = (pen + g.w) * xscale, gy0 = ly * yscale, gy1 = (ly + g.h) * yscale;
        xf.apply(gx0, gy0, xs[0], ys[0]);
        xf.apply(gx1, gy0, xs[1], ys[1]);
        xf.apply(gx1, gy1, xs[2], ys[2]);
        xf.apply(gx0, gy1, xs[3], ys[3]);
        const float us[4] = {g.u0, g.u1, g.u1, g.u0}, vs[4] = {g.v0, g.v0, g.v1, g.v1};
        push_quad(xs, ys, us, vs, rgba);
      }
      pen += g.advance;
    }
  }
}

// --- Render targets ---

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
  f = Fbo{};
}

std::vector<std::uint8_t> GlGraphics::read_fbo(const Fbo& f, int x, int y, int w, int h) {
  std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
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

bool GlGraphics::set_target(int target) {
  if (!alive_ || !target_exists(target)) return false;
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
  flush();
  free_fbo(it->second);
  targets_.erase(it);
  const size_t before = target_stack_.size();
  target_stack_.erase(std::remove(target_stack_.begin(), target_stack_.end(), target), target_stack_.end());
  if (target_stack_.size() != before) bind_output();
}

void GlGraphics::draw_fbo(const Fbo& f, double x, double y, double w, double h, std::uint32_t rgba) {
  if (!f.tex) return;
  use_texture(f.tex);
  const float xs[4] = {float(x), float(x + w), float(x + w), float(x)};
  const float ys[4] = {float(y), float(y), float(y + h), float(y + h)};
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

void GlGraphics::lose_targets() {
  flush();
  for (auto& [h, f] : targets_) free_fbo(f);
  targets_.clear();
  target_stack_.clear();
  bind_output();
}

// --- Shaders ---

GLuint GlGraphics::compile(const std::string& vs, const std::string& fs, std::string& log) {
  auto stage = [&log](GLenum kind, const std::string& src) -> GLuint {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char buf[1024] = {};
      glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
      log += buf;
      glDeleteShader(s);
      return 0;
    }
    return s;
  };
  GLuint v = stage(GL_VERTEX_SHADER, vs), f = stage(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glBindAttribLocation(p, 0, "a_pos");
  glBindAttribLocation(p, 1, "a_uv");
  glBindAttribLocation(p, 2, "a_col");
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[1024] = {};
    glGetProgramInfoLog(p, sizeof buf - 1, nullptr, buf);
    log += buf;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

int GlGraphics::add_shader(const std::string& name, const std::string& fragment, const std::string& vertex) {
  if (!alive_) return -1;
  if (int s = find_shader(name); s > 0) return s;
  std::string log;
  GLuint p = compile(vertex.empty() ? kVertex : vertex, fragment, log);
  if (!p) {
    log_line("shader " + name + " does not compile: " + log);
    return -1;
  }
  programs_.push_back({name, p, glGetUniformLocation(p, "u_proj"), glGetUniformLocation(p, "u_tex")});
  return static_cast<int>(programs_.size()) - 1;
}

int GlGraphics::find_shader(const std::string& name) const {
  for (size_t i = 1; i < programs_.size(); ++i) {
    if (programs_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool GlGraphics::set_shader(int shader) {
  if (shader < 1 || shader >= static_cast<int>(programs_.size())) return false;
  if (shader != program_) {
    flush();
    program_ = shader;
  }
  return true;
}

void GlGraphics::reset_shader() {
  if (program_ == 0) return;
  flush();
  program_ = 0;
}

int GlGraphics::shader_uniform(int shader, const std::string& name) {
  if (shader < 1 || shader >= static_cast<int>(programs_.size())) return -1;
  GLint loc = glGetUniformLocation(programs_[shader].id, name.c_str());
  if (loc < 0) return -1;
  uniforms_.push_back({shader, loc});
  return static_cast<int>(uniforms_.size());
}

void GlGraphics::set_uniform(int uniform, const std::vector<float>& v) {
  if (!alive_ || uniform < 1 || uniform > static_cast<int>(uniforms_.size()) || v.empty() || v.size() > 4) return;
  flush();
  const Uniform& u = uniforms_[uniform - 1];
  glUseProgram(programs_[u.shader].id);
  switch (v.size()) {
    case 1:
      glUniform1fv(u.loc, 1, v.data());
      break;
    case 2:
      glUniform2fv(u.loc, 1, v.data());
      break;
    case 3:
      glUniform3fv(u.loc, 1, v.data());
      break;
    default:
      glUniform4fv(u.loc, 1, v.data());
      break;
  }
}

void GlGraphics::set_uniform_bool(int uniform, bool value) {
  if (!alive_ || uniform < 1 || uniform > static_cast<int>(uniforms_.size())) return;
  flush();
  const Uniform& u = uniforms_[uniform - 1];
  glUseProgram(programs_[u.shader].id);
  glUniform1i(u.loc, value ? 1 : 0);
}

void GlGraphics::set_uniform_image(int uniform, int image, int frame) {
  if (!alive_ || uniform < 1 || uniform > static_cast<int>(uniforms_.size())) return;
  const Placed* p = placed(image);
  if (!p || p->tex.empty()) return;
  flush();
  const Uniform& u = uniforms_[uniform - 1];
  glUseProgram(programs_[u.shader].id);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, p->tex[frame_of(frame, static_cast<int>(p->tex.size()))]);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(u.loc, 1);
}

}  // namespace plat
