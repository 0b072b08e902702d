#include "colour_games/gallery/controller_game_decoration.h"

#include "colour_games/gallery/gallery.h"
#include "platform/runtime/engine.h"
#include "shell/view/setup_view.h"

void controller_game_decoration::on_create() {
  // The view globals are still the last room's here (bg refits at room start);
  // every room has the same size, so the fit is the same.
  const ViewGlobals& v = view_globals();
  plat::eng().create<gallery>(v.view_x + 60, v.view_y + 158, gallery::kDepth);
}
