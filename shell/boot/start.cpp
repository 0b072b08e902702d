/*
 * Runs the boot as a chain of timers behind two gates: the logo must have come to rest, and the
 * asset copy must be reported or timed out. Whichever happens last raises custom event 1, which
 * creates the controllers and arms timer 1. That timer raises event 0, which arms timer 0, and
 * leave() then settles the language and picks the next room. The gates are read from `image_speed
 * == 0` and `assets_init`, so changing either elsewhere would alter the boot order.
 */
#include "shell/boot/start.h"

#include <string>

#include "front_end/age_gate/age_input_controller.h"
#include "front_end/packs/downloader.h"
#include "platform/device/asset_packs.h"
#include "platform/device/device.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/runtime/engine.h"
#include "services/ads/Mediation.h"
#include "services/promo/SPromo.h"
#include "services/analytics/analytics.h"
#include "services/remote_config/remote_config_control.h"
#include "shell/view/bg.h"
#include "shell/boot/boot_hooks.h"
#include "shell/game_over/button_back.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/boot/language_codes.h"
#include "shell/touch/mtPool.h"
#include "shell/touch/power_save.h"
#include "shell/boot/room_goto_f.h"
#include "shell/boot/settings.h"
#include "shell/view/setup_view.h"
#include "shell/sound/snd_controller.h"
#include "shell/boot/variable.h"

namespace {
constexpr int kSecond = plat::kFps;
}  // namespace

bool start::logo_exists() const { return plat::eng().gfx().image_exists(sprite_index); }

int start::logo_frames() const {
  return logo_exists() ? plat::eng().gfx().image_frames(sprite_index) : kStandInLogoFrames;
}

void start::on_create() {
  hook_analytics_sdk_start();
  shell_globals().remote_init = false;
  start_optimize = false;
  assets_init = false;
  load_settings();
  setup_view();
  sprite_index = plat::eng().gfx().find_image("spr_logo");
  hook_play_logo_sound();
  plat::eng().create<age_input_controller>(0, 0, 0);
  alarm[3] = kCopyTimeoutFrames;
}

// The first copy answer disarms the time-out; one that arrives after the time-out is dropped,
// because `copy_taken_` is already set.
void start::on_async(const plat::AsyncEvent& ev) {
  if (!ev.has_map || plat::map_text(ev.map, "id") != "assets_copy" || copy_taken_) return;
  copy_taken_ = true;
  alarm[3] = -1;
  alarm[2] = kSecond;
}

void start::on_step() {
  // The stand-in logo runs on the frame count as the art's animation would.
  if (logo_exists() || image_speed == 0) return;
  image_index += image_speed;
  if (image_index >= kStandInLogoFrames) {
    image_index -= kStandInLogoFrames;
    on_animation_end();
  }
}

void start::on_animation_end() {
  image_speed = 0;
  image_index = logo_frames() - 1;
  if (assets_init) {
    sd("start: anim final");
    user_event(1);
  }
}

void start::on_timer(int n) {
  switch (n) {
    case 0:
      leave();
      break;
    case 1:
      user_event(0);
      sd("start: create objects end");
      break;
    case 2:
      assets_ready();
      break;
    case 3:
      if (!copy_taken_) {
        copy_taken_ = true;
        sd("start: assets_copy time out");
        assets_ready();
      }
      break;
    default:
      break;
  }
}

void start::assets_ready() {
  assets_init = true;
  sd("start: check_copy finall");
  // The marker file makes later launches skip the longer waits; only its existence is tested, not
  // its text.
  const std::string marker = plat::data_path("first_start.txt");
  if (!plat::file_exists(marker)) {
    start_optimize = true;
    plat::text_write(marker, "kek");
  }
  // A logo still moving leaves event 1 to on_animation_end(), which will then find `assets_init`
  // set.
  if (image_speed == 0) user_event(1);
}

