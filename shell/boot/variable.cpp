/*
 * Gives the shared globals their start values, then follows the room changes as a persistent
 * object whose timers outlive a room. Room start may arm timer 3, which counts a colouring visit
 * when it runs out, and room end either cancels it or lets it run on. Room end also arms timer 0,
 * which hands the queued voice streams to the release hook and empties the queue.
 */
#include "shell/boot/variable.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/runtime/engine.h"
#include "shell/boot/boot_hooks.h"
#include "shell/debug.h"
#include "shell/globals.h"

namespace {

constexpr int kVisitFrames = 20 * plat::kFps;

// The outfit cabinet offers six outfits; their index picks a row of a six-entry table.
bool valid_skin(const plat::Json& skin) {
  // Text must be a single digit and a number must be whole: "3" and 3.0 pass, while "12", 6 and
  // 2.5 fail.
  if (skin.is_string()) {
    const std::string s = skin.get<std::string>();
    return s == "default" || (s.size() == 1 && s[0] >= '0' && s[0] <= '5');
  }
  if (skin.is_number()) {
    const double d = skin.get<double>();
    return d >= 0 && d <= 5 && d == std::floor(d);
  }
  return false;
}

}  // namespace

void load_outfit_map() {
  const std::string path = plat::data_path("outfit_skin.dat");
  std::optional<plat::Json> map;
  std::string why;
  if (plat::file_exists(path)) map = plat::protected_map_load(path, &why);
  if (map && !map->contains("skin")) why = "holds no skin";
  // A missing file leaves `why` empty, so it gets the default skin without a debug line.
  if (!why.empty()) sd("outfit: outfit_skin.dat " + why + "; the default skin");
  if (!map || !map->contains("skin")) {
    map = plat::Json::object();
    (*map)["skin"] = "default";
    // Only a replaced map is written back; a map with an invalid skin keeps its other keys and is
    // corrected in memory alone.
    plat::protected_map_save(path, *map);
  } else if (!valid_skin((*map)["skin"])) {
    (*map)["skin"] = "default";
  }
  shell_globals().pombly_skin_map = std::move(*map);
}

void variable::on_create() {
  mtObj::on_create();
  mt_global = true;
  persistent = true;

  ShellGlobals& g = shell_globals();
  g.room_next_.clear();
  g.hello_sound = -1;
  g.hello = false;
  g.lvl = 0;
  g.blockMultyTouch = false;
  g.is_right_captcha = false;
  g.captcha_caller = plat::kNoInstance;
  g.roome.clear();
  g.key_block = true;
  g.last_sound = -1;
  g.game_over_show = false;
  g.col_numb = 0;
  g.g14_devmode = false;
  g.g14_first_enter = true;
  {
    plat::IniFile save(plat::data_path("save.ini"));
    g.g14_cur_progress = save.read_number("birds_attack", "color_progress", 0);
  }
  g.paint_enter_count = 0;
  g.loaded_resources.clear();
  g.inter_game_ctn = 0;
  load_outfit_map();
  stream_queue.clear();
}

void variable::on_timer(int n) {
  if (n == 0) {
    while (!stream_queue.empty()) {
      hook_release_stream(stream_queue.front());
      stream_queue.pop_front();
    }
  } else if (n == 3) {
    ShellGlobals& g = shell_globals();
    g.paint_enter_count += 1;
    ssd("global.paint_enter_count = " + plat::num_text(g.paint_enter_count));
  }
}

void variable::on_room_start() {
  hook_unblock_buttons();
  const std::string room = plat::eng().room_name();
  const std::string menu = hook_main_menu_room();
  ShellGlobals& g = shell_globals();
  // A positive alarm[3] is a visit still being counted, so it is not set back to the full 1200
  // frames.
  if (room == "room_g5" && alarm[3] <= 0 && hook_room_pre() == menu) {
    alarm[3] = kVisitFrames;
    ssd("Start paint_enter_count alarm");
  }
  if (room == menu) {
    g.inter_game_ctn = 0;
  } else {
    hook_stop_sound(g.hello_sound);
  }
}

void variable::on_room_end() {
  alarm[0] = 1;
  // room_goto_f() has already stored the target here, so restarting "room_g5" or going to
  // "room_galery" keeps the visit timer, and another target cancels it.
  const std::string& next = shell_globals().room_next_;
  if (plat::eng().room_name() == "room_g5" && next != "room_g5" && next != "room_galery") {
    alarm[3] = -1;
    ssd("End paint_enter_count alarm");
  }
}
