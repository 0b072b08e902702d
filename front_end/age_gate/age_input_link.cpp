/*
 * Shows a rendered text as a touchable image and opens the privacy page on a press. held lets one
 * press through until a global release clears it.
 */
#include "front_end/age_gate/age_input_link.h"

#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "services/analytics/send_event.h"
#include "shell/dialogs/text_to_sprite.h"

void age_input_link::on_create() {
  mtObj::on_create();
  mt_global = true;
  held = false;
  // The literal runs blue, green, red: FF, C7, 6E.
  image_blend = 0xFFC76E;  // #6EC7FF
}

void age_input_link::link_init(const std::string& t) {
  text = t;
  // The former image goes first, so that calling this again leaves none behind.
  delete_text_image(sprite_index);
  sprite_index = text_to_sprite(text, 20, 22, 300);
}

void age_input_link::on_touch_press() {
  if (held) return;
  held = true;
  send_event("ads_counter", "age_gate", "policy_link");
  // Privacy page A, the same setting the remote configuration starts from.
  plat::open_url(plat::eng().global<plat::Settings>().text("links", "privacy_a"));
}

void age_input_link::on_global_release() { held = false; }

void age_input_link::on_destroy() { delete_text_image(sprite_index); }

void age_input_link::on_room_end() { delete_text_image(sprite_index); }
