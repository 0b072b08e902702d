/*
 * Keeps images in a table behind integer handles, with their size, origin, collision shape and
 * frame count, and implements a backend that turns drawing calls into lines of text instead of
 * pixels. Every new image passes through Graphics::add_image(), which hands out the handle; later
 * queries and setters look the entry up again and tolerate unknown handles. Pixel data may arrive
 * late: the first image_info() call loads it and works out the solid box, while plain size queries
 * never load. The recording backend shares that table and adds its own small ones for targets,
 * vertex buffers, shaders and uniforms.
 */
#include "platform/runtime/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/runtime/instance.h"
#include "platform/runtime/named_shaders.h"

namespace plat {

namespace {

// %g keeps six significant digits and drops trailing zeros, so 1.50 gives "1.5", 100 gives "100"
// and 1234567 gives "1.23457e+06". Recorded lines therefore cannot tell apart values that differ
// beyond that.
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Width and height from a PNG's header; false when it is not a PNG.
bool png_size(const std::string& path, int& w, int& h) {
  // 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then width and height
  // of 4 bytes each. A shorter file fails the read.
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int i = 0; i < 8; ++i) {
    if (b[i] != sig[i]) return false;
  }
  if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
  // PNG integers are big-endian whatever the machine, so they are put together by hand: bytes 0,
  // 0, 1, 0 give 256.
  auto be = [&](int o) { return (b[o] << 24) | (b[o + 1] << 16) | (b[o + 2] << 8) | b[o + 3]; };
  w = be(16);
  h = be(20);
  return w > 0 && h > 0;
}

}  // namespace

// Splits a horizontal strip of frames into one mask per frame, a byte per pixel. The buffer must
// hold frame_w * frames * h pixels of four bytes; even the faintest non-zero alpha counts as
// solid.
std::vector<std::vector<std::uint8_t>> solid_from_rgba(const std::uint8_t* rgba, int frame_w, int h, int frames) {
  std::vector<std::vector<std::uint8_t>> out(frames);
  const int strip_w = frame_w * frames;
  for (int f = 0; f < frames; ++f) {
    out[f].resize(static_cast<size_t>(frame_w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < frame_w; ++x) {
        // Rows advance by the whole strip, not by one frame. With frame_w 4 and 3 frames, pixel
        // (2, 1) of frame 1 is 1 * 12 + 1 * 4 + 2 = 18, so its alpha is byte 75.
        out[f][static_cast<size_t>(y) * frame_w + x] =
            rgba[(static_cast<size_t>(y) * strip_w + f * frame_w + x) * 4 + 3] > 0 ? 1 : 0;
      }
    }
  }
  return out;
}

namespace {
// One box covers the solid pixels of all frames together, with right and bottom inclusive. Each
// mask must hold width * height entries.
MaskRect solid_bounds(const ImageInfo& info) {
  // Starts inside out, so the first solid pixel found sets all four sides.
  MaskRect r{info.width, info.height, -1, -1};
  for (const auto& fr : info.solid) {
    for (int y = 0; y < info.height; ++y) {
      for (int x = 0; x < info.width; ++x) {
        if (!fr[static_cast<size_t>(y) * info.width + x]) continue;
        r.left = std::min(r.left, x), r.right = std::max(r.right, x);
        r.top = std::min(r.top, y), r.bottom = std::max(r.bottom, y);
      }
    }
  }
  // No solid pixel was met, so the inverted box must not escape; the default MaskRect takes its
  // place.
  if (r.right < 0) r = MaskRect{};
  return r;
}
}  // namespace

