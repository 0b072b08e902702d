/*
 * Draws one language of the list and acts on its tap. The controller fills in the language and its
 * state after creation, and the name is rendered on the timer that follows. A tap on a language
 * whose pack is missing hands the code to the controller for download, or shows the notice when
 * offline; a ready language is stored and applied here, without the controller.
 */
#include "front_end/language/btn_language.h"

#include "front_end/language/controller_language.h"
#include "front_end/texts/text_tables.h"
#include "platform/runtime/engine.h"
#include "shell/boot/room_goto_f.h"
#include "shell/dialogs/no_internet.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/globals.h"
#include "shell/services_globals.h"

void btn_language::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_btn_language");
  image_speed = 0;
  // Before the base: it keeps this as the resting size.
  image_xscale = image_yscale = kScale;
  button_parent::on_create();
  // The controller gives the language after this has run.
  alarm[1] = 1;
}

void btn_language::on_timer(int n) {
  if (n != 1) return;
  delete_text_image(name_img);
  name_img = text_to_sprite(hash_to_line_breaks(render_lang_load(language)), 22, 6, 900);
}

void btn_language::on_step() {
  button_parent::on_step();
  blink_alpha += blink_step;
  // Turns the step round at either end, so the halo fades between 1 and 0 in about ten steps each
  // way.
  if (blink_alpha <= 0) {
    blink_step = 0.1;
  } else if (blink_alpha >= 1) {
    blink_step = -0.1;
  }
}

void btn_language::on_touch_press() {
  if (plat::eng().exists<no_internet>()) return;
  button_parent::on_touch_press();
}

void btn_language::on_user_event(int n) {
  if (n != 15) return;
  ShellGlobals& g = shell_globals();
  if (!ready_to_use) {
    if (language_network()) {
      send_language_event("language_tap", language);
      g.language_to_load = language;
      if (controller_language* c = plat::eng().first<controller_language>()) c->user_event(1);
    } else {
      g.language_to_load = language;
      language_no_internet();
    }
    return;
  }
  // Reported while current_mod still holds the old value, which decides the form of the event.
  send_language_event("language_tap", language);
  g.current_mod = language;
  g.hello = false;
  write_lang_new("lang", g.current_mod);
  const ServicesGlobals& s = services_globals();
  // Someone who came from the start room goes on to the main menu; others return to the parent
  // corner.
  room_goto_f(s.room_pre == "room_start" ? s.main_menu_room : std::string("room_pc_new"));
}

double btn_language::mark_x() const {
  const plat::Graphics& g = plat::eng().gfx();
  const plat::ImageInfo* info = g.image_info(sprite_index);
  if (!info) return x;
  // With a width of 300, an origin at 150 and scale 0.8, the right edge is x + 120 and the mark
  // sits at x + 96.8.
  return x + (info->width - info->xorig) * image_xscale - 29 * image_xscale;
}

void btn_language::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  const bool none_chosen = shell_globals().current_mod == "xx";
  // Drawn before the button so that it shows behind it. All three conditions are needed; the
  // controller sets blink on the first button of the list only.
  if (blink && new_mark && none_chosen) {
    const int halo = g.find_image("spr_lang_blink");
    if (halo != -1) g.draw_image(halo, 0, x, y, image_xscale, image_yscale, 0, plat::kWhite, blink_alpha);
  }
  const bool grey = !ready_to_use && !language_network();
  const int shader = grey ? g.find_shader("shd_desaturateL") : -1;
  if (shader != -1) g.set_shader(shader);
  draw_self();
  // The shader is taken off before the marks and the name, so only the button itself turns grey.
  if (shader != -1) g.reset_shader();
  const double mx = mark_x();
  if (!ready_to_use) {
    const int dl = g.find_image("spr_dl");
    if (dl != -1) g.draw_image(dl, 0, mx, y, image_xscale, image_yscale);
  }
  // Shares its place with the download mark and is drawn over it when both apply.
  if (shell_globals().current_mod == language) {
    const int sel = g.find_image("spr_sel");
    if (sel != -1) g.draw_image(sel, 0, mx, y, image_xscale, image_yscale);
  }
  if (name_img != -1) g.draw_image(name_img, 0, x, y, image_xscale, image_yscale, 0, plat::kBlack, 1);
}

void btn_language::on_destroy() {
  button_parent::on_destroy();
  delete_text_image(name_img);
}

void btn_language::on_room_end() { delete_text_image(name_img); }
