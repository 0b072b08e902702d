/*
 * Asks a small sum and routes the answer. open_parental_gate() creates the panel, which picks the
 * sum and places the digit buttons, then notes the opener in the shell globals and adds the close
 * button. A right digit wakes the waiting caller or leads to the parent corner; a wrong one goes
 * to close_gate(). The close button, the back key and a release outside the panel raise event 0 on
 * the digit buttons, so those ways of closing also clear the opener's record.
 */
#include "front_end/gate/background_cap.h"

#include "platform/gfx/collision.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/input.h"
#include "services/analytics/analytics.h"
#include "shell/boot/boot_hooks.h"
#include "shell/boot/room_goto_f.h"
#include "shell/globals.h"
#include "shell/view/setup_view.h"

namespace {

constexpr int kButtons = 4;
constexpr double kButtonStep = 110;    // between the digit buttons' centres
constexpr double kFirstButton = -160;  // the first digit button's offset from the panel's centre
constexpr double kButtonsUp = 80;      // the digits' row above the panel's bottom edge
constexpr double kCloseIn = 10;        // the close button's centre from the panel's right edge
constexpr double kCloseDown = 15;      // and from its top edge
constexpr double kQuestionRight = 130;
constexpr double kQuestionUp = 50;

double room_w() {
  const plat::RoomDef* r = plat::eng().room();
  return r ? r->width : 0;
}

double room_h() {
  const plat::RoomDef* r = plat::eng().room();
  return r ? r->height : 0;
}

}  // namespace

// --- background_cap ---

void background_cap::on_create() {
  mtObj::on_create();
  mt_global = true;
  plat::Engine& e = plat::eng();
  // The tap that opened the gate is still being dispatched this frame; its release
  // lies outside the panel and must not close the gate it opened.
  created_frame_ = e.frame_number();
  sprite_index = e.gfx().find_image("spr_cap_panel");
  image_xscale = image_yscale = kScale;
  image_speed = 0;

  e.user_event_all<analytics>(0);
  ShellGlobals& g = shell_globals();
  // Stays false while the gate is up; close_gate() sets it to true.
  g.key_block = false;

  plat::Random& rng = e.rng();
  sum = static_cast<int>(rng.irandom_range(2, 9));
  // Taking a from 1 to the sum keeps b from going below zero: a sum of 7 with a = 3 gives b = 4
  // and "3 + 4 = ?", while a = 7 gives b = 0.
  a = static_cast<int>(rng.irandom_range(1, sum));
  b = sum - a;
  question = std::to_string(a) + " + " + std::to_string(b) + " = ?";

  const int right = static_cast<int>(rng.irandom_range(0, kButtons - 1));
  used = {sum};
  // drawn_height() reads sprite_index, so the image must be looked up before this. Without an
  // image the height is 0 and the row lies 80 above y.
  const double by = y + drawn_height() / 2 - kButtonsUp;
  for (int i = 0; i < kButtons; ++i) {
    int d = sum;
    // Draws again until the digit is not in `used`, which starts with the sum. The four digits
    // therefore differ and exactly one of them is right.
    if (i != right) {
      bool taken = true;
      while (taken) {
        d = static_cast<int>(rng.irandom(9));
        taken = false;
        for (int u : used) taken = taken || u == d;
      }
      used.push_back(d);
    }
    // The offsets from x are -160, -50, 60 and 170. The frame index is both the digit shown and
    // the value answer() compares.
    e.create<buton_cap>(x + kButtonStep * i + kFirstButton, by, kButtonDepth,
                        [d](buton_cap& btn) { btn.image_index = d; });
  }
}

void background_cap::on_destroy() { hook_unblock_buttons(); }

double background_cap::drawn_width() const {
  const plat::Graphics& g = plat::eng().gfx();
  return sprite_index == -1 ? 0 : g.image_width(sprite_index) * kScale;
}

double background_cap::drawn_height() const {
  const plat::Graphics& g = plat::eng().gfx();
  return sprite_index == -1 ? 0 : g.image_height(sprite_index) * kScale;
}

