/*
 * Converts the configured delay to a frame number and adds a frame-start hook that posts the event
 * once that frame is reached.
 */
#include "platform/device/asset_copy.h"

#include <cmath>

#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"

namespace plat {

namespace {
struct AssetCopyState {
  bool armed = false;
};
}  // namespace

void start_asset_copy(Engine& engine) {
  AssetCopyState& st = engine.global<AssetCopyState>();
  if (st.armed) return;
  st.armed = true;
  const double delay_s = engine.global<Settings>().number("assets", "copy_delay_s", 0);
  if (delay_s < 0) return;
  const auto due = engine.frame_number() + static_cast<std::uint64_t>(std::llround(delay_s * kFps));
  // Held by shared pointer so the flag outlives this call and the hook, whose captures are const,
  // can still set it.
  auto sent = std::make_shared<bool>(false);
  engine.add_hook(Hook::FrameStart, [&engine, due, sent] {
    if (*sent || engine.frame_number() < due) return;
    *sent = true;
    AsyncEvent ev;
    ev.kind = "asset_copy";
    ev.has_map = true;
    ev.map["id"] = std::string("assets_copy");
    engine.post_async(std::move(ev));
  });
}

}  // namespace plat