// Computes the picture from distance and angle around the centre, as RGBA rows from the top.
// Pixels outside the shape keep the initial zeros and so stay fully transparent. For size 100 the
// hole has radius 14, the body 34 and the teeth reach 46.
std::vector<std::uint8_t> gear_pixels(int size) {
  std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
  const double c = size / 2.0, outer = size * 0.46, inner = size * 0.34, hole = size * 0.14;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Measured at the pixel's centre, hence the half; this keeps the shape symmetrical about
      // size / 2.
      double dx = x + 0.5 - c, dy = y + 0.5 - c;
      double r = std::hypot(dx, dy);
      double a = std::atan2(dy, dx);
      // Eight teeth: the rim reaches `outer` on half of each tooth's period.
      bool tooth = std::cos(a * 8) > 0;
      bool solid = r >= hole && (r <= inner || (tooth && r <= outer));
      if (!solid) continue;
      std::uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
      // The inner 80% of the body is a lighter grey than its rim and teeth.
      p[0] = p[1] = p[2] = r <= inner * 0.8 ? 150 : 110;
      p[3] = 255;
    }
  }
  return px;
}

// The gear is registered before any other image, so a fallback picture exists from the start. Its
// mask is filled before add_image(), which computes the solid box only for a mask already present.
Graphics::Graphics() {
  ImageInfo g;
  g.name = "spr_gear";
  g.width = g.height = kGearSize;
  g.xorig = g.yorig = kGearSize / 2.0;
  g.builtin = true;
  std::vector<std::uint8_t> px = gear_pixels(kGearSize);
  g.solid = solid_from_rgba(px.data(), kGearSize, kGearSize, 1);
  g.pixels_loaded = true;
  gear_ = add_image(std::move(g));
}

// Handles count upwards and are not reused after a deletion, so a stale handle finds nothing
// rather than another image. An image without a mask yet gets its solid box later, in
// image_info().
int Graphics::add_image(ImageInfo info) {
  if (info.frames < 1) info.frames = 1;
  if (!info.solid.empty()) info.solid_box = solid_bounds(info);
  int h = next_image_++;
  images_.emplace(h, std::move(info));
  return h;
}

// Registers an image whose pixels are to be replaced while it lives. Returns -1 for an empty size;
// membership in streams_ is what later lets updates through.
int Graphics::create_stream_image(int w, int h) {
  if (w < 1 || h < 1) return -1;
  ImageInfo i;
  i.name = "stream";
  i.width = w;
  i.height = h;
  i.bounds = MaskBounds::Whole;
  i.pixels_loaded = true;  // its shape is its rectangle
  const int img = add_image(std::move(i));
  streams_.insert(img);
  return img;
}

// Only checks that the update is acceptable and stores no pixels. A backend calls this first and
// goes on only when it returns true.
bool Graphics::update_stream_image(int image, const std::uint8_t* rgba) {
  return rgba != nullptr && streams_.count(image) > 0 && image_exists(image);
}

bool Graphics::is_stream_image(int image) const { return streams_.count(image) > 0 && image_exists(image); }

// Looks up without loading pixels, which is why the size, name and setter methods use it rather
// than image_info(). Null for an unknown handle.
ImageInfo* Graphics::mutable_info(int image) const {
  auto it = images_.find(image);
  return it == images_.end() ? nullptr : &it->second;
}

void Graphics::load_pixels(int, ImageInfo& info) const { info.pixels_loaded = true; }

bool Graphics::image_exists(int image) const { return images_.count(image) != 0; }

// Loads on first need, although const. Code that reads the mask or the solid box must come through
// here, since before the load they may be empty.
const ImageInfo* Graphics::image_info(int image) const {
  ImageInfo* i = mutable_info(image);
  if (i && !i->pixels_loaded) {
    load_pixels(image, *i);
    // Set here as well, so a load is tried once per image even if load_pixels() leaves the flag
    // alone.
    i->pixels_loaded = true;
    // The load may have just filled the mask, so the box is computed again from it.
    if (!i->solid.empty()) i->solid_box = solid_bounds(*i);
  }
  return i;
}

int Graphics::image_frames(int image) const {
  const ImageInfo* i = mutable_info(image);
  return i ? i->frames : 0;
}

int Graphics::image_width(int image) const {
  const ImageInfo* i = mutable_info(image);
  return i ? i->width : 0;
}

