/*
 * Runs the three-way menu shown after a failed first download. The controller creates each button
 * and then sets its type, which selects both the text and the action. Text is rendered one timer
 * step later and shrunk to fit; a tap arrives as event 15 and either hands control back to the
 * controller or switches to English and leaves the room.
 */
#include "front_end/language/btn_alt_menu.h"

#include <cmath>

#include "front_end/language/controller_language.h"
#include "front_end/texts/text_tables.h"
#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "shell/boot/room_goto_f.h"
#include "shell/dialogs/no_internet.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/globals.h"
#include "shell/services_globals.h"

void btn_alt_menu::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_btn_alt_menu");
  image_speed = 0;
  b_type = 2;
  // The controller replaces this only on the retry button, so the other two speak the device's
  // language.
  language = plat::device_language();
  button_parent::on_create();
  // The controller sets b_type and language after creation, so rendering here would use the
  // defaults.
  alarm[1] = 1;
}

std::string btn_alt_menu::text() const {
  switch (b_type) {
    case 0: {
      const std::string name = render_lang_load(language);
      return render_lang_download(language) + " " + name;
    }
    case 1: return render_continue_in_english(language);
    default: return render_change_language(language);
  }
}

void btn_alt_menu::render_text() { fit_text(text()); }

void btn_alt_menu::fit_text(const std::string& with_hashes) {
  const plat::Graphics& g = plat::eng().gfx();
  const double width = 0.9 * (sprite_index != -1 ? g.image_width(sprite_index) * std::abs(image_xscale) : 0);
  const std::string t = hash_to_line_breaks(with_hashes);
  delete_text_image(text_img);
  text_size = kTextSize;
  text_img = text_to_sprite(t, text_size, 6, width);
  // Steps down from 22 until the image is at most 45 high. At size 10 the loop ends and the image
  // is kept even if it is still too tall.
  while (text_img != -1 && g.image_height(text_img) > kMaxTextHeight && text_size > kMinTextSize) {
    delete_text_image(text_img);
    --text_size;
    text_img = text_to_sprite(t, text_size, 6, width);
  }
}

void btn_alt_menu::on_timer(int n) {
  if (n == 1) render_text();
}

void btn_alt_menu::on_touch_press() {
  if (plat::eng().exists<no_internet>()) return;
  button_parent::on_touch_press();
}

void btn_alt_menu::on_user_event(int n) {
  if (n != 15) return;
  ShellGlobals& g = shell_globals();
  controller_language* c = plat::eng().first<controller_language>();
  switch (b_type) {
    case 0:
      if (language_network()) {
        send_language_event("language_tap", language);
        g.language_to_load = language;
        // The controller reads language_to_load, so it is set first. The download removes the
        // menu, this button included.
        if (c) c->user_event(1);
      } else if (!plat::eng().exists<no_internet>()) {
        g.language_to_load = language;
        language_no_internet();
      }
      break;
    case 1:
      // Sent before current_mod changes, because the event's form depends on it.
      send_language_event("language_tap", language);
      g.language_after_update = 0;
      g.current_mod = "en";
      g.hello = false;
      write_lang_new("lang", "en");
      room_goto_f(services_globals().main_menu_room);
      break;
    default:
      if (c) c->user_event(0);
      break;
  }
}

void btn_alt_menu::on_draw() {
  draw_self();
  if (text_img != -1) {
    plat::eng().gfx().draw_image(text_img, 0, x, y, image_xscale, image_yscale, 0, plat::kBlack, 1);
  }
}

void btn_alt_menu::on_destroy() {
  button_parent::on_destroy();
  delete_text_image(text_img);
}

void btn_alt_menu::on_room_end() { delete_text_image(text_img); }
