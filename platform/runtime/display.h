#pragma once
// The window (or the headless surface) the game draws into, and the source of
// platform input events. platform/gfx provides the SDL and OpenGL ES form.
#include <memory>
#include <string>

#include "platform/runtime/graphics.h"

namespace plat {

class Engine;

struct DisplayOptions {
  bool headless = false;
  int width = 1280, height = 720;  // display pixels; 0 is allowed (drawn into at least 1x1)
  std::string title = "Colours";
};

class Display {
 public:
  virtual ~Display() = default;
  // Opens the window or the offscreen surface; false with a message when it cannot.
  virtual bool open(const DisplayOptions& opt, std::string& error) = 0;
  // The drawing backend bound to this display.
  virtual std::shared_ptr<Graphics> graphics() = 0;
  // Feeds pending platform events into the engine's input; false when the user closed the window.
  virtual bool pump(Engine& engine) = 0;
  // Shows the frame just drawn.
  virtual void present() = 0;
  // Writes what is shown now as a PNG at the display size.
  virtual bool screenshot(const std::string& path, std::string& error) = 0;
};

// A display that opens nothing and draws into a RecordingGraphics.
class NullDisplay : public Display {
 public:
  bool open(const DisplayOptions&, std::string&) override { return true; }
  std::shared_ptr<Graphics> graphics() override { return gfx_; }
  bool pump(Engine&) override { return true; }
  void present() override {}
  bool screenshot(const std::string&, std::string& error) override {
    error = "screenshots need the graphics display";
    return false;
  }

 private:
  std::shared_ptr<Graphics> gfx_ = std::make_shared<RecordingGraphics>();
};

// The display of this build (platform/gfx); a NullDisplay until graphics land.
std::unique_ptr<Display> make_display();

}  // namespace plat