int Graphics::image_height(int image) const {
  const ImageInfo* i = mutable_info(image);
  return i ? i->height : 0;
}

std::string Graphics::image_name(int image) const {
  const ImageInfo* i = mutable_info(image);
  return i ? i->name : std::string();
}

// Linear search, -1 when absent. Names need not be unique (all stream images start out as
// "stream"); the first match in table order wins.
int Graphics::find_image(const std::string& name) const {
  for (const auto& [h, i] : images_) {
    if (i.name == name) return h;
  }
  return -1;
}

// draw_rect() takes its colour and alpha from the current drawing state, so both are saved and put
// back for the caller's next draws.
void Graphics::fill_rect(double x1, double y1, double x2, double y2, Colour c, double alpha) {
  const Colour old_colour = colour();
  // The parameter hides the method of the same name, hence the explicit this.
  const double old_alpha = this->alpha();
  set_colour(c);
  set_alpha(alpha);
  draw_rect(x1, y1, x2, y2, false);
  set_colour(old_colour);
  set_alpha(old_alpha);
}

void Graphics::set_image_name(int image, const std::string& name) {
  if (ImageInfo* i = mutable_info(image)) i->name = name;
}

void Graphics::set_image_origin(int image, double xorig, double yorig) {
  if (ImageInfo* i = mutable_info(image)) {
    i->xorig = xorig;
    i->yorig = yorig;
  }
}

// Stores the settings only; the solid box depends on the pixels and is left as it is. An unknown
// handle is ignored.
void Graphics::set_image_mask(int image, MaskBounds bounds, MaskRect manual, bool exact) {
  if (ImageInfo* i = mutable_info(image)) {
    i->bounds = bounds;
    i->manual = manual;
    i->exact = exact;
  }
}

void Graphics::set_nine_slice(int image, const NineSlice& nine) {
  if (ImageInfo* i = mutable_info(image)) i->nine = nine;
}

// Refuses the built-in gear, which must stay available as the fallback, and unknown handles.
bool Graphics::delete_image(int image) {
  if (image == gear_ || !image_exists(image)) return false;
  // The skeleton driver and image_deleted() are told before the erase, while the handle can still
  // be looked up.
  if (skeleton_driver_ && images_.at(image).kind == ImageKind::Skeleton) skeleton_driver_->released(*this, image);
  image_deleted(image);
  images_.erase(image);
  streams_.erase(image);
  return true;
}

// Moves the instance on by one frame's worth of image_speed and returns true when a forward
// animation passes its end. Skeleton images are left to their driver, and report no end without
// one.
bool Graphics::advance_animation(Instance& inst) {
  if (const ImageInfo* info = image_info(inst.sprite_index); info && info->kind == ImageKind::Skeleton) {
    return skeleton_driver_ ? skeleton_driver_->advance(inst) : false;
  }
  int frames = image_exists(inst.sprite_index) ? image_frames(inst.sprite_index) : 0;
  // A missing image or zero speed leaves image_index untouched, even if it is out of range.
  if (frames <= 0 || inst.image_speed == 0) return false;
  inst.image_index += inst.image_speed;
  if (inst.image_index >= frames) {
    // Removes as many whole loops as needed, so a speed above the frame count also lands in range:
    // with 4 frames, 4.5 becomes 0.5 and 9.5 becomes 1.5.
    inst.image_index -= frames * std::floor(inst.image_index / frames);
    return true;
  }
  if (inst.image_index < 0) {
    // Adds enough whole loops to get back to zero or above: with 4 frames, -0.5 becomes 3.5.
    inst.image_index += frames * std::ceil(-inst.image_index / frames);
    // A tiny negative index plus the frame count can round to exactly the frame count, which is
    // one past the last frame.
    if (inst.image_index >= frames) inst.image_index = 0;
    return false;  // playing backwards reports no end
  }
  return false;
}

// --- RecordingGraphics ---

int RecordingGraphics::add_image(const std::string& name, int frames) { return add_image(name, 1, 1, frames, 0, 0); }

