// GlGraphics: GL setup, images and their placing, the frame and the screen buffer.
#include "platform/gfx/gl_graphics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/gfx/gl_internal.h"
#include "platform/runtime/named_shaders.h"
#include "platform/runtime/engine.h"

namespace plat {

using namespace gl;

namespace {

// RGBA32 pixels of a PNG, or empty.
std::vector<std::uint8_t> read_png(const std::string& path, int& w, int& h) {
  // w and h are written only on success, so callers test for an empty result before they use them.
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
    // Copied row by row because a surface's pitch may be larger than w * 4, while the result has
    // no padding.
    std::memcpy(&px[static_cast<size_t>(y) * w * 4], static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch,
                static_cast<size_t>(w) * 4);
  }
  SDL_FreeSurface(c);
  return px;
}

}  // namespace

namespace {

// An SDL stream that appends what is written to a string, so a PNG is encoded in memory.
struct MemoryOut {
  // Borrowed: the string belongs to the caller of encode_png().
  std::string* bytes;
  // May lie past the end of the string; the next write fills the gap with zeros.
  Sint64 at = 0;
};

Sint64 mem_size(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<MemoryOut*>(rw->hidden.unknown.data1)->bytes->size()); }

// Follows the SDL contract: returns the new position, or -1 for one before the start, which leaves
// the old position as it was.
Sint64 mem_seek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* m = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
  const Sint64 size = static_cast<Sint64>(m->bytes->size());
  const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? m->at : size;
  if (base + offset < 0) return -1;
  m->at = base + offset;
  return m->at;
}

// The stream is for writing only, so a read reports that it got nothing.
size_t mem_read(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t mem_write(SDL_RWops* rw, const void* data, size_t size, size_t n) {
  auto* m = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
  const size_t len = size * n;
  // Grows the string but never shortens it: with 10 bytes held, 3 written at position 4 keep the
  // size at 10, and 5 written at position 8 make it 13.
  if (m->bytes->size() < static_cast<size_t>(m->at) + len) m->bytes->resize(static_cast<size_t>(m->at) + len);
  std::memcpy(m->bytes->data() + m->at, data, len);
  m->at += static_cast<Sint64>(len);
  // SDL expects the number of items, not of bytes.
  return n;
}

int mem_close(SDL_RWops* rw) {
  // Frees the stream object alone; the MemoryOut lives on the stack of encode_png() and the string
  // is the caller's.
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

bool encode_png(const std::vector<std::uint8_t>& px, int w, int h, std::string& out, std::string& error) {
  // The surface borrows the pixels without copying them, so `px` must hold w * h * 4 bytes and
  // outlive it. The cast only satisfies SDL's signature, as saving just reads them.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(px.data()), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  // mem_write() doesn't shorten the string, so without this the tail of a longer old content would
  // stay behind the new PNG.
  out.clear();
  MemoryOut m{&out};
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    SDL_FreeSurface(s);
    error = SDL_GetError();
    return false;
  }
  rw->size = mem_size;
  rw->seek = mem_seek;
  rw->read = mem_read;
  rw->write = mem_write;
  rw->close = mem_close;
  rw->hidden.unknown.data1 = &m;
  // The last argument hands the stream over: SDL_image closes it through mem_close(), so it must
  // not be freed here again.
  const int rc = IMG_SavePNG_RW(s, rw, 1);
  SDL_FreeSurface(s);
  if (rc != 0) {
    error = IMG_GetError();
    return false;
  }
  return true;
}

namespace gl {

void log_line(const std::string& s) {
  // Images can be loaded before an engine exists; messages then go to stderr.
  if (has_engine()) {
    eng().log().line(s);
  } else {
    std::fprintf(stderr, "%s\n", s.c_str());
  }
}

bool write_png(const std::string& path, std::vector<std::uint8_t>& px, int w, int h, std::string& error) {
  std::string bytes;
  // The whole PNG is made in memory first, so a failed encoding never touches the file.
  if (!encode_png(px, w, h, bytes, error)) return false;
  // Staged, synced and renamed: a kill mid-save leaves the old file whole.
  if (!file_write(path, bytes)) {
    error = "the file could not be written";
    return false;
  }
  return true;
}

// Describes BatchVertex to GL: position at byte 0, texture coordinate at 8, colour at 16, 20 bytes
// a vertex. The two must change together. The settings are recorded in the vertex array bound at
// the time, so the caller binds that first.
void attrib_pointers(GLuint vbo) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizei stride = sizeof(float) * 4 + 4;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(sizeof(float) * 2));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(sizeof(float) * 4));
}

}  // namespace gl

