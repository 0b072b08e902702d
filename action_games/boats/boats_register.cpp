#include "action_games/boats/boats_register.h"

#include "action_games/boats/g10_boat.h"
#include "action_games/boats/g10_char.h"
#include "action_games/boats/g10_control.h"
#include "action_games/boats/g10_hint.h"
#include "action_games/boats/g10_pieces.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/restart_game.h"

namespace {

// Between the boat (512, 510) and the berths (213, 512 and 795 at y 170), in
// the way of the straight routes so that most must bend; far enough apart that
// the way out of one rock never runs through another.
constexpr double kStones[][2] = {{330, 330}, {540, 300}, {760, 400}, {200, 480}};

void boats_restart() {
  plat::Engine& e = plat::eng();
  e.destroy_all<g10_char>();
  e.destroy_all<g10_boat>();
  e.destroy_all<g10_br>();
  e.destroy_all<g10_cboat>();
  e.user_event_all<g10_control>(2);
}

}  // namespace

void register_boats(plat::Engine& engine) {
  if (plat::RoomDef* room = engine.find_room("room_g10")) {
    room->place<g10_back>(room->width / 2.0, room->height / 2.0, 100);
    room->place<g10_sea>(room->width / 2.0, room->height / 2.0, 50);
    for (const auto& s : kStones) room->place<g10_stone>(s[0], s[1], 0);
    // After the sea and stones: it hides the sea's shore slots and keeps their
    // placed y.
    room->place<g10_control>(0, 0, g10_control::kDepth);
  }
  register_restart_row("room_g10", boats_restart);

  plat::TypeRegistry& t = plat::TypeRegistry::get();
  for (const plat::ObjectType* type :
       {&g10_control::static_type(), &g10_back::static_type(), &g10_sea::static_type(), &g10_stone::static_type(),
        &earth_1::static_type(), &earth_2::static_type(), &g10_br::static_type(), &g10_cboat::static_type(),
        &g10_boat::static_type(), &g10_char::static_type(), &g10_hintTrack::static_type(), &g10_hboat::static_type()})
    t.add(*type);
}
