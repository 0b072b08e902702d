/*
 * Fills a scene room with its objects when the room is created. `register_shorts_core` gives each
 * scene room it finds a callback that holds the scene number, and the callback runs
 * `create_short_room`. That fits the view, creates the controller, and then hands the controller's
 * id to the back and repeat-task buttons, so the controller has to come before them.
 */
#include "shorts/core/shorts_rooms.h"

#include "platform/runtime/engine.h"
#include "shell/services_globals.h"
#include "shell/view/setup_view.h"
#include "shorts/core/prepare_shorts.h"
#include "shorts/core/short_btn_back.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/core/shorts_panel_btns.h"
#include "shorts/core/shorts_repeat_task_btn.h"

namespace {

constexpr double kDebugProgDepth = -2000;

// Scene 1's copy of an object when its type is registered, else the shared object;
// `fallback` nullptr: nothing.
plat::Instance* create_copy(int scene, const char* copy, const plat::ObjectType* fallback, double x, double y,
                            double depth) {
  // Scenes other than 1 skip the lookup, so a call with a null fallback, as for the pool, creates
  // nothing there.
  const plat::ObjectType* t = scene == 1 ? plat::TypeRegistry::get().find(copy) : nullptr;
  if (!t) t = fallback;
  return t ? plat::eng().create_type(*t, x, y, depth) : nullptr;
}

}  // namespace

void create_short_room(int scene) {
  plat::Engine& e = plat::eng();
  setup_view();
  const plat::RoomDef* room = e.room();
  const double cx = room ? room->width / 2.0 : 0;
  const double cy = room ? room->height / 2.0 : 0;
  const double s = shorts_globals().g_scale;

  create_copy(scene, "short_1_mtPool", nullptr, 0, 0, 0);

  const double contr_depth = scene == 7 || scene == 12 ? -1 : 0;
  plat::Instance* contr = e.create_type(*short_contr_type(scene), cx, cy, contr_depth);
  const plat::InstId contr_id = contr->id();

  plat::Instance* back = create_copy(scene, "short_1_btn_back", &short_btn_back::static_type(), short_btn_back::kPlace,
                                     short_btn_back::kPlace, short_btn_back::kDepth);
  // The copy may be a type of its own without `contr_id`, so the type is checked before the cast.
  if (back && back->is<short_btn_back>()) static_cast<short_btn_back*>(back)->contr_id = contr_id;

  if (services_globals().shorts_game_end == 1) {
    // 320 × scale below the centre is the lower edge of a stage centred in the room; the bar takes
    // this as `ystart` and rises from it by its own height.
    e.create<shorts_panel_btns>(cx, cy + 320 * s, shorts_panel_btns::kDepth);
    // At scale 1.5 the buttons stand 120 from the centre in scenes 0 and 7, and 80 in the others.
    // Their y of 0 is provisional: the bar's step has the controller place them.
    const double dx = scene == 0 || scene == 7 ? 80 * s : 80;
    create_copy(scene, "short_1_next_game_btn", &shorts_next_game_btn::static_type(), cx + dx, 0,
                shorts_next_game_btn::kDepth);
    create_copy(scene, "short_1_restart_game_btn", &shorts_restart_game_btn::static_type(), cx - dx, 0,
                shorts_restart_game_btn::kDepth);
  }

  const double left = scene == 7 ? 240 : 255;
  // Starts 420 × scale above the centre, beyond the stage's edge at 320, and later slides to 260 ×
  // scale above the stage centre.
  plat::Instance* repeat = create_copy(scene, "short_1_repeat_task_btn", &shorts_repeat_task_btn::static_type(),
                                       cx - left * s, cy - 420 * s, shorts_repeat_task_btn::kDepth);
  if (repeat && repeat->is<shorts_repeat_task_btn>()) static_cast<shorts_repeat_task_btn*>(repeat)->par_id = contr_id;

  // The debug room's progress overlay, once that room has been opened in the run.
  if (shorts_globals().shorts_debug) {
    if (const plat::ObjectType* t = plat::TypeRegistry::get().find("debug_prog")) e.create_type(*t, 0, 0, kDebugProgDepth);
  }
}

void register_shorts_core(plat::Engine& engine) {
  for (int scene = 0; scene < 20; ++scene) {
    if (plat::RoomDef* r = engine.find_room(short_room_name(scene))) {
      // `scene` is captured by value because the callback runs after this loop has ended.
      r->on_create([scene] { create_short_room(scene); });
    }
  }
}
