#pragma once
// Graphics on OpenGL ES 3.0. Needs a current context (SdlDisplay makes one).
//
// Built-in images are read from the asset index "<asset_dir>/sprites.json" when first
// used and their frames packed into shared atlas pages; run-time images get a texture
// each. Everything textured or not goes through one batch of triangles that is
// flushed only when the texture, the blend state, the shader or the target changes,
// so sprites of a few images at interleaved depths cost a few draw calls.
//
// The room is drawn into the application surface (camera rectangle over the whole
// surface); the surface is then stretched over the display-sized screen buffer and
// the screen layer drawn on top. The screen buffer is what present() and
// screenshots show. Offscreen buffers keep their top row first, so pixels read back
// need no flip.
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/atlas.h"
#include "platform/gfx/font.h"
#include "platform/runtime/graphics.h"

namespace plat {

// A PNG of w x h RGBA pixels (rows top first) encoded in memory; false with the reason.
bool encode_png(const std::vector<std::uint8_t>& px, int w, int h, std::string& out, std::string& error);

class GlGraphics : public Graphics {
 public:
  // `asset_dir` holds sprites.json; display size in pixels.
  GlGraphics(const std::string& asset_dir, int display_w, int display_h);
  ~GlGraphics() override;

  // Sets up GL state; false with a message when the context lacks what is needed.
  bool init(std::string& error);
  // Frees every GL object; later calls draw nothing (the context is going away).
  void release_gl();

  void set_display_size(int w, int h);
  int display_width() const { return display_w_; }
  int display_height() const { return display_h_; }
  // Copies the screen buffer to the default framebuffer of a window of that size.
  void present_to_window(int w, int h);
  // The screen buffer (what is shown) as a PNG at the display size.
  bool save_screen_png(const std::string& path, std::string& error);
  // RGBA pixels of a target, top row first; empty when it does not exist.
  std::vector<std::uint8_t> read_target(int target);
  // Atlas pages held now.
  int atlas_pages() const { return static_cast<int>(pages_.size()); }
  // Draw calls of the frame last ended.
  std::uint64_t frame_draw_calls() const { return frame_calls_; }

  void begin_frame() override;
  void begin_gui() override;
  void end_frame() override;

  int load_image(const std::string& path, int frames, bool remove_back, bool smooth, double xorig,
                 double yorig) override;
  int image_from_target(int target, int x, int y, int w, int h, double xorig, double yorig) override;
  int image_from_surface(double xorig, double yorig) override;
  UvBox image_uv(int image, int frame) const override;
  int create_stream_image(int w, int h) override;
  bool update_stream_image(int image, const std::uint8_t* rgba) override;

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
  double text_width(const std::string& text) override;
  double text_height(const std::string& text) override;

  void set_colour(Colour c) override { colour_ = c; }
  Colour colour() const override { return colour_; }
  void set_alpha(double a) override { alpha_ = a; }
  double alpha() const override { return alpha_; }
  void set_blend(BlendMode m) override;
  void set_blending(bool on) override;
  void set_alpha_write(bool on) override;

  int create_target(int w, int h) override;
  bool target_exists(int target) const override;
  int target_width(int target) const override;
  int target_height(int target) const override;
  bool set_target(int target) override;
  bool reset_target() override;
  void free_target(int target) override;
  void draw_target(int target, double x, double y, double xscale, double yscale, Colour c, double alpha) override;
  void draw_target_stretched(int target, double x, double y, double w, double h, Colour c, double alpha) override;
  bool save_target_png(int target, const std::string& path) override;
  void lose_targets() override;
  void flush_textures() override;

  int add_shader(const std::string& name, const std::string& fragment, const std::string& vertex) override;
  int find_shader(const std::string& name) const override;
  bool set_shader(int shader) override;
  void reset_shader() override;
  int shader_uniform(int shader, const std::string& name) override;
  void set_uniform(int uniform, const std::vector<float>& values) override;
  void set_uniform_bool(int uniform, bool value) override;
  void set_uniform_image(int uniform, int image, int frame) override;

  void resize_surface(int w, int h) override;
  int surface_width() const override;
  int surface_height() const override;
  bool surface_exists() const override { return surface_.fbo != 0; }

  std::vector<int> multisample_levels() const override { return {}; }
  void set_multisample(int) override {}
  void set_vsync(bool on) override;
  std::uint64_t draw_calls() const override { return calls_; }
  void set_measuring(bool on) override { measuring_ = on; }
  double pixels_filled() const override { return pixels_; }
  void finish() override;

 protected:
  void load_pixels(int image, ImageInfo& info) const override;
  void image_deleted(int image) override;

