/*
 * Connects the race to the engine and the shell: it registers the object types, makes the room's
 * creation spawn the controller, and fills the room's back-button and hint rows. The callbacks
 * capture nothing and read the globals when they run, so they see the view and camera of that
 * moment.
 */
#include "action_games/race/race_register.h"

#include <utility>

#include "action_games/race/race_bear.h"
#include "action_games/race/race_btn.h"
#include "action_games/race/race_bush.h"
#include "action_games/race/race_col_checker.h"
#include "action_games/race/race_control.h"
#include "action_games/race/race_draw_spr.h"
#include "action_games/race/race_finish.h"
#include "action_games/race/race_globals.h"
#include "action_games/race/race_item.h"
#include "action_games/race/race_obstacles.h"
#include "action_games/race/race_progress.h"
#include "action_games/race/race_road.h"
#include "action_games/race/race_scenery.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/button_back.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_rules.h"
#include "shell/view/setup_view.h"

namespace {

// The comma fold adds the types one by one, in the order listed.
template <class... T>
void add_types() {
  (plat::TypeRegistry::get().add(T::static_type()), ...);
}

}  // namespace

void register_race(plat::Engine& engine) {
  add_types<race_control, race_road, race_bush, race_draw_spr, race_sky, race_cloud, race_hill, race_bear,
            race_col_checker, race_barrier, race_barrel, race_spring, race_fork, race_loop, race_ramp, race_barrel_part,
            race_loop_draw, race_item, race_drop, race_progress, race_flask, race_finish, race_btn_mask, race_btn, race_chasing,
            race_obstacle>();
  // If the room is not found only the creation hook is skipped; the two table rows are still
  // filled.
  if (plat::RoomDef* room = engine.find_room("room_g9")) {
    // The room start's fitting comes later; these are the last fitting's
    // values.
    room->on_create([] {
      const ViewGlobals& v = view_globals();
      plat::eng().create<race_control>(v.view_width / 2, v.view_height / 2, 0);
    });
  }
  back_row("room_g9").camera_offset = [] {
    const RaceGlobals& r = race_globals();
    return std::make_pair(r.cam0x, r.cam0y);
  };
  HintRoomRules& hint = hint_row("room_g9");
  hint.create = [](hand_help& h) {
    h.image_xscale = -1;
    h.image_yscale = -1;
    h.play("action_0");
  };
  hint.end_step = [](hand_help& h) {
    const RaceGlobals& r = race_globals();
    // Start position plus camera offset keeps the hand at a fixed place on the screen while the
    // camera moves.
    h.x = h.xstart + r.cam0x;
    h.y = h.ystart + r.cam0y;
  };
  hint.animation_end = [](hand_help& h) { h.finish(-1); };
}
