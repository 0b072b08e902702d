/*
 * Opens an SDL window with an OpenGL ES 3.0 context, builds the shared GlGraphics on top, turns
 * SDL events into engine input and shows finished frames. open has to succeed before present or
 * screenshot can do their work, and its failures from window creation onwards pass through close.
 * pump drains the event queue into handle, which shares finger 0 between the mouse and the first
 * touch through mouse_down_ and slot_used_. The display size flows from SDL's drawable size to the
 * engine and gfx_, except in headless runs, which keep the requested size.
 */
#include "platform/gfx/sdl_display.h"

#include <SDL2/SDL_image.h>

#include <algorithm>

#include "platform/runtime/engine.h"
#include "platform/runtime/run_config.h"

namespace plat {

SdlDisplay::~SdlDisplay() { close(); }

// Runs from the destructor and from open's failure paths, so it must cope with a half-opened
// display: each handle is tested before use and nulled after, which makes a second call skip both
// SDL deletions.
void SdlDisplay::close() {
  // GL objects go before their context.
  if (gfx_) gfx_->release_gl();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
  // SDL video stays initialised until the process ends: quitting it unloads the GL
  // driver, and a display opened again (tests) would load it anew each time, its
  // own allocations lost with it.
}

bool SdlDisplay::open(const DisplayOptions& opt, std::string& error) {
  headless_ = opt.headless;
  // Has to be set before the GL library loads; it makes SDL load an OpenGL ES library even where
  // the desktop driver offers an ES profile.
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  // Android's back button then arrives as SDLK_AC_BACK, which key_code maps, instead of leaving
  // the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // A display opened again finds video still running, since close leaves it up, and skips the
  // start.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  IMG_Init(IMG_INIT_PNG);
  // SDL picks the pixel format while creating the window, so these attributes have to be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // One extra hold on the GL driver, never released (SDL unloads it with the last GL
  // window). Taken after the attributes: on X11 the ES profile decides which library SDL loads.
  static const bool gl_held = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)gl_held;
  const int w = std::max(1, opt.width), h = std::max(1, opt.height);
  Uint32 flags = SDL_WINDOW_OPENGL | (headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  window_ = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error = std::string("cannot open an OpenGL ES window: ") + SDL_GetError();
    close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(headless_ ? 0 : 1);
  // On a high-DPI screen the drawable outgrows the window: 800x600 at scale 2 gives 1600x1200
  // pixels.
  int dw = w, dh = h;
  if (!headless_) SDL_GL_GetDrawableSize(window_, &dw, &dh);
  std::string assets = has_engine() ? eng().global<RunConfig>().asset_dir : std::string();
  gfx_ = std::make_shared<GlGraphics>(assets, dw, dh);
  if (!gfx_->init(error)) {
    error = "OpenGL ES 3.0 is not usable: " + error;
    // close needs gfx_ and the live context for release_gl, so the reset comes after it.
    close();
    gfx_.reset();
    return false;
  }
  // Headless runs keep the size they were given, even an invalid one.
  if (has_engine() && !headless_) eng().set_display(dw, dh);
  return true;
}

int SdlDisplay::key_code(SDL_Keycode k) {
  if (k == SDLK_BACKSPACE || k == SDLK_ESCAPE || k == SDLK_AC_BACK) return kKeyBack;
  return static_cast<int>(k);
}

bool SdlDisplay::handle(Engine& engine, const SDL_Event& e) {
  InputState& in = engine.input();
  const double dw = engine.display_w(), dh = engine.display_h();
  // Window coordinates to display (drawable) pixels.
  auto scale = [&](int x, int y, double& px, double& py) {
    if (!window_) {
      px = x, py = y;
      return;
    }
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // With a window 800 wide and a display 1600 wide, x = 400 becomes 800.
    px = x * dw / std::max(1, ww);
    py = y * dh / std::max(1, wh);
  };
  double px = 0, py = 0;
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      scale(e.button.x, e.button.y, px, py);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) {
        // Marks finger 0 as taken, so a touch that lands meanwhile looks for a slot from 1 up.
        mouse_down_ = down;
        if (down) {
          in.press(0, px, py);
        } else {
          in.release(0, px, py);
        }
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        in.right_held = down;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // The pointer is readable whether or not the button is down, unless a touch owns finger 0.
      if (!slot_used_[0]) {
        scale(e.motion.x, e.motion.y, px, py);
        in.move(0, px, py);
      }
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      // One event counts as one notch whatever its size: y = 3 adds 1, y = -3 subtracts 1.
      in.wheel += y > 0 ? 1 : y < 0 ? -1 : 0;
      break;
    }
    case SDL_FINGERDOWN: {
      int slot = -1;
      for (int k = 0; k < kFingers; ++k) {
        if (!slot_used_[k] && !(k == 0 && mouse_down_)) {
          slot = k;
          break;
        }
      }
      if (slot < 0) break;  // a sixth finger is ignored
      slot_used_[slot] = true;
      slots_[slot] = e.tfinger.fingerId;
      // Touch positions are fractions of the window, so 0.5 on a 1600-wide display is pixel 800.
      in.press(slot, e.tfinger.x * dw, e.tfinger.y * dh);
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // An id that holds no slot, such as an ignored finger or one lifted by a focus loss, matches
      // nothing and has no effect.
      for (int k = 0; k < kFingers; ++k) {
        if (!slot_used_[k] || slots_[k] != e.tfinger.fingerId) continue;
        if (e.type == SDL_FINGERUP) {
          in.release(k, e.tfinger.x * dw, e.tfinger.y * dh);
          slot_used_[k] = false;
        } else {
          in.move(k, e.tfinger.x * dw, e.tfinger.y * dh);
        }
        break;
      }
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat) in.key_down(key_code(e.key.keysym.sym));
      break;
    case SDL_KEYUP:
      in.key_up(key_code(e.key.keysym.sym));
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      in.lift_all();
      slot_used_.fill(false);
      mouse_down_ = false;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        in.lift_all();
        in.right_held = false;
        slot_used_.fill(false);
        mouse_down_ = false;
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_ && !headless_) {
        int w = 1, h = 1;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        engine.set_display(w, h);
        if (gfx_) gfx_->set_display_size(w, h);
      }
      break;
    default:
      break;
  }
  return true;
}

bool SdlDisplay::pump(Engine& engine) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // A quit request does not stop the loop, so events queued behind it still reach the input.
    if (!handle(engine, e)) open = false;
  }
  return open;
}

void SdlDisplay::present() {
  if (!gfx_ || !window_ || headless_) return;
  int w = 1, h = 1;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  gfx_->present_to_window(w, h);
  SDL_GL_SwapWindow(window_);
}

bool SdlDisplay::screenshot(const std::string& path, std::string& error) {
  if (!gfx_) {
    error = "the display is not open";
    return false;
  }
  return gfx_->save_screen_png(path, error);
}

}  // namespace plat
