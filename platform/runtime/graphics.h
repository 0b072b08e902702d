#pragma once
// What the runtime needs of drawing. The graphics area (platform/gfx) implements it
// with OpenGL ES and extends it; RecordingGraphics implements it for logic tests.
#include <string>
#include <vector>

namespace plat {

class Instance;

class Graphics {
 public:
  virtual ~Graphics() = default;

  // Frame bracket: the room is drawn between begin and end, then the screen layer.
  virtual void begin_frame() {}
  virtual void end_frame() {}

  // Image handles are never 0 and never reused; -1 is none.
  virtual bool image_exists(int image) const = 0;
  virtual int image_frames(int image) const = 0;
  virtual std::string image_name(int image) const = 0;
  virtual int find_image(const std::string& name) const = 0;

  // Advances the instance's animation by one frame; true when its end was passed.
  // The default steps sprite frames by image_speed and wraps.
  virtual bool advance_animation(Instance& inst);

  // Draws the instance's image at its position, scale, angle, blend and alpha.
  virtual void draw_instance(const Instance& inst) = 0;
};

// Keeps a log of what was drawn, for logic tests and headless runs without GL.
class RecordingGraphics : public Graphics {
 public:
  struct Image {
    std::string name;
    int frames = 1;
  };
  int add_image(const std::string& name, int frames);

  bool image_exists(int image) const override;
  int image_frames(int image) const override;
  std::string image_name(int image) const override;
  int find_image(const std::string& name) const override;
  void draw_instance(const Instance& inst) override;
  void begin_frame() override { drawn.clear(); }

  // Object names in the order drawn in the last frame.
  std::vector<std::string> drawn;

 private:
  std::vector<Image> images_;  // handle = index + 1
};

}  // namespace plat
