/*
 * Runs the notice on three timers armed at creation: one closes it, one renders the text and one
 * speaks the hint. Rendering and speech wait for their timers, so flags the creator sets right
 * after creation are already in place when they are read. Drawing goes through a single routine,
 * called from the normal pass or the late one according to the room.
 */
#include "shell/dialogs/no_internet.h"

#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "shell/boot/boot_hooks.h"
#include "shell/globals.h"
#include "shell/dialogs/render_no_connection.h"
#include "shell/boot/room_goto_f.h"
#include "shell/view/setup_view.h"
#include "shell/sound/snd.h"
#include "shell/dialogs/text_to_sprite.h"

namespace {
constexpr int kStayFrames = 3 * plat::kFps;
constexpr double kBigRoomScale = 1.3;  // the birds-attack room's larger view
}  // namespace

NoInternetGlobals& no_internet_globals() { return plat::eng().global<NoInternetGlobals>(); }

void no_internet::on_create() {
  mtObj::on_create();
  mt_global = true;
  plat::Engine& e = plat::eng();
  sprite_index = e.gfx().find_image("spr_no_internet");
  image_index = 0;
  image_speed = 0;
  image_xscale = image_yscale = 0.65;
  const std::string room = e.room_name();
  draw_late = room == "room_g9" || room == "room_g14";
  // Everything grows together to suit the larger view: the image goes from 0.65 to 0.845 and the
  // text offset from 85 to 110.5.
  if (room == "room_g14") {
    banner_scale_x *= kBigRoomScale;
    banner_scale_y *= kBigRoomScale;
    text_scale_x = text_scale_y = kBigRoomScale;
    text_y *= kBigRoomScale;
    image_xscale *= kBigRoomScale;
    image_yscale *= kBigRoomScale;
  }
  alarm[0] = kStayFrames;
  alarm[1] = 1;
  alarm[2] = 1;
}

void no_internet::on_destroy() {
  delete_text_image(text_img);
  // Every way of closing ends here, so timeout, outside press and back key all lead to the menu
  // when the flag is set.
  if (close_minigame_on_destroy) {
    game_audio().stop_group("game");
    room_goto_f(hook_main_menu_room());
  }
}

// The call also resets the handle to -1, so a later on_destroy does not delete the image twice.
void no_internet::on_room_end() { delete_text_image(text_img); }

void no_internet::on_timer(int n) {
  switch (n) {
    case 0:
      plat::eng().destroy(this);
      break;
    case 1:
      // The table call runs first, as the argument, and sets the name and language that
      // text_to_sprite then reads. Style 6 is centred (2) plus bold (4).
      text_img = text_to_sprite(hash_to_line_breaks(render_no_connection(try_to_download_language)), 22, 6, 900);
      creating = true;
      break;
    case 2: {
      if (shell_globals().voice == 0 || !try_to_download_language) break;
      plat::Audio& a = game_audio();
      // A reference into the shared globals: the handle assigned below outlives this notice, so
      // the next one can stop the hint.
      int& previous = no_internet_globals().previous_selected_lang;
      if (a.is_playing(previous)) a.stop(previous);
      // For "de" this looks up "de_language_download"; a language without its own recording falls
      // back to the English one.
      int hint = sound_named(shell_globals().language_to_load + "_language_download");
      if (hint == plat::kNoSound) hint = sound_named("en_language_download");
      // Straight to the mixer: the hint is not a line of the voice queue.
      previous = hint == plat::kNoSound ? plat::kNoSound : a.play(hint, 1, false);
      break;
    }
    default:
      break;
  }
}

void no_internet::on_step() {
  // Only a notice that will leave the game follows the view's centre; the others stay where they
  // were created.
  if (!close_minigame_on_destroy) return;
  const ViewGlobals& v = view_globals();
  x = v.view_x + v.view_width / 2;
  y = v.view_y + v.view_height / 2;
}

void no_internet::on_global_press() {
  // Presses come in begin step, before this frame's timers: 2 closes it next frame.
  if (!plat::hit_point(*this, mt_mouse_x, mt_mouse_y)) alarm[0] = 2;
}

void no_internet::on_draw() {
  if (!draw_late) draw();
}

void no_internet::on_draw_end() {
  if (draw_late) draw();
}

void no_internet::draw() {
  plat::Graphics& g = plat::eng().gfx();
  draw_self();
  const int banner = g.find_image("spr_banner");
  if (banner != -1) g.draw_image(banner, 1, x, y - 30, banner_scale_x, banner_scale_y);
  // Until timer 1 has run, and again after room end, only the image and banner are drawn.
  if (!creating || text_img == -1) return;
  const double tx = x, ty = y + text_y;
  struct Shadow {
    int dx, dy;
    double alpha;
  };
  // Four black copies, each shifted one pixel diagonally, go under the white text as a soft edge,
  // strongest at the upper left.
  for (Shadow s : {Shadow{1, -1, 0.3}, Shadow{-1, -1, 0.5}, Shadow{1, 1, 0.3}, Shadow{-1, 1, 0.3}}) {
    g.draw_image(text_img, 0, tx + s.dx, ty + s.dy, text_scale_x, text_scale_y, 0, plat::kBlack, s.alpha);
  }
  g.draw_image(text_img, 0, tx, ty, text_scale_x, text_scale_y, 0, plat::kWhite, 1);
}
