#pragma once
// Rooms are defined in code: a name, a size, placed instances with optional
// creation code each, named layers, and the room's own creation code.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/object_type.h"

namespace plat {

class Instance;

struct PlacedInstance {
  const ObjectType* type = nullptr;
  double x = 0, y = 0, depth = 0;
  std::function<void(Instance&)> creation_code;  // runs right after the instance's create
};

// A room's 2D physics world (platform/physics): gravity in room px/s², y down, and
// the scale in room px per metre.
struct RoomWorld {
  double gravity_x = 0, gravity_y = 0;
  double scale = 32;
};

struct RoomDef {
  std::string name;
  int index = -1;
  int width = 1024, height = 575;
  bool persistent = false;  // the flag a room starts with; rooms may change it at run time
  int background_colour = 0;
  std::map<std::string, double> layers;  // layer name to depth
  std::vector<PlacedInstance> placed;
  std::vector<std::function<void()>> creation_code;  // runs after the placed instances
  std::optional<RoomWorld> world;                    // none: the room has no physics world

  template <class T>
  RoomDef& place(double px, double py, double pdepth, std::function<void(Instance&)> code = {}) {
    placed.push_back({&T::static_type(), px, py, pdepth, std::move(code)});
    return *this;
  }
  RoomDef& on_create(std::function<void()> code) {
    creation_code.push_back(std::move(code));
    return *this;
  }
};

}  // namespace plat
