/*
 * Implements the settings buttons and the switch logic behind two of them. A child sets its image
 * and its text source, then the shared creation renders the text; event 15 later runs the child's
 * `action`. The two switches share the globals `voice` and `music`: an action changes these first,
 * then refreshes the frames, saves the values and applies the music rule.
 */
#include "front_end/parent_corner/pc_btn_parent.h"

#include <cmath>

#include "front_end/menu_music.h"
#include "front_end/parent_corner/draw_sprite_shadow.h"
#include "front_end/parent_corner/pc_links.h"
#include "front_end/parent_corner/pc_style.h"
#include "front_end/texts/text_tables.h"
#include "platform/device/device.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/boot/room_goto_f.h"
#include "shell/boot/settings.h"
#include "shell/dialogs/no_internet.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"

// --- pc_btn_parent ---

void pc_btn_parent::use_image(const char *name) {
  sprite_index = plat::eng().gfx().find_image(name);
  image_speed = 0;
}

void pc_btn_parent::on_create() {
  const PcStyle &s = pc_style();
  font_size = s.pc_button_font_size;
  text_offset = s.pc_button_text_offset;
  // Has to come before the rendering, because a later change of `font_size` wouldn't reach the
  // finished text image.
  adjust_text(font_size, text_offset);
  const plat::Graphics &g = plat::eng().gfx();
  // The scale counts without its sign, so a mirrored button still gets a positive width: 200 px at
  // xscale -0.5 gives 100.
  const double width =
      sprite_index == -1 ? 0
                         : g.image_width(sprite_index) * std::abs(image_xscale);
  text_img = text_to_sprite(hash_to_line_breaks(text()), font_size, 14, width);
  button_parent::on_create();
}

std::string pc_btn_parent::text() const { return render_pc_text(key); }

void pc_btn_parent::on_destroy() { delete_text_image(text_img); }

void pc_btn_parent::on_room_end() { delete_text_image(text_img); }

void pc_btn_parent::on_touch_press() {
  // A refused press returns before the base class sees it.
  if (plat::eng().exists<no_internet>() || refused())
    return;
  button_parent::on_touch_press();
}

void pc_btn_parent::on_user_event(int n) {
  if (n == 15)
    action();
}

void pc_btn_parent::on_draw() {
  if (sprite_index != -1)
    draw_self();
  // The offset moves only the text, not the button's image; the shadow steps left and down from
  // it.
  draw_sprite_shadow(text_img, x + text_offset, y, -1, 1, plat::kWhite, 0,
                     image_xscale, image_yscale);
}

// Meant to be called once after a switch has changed. A second call with the track running and
// both switches at 1 takes the stop branch and silences it.
void pc_music_rule() {
  const ShellGlobals &g = shell_globals();
  const int music = sound_named("snd_music");
  if (music != -1 && !game_audio().is_playing(music) && g.music == 1 &&
      g.voice == 1) {
    menu_music_start();
    return;
  }
  menu_music_stop();
  // A loop that some other road started stops as well.
  if (music != -1)
    game_audio().stop(music);
}

// --- The switches ---

namespace {

// Refreshes both switches together, because the sound switch changes the music value too.
void show_switch_frames() {
  const ShellGlobals &g = shell_globals();
  plat::eng().with<btn_voice>([&](btn_voice &b) { b.image_index = g.voice; });
  plat::eng().with<btn_music>([&](btn_music &b) { b.image_index = g.music; });
}

} // namespace

void btn_voice::on_create() {
  key = "sound";
  use_image("spr_pc_btn_voice");
  image_index = shell_globals().voice;
  pc_btn_parent::on_create();
}

void btn_voice::action() {
  ShellGlobals &g = shell_globals();
  g.voice = 1 - g.voice;
  // Music follows sound in both directions: voice 0 and music 0 become 1 and 1, while voice 1 and
  // music 0 become 0 and 0.
  g.music = g.voice;
  show_switch_frames();
  set_settings("voice", g.voice);
  set_settings("music", g.music);
  pc_music_rule();
}

void btn_music::on_create() {
  key = "music";
  use_image("spr_pc_btn_music");
  image_index = shell_globals().music;
  pc_btn_parent::on_create();
}

bool btn_music::refused() const { return shell_globals().voice == 0; }

void btn_music::action() {
  ShellGlobals &g = shell_globals();
  // Holds even when event 15 arrives without a press, so this action can't turn music on while
  // `voice` is 0.
  if (g.voice == 0)
    return;
  g.music = 1 - g.music;
  show_switch_frames();
  set_settings("music", g.music);
  pc_music_rule();
}

// --- The other three ---

void lang::on_create() {
  // No key is set, since this button overrides `text()` and never looks one up.
  use_image("spr_pc_btn_lang");
  pc_btn_parent::on_create();
}

std::string lang::text() const { return render_lang(); }

void lang::action() { room_goto_f("room_language"); }

void btn_roadmap::on_create() {
  key = "roadmap";
  use_image("spr_pc_btn_roadmap");
  pc_btn_parent::on_create();
}

void btn_roadmap::action() {
  send_event("new_mnt", "press", "roadmap");
  room_goto_f("room_roadmap");
}

void btn_other_games::on_create() {
  key = "other_games";
  use_image("spr_pc_btn_other_games");
  pc_btn_parent::on_create();
}

void btn_other_games::adjust_text(double &size, double &offset) const {
  // Its two Indonesian lines only fit a little smaller and further left.
  if (shell_globals().current_mod == "id") {
    // From the style's 20 and 20 this gives a size of 18 and an offset of 12.
    size -= 2;
    offset -= 8;
  }
}

// The address opens after the click, sound on or off, and without a network
// test: the store handles being offline itself.
void btn_other_games::action() { alarm[0] = click_frames(); }

void btn_other_games::on_timer(int n) {
  // If the notice has come up during the click, neither the report nor the address goes out.
  if (n != 0 || plat::eng().exists<no_internet>())
    return;
  send_event("new_mnt", "press", "other_games");
  plat::open_url(other_games_link());
}
