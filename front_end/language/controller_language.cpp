/*
 * Drives the language screen as a small state machine whose steps are custom events. Creation
 * picks the first step: apply, download or list. A download ends through its immediate answer, a
 * later async status or a lost connection, and each of these leads to apply(), failure() or
 * route(). The steps share `language_to_load`, which must be set before a download or an apply,
 * `loading`, which decides whether the bar is drawn and whether leaving the room cancels the
 * download, and `alt_menu`, which decides where route() goes.
 */
#include "front_end/language/controller_language.h"

#include <algorithm>

#include "front_end/language/btn_alt_menu.h"
#include "front_end/language/btn_language.h"
#include "platform/device/asset_packs.h"
#include "platform/device/device.h"
#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/boot/language_codes.h"
#include "shell/boot/room_goto_f.h"
#include "shell/debug.h"
#include "shell/dialogs/no_internet.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/utilities/utilities.h"

namespace {

constexpr double kNoticeDepth = -1000;

plat::AssetPacks& packs() { return plat::eng().global<plat::AssetPacks>(); }

void remove_buttons() {
  plat::Engine& e = plat::eng();
  e.destroy_all<btn_language>();
  e.destroy_all<btn_alt_menu>();
}

void stop_notice_voice() {
  plat::Audio& a = game_audio();
  const int v = no_internet_globals().previous_selected_lang;
  if (v != plat::kNoSound && a.is_playing(v)) a.stop(v);
}

// A number of the service's answer map; false when it is not one.
bool number_of(const plat::ValueMap& map, const std::string& key, double& out) {
  const plat::Value* v = plat::map_get(map, key);
  // Sizes are accepted as numbers or as text.
  if (!v || !(plat::value_is_number(*v) || plat::value_is_text(*v))) return false;
  out = f_real(*v);
  return true;
}

}  // namespace

void send_language_event(const std::string& event, const std::string& code) {
  // Callers that change current_mod must send their event first, or a first choice would be
  // reported as one from the parent corner.
  if (shell_globals().current_mod == "xx") {
    send_event("first_step", "language_selection", event, code);
  } else {
    send_event("parent_corner", "pc", "language", event, code);
  }
}

void write_lang_new(const std::string& key, const std::string& text) {
  plat::IniFile(plat::data_path("lang_new.ini")).write_text("main", key, text);
}

void write_lang_new(const std::string& key, double number) {
  plat::IniFile(plat::data_path("lang_new.ini")).write_number("main", key, number);
}

bool offered_language(const std::string& code) {
  return std::find(kLanguageCodes.begin(), kLanguageCodes.end(), code) != kLanguageCodes.end();
}

void language_no_internet() {
  plat::Engine& e = plat::eng();
  if (e.exists<no_internet>()) return;
  const plat::RoomDef* room = e.room();
  e.create<no_internet>(room ? room->width / 2.0 : 512, room ? room->height / 2.0 : 287, kNoticeDepth,
                        [](no_internet& n) { n.try_to_download_language = true; });
}

bool language_network() {
  // The buttons ask this while drawing, so they get the controller's polled value, which can be up
  // to 120 frames old.
  if (const controller_language* c = plat::eng().first<controller_language>()) return c->is_network_connected;
  return plat::network_connected();
}

void controller_language::on_create() {
  lang_arr.assign(kLanguageCodes.begin(), kLanguageCodes.end());
  loading = false;
  pr_max = pr_cur = 0;
  shown = 0;
  blend.start(plat::eng().rng());
  alt_menu = true;
  is_network_connected = plat::network_connected();
  alarm[1] = kPollFrames;
  no_internet_globals().previous_selected_lang = plat::kNoSound;
  locale = plat::device_language();

  ShellGlobals& g = shell_globals();
  // Only when nothing is chosen and nothing is waiting to load. A device set to "ru" is applied at
  // once with no button shown, another offered language starts downloading, and one that is not
  // offered falls through to the list.
  if (g.current_mod == "xx" && g.language_to_load == "xx") {
    if (locale == "en" || locale == "ru") {
      g.language_to_load = locale;
      user_event(2);
      return;
    }
    if (offered_language(locale)) {
      g.language_to_load = locale;
      user_event(1);
      return;
    }
  }
  if (g.language_after_update != 0) {
    // Cleared in memory and on disk before the download starts, so a failure or a restart does not
    // trigger it again.
    g.language_after_update = 0;
    write_lang_new("after_update", 0.0);
    user_event(1);
    return;
  }
  user_event(0);
}

