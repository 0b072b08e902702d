#pragma once
// Drawing as the game reaches it. The graphics area (platform/gfx) implements it
// with OpenGL ES; RecordingGraphics implements it for logic tests.
//
// Units: positions and sizes in room units inside the room drawing, screen-layer
// units in the screen layer, target pixels while a render target is set. Angles in
// degrees counter-clockwise, y down. Colours are R + 256 G + 65536 B (red in the low
// byte); alpha is 0..1 and clamped when drawn.
//
// Image metadata (size, frames, origin, mask, nine-slice) lives here, shared by every
// backend, so collision queries work the same with and without GL.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace plat {

class Instance;

using Colour = int;
constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0;

enum class ImageKind { Sprite, Skeleton };

// Which rectangle bounds an image's collision mask.
enum class MaskBounds {
  Auto,    // the box of the solid pixels over all frames (the whole image while pixels are unknown)
  Whole,   // the whole frame
  Manual,  // MaskRect set by hand, may reach beyond the image
};

// Inclusive image pixels: a pixel i covers [i, i + 1).
struct MaskRect {
  int left = 0, top = 0, right = -1, bottom = -1;
};

struct NineSlice {
  bool enabled = false;
  int left = 0, right = 0, top = 0, bottom = 0;  // border widths in image pixels
};

struct ImageInfo {
  std::string name;
  ImageKind kind = ImageKind::Sprite;
  int width = 0, height = 0;  // one frame, pixels
  int frames = 1;
  double xorig = 0, yorig = 0;  // pixels from the frame's top-left corner
  MaskBounds bounds = MaskBounds::Auto;
  MaskRect manual;     // used with MaskBounds::Manual
  bool exact = false;  // tests against this mask use the per-pixel shape
  // Per frame, width * height bytes, nonzero where solid (alpha above 0).
  // Empty when the pixels are not known (such a shape is its rectangle).
  std::vector<std::vector<std::uint8_t>> solid;
  // The box of the solid pixels over all frames (set from `solid`; empty when none is solid).
  MaskRect solid_box;
  NineSlice nine;
  bool builtin = false;  // shipped with the game (by name from the asset index)
  std::string path;      // file it came from, "" when made in code
  bool pixels_loaded = false;
};

// A frame's place in its texture (0..1); an image may sit in an atlas.
struct UvBox {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

struct Vertex {
  float x = 0, y = 0;
  Colour colour = kWhite;
  float alpha = 1;
  float u = 0, v = 0;  // texture coordinates (see image_uv)
};

enum class Prim { TriangleStrip, TriangleList, LineStrip, LineList };
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };
enum class BlendMode { Normal, Add };

class Graphics;

// Animates and draws the images of kind Skeleton; the skeleton area installs one.
class SkeletonDriver {
 public:
  virtual ~SkeletonDriver() = default;
  // Animation phase; true when track 0 passed its end.
  virtual bool advance(Instance& inst) = 0;
  virtual void draw(Graphics& g, const Instance& inst) = 0;
  // The image is being deleted: let go of its data and atlas.
  virtual void released(Graphics& g, int image) = 0;
};

class Graphics {
 public:
  Graphics();
  virtual ~Graphics() = default;
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // --- Frame bracket: the room between begin_frame and begin_gui, then the screen layer. ---
  virtual void begin_frame() {}
  virtual void begin_gui() {}
  virtual void end_frame() {}

  // --- Images. Handles are never 0 and never reused; -1 is none. ---
  // The placeholder made in code; it exists in every backend and is never deleted.
  int gear() const { return gear_; }
  bool image_exists(int image) const;
  // The image's metadata with its pixels' shape known; nullptr when it does not exist.
  const ImageInfo* image_info(int image) const;
  int image_frames(int image) const;
  int image_width(int image) const;
  int image_height(int image) const;
  std::string image_name(int image) const;
  int find_image(const std::string& name) const;
  void set_image_origin(int image, double xorig, double yorig);
  // Names an image made in code (images from targets start as "target").
  void set_image_name(int image, const std::string& name);
  void set_image_mask(int image, MaskBounds bounds, MaskRect manual = {}, bool exact = false);
  void set_nine_slice(int image, const NineSlice& nine);
  // False for spr_gear and for images that do not exist.
  bool delete_image(int image);
  // Registers an image whose pixels the caller's backend provides (skeletons, test images).
  int add_image(ImageInfo info);

