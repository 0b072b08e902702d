/*
 * Makes SdlDisplay the display that callers of make_display receive.
 */
#include "platform/gfx/sdl_display.h"

namespace plat {

std::unique_ptr<Display> make_display() { return std::make_unique<SdlDisplay>(); }

}  // namespace plat