void controller_language::on_timer(int n) {
  if (n != 1) return;
  is_network_connected = plat::network_connected();
  // The timer is set again on each run to keep the poll going.
  alarm[1] = kPollFrames;
}

void controller_language::on_user_event(int n) {
  switch (n) {
    case 0: show_list(); break;
    case 1: download(); break;
    case 2: apply(); break;
    case 3: failure(); break;
    case 4: fallback_menu(); break;
    case 5: route(); break;
    default: break;
  }
}

void controller_language::show_list() {
  remove_buttons();
  // From here on route() leads back to the list instead of the fallback menu.
  alt_menu = false;

  // These two count as ready without asking the pack service. A repeated entry does no harm, as
  // the vector is only searched.
  std::vector<std::string> ready = {"en", "ru"};
  plat::AssetPacks& p = packs();
  for (std::string name = p.find_first("./"); !name.empty(); name = p.find_next()) {
    if (name != "en" && p.check(name) == plat::AssetPacks::kReady) ready.push_back(name);
  }

  ShellGlobals& g = shell_globals();
  if (g.current_mod != "xx") locale = g.current_mod;
  const auto at = std::find(lang_arr.begin(), lang_arr.end(), locale);
  const bool found = at != lang_arr.end();
  // Moves the found language to the front and keeps the order of the rest: en, ru, de, fr with
  // "de" found becomes de, en, ru, fr.
  if (found) std::rotate(lang_arr.begin(), at, at + 1);

  const std::string device = plat::device_language();
  plat::Engine& e = plat::eng();
  for (size_t i = 0; i < lang_arr.size(); ++i) {
    // Six buttons to a column, filled downwards. Index 7 is in the second column and second row,
    // at x = 458, y = 150.
    const double bx = 268 + 190 * static_cast<double>(i / 6);
    const double by = 65 + 85 * static_cast<double>(i % 6);
    btn_language* b = e.create_layer<btn_language>(bx, by, "Button");
    b->language = lang_arr[i];
    // The flag is used up by the first list that contains the device's language, so the new mark
    // is given once.
    if (g.new_lang != 0 && b->language == device) {
      b->new_mark = true;
      g.new_lang = 0;
      write_lang_new("new_lang", 0.0);
    }
    if (i == 0 && found) b->blink = true;
    b->ready_to_use = std::find(ready.begin(), ready.end(), b->language) != ready.end();
  }
}

void controller_language::download() {
  remove_buttons();
  plat::AssetPacks& p = packs();
  // An earlier request is dropped before a new one is made.
  p.cancel();
  const std::string code = shell_globals().language_to_load;
  if (!offered_language(code)) {
    sd("language: no such language to download: " + code);
    user_event(3);
    return;
  }
  const std::string answer = p.download(code);
  const std::optional<plat::Json> j = plat::json_parse(answer);
  std::string r;
  // r stays empty when the answer is not JSON, not an object or has no text under "r", and an
  // empty r ends in the last branch as a failure.
  if (j && j->is_object() && j->contains("r") && (*j)["r"].is_string()) r = (*j)["r"].get<std::string>();
  if (r == "ready") {
    user_event(2);
  } else if (r == "not_found" || r == "error") {
    user_event(3);
  } else if (r == "busy") {
    sd("language: the pack service is busy");
    loading = false;
    user_event(5);
  } else if (r == "start" && j->contains("size") && (*j)["size"].is_number()) {
    stop_notice_voice();
    shown = 0;
    pr_max = (*j)["size"].get<double>();
    pr_cur = 0;
    loading = true;
  } else {
    sd("language: download answer not understood: " + answer);
    user_event(3);
  }
}