  // Loads a horizontal strip of `frames` frames from a PNG; spr_gear when the file is
  // missing, broken, or not a whole number of frames wide. `remove_back` makes the
  // colour of the bottom-left pixel transparent; `smooth` filters when scaled.
  virtual int load_image(const std::string& path, int frames, bool remove_back, bool smooth, double xorig,
                         double yorig) = 0;
  // A new image from a render target's region (target pixels); -1 when the target is gone.
  virtual int image_from_target(int target, int x, int y, int w, int h, double xorig, double yorig) = 0;
  // A new image of what the room drew into the application surface this frame.
  virtual int image_from_surface(double xorig, double yorig) = 0;
  virtual UvBox image_uv(int image, int frame) const = 0;
  // An image whose pixels are replaced in place, as a video's picture is: a texture of
  // its own, outside the atlas. `w` x `h` pixels, origin at its top-left corner.
  virtual int create_stream_image(int w, int h);
  // Replaces every pixel of a stream image (RGBA, top row first, w * h * 4 bytes);
  // false when the image is not one.
  virtual bool update_stream_image(int image, const std::uint8_t* rgba);

  // Advances the instance's animation by one frame; true when its end was passed.
  // The default steps sprite frames by image_speed and wraps.
  virtual bool advance_animation(Instance& inst);
  void set_skeleton_driver(SkeletonDriver* d) { skeleton_driver_ = d; }
  SkeletonDriver* skeleton_driver() const { return skeleton_driver_; }

  // --- Drawing ---
  virtual void clear(Colour c, double alpha) = 0;
  // The instance's image at its position, scale, angle, blend and alpha.
  virtual void draw_instance(const Instance& inst) = 0;
  virtual void draw_image(int image, double frame, double x, double y, double xscale = 1, double yscale = 1,
                          double angle = 0, Colour c = kWhite, double alpha = 1) = 0;
  // The part (left, top, w, h in image pixels) of a frame, its top-left corner at (x, y).
  virtual void draw_image_part(int image, double frame, double left, double top, double w, double h, double x,
                               double y, double xscale = 1, double yscale = 1, Colour c = kWhite,
                               double alpha = 1) = 0;
  // A frame stretched over the rectangle (x, y, w, h), origin ignored.
  virtual void draw_image_stretched(int image, double frame, double x, double y, double w, double h,
                                    Colour c = kWhite, double alpha = 1) = 0;

  // Primitives take the draw colour and alpha.
  virtual void draw_rect(double x1, double y1, double x2, double y2, bool outline) = 0;
  // Left edge in `left`, right edge in `right`.
  virtual void draw_rect_gradient(double x1, double y1, double x2, double y2, Colour left, Colour right,
                                  bool outline) = 0;
  virtual void draw_round_rect(double x1, double y1, double x2, double y2, double rx, double ry,
                               bool outline) = 0;
  virtual void draw_line(double x1, double y1, double x2, double y2, double width) = 0;
  virtual void draw_circle(double x, double y, double r, bool outline) = 0;
  // A filled rectangle in `c` at `alpha`; the draw colour and alpha are left as they were.
  void fill_rect(double x1, double y1, double x2, double y2, Colour c, double alpha);
  // Vertices carry their own colour and alpha.
  virtual void draw_primitive(Prim kind, const std::vector<Vertex>& v) = 0;
  // Textured by an image's texture; UVs from image_uv.
  virtual void draw_primitive_textured(Prim kind, const std::vector<Vertex>& v, int image, int frame) = 0;
  // Frozen vertex buffers: uploaded once, drawn many times. Handles never 0.
  virtual int freeze_vertices(const std::vector<Vertex>& v) = 0;
  virtual void draw_vertex_buffer(int buffer, Prim kind, int image, int frame) = 0;
  virtual void delete_vertex_buffer(int buffer) = 0;