GlGraphics::GlGraphics(const std::string& asset_dir, int display_w, int display_h)
    : display_w_(std::max(1, display_w)), display_h_(std::max(1, display_h)), asset_dir_(asset_dir) {
  // Reads only names and sizes and makes no GL call; the GL objects wait for init().
  read_index(asset_dir);
}

// Does nothing after an explicit release_gl(). Otherwise the context must still be current here.
GlGraphics::~GlGraphics() { release_gl(); }

void GlGraphics::read_index(const std::string& asset_dir) {
  if (asset_dir.empty()) return;
  std::ifstream in(asset_dir + "/sprites.json");
  // A missing index isn't an error: there are then simply no images from it.
  if (!in) return;
  // Parsing without exceptions: broken text yields a discarded value, which is tested next.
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
    // At least 1, because load_pixels() divides the picture's width by it.
    i.frames = std::max(1, e.value("frames", 1));
    // Sizes from the index serve until the picture itself is read; load_pixels() then puts the
    // file's size in their place.
    i.width = e.value("width", 0);
    i.height = e.value("height", 0);
    i.xorig = e.value("xorig", 0.0);
    i.yorig = e.value("yorig", 0.0);
    add_image(std::move(i));
  }
}

bool GlGraphics::init(std::string& error) {
  // glGetString returns null when no context is current.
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
  // Has to be the first program pushed: index 0 is what program_ starts with and what begin_gui()
  // selects to draw the surface.
  programs_.push_back({"", prog, glGetUniformLocation(prog, "u_proj"), glGetUniformLocation(prog, "u_tex")});
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // Bound before attrib_pointers(), which records its settings in the bound vertex array.
  glBindVertexArray(vao_);
  attrib_pointers(vbo_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Pixel rows follow each other in memory without padding, for uploads here and for reading back
  // on the next line.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The blend setters only store their values while no context is up, so GL is brought into line
  // with them here.
  apply_blend();
  if (!make_fbo(screen_, display_w_, display_h_)) {
    error = "cannot make the screen buffer";
    alive_ = false;
    return false;
  }
  for (const NamedShader& n : named_shaders()) add_shader(n.name, n.fragment, "");
  in_gui_ = true;
  bind_output();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Left set, this would make a begin_gui() ahead of the first begin_frame() return at once.
  in_gui_ = false;
  return true;
}

// Frees textures by owner: an image's own go with its entry, the shared atlas pages go once
// through pages_. Image records stay. Clearing alive_ at the end turns a second call and later
// drawing into no-ops.
void GlGraphics::release_gl() {
  if (!alive_) return;
  for (auto& [h, f] : targets_) free_fbo(f);
  targets_.clear();
  free_fbo(surface_);
  free_fbo(screen_);
  for (auto& [h, p] : placed_) {
    if (p.own_texture) {
      // Frames of a strip repeat one texture name; GL ignores a name that has already been
      // deleted.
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
  // The default minifying filter expects mipmaps, and a texture without them would count as
  // incomplete, so a plain filter must be set.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

void GlGraphics::ensure_atlas_pages() const {
  // Gives each page the atlas has newly opened its texture: transparent, with the white square in
  // the corner that white_uv() points at. It is const, with mutable members, because images are
  // placed lazily from const lookups.
  for (int p : atlas_.new_pages()) {
    const int s = atlas_.page_size();
    std::vector<std::uint8_t> px(static_cast<size_t>(s) * s * 4, 0);
    for (int y = 0; y < Atlas::kWhiteSize; ++y) {
      for (int x = 0; x < Atlas::kWhiteSize; ++x) std::fill_n(&px[(static_cast<size_t>(y) * s + x) * 4], 4, 255);
    }
    // pages_ is indexed by the atlas's page number, so it may have to grow before the store.
    if (static_cast<int>(pages_.size()) <= p) pages_.resize(p + 1, 0);
    pages_[p] = make_texture(px.data(), s, s, false);
  }
}

// Finds room for an image in one of three ways: the whole strip as one texture, each frame
// bordered on an atlas page, or each frame bordered in a texture of its own when neither fits.
// Whichever is used, `tex` and `uv` end with one entry per frame.
void GlGraphics::place_pixels(int image, const std::uint8_t* rgba, int frame_w, int h, int frames, bool smooth,
                              bool atlas) const {
  Placed pl;
  const int strip_w = frame_w * frames;
  // 2048 is the least that OpenGL ES 3.0 guarantees, and it stands if the query writes nothing.
  GLint max_tex = 2048;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_tex);
  if (!atlas && strip_w <= max_tex && h <= max_tex) {
    GLuint t = make_texture(rgba, strip_w, h, smooth);
    pl.own_texture = true;
    // The frames share one texture, so switching frames doesn't flush the batch. Of 4 frames,
    // frame 1 gets u from 0.25 to 0.5.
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
      // With h = 16, block rows 0 and 1 both read source row 0, and rows 16 and 17 both read row
      // 15.
      const int sy = std::clamp(y - 1, 0, h - 1);
      for (int x = 0; x < bw; ++x) {
        const int sx = std::clamp(x - 1, 0, frame_w - 1);
        std::memcpy(&block[(static_cast<size_t>(y) * bw + x) * 4],
                    &rgba[(static_cast<size_t>(sy) * strip_w + f * frame_w + sx) * 4], 4);
      }
    }
    // A negative page means the frame has no place in the atlas.
    if (at.page < 0) {
      if (bw > max_tex || bh > max_tex) {
        // Texture 0 marks a frame too large for the GPU, which emit_frame() skips. The empty
        // entries keep later frames at their own index.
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
    // reserve() may just have opened a page, whose texture must exist before the upload. The bind
    // comes after, as making a page binds that page instead.
    ensure_atlas_pages();
    glBindTexture(GL_TEXTURE_2D, pages_[at.page]);
    glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    pl.tex.push_back(pages_[at.page]);
    // The box leaves out the border: a 16-pixel frame reserved at x = 100 on a 2048 page gets u
    // from 101/2048 to 117/2048.
    pl.uv.push_back({(at.x + 1) / s, (at.y + 1) / s, (at.x + 1 + frame_w) / s, (at.y + 1 + h) / s});
  }
  placed_[image] = std::move(pl);
}

// Gives a failed image the gear's size, origin and mask, so that collisions and drawing agree with
// the picture shown instead.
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
  // Set before anything can fail, so a bad file is tried and reported once, not at each draw.
  info.pixels_loaded = true;
  if (!alive_ || info.path.empty() || placed_.count(image)) return;
  int w = 0, h = 0;
  std::vector<std::uint8_t> px = read_png(info.path, w, h);
  if (px.empty() || w % info.frames != 0) {
    std::fprintf(stderr, "colours: image %s: cannot use %s%s\n", info.name.c_str(), info.path.c_str(),
                 px.empty() ? "" : " (width is not a whole number of frames)");
    gear_for_failed(info);
    // The gear has to be placed before its entry is copied. The copy shares the gear's texture, so
    // it is marked as not owning it; otherwise deleting this image would take the gear's picture
    // away.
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

void GlGraphics::reupload(int image, const ImageInfo& info) const {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px = read_png(info.path, w, h);
  // Size and mask from the first load are still in use, so a file that has changed size or gone
  // can't be shown with them; the gear's picture is shown instead.
  if (px.empty() || w != info.width * info.frames || h != info.height) {
    placed(gear());
    placed_[image] = placed_[gear()];
    placed_[image].own_texture = false;
    return;
  }
  place_pixels(image, px.data(), info.width, h, info.frames, false, true);
}

// Drops the textures of built-in images, which placed() brings back from their files when next
// drawn. Run-time images stay, since their pixels may have come from a surface and have no file to
// be read from.
void GlGraphics::flush_textures() {
  if (!alive_) return;
  // Waiting triangles still refer to textures that are about to be deleted.
  flush();
  for (auto it = placed_.begin(); it != placed_.end();) {
    const ImageInfo* i = mutable_info(it->first);
    if (i && !i->builtin) {
      ++it;
      continue;
    }
    if (it->second.own_texture) {
      std::vector<GLuint> done;
      for (GLuint t : it->second.tex) {
        if (t && std::find(done.begin(), done.end(), t) == done.end()) {
          glDeleteTextures(1, &t);
          done.push_back(t);
        }
      }
    }
    it = placed_.erase(it);
  }
  for (GLuint t : pages_) glDeleteTextures(1, &t);
  pages_.clear();
  // Packing state and page textures must be reset together, as a place in the atlas names a page
  // by its index in pages_.
  atlas_ = Atlas(atlas_.page_size());
  // The old name belongs to a deleted texture, so the next use_texture() has to start afresh.
  batch_tex_ = 0;
}

// Finds where an image's frames sit and loads the image on first use. Returns null without a
// context, for an unknown image, or for a run-time image whose textures are gone.
const GlGraphics::Placed* GlGraphics::placed(int image) const {
  auto it = placed_.find(image);
  if (it != placed_.end()) return &it->second;
  if (!alive_) return nullptr;
  // The gear is generated in code and needs no file. That also ends the recursion, since
  // load_pixels() and reupload() call back here for the gear when a file fails.
  if (image == gear()) {
    std::vector<std::uint8_t> px = gear_pixels(kGearSize);
    place_pixels(image, px.data(), kGearSize, kGearSize, 1, false, true);
    return &placed_[image];
  }
  ImageInfo* i = mutable_info(image);
  if (!i) return nullptr;
  if (i->pixels_loaded) {
    if (!i->builtin || i->path.empty()) return nullptr;
    // Flushed: the pixels come again from the file; the mask is kept as it was.
    reupload(image, *i);
  } else {
    // Called for its side effect: the first look-up loads the pixels, and the entry is then
    // searched for again.
    image_info(image);
  }
  it = placed_.find(image);
  return it == placed_.end() ? nullptr : &it->second;
}

void GlGraphics::image_deleted(int image) {
  auto it = placed_.find(image);
  if (it == placed_.end()) return;
  // The batch may still hold triangles that use this texture.
  flush();
  if (it->second.own_texture && alive_) {
    std::vector<GLuint> done;
    for (GLuint t : it->second.tex) {
      // Frames of a strip share one texture, so each name is deleted once and 0 is passed over.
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
  // Failures return the gear rather than -1, so the caller always has an image it can draw.
  if (!alive_ || frames < 1) return gear();
  int w = 0, h = 0;
  std::vector<std::uint8_t> px = read_png(path, w, h);
  if (px.empty() || w % frames != 0) return gear();
  if (remove_back) {
    // The background colour is that of the bottom left pixel. Every pixel with exactly that colour
    // turns transparent, also inside the picture.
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
  // Made after the background is removed, so the mask sees those pixels as transparent.
  i.solid = solid_from_rgba(px.data(), i.width, h, frames);
  // Marks the pixels as present, so they aren't read again from the file, which would lose the
  // removed background.
  i.pixels_loaded = true;
  int img = add_image(std::move(i));
  // Kept out of the atlas, whose pages are made without smoothing, so that `smooth` can take
  // effect.
  place_pixels(img, px.data(), w / frames, h, frames, smooth, false);
  return img;
}

int GlGraphics::image_from_fbo(const Fbo& f, int x, int y, int w, int h, double xorig, double yorig,
                               const std::string& name) {
  x = std::max(0, x);
  y = std::max(0, y);
  // Cut to the buffer: x = 90 and w = 20 on a buffer 100 wide leave 10 pixels. Nothing left gives
  // -1.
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

int GlGraphics::create_stream_image(int w, int h) {
  if (!alive_) return -1;
  // The base class makes the handle and this class adds only the texture, which starts as opaque
  // black until the first picture arrives.
  const int img = Graphics::create_stream_image(w, h);
  if (img < 0) return -1;
  std::vector<std::uint8_t> black(static_cast<size_t>(w) * h * 4, 0);
  for (size_t i = 3; i < black.size(); i += 4) black[i] = 255;
  place_pixels(img, black.data(), w, h, 1, true, false);
  return img;
}

bool GlGraphics::update_stream_image(int image, const std::uint8_t* rgba) {
  if (!alive_ || !Graphics::update_stream_image(image, rgba)) return false;
  const Placed* p = placed(image);
  if (!p || p->tex.empty() || !p->tex[0]) return false;
  flush();  // the batch may still sample the old pixels
  glBindTexture(GL_TEXTURE_2D, p->tex[0]);
  // Writes from the texture's corner, which is right because create_stream_image() asked for a
  // texture without atlas or border.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image_width(image), image_height(image), GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return true;
}

UvBox GlGraphics::image_uv(int image, int frame) const {
  const Placed* p = placed(image);
  if (!p || p->uv.empty()) return {};
  return p->uv[frame_of(frame, static_cast<int>(p->uv.size()))];
}

// --- Frame ---

void GlGraphics::begin_frame() {
  if (!alive_) return;
  // Anything left over is drawn before the counter is read, so it doesn't count towards the new
  // frame.
  flush();
  calls_at_frame_ = calls_;
  target_stack_.clear();
  in_frame_ = true;
  in_gui_ = false;
  Colour back = kBlack;
  if (has_engine()) {
    Engine& e = eng();
    const View& v = e.view();
    // An enabled view sets the camera, otherwise the whole room does. With neither, the last
    // camera stays.
    if (v.enabled) {
      cam_x_ = v.x, cam_y_ = v.y, cam_w_ = v.w, cam_h_ = v.h;
    } else if (e.room()) {
      cam_x_ = 0, cam_y_ = 0, cam_w_ = e.room()->width, cam_h_ = e.room()->height;
    }
    // A camera without size can't be mapped onto the surface.
    if (cam_w_ == 0) cam_w_ = 1;
    if (cam_h_ == 0) cam_h_ = 1;
    if (e.room()) back = e.room()->background_colour;
  }
  const int sw = surface_width(), sh = surface_height();
  // resize_surface() and a changed port only alter the wanted size; the old surface is dropped
  // here, between frames, never halfway through drawing.
  if (surface_.fbo && (surface_.w != sw || surface_.h != sh)) free_fbo(surface_);
  bind_output();
  glClearColor((back & 0xFF) / 255.0f, ((back >> 8) & 0xFF) / 255.0f, ((back >> 16) & 0xFF) / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlGraphics::begin_gui() {
  if (!alive_ || in_gui_) return;
  // Must come before in_gui_ and the framebuffer change, so the last room triangles still land on
  // the room's output.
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
  // A shader left set by the room must not be applied to the stretched surface.
  program_ = 0;
  // With blending on, transparent parts of the surface would let the black clear show through.
  set_blending(false);
  // The port's place on the display; touches map through the same rectangle.
  PortRect r = port_on_display(screen_.w, screen_.h, surface_.w, surface_.h, false);
  if (has_engine()) {
    const View& v = eng().view();
    r = port_on_display(screen_.w, screen_.h, v.port_w, v.port_h, v.centred);
  }
  draw_fbo(surface_, r.x, r.y, r.w, r.h, pack(kWhite, 1));
  // flush() reads program_ and the blend state when it draws, so it has to run before both are
  // restored.
  flush();
  set_blending(was);
  program_ = prog;
  bind_output();
}

void GlGraphics::end_frame() {
  if (!alive_) return;
  // Without a screen layer the surface still has to reach the screen buffer, and begin_gui() is
  // what copies it there.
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
  // Before init() the size is only noted, and init() makes the buffer from it. Afterwards the
  // buffer is replaced and its old picture is lost.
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
  // The target's y runs from h to 0 because the screen buffer keeps its top row first while a
  // window's framebuffer starts at the bottom. A window of another size gets a scaled copy.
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
  // A size of zero or less is ignored and the earlier request stays. A valid one takes effect in
  // the next begin_frame().
  if (w <= 0 || h <= 0) return;
  surface_req_w_ = w;
  surface_req_h_ = h;
}

int GlGraphics::surface_width() const {
  // A requested size wins, then the view's port, then the display when no engine exists.
  if (surface_req_w_ > 0) return surface_req_w_;
  return has_engine() ? std::max(1, eng().view().port_w) : display_w_;
}

int GlGraphics::surface_height() const {
  if (surface_req_h_ > 0) return surface_req_h_;
  return has_engine() ? std::max(1, eng().view().port_h) : display_h_;
}

void GlGraphics::set_vsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

}  // namespace plat
