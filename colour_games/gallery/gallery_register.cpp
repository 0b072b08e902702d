#include "colour_games/gallery/gallery_register.h"

#include "colour_games/gallery/controller_game_decoration.h"
#include "colour_games/gallery/gallery.h"
#include "colour_games/gallery/gallery_list_placer.h"
#include "platform/runtime/engine.h"

namespace {
// The list top: the first row's thumbnails stand whole below the fade band at
// rest.
constexpr double kListTop = -70;
}  // namespace

void register_gallery(plat::Engine& engine) {
  if (plat::RoomDef* room = engine.find_room("room_galery")) room->place<gallery_list_placer>(0, kListTop, 0);
  if (plat::RoomDef* room = engine.find_room("room_g5")) room->place<controller_game_decoration>(0, 0, 0);
  plat::TypeRegistry::get().add(gallery::static_type());
}
