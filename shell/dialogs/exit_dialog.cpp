/*
 * Covers the view with a half-transparent black layer and the exit text, and removes itself after
 * three seconds. A back press in that time starts a farewell voice, stops the removal and arms
 * timer 2, which quits the app.
 */
#include "shell/dialogs/exit_dialog.h"

#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/input.h"
#include "shell/touch/button_parent.h"
#include "shell/dialogs/render_exit.h"
#include "shell/view/setup_view.h"
#include "shell/sound/snd.h"
#include "shell/dialogs/text_to_sprite.h"

namespace {
constexpr int kStayFrames = 3 * plat::kFps;
}  // namespace

void exit_dialog::on_create() {
  mtObj::on_create();
  mt_global = true;
  text_img = text_to_sprite(hash_to_line_breaks(render_exit()), 45, 6, 900);
  alarm[0] = kStayFrames;
  // A button held when the dialog opens would otherwise stay shrunk and blocking.
  button_parent::release_all();
}

void exit_dialog::on_destroy() { delete_text_image(text_img); }

void exit_dialog::on_room_end() { delete_text_image(text_img); }

void exit_dialog::on_timer(int n) {
  if (n == 0) plat::eng().destroy(this);
  if (n == 2) plat::device_quit();
}

void exit_dialog::on_key_press(int key) {
  // `exit_app` and a running timer 2 make a second back press do nothing while the farewell plays.
  if (key != plat::kKeyBack || exit_app || alarm[2] > 0) return;
  plat::Engine& e = plat::eng();
  const int bye = snd(e.rng().irandom(1) == 0 ? "en_gc_bye_bye" : "en_gc_come_again");
  // A voice that did not start leaves a second of silence before the quit.
  alarm[2] = bye != 0 && bye != plat::kNoSound ? hold_frames(bye) : plat::kFps;
  exit_app = true;
  // Left running, timer 0 could destroy the dialog before timer 2 reaches the quit.
  alarm[0] = -1;
}

void exit_dialog::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  const ViewGlobals& v = view_globals();
  g.fill_rect(v.view_x, v.view_y, v.view_x + v.view_width, v.view_y + v.view_height, plat::kBlack, 0.5);
  if (text_img == -1) return;
  // Without a current room the text is centred on the dialog's own position.
  const plat::RoomDef* room = plat::eng().room();
  const double cx = room ? room->width / 2.0 : x, cy = room ? room->height / 2.0 : y;
  for (int dx : {-1, 1}) {
    for (int dy : {-1, 1}) g.draw_image(text_img, 0, cx + dx, cy + dy, 1, 1, 0, plat::kBlack, 0.3);
  }
  g.draw_image(text_img, 0, cx, cy);
}