void start::on_user_event(int n) {
  plat::Engine& e = plat::eng();
  if (n == 1) {
    if (objects_created_) return;
    objects_created_ = true;
    sd("start: create objects");
    e.create<analytics>(0, 0, 100);
    e.create<mtPool>(0, 0, 100);
    e.create<variable>(0, 0, 100);
    e.create<power_save>(0, 0, 100);
    e.create<controller_hand_help>(0, 0, 100);
    e.create<snd_controller>(0, 0, 100);
    e.create<downloader>(0, 0, 100);
    e.create<remote_config_control>(1, 1, 0);
    e.create<bg>(0, 0, 1000);
    e.create<Mediation>(0, 0, 100);
    e.create<SPromo>(0, 0, 100);
    // A first launch gives the new controllers 180 frames before event 0, a later one 10.
    alarm[1] = start_optimize ? 3 * kSecond : 10;
  } else if (n == 0) {
    // A first launch still without its remote configuration waits another 180 frames, so timers 1
    // and 0 together take 360; with the configuration already in, they take 180 + 10 = 190.
    alarm[0] = (start_optimize && !shell_globals().remote_init) ? 3 * kSecond : 10;
    sd("start: goto next time out = " + plat::num_text(alarm[0]));
  }
}

// Besides drawing, this can cut the leaving wait short: the test for more than 2 leaves an unarmed
// timer alone and keeps the 1 from being set again on the next frame.
void start::on_draw() {
  plat::eng().gfx().clear(plat::kWhite, 1);
  if (logo_exists()) draw_self();
  // Once the configuration is in and the logo rests, nothing is left to wait for.
  if (shell_globals().remote_init && image_speed == 0 && alarm[0] > 2) alarm[0] = 1;
}

void start::leave() {
  plat::eng().gfx().delete_image(sprite_index);
  sprite_index = -1;
  sd("start: goto next finall");
  plat::Engine& e = plat::eng();
  if (!e.exists<button_back>()) {
    e.create<button_back>(view_globals().view_x + 70, view_globals().view_y + 70, -2000);
  }

  ShellGlobals& g = shell_globals();
  g.language_to_load = "xx";
  const std::string legacy = plat::data_path("lang.ini");
  // A usable language in lang.ini wins over the one load_settings() read; the inner block ends the
  // IniFile before its file is deleted.
  if (plat::file_exists(legacy)) {
    {
      plat::IniFile ini(legacy);
      const std::string lang = ini.read_text("main", "lang", g.current_mod);
      if (usable_language(lang)) g.current_mod = lang;
    }
    plat::file_delete(legacy);
  }

  plat::AssetPacks& packs = e.global<plat::AssetPacks>();
  if (packs.local_config_id().empty()) {
    sd("start: no local pack configuration, scan");
    packs.scan();
  }
  const std::string answer = packs.check(g.current_mod);
  sd("start: pack " + g.current_mod + " check = " + answer);
  const bool ready = answer == plat::AssetPacks::kReady;
  const bool ro_offer = g.new_lang != 0 && plat::device_language() == "ro";

  // "en", "ru" and "xx" skip this branch whatever the pack check answers. For a code such as "de"
  // whose pack is not ready, `language_to_load` becomes "de" and `current_mod` becomes "xx"; when
  // the Romanian offer applies, `language_to_load` stays "xx" instead.
  if (!ready && g.current_mod != "en" && g.current_mod != "ru" && g.current_mod != "xx") {
    if (!ro_offer) {
      g.new_lang = 0;
      plat::IniFile(plat::data_path("lang_new.ini")).write_number("main", "new_lang", 0);
      g.language_after_update = 1;
      g.language_to_load = g.current_mod;
    }
    g.current_mod = "xx";
    room_goto_f("room_language");
  } else if (g.current_mod == "xx") {
    room_goto_f("room_language");
  } else {
    plat::IniFile(plat::data_path("lang_new.ini")).write_text("main", "lang", g.current_mod);
    room_goto_f(ro_offer ? "room_language" : hook_main_menu_room());
  }
}
