#include "colour_games/g1/g1_register.h"

#include "colour_games/g1/btn_nxt.h"
#include "colour_games/g1/col_example.h"
#include "colour_games/g1/g1_game.h"
#include "colour_games/g1/g1_item.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics_hooks.h"
#include "shell/game_over/restart_game.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_rules.h"

namespace {

// The swatch and its buttons stand in a row at the top centre, clear of the
// objects below, the back button's top-right corner and the banner's
// bottom-left one.
constexpr double kTopY = 80;
constexpr double kSwatchX = 512;
constexpr double kButtonGap = 150;
constexpr double kDepth = -1;

void place_hint(controller_hand_help& c) {
  plat::Engine& e = plat::eng();
  g1_item* open = nullptr;
  e.with<g1_item>([&](g1_item& i) {
    if (!open && !i.brushed) open = &i;
  });
  if (open) {
    c.create_hand(open->x, open->y);
  } else if (const btn_nxt* next = e.first<btn_nxt>()) {
    c.create_hand(next->x, next->y);
  }
}

}  // namespace

void register_g1(plat::Engine& engine) {
  plat::RoomDef& room = engine.define_room("room_g1");
  room.place<col_example>(kSwatchX, kTopY, kDepth);
  room.place<btn_prev>(kSwatchX - kButtonGap, kTopY, kDepth);
  room.place<btn_nxt>(kSwatchX + kButtonGap, kTopY, kDepth);
  room.on_create([] {
    g1_globals().g1 = load_g1();
    g1_restart();
  });
  register_restart_row("room_g1", [] { g1_restart(); });
  hint_row("room_g1").place = place_hint;
  install_hook_g1(engine, [] { return g1_globals().g1; });
}
