/*
 * Dims the view on a first run and lifts chosen instances above the dimming by giving them a
 * smaller depth, which is nearer the viewer. A flag in settings.ini lets each overlay open once.
 * Opening one sets the hint's `help`, and the overlay's room end clears it.
 */
#include "front_end/menu_old/block_everything.h"

#include "front_end/menu_old/btn_g.h"
#include "front_end/menu_old/new_game.h"
#include "front_end/menu_new/menu_button_new.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "services/analytics/analytics.h"
#include "platform/runtime/engine.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/view/setup_view.h"

void block_everything_parent::on_create() {
  mtObj::on_create();
  const ViewGlobals& v = view_globals();
  sprite_index = plat::eng().gfx().find_image("spr_mask_scr");
  image_speed = 0;
  // The creators pass 0, 0; the view decides place and size, so the stretched mask covers the
  // screen wherever the view lies.
  x = v.view_x;
  y = v.view_y;
  image_xscale = v.view_width;
  image_yscale = v.view_height;
}

void block_everything_parent::on_draw() {
  const ViewGlobals& v = view_globals();
  plat::eng().gfx().fill_rect(v.view_x, v.view_y, v.view_x + v.view_width, v.view_y + v.view_height, plat::kBlack,
                              0.5);
}

void block_everything_parent::on_room_end() { hint_globals().help = false; }

void block_everything_except_g_shorts::on_create() {
  block_everything_parent::on_create();
  plat::Engine& e = plat::eng();
  const double lifted = depth;
  // The launcher lives with the shorts: reached by name.
  if (const plat::ObjectType* t = plat::TypeRegistry::get().find("btn_g15")) {
    e.with_type(*t, [lifted](plat::Instance& i) { i.depth = lifted - 1; });
  }
  // The badge goes one step further than the launcher to stay in front of it: an overlay at -5000
  // puts the launcher at -5001 and the badge at -5002.
  e.with<new_game>([lifted](new_game& i) { i.depth = lifted - 2; });
}

// Only buttons that already exist are lifted, so the overlay must be created after the menu's
// buttons.
void block_everything_except_g1::on_create() {
  block_everything_parent::on_create();
  plat::Engine& e = plat::eng();
  const double lifted = depth;
  if (services_globals().main_menu_room == "room_menu_old") {
    e.with<btn_g1>([lifted](btn_g1& b) { b.depth = lifted - 1; });
    return;
  }
  if (menu_button_new* b = first_game_button()) b->depth = lifted - 1;
}

bool take_first_run_flag(const std::string& key) {
  plat::IniFile ini(plat::data_path("settings.ini"));
  // A missing key reads as 1, so a fresh install counts as set. The first call writes 0 and
  // returns true, later ones return false.
  if (ini.read_number("vars", key, 1) == 0) return false;
  ini.write_number("vars", key, 0);
  return true;
}

void open_first_game_overlay() {
  plat::Engine& e = plat::eng();
  const analytics* a = e.first<analytics>();
  if (!a || a->session_counter != 1) return;
  // Tested last because asking clears the flag: a launch that fails the session test leaves it
  // untouched.
  if (!take_first_run_flag("block_everything_except_g1")) return;
  e.create<block_everything_except_g1>(0, 0, kFirstRunOverlayDepth);
  hint_globals().help = true;
}
