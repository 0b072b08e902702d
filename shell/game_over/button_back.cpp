/*
 * Drives the back button from a table of per-room rows that say where it sits, how it is drawn and
 * what going back does. Taps and the device key meet in custom event 15, which runs the row's
 * preparation at once and its action a frame later. The row is looked up afresh by room name at
 * each step, so rows changed through back_row() take effect without telling the button. Touch and
 * key have separate checks, because the key never passes through the touch handlers.
 */
#include "shell/game_over/button_back.h"

#include <cmath>
#include <map>

#include "platform/device/asset_packs.h"
#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "shell/service_hooks.h"
#include "shell/services_globals.h"
#include "shell/game_over/cycle_hooks.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/dialogs/fake_progress_bar.h"
#include "shell/game_over/game_over.h"
#include "shell/globals.h"
#include "shell/dialogs/no_internet.h"
#include "shell/sound/player.h"
#include "shell/boot/room_goto_f.h"
#include "shell/view/setup_view.h"
#include "shell/sound/snd.h"

namespace {

constexpr double kHiddenDepth = 99999;
// At the rest scale of 0.8 this gives 56 room units.
constexpr double kCorner = 70;       // times default_scale: the corner's inset
constexpr double kInset = 60;        // the colouring book's inset, room units
// 70 times kBirdsScale; at the rest scale the inset is 72.8 units.
constexpr double kBigCorner = 91;    // times default_scale: the birds-attack inset
constexpr double kBirdsScale = 1.3;  // the birds-attack view is larger
constexpr double kExitDialogDepth = -3000;

// Objects of the front end, reached by name so the shell does not depend on them.
bool exists_named(const char* name) {
  // A name that is not registered counts as not existing.
  const plat::ObjectType* t = plat::TypeRegistry::get().find(name);
  return t && plat::eng().exists(*t);
}

bool no_language_yet() { return shell_globals().current_mod == "xx"; }

// The language list is up while nothing is chosen: leaving would strand the child.
bool language_list_blocks() { return no_language_yet() && exists_named("btn_language"); }

void stop_game_sounds() { game_audio().stop_group("game"); }

void back_from_language_screen() {
  if (plat::eng().exists<no_internet>() || language_list_blocks()) return;
  // With nothing loading, back leaves for the previous room. During a load it only cancels the
  // load and tells the language controller, and the child stays on this screen; leaving takes
  // another press.
  if (!cycle_hooks().language_loading()) {
    stop_game_sounds();
    room_goto_f(services_globals().room_pre);
    return;
  }
  cycle_hooks().language_stop_loading();
  plat::eng().global<plat::AssetPacks>().cancel();
  if (const plat::ObjectType* t = plat::TypeRegistry::get().find("controller_language")) {
    plat::eng().user_event_all(*t, 5);
  }
}

BackRow shown(BackPlace place, std::function<void()> action, int frame = 0) {
  BackRow r;
  r.place = place;
  r.frame = frame;
  r.action = std::move(action);
  return r;
}

struct BackTable {
  std::map<std::string, BackRow> rows;

  BackTable() {
    for (const char* room : {"room_g1", "room_g2", "room_g3", "room_g8", "room_g9", "room_g10", "room_g11",
                             "room_g12", "room_g13", "room_g14"}) {
      rows[room] = shown(BackPlace::TopRight, back_leave_game);
    }
    for (const char* room : {"room_g4", "room_g6", "room_g7"}) rows[room] = shown(BackPlace::TopLeft, back_leave_game);
    rows["room_g5"] = shown(BackPlace::Inset, back_leave_colouring_book);
    // Adjusts a row made by the loop above, so it has to come after it; the loop assigns whole
    // rows and would wipe the flag.
    rows["room_g13"].draw_late = true;  // above the drones and their routes
    BackRow& birds = rows["room_g14"];
    birds.scale = kBirdsScale;
    birds.follow_view = true;
    birds.prepare = [] { shell_globals().g14_first_enter = true; };

    rows["room_pc_new"] = shown(
        BackPlace::TopRight,
        [] {
          stop_game_sounds();
          room_goto_f(services_globals().main_menu_room);
        },
        1);
    rows["room_roadmap"] = shown(BackPlace::TopRight, [] { room_goto_f("room_pc_new"); });
    rows["room_galery"] = shown(BackPlace::TopLeft, [] { room_goto_f("room_g5"); });
    rows["room_language"] = shown(BackPlace::TopLeft, back_from_language_screen);
  }
};

BackTable& table() { return plat::eng().global<BackTable>(); }

const BackRow* current_row() { return find_back_row(plat::eng().room_name()); }

}  // namespace

