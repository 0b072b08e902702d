#include "platform/runtime/display.h"

namespace plat {

std::unique_ptr<Display> make_display() { return std::make_unique<NullDisplay>(); }

}  // namespace plat