int RecordingGraphics::add_image(const std::string& name, int width, int height, int frames, double xorig,
                                 double yorig) {
  ImageInfo i;
  i.name = name;
  i.width = width;
  i.height = height;
  i.frames = frames;
  i.xorig = xorig;
  i.yorig = yorig;
  i.pixels_loaded = true;
  return Graphics::add_image(std::move(i));
}

// Builds masks from text, one string per frame with rows split by newlines, where '#' is solid.
// "##.\n.#." makes a 3 by 2 frame with three solid pixels.
int RecordingGraphics::add_image(const std::string& name, const std::vector<std::string>& frames, double xorig,
                                 double yorig) {
  ImageInfo i;
  i.name = name;
  i.frames = static_cast<int>(frames.size());
  i.xorig = xorig;
  i.yorig = yorig;
  i.pixels_loaded = true;
  for (const std::string& f : frames) {
    std::vector<std::string> rows;
    std::istringstream in(f);
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    // True for the first frame only, since each pass adds a mask. That frame fixes the size; later
    // ones are cropped or padded with empty pixels to fit.
    if (i.solid.empty()) {
      i.height = static_cast<int>(rows.size());
      i.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    }
    std::vector<std::uint8_t> s(static_cast<size_t>(i.width) * i.height, 0);
    for (int y = 0; y < i.height && y < static_cast<int>(rows.size()); ++y) {
      for (int x = 0; x < i.width && x < static_cast<int>(rows[y].size()); ++x) {
        s[static_cast<size_t>(y) * i.width + x] = rows[y][x] == '#';
      }
    }
    i.solid.push_back(std::move(s));
  }
  return Graphics::add_image(std::move(i));
}

// Reads the size from the file header and never decodes pixels, so the image has no mask. Its name
// and path are both the given path.
int RecordingGraphics::load_image(const std::string& path, int frames, bool, bool, double xorig, double yorig) {
  int w = 0, h = 0;
  // Testing frames first keeps the remainder from dividing by zero. The strip must split evenly:
  // 256 pixels in 4 frames gives 64 each, while 250 falls back to the gear.
  if (frames < 1 || !png_size(path, w, h) || w % frames != 0) return gear();
  int img = add_image(path, w / frames, h, frames, xorig, yorig);
  if (ImageInfo* i = mutable_info(img)) i->path = path;
  return img;
}

// Only the size of the region is kept; the position is ignored and nothing checks it against the
// target's bounds.
int RecordingGraphics::image_from_target(int target, int x, int y, int w, int h, double xorig, double yorig) {
  (void)x;
  (void)y;
  if (!target_exists(target) || w <= 0 || h <= 0) return -1;
  return add_image("target", w, h, 1, xorig, yorig);
}

bool RecordingGraphics::update_stream_image(int image, const std::uint8_t* rgba) {
  if (!Graphics::update_stream_image(image, rgba)) return false;
  ++stream_updates;
  return true;
}

int RecordingGraphics::image_from_surface(double xorig, double yorig) {
  if (!has_surface) return -1;
  return add_image("surface", surface_w_, surface_h_, 1, xorig, yorig);
}

void RecordingGraphics::clear(Colour c, double alpha) { record("clear " + std::to_string(c) + " " + num(alpha)); }

// The instance's own line is recorded first, so whatever a skeleton driver draws through this
// object follows it.
void RecordingGraphics::draw_instance(const Instance& inst) {
  drawn.push_back(inst.object_name());
  record("draw_instance " + inst.object_name());
  const ImageInfo* info = image_info(inst.sprite_index);
  if (info && info->kind == ImageKind::Skeleton && skeleton_driver()) skeleton_driver()->draw(*this, inst);
}

// Only image, frame and position reach the text; calls that differ in the remaining arguments
// record identical lines.
void RecordingGraphics::draw_image(int image, double frame, double x, double y, double, double, double, Colour,
                                   double) {
  record("draw_image " + image_name(image) + " " + num(frame) + " " + num(x) + " " + num(y));
}