// The reference points into a std::map, so it stays valid while other rows are added.
BackRow& back_row(const std::string& room) { return table().rows[room]; }

const BackRow* find_back_row(const std::string& room) {
  const auto& rows = table().rows;
  // Uses find rather than indexing so that asking about a room does not create a hidden row for
  // it.
  auto it = rows.find(room);
  return it == rows.end() ? nullptr : &it->second;
}

void back_leave_game() {
  stop_game_sounds();
  plat::Engine& e = plat::eng();
  const plat::RoomDef* r = e.room();
  service_hooks().leave_through_win_end(r ? r->width / 2.0 : 0, r ? r->height / 2.0 : 0);
}

void back_leave_colouring_book() {
  ShellGlobals& g = shell_globals();
  // Counts 0, 1 and 3 fail, 2 passes. The count returns to 0 only when the promo is shown; if ads
  // are off or the app is installed, it is kept and the normal exit runs.
  const bool second_visit = g.paint_enter_count > 0 && std::fmod(g.paint_enter_count, 2) == 0;
  const std::string app = plat::eng().global<plat::Settings>().text("promo", "colouring_app");
  if (second_visit && services_globals().ad != 0 && !plat::app_installed(app)) {
    g.paint_enter_count = 0;
    if (g.music != 0) cycle_hooks().pause_menu_music();
    room_goto_f("rm_qb_promo");
    return;
  }
  back_leave_game();
}

void button_back::on_create() {
  // Replaces the header's default with the depth the button was created at, which room starts
  // restore after a room that hid it.
  initial_depth = depth;
  default_scale = 0.8;
  image_xscale = image_yscale = default_scale;
  image_index = 0;
  image_speed = 0;
  sprite_index = plat::eng().gfx().find_image("spr_button_back");
  button_parent::on_create();
  // The instance survives room changes, so on_room_start has to set up position, scale, frame and
  // visibility again each time.
  persistent = true;
}

void button_back::on_room_start() {
  const BackRow* row = current_row();
  const ViewGlobals& v = view_globals();
  image_index = row ? row->frame : 0;
  image_xscale = image_yscale = default_scale * (row ? row->scale : 1);
  // Uses the rest scale, not the row's, so a larger button keeps the same inset. In a view 1280
  // wide starting at 0, TopRight gives x = 1224.
  const double corner = kCorner * default_scale;
  const BackPlace place = row ? row->place : BackPlace::Hidden;
  visible = place != BackPlace::Hidden;
  depth = visible ? initial_depth : kHiddenDepth;
  switch (place) {
    case BackPlace::TopRight:
      x = v.view_x + v.view_width - corner;
      y = v.view_y + corner;
      break;
    case BackPlace::TopLeft:
      x = v.view_x + corner;
      y = v.view_y + corner;
      break;
    case BackPlace::Inset:
      x = v.view_x + kInset;
      y = v.view_y + kInset;
      break;
    case BackPlace::Hidden:
      break;
  }
  // Taken after the row's scale is applied, so the minimum size follows it: 0.72 at rest scale,
  // 0.936 in the birds-attack room.
  start_x_scale = image_xscale;
  btn_min_size = 0.9 * start_x_scale;
}

void button_back::on_room_end() {
  // Only the two rooms whose button follows the camera move or grow it.
  const std::string room = plat::eng().room_name();
  if (room != "room_g9" && room != "room_g14") return;
  x = xstart;
  y = ystart;
  image_xscale = image_yscale = default_scale;
  image_index = 0;
}

void button_back::on_step() {
  button_parent::on_step();
  // Elsewhere visibility stays as room start left it; only the language screen changes it while
  // running.
  if (plat::eng().room_name() != "room_language") return;
  const ShellGlobals& g = shell_globals();
  if (no_language_yet()) {
    visible = false;
  } else if (visible && g.language_after_update != 0) {
    visible = false;
  }
  // Runs after the hiding above, so even with no language chosen the button shows once neither the
  // language buttons nor the alternative menu exist and no update is pending in
  // `language_after_update`.
  if (!visible && !exists_named("btn_language") && !exists_named("btn_alt_menu") && g.language_after_update == 0) {
    visible = true;
  }
}

