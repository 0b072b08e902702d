#include "action_games/birds_attack/birds_attack_register.h"

#include "action_games/birds_attack/g14_objects.h"
#include "action_games/birds_attack/level_builder.h"
#include "platform/runtime/engine.h"

namespace {

// Back to front: the sky, the plateau and floors, the controller (it draws the
// balls' trail), then the blocks and targets.
constexpr double kEarthDepth = 100, kControllerDepth = 0, kInstancesDepth = -100, kBgDepth = 1000;
// The cannon's feet on the launch platform's top (y 290).
constexpr double kGunX = 330, kGunY = 290;

}  // namespace

void register_birds_attack(plat::Engine& engine) {
  plat::TypeRegistry& types = plat::TypeRegistry::get();
  for (const plat::ObjectType* t : g14_shape_types()) types.add(*t);
  for (const plat::ObjectType* t : {&parentBlock::static_type(), &earth::static_type(), &g14_floor::static_type(),
                                    &flask::static_type(), &g14_controller::static_type(), &gun::static_type(),
                                    &g14_bg::static_type(), &b2dTraj_collTester::static_type()})
    types.add(*t);
  if (plat::RoomDef* room = engine.find_room("room_g14")) {
    room->layers = {{"Controller", kControllerDepth}, {"Earth", kEarthDepth}, {"Instances", kInstancesDepth}};
    room->world = plat::RoomWorld{0, 500, 25};
    room->place<gun>(kGunX, kGunY, kControllerDepth - 10);
    room->place<g14_bg>(0, room->height, kBgDepth);
    room->on_create(g14_room_creation);
  }
}