void controller_language::apply() {
  ShellGlobals& g = shell_globals();
  if (!offered_language(g.language_to_load)) {
    sd("language: no such language to apply: " + g.language_to_load);
    loading = false;
    route();
    return;
  }
  // Must come before current_mod is set, so that a first choice is reported as one.
  send_language_event("language_success", g.language_to_load);
  g.current_mod = g.language_to_load;
  g.hello = false;
  write_lang_new("lang", g.current_mod);
  // on_room_end() cancels the download while this is true, so it is cleared before leaving.
  loading = false;
  room_goto_f(services_globals().main_menu_room);
}

void controller_language::failure() {
  // The notice goes up over whichever menu route() then builds.
  language_no_internet();
  loading = false;
  user_event(5);
}

void controller_language::fallback_menu() {
  plat::Engine& e = plat::eng();
  e.destroy_all<btn_alt_menu>();
  struct Row {
    double y;
    int type;
  };
  for (Row r : {Row{137, 0}, Row{287, 1}, Row{437, 2}}) {
    btn_alt_menu* b = e.create_layer<btn_alt_menu>(511, r.y, "Button");
    b->b_type = r.type;
    // Only the retry button needs the failed language.
    if (r.type == 0) b->language = shell_globals().language_to_load;
  }
}

void controller_language::route() {
  // A failure straight after an automatic first download gives the fallback menu. Once the list
  // has been shown, a later failure returns to the list even if no language is chosen yet.
  if (shell_globals().current_mod == "xx" && alt_menu) {
    user_event(4);
  } else {
    user_event(0);
  }
}

void controller_language::on_async(const plat::AsyncEvent& ev) {
  if (!ev.has_map) return;
  const plat::Value* id = plat::map_get(ev.map, "id");
  // Async events of other services arrive here too; only those carrying the pack service's id are
  // taken.
  if (!id || !plat::value_is_text(*id) || std::get<std::string>(*id) != plat::AssetPacks::kId) return;
  take_answer(ev.map);
}

void controller_language::take_answer(const plat::ValueMap& map) {
  const plat::Value* status = plat::map_get(map, "status");
  if (!status || !plat::value_is_text(*status)) return;
  const std::string& s = std::get<std::string>(*status);
  if (s == "error") {
    pr_cur = 0;
    loading = false;
    user_event(3);
  } else if (s == "complete") {
    // Applies whatever language_to_load holds at this moment.
    user_event(2);
  } else if (s == "download") {
    double total = 0, done = 0;
    // Both sizes must be readable before either is stored, so the bar does not mix a new total
    // with an old count.
    if (number_of(map, "total_size", total) && number_of(map, "downloaded_size", done)) {
      pr_max = total;
      pr_cur = done;
    }
  } else if (s == "cancel") {
    // A cancelled download returns to a menu without the no-connection notice.
    loading = false;
    user_event(5);
  }
}

void controller_language::on_room_end() {
  if (loading) packs().cancel();
  stop_notice_voice();
}

void controller_language::on_draw() {
  if (!loading) return;
  plat::Engine& e = plat::eng();
  // The poll only updates the flag; the loss is acted on here, at the next draw during a download.
  if (!is_network_connected) {
    pr_cur = 0;
    loading = false;
    // It runs on and lands its pack, but its answers are no longer this screen's.
    packs().abandon();
    user_event(3);
  }
  shown = blend.step(e.rng(), real_share(pr_cur, pr_max));
  plat::Graphics& g = e.gfx();
  const int bar = g.find_image("spr_progress_bar");
  if (bar == -1) return;
  g.draw_image(bar, 1, kBarX, kBarY);
  // Frame 1 is drawn whole and frame 0 over it, cut to the share done: at 0.4 the strip is 200 of
  // 500 wide.
  g.draw_image_part(bar, 0, 0, 0, kBarWidth * shown, kBarHeight, kBarX, kBarY);
}
