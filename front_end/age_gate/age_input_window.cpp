/*
 * Shows the age question and carries the answer from the wheel to the ad SDK and analytics.
 * Creation pauses the sound and makes Confirm and the link; a touch on the year field opens the
 * wheel, whose OK calls choose(). Confirm's event then calls confirm(), which sends the age,
 * resumes the sound and leaves the room. The window owns its prompt image and takes its pieces
 * down when it is destroyed.
 */
#include "front_end/age_gate/age_input_window.h"

#include <cmath>

#include "front_end/age_gate/age_gate_texts.h"
#include "front_end/age_gate/age_input_confirm.h"
#include "front_end/age_gate/age_input_controller.h"
#include "front_end/age_gate/age_input_link.h"
#include "front_end/age_gate/age_input_list.h"
#include "platform/ads/ad_sdk.h"
#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/debug.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

namespace {

// Scales an instance's image to w x h pixels.
void fit_image(plat::Instance& i, const char* image, double w, double h) {
  plat::Graphics& g = plat::eng().gfx();
  i.sprite_index = g.find_image(image);
  const int iw = g.image_width(i.sprite_index), ih = g.image_height(i.sprite_index);
  // An image without a size keeps scale 1 instead of dividing by zero.
  i.image_xscale = iw > 0 ? w / iw : 1;
  i.image_yscale = ih > 0 ? h / ih : 1;
}

}  // namespace

void age_input_window::on_create() {
  mtObj::on_create();
  mt_global = true;
  chosen = false;
  age = 0;
  held = false;
  blink = 0;
  fit_image(*this, "spr_age_white_mask", 900, 500);
  game_audio().pause_all();
  sd("AGE WINDOW");
  send_event("ads_counter", "age_gate", "age_request");
  prompt_img_ = text_to_sprite(age_gate_text(AgeText::Prompt), 30, 6, 800);

  plat::Engine& e = plat::eng();
  const std::string confirm_text = age_gate_text(AgeText::Confirm);
  age_input_confirm* c = e.create<age_input_confirm>(x, y + 140, depth - 1, [&](age_input_confirm& b) {
    b.window = id();
  });
  c->label = text_to_sprite(confirm_text, 30, 6, 300);
  confirm_ = c->id();

  const ViewGlobals& v = view_globals();
  age_input_link* l = e.create<age_input_link>(x, v.view_y + 20, depth - 1);
  l->link_init(age_gate_text(AgeText::Link));
  // The x can be set only now, since the width is known once the text is rendered. Half of it is
  // added so that the left edge stands 20 px inside the view, given a centred origin.
  l->x = v.view_x + 20 + std::floor(e.gfx().image_width(l->sprite_index) / 2.0);
  link_ = l->id();
}

void age_input_window::release_pieces() {
  plat::Engine& e = plat::eng();
  e.destroy_all<age_input_list>();
  e.destroy(confirm_);
  e.destroy(link_);
  delete_text_image(prompt_img_);
}

void age_input_window::on_destroy() { release_pieces(); }

// Frees only the window's own image; Confirm, the link and the wheel free theirs in their own
// room-end handlers.
void age_input_window::on_room_end() { delete_text_image(prompt_img_); }

void age_input_window::on_step() {
  // The sine in on_draw repeats about every 31 frames at this pace; after a choice the marker is
  // drawn at full alpha.
  if (!chosen) blink += 0.2;
}

void age_input_window::on_touch_press() {
  if (held || std::abs(mt_mouse_x - x) > half_w || std::abs(mt_mouse_y - y) > half_h) return;
  held = true;
  open_wheel();
}

void age_input_window::on_global_release() { held = false; }

void age_input_window::open_wheel() {
  plat::Engine& e = plat::eng();
  // One wheel at a time: both the field and Confirm can ask for it.
  if (e.exists<age_input_list>()) return;
  age_input_list* w = e.create<age_input_list>(x, y, depth - 2, [&](age_input_list& l) { l.window = id(); });
  // The wheel has already set itself up for a first choice, so a known age replaces that start.
  if (chosen) w->age_list_set_start_year(age);
}

void age_input_window::choose(int a) {
  age = a;
  chosen = true;
}

void age_input_window::confirm() {
  // Confirm without a year opens the wheel, and nothing is sent.
  if (!chosen) {
    open_wheel();
    return;
  }
  plat::Engine& e = plat::eng();
  e.global<plat::AdSdk>().set_user_age(age);
  send_event("ads_counter", "age_gate", "age_input", age);
  // Age 13 reports 0 and age 14 reports 1.
  send_event("ads_counter", "age_gate", "adult", age > 13 ? 1 : 0);
  game_audio().resume_all();
  // The old menu, whatever menu is in force, and straight: not through room_goto_f.
  const age_input_controller* c = e.first<age_input_controller>();
  // Without a controller the same room name that it sets by default is used.
  e.room_goto(c ? c->exit_room : std::string("room_menu_old"));
  e.destroy(this);
}

void age_input_window::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  draw_self();
  g.set_colour(plat::kBlack);
  g.draw_line(x - 80, y - 51, x + 78, y - 51, 5);
  g.draw_line(x - 80, y + 50, x + 78, y + 50, 5);
  const double a = chosen ? 1 : 0.5 + 0.5 * std::sin(blink);
  g.draw_image(g.find_image("spr_age_select"), 0, x, y, 1, 1, 0, plat::kWhite, a);
  if (prompt_img_ >= 0) g.draw_image(prompt_img_, 0, x, y - 180, 1, 1, 0, plat::kBlack, 1);
  g.set_font("fnt_age");
  g.set_halign(plat::HAlign::Centre);
  g.set_valign(plat::VAlign::Middle);
  // The age is a plain difference of years, so this gives back the year picked on the wheel.
  g.draw_text(x, y, chosen ? std::to_string(plat::current_year() - age) : "----");
  g.set_halign(plat::HAlign::Left);
  g.set_valign(plat::VAlign::Top);
  g.set_colour(plat::kWhite);
}
