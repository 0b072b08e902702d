/*
 * Turns a text key into a tappable image that opens a web address. A press sets `held`, a release
 * over the link uses it up, and event 15 and timer 1 carry the action on from there. Subclasses
 * supply only the key and the address.
 */
#include "front_end/parent_corner/link_parent.h"

#include "front_end/parent_corner/frame_pc.h"
#include "front_end/parent_corner/pc_links.h"
#include "front_end/parent_corner/pc_style.h"
#include "front_end/texts/text_tables.h"
#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/dialogs/dialog_hooks.h"
#include "shell/dialogs/no_internet.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"

namespace {
constexpr double kNoticeDepth = -1000;
}

void link_parent::on_create() {
  mtObj::on_create();
  held = false;
  image_speed = 0;
  const std::string text = hash_to_line_breaks(render_pc_text(key()));
  // Lines wrap at 0.9 of the frame's width: a 600 px frame gives 540 px.
  sprite_index = text_to_sprite(text, pc_style().pc_link_font_size, 22,
                                0.9 * frame_pc_width());
}

void link_parent::on_destroy() { delete_text_image(sprite_index); }

void link_parent::on_room_end() { delete_text_image(sprite_index); }

void link_parent::on_touch_press() {
  if (plat::eng().exists<no_internet>() || hook_parental_gate_up())
    return;
  held = true;
}

void link_parent::on_touch_release_over() {
  plat::Engine &e = plat::eng();
  // The notice is tested again, since it may have come up between press and release.
  if (e.exists<no_internet>() || !held)
    return;
  held = false;
  snd("snd_click");
  if (plat::network_connected()) {
    user_event(15);
    return;
  }
  const plat::RoomDef *r = e.room();
  e.create<no_internet>(r ? r->width / 2.0 : 0, r ? r->height / 2.0 : 0,
                        kNoticeDepth);
}

void link_parent::on_user_event(int n) {
  // With sound on, the address waits until the click has played: a 0.25 s click at 60 frames a
  // second takes 15 frames.
  if (n == 15)
    alarm[1] = shell_globals().voice == 1 ? click_frames() : 1;
}

void link_parent::on_timer(int n) {
  if (n != 1)
    return;
  send_event("new_mnt", "press", key(), plat::eng().room_name());
  plat::open_url(address());
}

void link_parent::on_draw() {
  if (sprite_index == -1)
    return;
  // The tint is applied at the draw, so a changed style colour shows without rendering the text
  // again.
  plat::eng().gfx().draw_image(sprite_index, 0, x, y, image_xscale,
                               image_yscale, image_angle,
                               pc_style().pc_color_blue, image_alpha);
}

std::string link_privacy_policy::address() const {
  // Read when timer 1 fires, so the link follows the value set at that moment.
  return services_globals().privacy_policy_link;
}

std::string link_terms_of_use::address() const { return terms_of_use_link(); }