void button_back::on_end_step() {
  const BackRow* row = current_row();
  if (!row) return;
  // Overrides the room-start position every frame, after the step, and a camera offset takes
  // precedence over follow_view. For the latter, a view at x 100 and 1000 wide puts the button at
  // 1027.2.
  if (row->camera_offset) {
    const auto [cx, cy] = row->camera_offset();
    const double corner = kCorner * default_scale;
    x = view_globals().view_width - corner + cx;
    y = corner + cy;
  } else if (row->follow_view) {
    const plat::View& v = plat::eng().view();
    const double corner = kBigCorner * default_scale;
    x = v.x + v.w - corner;
    y = v.y + corner;
  }
}

void button_back::on_user_event(int n) {
  if (n != 15) return;
  if (const BackRow* row = current_row(); row && row->prepare) row->prepare();
  // Remembered so that the timer can tell whether it is firing in the frame that raised the
  // action.
  action_frame_ = plat::eng().frame_number();
  alarm[0] = 1;
}

void button_back::on_timer(int n) {
  // A tap in frame 10 arms the timer, which fires in frame 10, rearms itself and runs the action
  // in frame 11. Raising the event again before that restarts the wait, so the action still runs
  // once.
  if (n != 0) return;
  // A tap raises the action in begin step, before this frame's timers: wait one more.
  if (plat::eng().frame_number() == action_frame_) {
    alarm[0] = 1;
    return;
  }
  plat::eng().destroy_all<player>();
  // The row is read when the timer fires, so the action belongs to the room in force then.
  if (const BackRow* row = current_row(); row && row->action) row->action();
}

void button_back::on_key_press(int key) {
  if (key != plat::kKeyBack) return;
  plat::Engine& e = plat::eng();
  const std::string room = e.room_name();
  const bool in_menu = room == services_globals().main_menu_room;
  if (room == "room_language" && no_language_yet()) return;
  // A hidden button ignores the key, except in the main menu, where the key must work whether or
  // not the button is shown.
  if (!visible && !in_menu) return;
  if (e.exists<no_internet>()) {
    // The press is spent on closing the notice; if that notice is set to leave the game, its own
    // destruction does so.
    e.with<no_internet>([](no_internet& n) { n.alarm[0] = 1; });
    return;
  }
  if (in_menu) {
    if (exists_named("block_everything_except_g_shorts")) return;
    if (e.exists<fake_progress_bar>()) {
      // Removing the bar here cancels the attempt quietly, because the notice is raised only from
      // the bar's drawing.
      e.destroy_all<fake_progress_bar>();
      return;
    }
    if (!e.exists<exit_dialog>() && !hook_parental_gate_up()) {
      const int hello = shell_globals().hello_sound;
      // The greeting is stopped before the dialog appears.
      if (game_audio().is_playing(hello)) game_audio().stop(hello);
      const plat::RoomDef* r = e.room();
      e.create<exit_dialog>(r ? r->width / 2.0 : 0, r ? r->height / 2.0 : 0, kExitDialogDepth);
      return;
    }
  }
  // In the menu this is reached only when the exit dialog or the parental gate is already up.
  user_event(15);
}

bool button_back::refuses_touch() const {
  const plat::Engine& e = plat::eng();
  // Checked on press and again on release, so a tap that began before a notice or celebration
  // appeared is dropped when the finger lifts.
  return !visible || language_list_blocks() || e.exists<no_internet>() || e.exists<game_over>();
}

void button_back::on_touch_press() {
  if (!refuses_touch()) button_parent::on_touch_press();
}

void button_back::on_touch_release_over() {
  if (!refuses_touch()) button_parent::on_touch_release_over();
}

void button_back::on_draw() {
  const BackRow* row = current_row();
  // The two draw handlers test opposite conditions, so the button is drawn in one pass only; a
  // room without a row uses the normal one.
  if (!row || !row->draw_late) draw_self();
}

void button_back::on_draw_end() {
  const BackRow* row = current_row();
  if (row && row->draw_late) draw_self();
}