  // --- Text: fonts "font1" (also the developer font), "font2", "fnt_age". ---
  virtual bool set_font(const std::string& name) = 0;
  virtual void set_halign(HAlign a) = 0;
  virtual void set_valign(VAlign a) = 0;
  // Newlines start new lines; drawn in the draw colour and alpha.
  virtual void draw_text(double x, double y, const std::string& text, double xscale = 1, double yscale = 1,
                         double angle = 0) = 0;
  virtual double text_width(const std::string& text) = 0;
  virtual double text_height(const std::string& text) = 0;

  // --- Draw state ---
  virtual void set_colour(Colour c) = 0;
  virtual Colour colour() const = 0;
  virtual void set_alpha(double a) = 0;
  virtual double alpha() const = 0;
  virtual void set_blend(BlendMode m) = 0;
  virtual void set_blending(bool on) = 0;
  virtual void set_alpha_write(bool on) = 0;

  // --- Render targets (pixels). They may be lost at any time: test target_exists. ---
  // -1 (and a debug line) when it cannot be made.
  virtual int create_target(int w, int h) = 0;
  virtual bool target_exists(int target) const = 0;
  virtual int target_width(int target) const = 0;
  virtual int target_height(int target) const = 0;
  // Nested: reset_target returns to the previous target.
  virtual bool set_target(int target) = 0;
  virtual bool reset_target() = 0;
  virtual void free_target(int target) = 0;
  virtual void draw_target(int target, double x, double y, double xscale = 1, double yscale = 1,
                           Colour c = kWhite, double alpha = 1) = 0;
  virtual void draw_target_stretched(int target, double x, double y, double w, double h, Colour c = kWhite,
                                     double alpha = 1) = 0;
  virtual bool save_target_png(int target, const std::string& path) = 0;
  // Drops every target's contents, as a lost context does.
  virtual void lose_targets() = 0;
  // Drops the textures of built-in images; each is uploaded again from its file when
  // next drawn, its mask kept. Run-time images keep theirs. Backends without textures
  // do nothing.
  virtual void flush_textures() {}

  // --- Shaders: programs by name with uniforms by name. ---
  // GLSL ES 3.00 sources; an empty vertex source takes the default one, which passes
  // `v_uv`, `v_col` (vertex colour and alpha) and `v_pos` (drawing units) to the
  // fragment stage; the drawn texture is the sampler `u_tex`.
  // -1 (and a debug line) when it does not compile.
  virtual int add_shader(const std::string& name, const std::string& fragment, const std::string& vertex = "") = 0;
  virtual int find_shader(const std::string& name) const = 0;
  virtual bool set_shader(int shader) = 0;
  virtual void reset_shader() = 0;
  // A uniform handle, -1 when the shader has no such uniform.
  virtual int shader_uniform(int shader, const std::string& name) = 0;
  // 1 to 4 floats (float, vec2, vec3, vec4).
  virtual void set_uniform(int uniform, const std::vector<float>& values) = 0;
  virtual void set_uniform_bool(int uniform, bool value) = 0;
  // A second image on a sampler uniform.
  virtual void set_uniform_image(int uniform, int image, int frame) = 0;

  // --- The application surface the room is drawn into (pixels). ---
  virtual void resize_surface(int w, int h) = 0;
  virtual int surface_width() const = 0;
  virtual int surface_height() const = 0;
  virtual bool surface_exists() const = 0;

