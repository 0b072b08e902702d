/*
 * Gathers the view, the room and each instance the engine visits into one JSON text, reading the
 * engine's state as it stands at the call.
 */
#include "platform/app/state.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/engine.h"

namespace plat {

std::string state_json(Engine& engine, std::uint64_t frame) {
  using nlohmann::json;
  json inst = json::array();
  engine.with<Instance>([&](Instance& i) {
    // Stays null when sprite_index names no existing image, so image_name is asked about existing
    // images alone.
    json sprite = nullptr;
    if (engine.gfx().image_exists(i.sprite_index)) sprite = engine.gfx().image_name(i.sprite_index);
    inst.push_back({{"object", i.object_name()},
                    {"id", i.id()},
                    {"x", i.x},
                    {"y", i.y},
                    {"depth", i.depth},
                    {"visible", i.visible},
                    {"persistent", i.persistent},
                    {"sprite", sprite},
                    {"frame", i.image_index}});
  });
  const View& v = engine.view();
  json j = {{"frame", frame},
            {"room", engine.room_name()},
            {"view", {{"x", v.x}, {"y", v.y}, {"w", v.w}, {"h", v.h}}},
            {"instances", inst}};
  return j.dump();
}

}  // namespace plat
