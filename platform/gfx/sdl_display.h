#pragma once
// The window (or, headless, SDL's offscreen driver with the same GL code and no
// window on screen), its OpenGL ES 3.0 context, and its input events.
//
// Input: touch fingers take slots 0-4 in order of arrival; the left mouse button is
// finger 0; SDL's mouse events made from touches are dropped so a touch counts once.
// Positions are display pixels. Backspace, Escape and the Android back key are
// kKeyBack; other keys arrive by SDL keycode. Losing focus lifts every finger.
#include <SDL2/SDL.h>

#include <array>
#include <memory>
#include <string>

#include "platform/gfx/gl_graphics.h"
#include "platform/runtime/display.h"

namespace plat {

class SdlDisplay : public Display {
 public:
  SdlDisplay() = default;
  ~SdlDisplay() override;

  bool open(const DisplayOptions& opt, std::string& error) override;
  std::shared_ptr<Graphics> graphics() override { return gfx_; }
  bool pump(Engine& engine) override;
  void present() override;
  bool screenshot(const std::string& path, std::string& error) override;

  // Applies one SDL event to the engine's input; false for a request to close.
  bool handle(Engine& engine, const SDL_Event& e);
  GlGraphics* gl() { return gfx_.get(); }

 private:
  void close();
  // SDL key code to the game's key code.
  static int key_code(SDL_Keycode k);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::shared_ptr<GlGraphics> gfx_;
  bool headless_ = false;
  bool mouse_down_ = false;
  // SDL finger id held in each slot; 0 when free.
  std::array<SDL_FingerID, 5> slots_{};
  std::array<bool, 5> slot_used_{};
};

}  // namespace plat