  // --- Context ---
  virtual std::vector<int> multisample_levels() const = 0;
  virtual void set_multisample(int level) = 0;
  virtual void set_vsync(bool on) = 0;
  // Draw calls issued since start (GL draws; 0 for backends without them).
  virtual std::uint64_t draw_calls() const = 0;

  // --- Measuring (off by default; the engine turns it on for bench/rooms) ---
  // While on, a backend adds up the pixels its draws cover (blended or not, each
  // draw's triangles counted once), and `finish` waits until the GPU is done.
  virtual void set_measuring(bool on) { (void)on; }
  virtual double pixels_filled() const { return 0; }  // since start, while measuring
  virtual void finish() {}

 protected:
  // Backends read their pixels here the first time an image's shape is needed.
  virtual void load_pixels(int image, ImageInfo& info) const;
  // Backends free their textures here.
  virtual void image_deleted(int image) { (void)image; }
  ImageInfo* mutable_info(int image) const;
  bool is_stream_image(int image) const;

 private:
  mutable std::map<int, ImageInfo> images_;
  std::set<int> streams_;
  SkeletonDriver* skeleton_driver_ = nullptr;
  int next_image_ = 1;
  int gear_ = -1;
};

// The solid pixels of each frame of an RGBA strip (frames side by side, `frame_w` wide each).
std::vector<std::vector<std::uint8_t>> solid_from_rgba(const std::uint8_t* rgba, int frame_w, int h, int frames);

// The placeholder picture: size x size RGBA pixels of a grey gear on transparency.
std::vector<std::uint8_t> gear_pixels(int size);
constexpr int kGearSize = 64;

// Keeps a log of what was drawn, for logic tests and headless runs without GL.
class RecordingGraphics : public Graphics {
 public:
  // Knows the named shaders from the start, as the GL backend does.
  RecordingGraphics();
  // A 1 x 1 image of `frames` frames.
  int add_image(const std::string& name, int frames);
  // An image with a size, frames and origin (pixels unknown: its shape is its rectangle).
  int add_image(const std::string& name, int width, int height, int frames, double xorig, double yorig);
  // An image with its solid pixels per frame ("#" solid, anything else clear; one text per frame,
  // rows of equal length separated by '\n').
  int add_image(const std::string& name, const std::vector<std::string>& frames, double xorig, double yorig);
  using Graphics::add_image;

  // Reads the PNG's header only; spr_gear when it is missing, broken or not a whole number of frames wide.
  int load_image(const std::string& path, int frames, bool remove_back, bool smooth, double xorig,
                 double yorig) override;
  int image_from_target(int target, int x, int y, int w, int h, double xorig, double yorig) override;
  int image_from_surface(double xorig, double yorig) override;
  UvBox image_uv(int, int) const override { return {}; }
  bool update_stream_image(int image, const std::uint8_t* rgba) override;

  void begin_frame() override {
    drawn.clear();
    calls.clear();
    primitives.clear();
  }
  void clear(Colour c, double alpha) override;
  void draw_instance(const Instance& inst) override;
  void draw_image(int image, double frame, double x, double y, double xscale, double yscale, double angle,
                  Colour c, double alpha) override;
  void draw_image_part(int image, double frame, double left, double top, double w, double h, double x, double y,
                       double xscale, double yscale, Colour c, double alpha) override;
  void draw_image_stretched(int image, double frame, double x, double y, double w, double h, Colour c,
                            double alpha) override;
  void draw_rect(double x1, double y1, double x2, double y2, bool outline) override;
  void draw_rect_gradient(double x1, double y1, double x2, double y2, Colour left, Colour right,
                          bool outline) override;
  void draw_round_rect(double x1, double y1, double x2, double y2, double rx, double ry, bool outline) override;
  void draw_line(double x1, double y1, double x2, double y2, double width) override;
  void draw_circle(double x, double y, double r, bool outline) override;
  void draw_primitive(Prim kind, const std::vector<Vertex>& v) override;
  void draw_primitive_textured(Prim kind, const std::vector<Vertex>& v, int image, int frame) override;
  int freeze_vertices(const std::vector<Vertex>& v) override;
  void draw_vertex_buffer(int buffer, Prim kind, int image, int frame) override;
  void delete_vertex_buffer(int buffer) override;