void background_cap::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  const ViewGlobals& v = view_globals();
  g.fill_rect(v.view_x, v.view_y, v.view_x + v.view_width, v.view_y + v.view_height, plat::kBlack, 0.5);
  if (sprite_index != -1) draw_self();
  g.set_font("font2");
  g.set_halign(plat::HAlign::Centre);
  g.set_valign(plat::VAlign::Top);
  g.set_colour(kQuestionColour);
  // Measured from the room's centre, where open_parental_gate() puts the panel. With a drawn width
  // of 400 the text is centred 30 to the right of it (-100 + 130).
  g.draw_text(room_w() / 2 - drawn_width() / 4 + kQuestionRight, room_h() / 2 - kQuestionUp, question);
  g.set_halign(plat::HAlign::Left);
  g.set_colour(plat::kWhite);
}

void background_cap::on_global_release() {
  plat::Engine& e = plat::eng();
  if (e.frame_number() == created_frame_) return;
  if (sprite_index != -1 && plat::hit_point(*this, mt_mouse_x, mt_mouse_y)) return;
  // Several buttons may run close_gate() for one release; it writes fixed values, so repeating it
  // leaves the same state.
  e.user_event_all<buton_cap>(0);
}

// --- buton_cap ---

void buton_cap::on_create() {
  image_xscale = image_yscale = kScale;
  sprite_index = plat::eng().gfx().find_image("spr_cap_digits");
  image_speed = 0;
  button_parent::on_create();
}

void buton_cap::on_user_event(int n) {
  if (n == 15) answer();
  if (n == 0) close_gate();
}

void buton_cap::answer() {
  plat::Engine& e = plat::eng();
  const background_cap* panel = e.first<background_cap>();
  if (!panel || digit() != panel->sum) {
    close_gate();
    return;
  }
  ShellGlobals& g = shell_globals();
  if (plat::Instance* caller = e.find(g.captcha_caller)) {
    // Raised before the event so the caller can tell a passed gate from an ordinary event 15, and
    // lowered once the caller returns.
    g.is_right_captcha = true;
    caller->user_event(15);
    g.captcha_caller = plat::kNoInstance;
    g.is_right_captcha = false;
    remove_parental_gate();
    return;
  }
  if (g.roome == "room_pc") {
    room_goto_f("room_pc_new");
    return;
  }
  close_gate();
}

void buton_cap::close_gate() {
  ShellGlobals& g = shell_globals();
  // Both records of the opener are dropped, so a later right answer cannot act on behalf of this
  // one.
  g.captcha_caller = plat::kNoInstance;
  g.roome.clear();
  g.key_block = true;
  remove_parental_gate();
}

// --- close_cap ---

void close_cap::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_cap_close");
  image_speed = 0;
  button_parent::on_create();
}

void close_cap::on_user_event(int n) {
  if (n == 15) plat::eng().user_event_all<buton_cap>(0);
}

void close_cap::on_key_press(int key) {
  if (key == plat::kKeyBack) plat::eng().user_event_all<buton_cap>(0);
}

// --- Opening and removing ---

bool open_parental_gate(plat::InstId caller) {
  plat::Engine& e = plat::eng();
  if (e.exists<background_cap>()) return false;
  const double cx = room_w() / 2, cy = room_h() / 2;
  // The panel comes first because the close button's position is worked out from its drawn size.
  const background_cap* panel = e.create<background_cap>(cx, cy, background_cap::kDepth);
  ShellGlobals& g = shell_globals();
  if (caller == plat::kNoInstance) {
    g.roome = "room_pc";
  } else {
    g.captcha_caller = caller;
  }
  e.create<close_cap>(cx + panel->drawn_width() / 2 - kCloseIn, cy - panel->drawn_height() / 2 + kCloseDown,
                      background_cap::kButtonDepth);
  return true;
}

void remove_parental_gate() {
  plat::Engine& e = plat::eng();
  e.destroy_all<background_cap>();
  e.destroy_all<close_cap>();
  e.destroy_all<buton_cap>();
}