void RecordingGraphics::draw_image_part(int image, double frame, double, double, double, double, double x,
                                        double y, double, double, Colour, double) {
  record("draw_image_part " + image_name(image) + " " + num(frame) + " " + num(x) + " " + num(y));
}

void RecordingGraphics::draw_image_stretched(int image, double frame, double x, double y, double w, double h,
                                             Colour, double) {
  record("draw_image_stretched " + image_name(image) + " " + num(frame) + " " + num(x) + " " + num(y) + " " +
         num(w) + " " + num(h));
}

void RecordingGraphics::draw_rect(double x1, double y1, double x2, double y2, bool outline) {
  record(std::string(outline ? "draw_rect_outline " : "draw_rect ") + num(x1) + " " + num(y1) + " " + num(x2) +
         " " + num(y2));
}

void RecordingGraphics::draw_rect_gradient(double x1, double y1, double x2, double y2, Colour, Colour, bool) {
  record("draw_rect_gradient " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2));
}

void RecordingGraphics::draw_round_rect(double x1, double y1, double x2, double y2, double, double, bool) {
  record("draw_round_rect " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2));
}

void RecordingGraphics::draw_line(double x1, double y1, double x2, double y2, double width) {
  record("draw_line " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " + num(width));
}

void RecordingGraphics::draw_circle(double x, double y, double r, bool) {
  record("draw_circle " + num(x) + " " + num(y) + " " + num(r));
}

// The text holds just the vertex count; the vertices themselves are kept in `primitives` for
// closer inspection.
void RecordingGraphics::draw_primitive(Prim, const std::vector<Vertex>& v) {
  primitives.push_back(v);
  record("draw_primitive " + std::to_string(v.size()));
}

void RecordingGraphics::draw_primitive_textured(Prim, const std::vector<Vertex>& v, int image, int) {
  record("draw_primitive_textured " + image_name(image) + " " + std::to_string(v.size()));
}

// Keeps the vertex count, not the vertices. Once a buffer is deleted, drawing it records nothing.
int RecordingGraphics::freeze_vertices(const std::vector<Vertex>& v) {
  int h = next_buffer_++;
  buffers_[h] = v.size();
  return h;
}

void RecordingGraphics::draw_vertex_buffer(int buffer, Prim, int image, int) {
  if (buffers_.count(buffer)) record("draw_vertex_buffer " + std::to_string(buffer) + " " + image_name(image));
}

void RecordingGraphics::delete_vertex_buffer(int buffer) { buffers_.erase(buffer); }

// Knows a fixed set of names; any other returns false and leaves the current font in place.
bool RecordingGraphics::set_font(const std::string& name) {
  if (name != "font1" && name != "font2" && name != "fnt_age") return false;
  font_ = name;
  return true;
}

void RecordingGraphics::draw_text(double x, double y, const std::string& text, double, double, double) {
  record("draw_text " + font_ + " " + num(x) + " " + num(y) + " " + text);
}

// Fixed metrics, the same for every font: 8 units per byte of the longest line, so "ab\nabcd" is
// 32 wide. A multi-byte character counts once per byte.
double RecordingGraphics::text_width(const std::string& text) {
  size_t best = 0, cur = 0;
  for (char c : text) {
    cur = c == '\n' ? 0 : cur + 1;
    if (cur > best) best = cur;
  }
  return 8.0 * static_cast<double>(best);
}

// 16 units per line. Empty text still counts as one line, and a trailing newline adds another.
double RecordingGraphics::text_height(const std::string& text) {
  int lines = 1;
  for (char c : text) lines += c == '\n';
  return 16.0 * lines;
}

int RecordingGraphics::create_target(int w, int h) {
  if (w <= 0 || h <= 0) return -1;
  int t = next_target_++;
  targets_[t] = {w, h};
  return t;
}

bool RecordingGraphics::target_exists(int target) const { return targets_.count(target) != 0; }

int RecordingGraphics::target_width(int target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.w;
}

int RecordingGraphics::target_height(int target) const {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second.h;
}

// Targets nest: each success pushes one entry for reset_target() to pop. A failed call pushes
// nothing, so resetting after it would pop an outer target.
bool RecordingGraphics::set_target(int target) {
  if (!target_exists(target)) return false;
  target_stack_.push_back(target);
  record("set_target " + std::to_string(target));
  return true;
}

bool RecordingGraphics::reset_target() {
  if (target_stack_.empty()) return false;
  target_stack_.pop_back();
  record("reset_target");
  return true;
}

void RecordingGraphics::free_target(int target) { targets_.erase(target); }

void RecordingGraphics::draw_target(int target, double x, double y, double, double, Colour, double) {
  if (target_exists(target)) record("draw_target " + std::to_string(target) + " " + num(x) + " " + num(y));
}

void RecordingGraphics::draw_target_stretched(int target, double x, double y, double w, double h, Colour,
                                              double) {
  if (target_exists(target)) {
    record("draw_target_stretched " + std::to_string(target) + " " + num(x) + " " + num(y) + " " + num(w) + " " +
           num(h));
  }
}

// Shader handles are positions in shaders_ plus one, so the named shaders take the first handles,
// in their listed order.
RecordingGraphics::RecordingGraphics() {
  for (const NamedShader& n : named_shaders()) shaders_.push_back(n.name);
}

// The sources are ignored and nothing is compiled. A name already known returns its existing
// handle, which keeps names unique.
int RecordingGraphics::add_shader(const std::string& name, const std::string&, const std::string&) {
  if (int s = find_shader(name); s > 0) return s;
  shaders_.push_back(name);
  return static_cast<int>(shaders_.size());
}

int RecordingGraphics::find_shader(const std::string& name) const {
  for (size_t i = 0; i < shaders_.size(); ++i) {
    if (shaders_[i] == name) return static_cast<int>(i) + 1;
  }
  return -1;
}

bool RecordingGraphics::set_shader(int shader) {
  if (shader < 1 || shader > static_cast<int>(shaders_.size())) return false;
  record("set_shader " + shaders_[shader - 1]);
  return true;
}

void RecordingGraphics::reset_shader() { record("reset_shader"); }

// Accepts any uniform name for a valid shader and gives the same pair the same handle each time.
// Handles start at 1 and are numbered across all shaders together.
int RecordingGraphics::shader_uniform(int shader, const std::string& name) {
  if (shader < 1 || shader > static_cast<int>(shaders_.size())) return -1;
  for (size_t i = 0; i < uniform_names_.size(); ++i) {
    if (uniform_names_[i].first == shader && uniform_names_[i].second == name) return static_cast<int>(i) + 1;
  }
  uniform_names_.emplace_back(shader, name);
  return static_cast<int>(uniform_names_.size());
}

void RecordingGraphics::set_uniform(int uniform, const std::vector<float>& values) {
  if (uniform < 1 || uniform > static_cast<int>(uniform_names_.size())) return;
  const auto& [s, n] = uniform_names_[uniform - 1];
  // Stored under "shader.uniform" and not written to the recorded lines; a later value replaces
  // the earlier one.
  uniforms[shaders_[s - 1] + "." + n] = values;
}

void RecordingGraphics::set_uniform_bool(int uniform, bool value) { set_uniform(uniform, {value ? 1.0f : 0.0f}); }

void RecordingGraphics::set_uniform_image(int uniform, int image, int) {
  // The image handle itself is stored as the value, so a check can compare it with the image
  // expected.
  set_uniform(uniform, {static_cast<float>(image)});
}

void RecordingGraphics::resize_surface(int w, int h) {
  // Both sides change together or not at all; a size with a zero or negative side keeps the
  // previous one.
  if (w > 0 && h > 0) {
    surface_w_ = w;
    surface_h_ = h;
  }
}

}  // namespace plat