  bool set_font(const std::string& name) override;
  void set_halign(HAlign a) override { halign_ = a; }
  void set_valign(VAlign a) override { valign_ = a; }
  void draw_text(double x, double y, const std::string& text, double xscale, double yscale, double angle) override;
  // 8 units per byte, 16 per line: enough for layout logic.
  double text_width(const std::string& text) override;
  double text_height(const std::string& text) override;

  void set_colour(Colour c) override { colour_ = c; }
  Colour colour() const override { return colour_; }
  void set_alpha(double a) override { alpha_ = a; }
  double alpha() const override { return alpha_; }
  void set_blend(BlendMode m) override { blend_ = m; }
  void set_blending(bool on) override { blending_ = on; }
  void set_alpha_write(bool on) override { alpha_write_ = on; }

  int create_target(int w, int h) override;
  bool target_exists(int target) const override;
  int target_width(int target) const override;
  int target_height(int target) const override;
  bool set_target(int target) override;
  bool reset_target() override;
  void free_target(int target) override;
  void draw_target(int target, double x, double y, double xscale, double yscale, Colour c, double alpha) override;
  void draw_target_stretched(int target, double x, double y, double w, double h, Colour c, double alpha) override;
  bool save_target_png(int, const std::string&) override { return false; }
  void lose_targets() override { targets_.clear(); }

  int add_shader(const std::string& name, const std::string& fragment, const std::string& vertex) override;
  int find_shader(const std::string& name) const override;
  bool set_shader(int shader) override;
  void reset_shader() override;
  int shader_uniform(int shader, const std::string& name) override;
  void set_uniform(int uniform, const std::vector<float>& values) override;
  void set_uniform_bool(int uniform, bool value) override;
  void set_uniform_image(int uniform, int image, int frame) override;

  void resize_surface(int w, int h) override;
  int surface_width() const override { return surface_w_; }
  int surface_height() const override { return surface_h_; }
  bool surface_exists() const override { return has_surface; }

  std::vector<int> multisample_levels() const override { return {}; }
  void set_multisample(int) override {}
  void set_vsync(bool) override {}
  std::uint64_t draw_calls() const override { return 0; }

  // Object names in the order drawn in the last frame.
  std::vector<std::string> drawn;
  // Every drawing call of the last frame, as "name arg ..." (images by name).
  std::vector<std::string> calls;
  // The vertices of every untextured primitive of the last frame, in order.
  std::vector<std::vector<Vertex>> primitives;
  // Uniform values last set, by "shader.uniform".
  std::map<std::string, std::vector<float>> uniforms;
  // Off: the backend reports no application surface and makes no image of it.
  bool has_surface = true;
  // Pixel replacements of stream images, since start.
  int stream_updates = 0;

 private:
  void record(std::string line) { calls.push_back(std::move(line)); }
  struct Target {
    int w, h;
  };
  std::map<int, Target> targets_;
  std::vector<int> target_stack_;
  int next_target_ = 1;
  std::vector<std::string> shaders_;                          // handle = index + 1
  std::vector<std::pair<int, std::string>> uniform_names_;    // handle = index + 1
  int next_buffer_ = 1;
  std::map<int, size_t> buffers_;  // handle to vertex count
  Colour colour_ = kWhite;
  double alpha_ = 1;
  BlendMode blend_ = BlendMode::Normal;
  bool blending_ = true, alpha_write_ = true;
  HAlign halign_ = HAlign::Left;
  VAlign valign_ = VAlign::Top;
  std::string font_ = "font1";
  int surface_w_ = 1024, surface_h_ = 575;
};

}  // namespace plat