 private:
  struct Tex {
    GLuint id = 0;
    int w = 0, h = 0;
  };
  // Where an image's frames sit.
  struct Placed {
    std::vector<GLuint> tex;   // per frame; 0 when the frame could not be placed
    std::vector<UvBox> uv;     // per frame
    bool own_texture = false;  // freed with the image (atlas pages are shared)
  };
  struct Fbo {
    GLuint fbo = 0, tex = 0;
    int w = 0, h = 0;
  };
  struct Program {
    std::string name;
    GLuint id = 0;
    GLint proj = -1, tex = -1;
  };
  struct Uniform {
    int shader;
    GLint loc;
  };
  struct BatchVertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
  };
  struct Buffer {
    GLuint vbo = 0;
    GLsizei count = 0;
  };
  // Local-to-draw-space transform: translate, rotate, mirror.
  struct Xform {
    double x = 0, y = 0, c = 1, s = 0;
    void apply(double lx, double ly, float& ox, float& oy) const {
      ox = static_cast<float>(x + lx * c + ly * s);
      oy = static_cast<float>(y - lx * s + ly * c);
    }
  };

  bool alive() const { return alive_; }
  const Placed* placed(int image) const;
  // Packs an RGBA strip into the atlas (or a texture of its own) for `image`.
  void place_pixels(int image, const std::uint8_t* rgba, int frame_w, int h, int frames, bool smooth,
                    bool atlas) const;
  GLuint make_texture(const std::uint8_t* rgba, int w, int h, bool smooth) const;
  void ensure_atlas_pages() const;
  // A flushed built-in image's pixels placed again from its file.
  void reupload(int image, const ImageInfo& info) const;
  int gear_for_failed(ImageInfo& info) const;
  void read_index(const std::string& asset_dir);

  void use_texture(GLuint tex);
  void push_quad(const float* xs, const float* ys, const float* us, const float* vs, std::uint32_t rgba);
  void push_vertex(float x, float y, float u, float v, std::uint32_t rgba);
  void white_uv(float& u, float& v);
  void flush();
  // The current program with its projection, `tex` on unit 0 and the batch vertex array.
  void bind_program(GLuint tex);
  void apply_blend();
  void bind_output();
  void set_projection(double left, double top, double right, double bottom);
  void emit_frame(int image, int frame, double sx, double sy, double sw, double sh, double dx, double dy,
                  double dw, double dh, const Xform& xf, std::uint32_t rgba);
  void emit_image(int image, int frame, double sx, double sy, double sw, double sh, double dx, double dy,
                  double dw, double dh, const Xform& xf, std::uint32_t rgba);
  void emit_tris(const std::vector<Vertex>& v, Prim kind, bool textured);
  void thick_line(double x1, double y1, double x2, double y2, double width, std::uint32_t rgba);
  void draw_fbo(const Fbo& f, double x, double y, double w, double h, std::uint32_t rgba);
  bool make_fbo(Fbo& f, int w, int h);
  void free_fbo(Fbo& f);
  std::vector<std::uint8_t> read_fbo(const Fbo& f, int x, int y, int w, int h);
  int image_from_fbo(const Fbo& f, int x, int y, int w, int h, double xorig, double yorig, const std::string& name);
  GLuint compile(const std::string& vs, const std::string& fs, std::string& log);
  Font* font();

  bool alive_ = false;
  int display_w_, display_h_;
  std::string asset_dir_;

  mutable Atlas atlas_{2048};
  mutable std::vector<GLuint> pages_;
  mutable std::map<int, Placed> placed_;

  GLuint vao_ = 0, vbo_ = 0;
  std::vector<BatchVertex> batch_;
  GLuint batch_tex_ = 0;
  std::vector<Program> programs_;  // 0 is the default program
  std::vector<Uniform> uniforms_;  // handle = index + 1
  int program_ = 0;
  std::array<float, 16> proj_{};
  std::uint64_t calls_ = 0, frame_calls_ = 0, calls_at_frame_ = 0;
  bool measuring_ = false;
  double pixels_ = 0;  // covered by the batches' triangles while measuring
  // The pixels the batch's triangles cover in the bound output.
  double batch_pixels() const;

  Fbo surface_, screen_;
  int surface_req_w_ = 0, surface_req_h_ = 0;  // 0: follow the view's port
  std::map<int, Fbo> targets_;
  int next_target_ = 1;
  std::vector<int> target_stack_;
  bool in_gui_ = false, in_frame_ = false;
  double cam_x_ = 0, cam_y_ = 0, cam_w_ = 1, cam_h_ = 1;

  std::map<int, Buffer> buffers_;
  int next_buffer_ = 1;

  Colour colour_ = kWhite;
  double alpha_ = 1;
  BlendMode blend_ = BlendMode::Normal;
  bool blending_ = true, alpha_write_ = true;
  HAlign halign_ = HAlign::Left;
  VAlign valign_ = VAlign::Top;
  std::string font_name_ = "font1";
  std::map<std::string, std::unique_ptr<Font>> fonts_;
};

}  // namespace plat
