/*
 * Steers menu choice, ad timeouts, the privacy link and the analytics folders from remote
 * configuration. Creation sets working start values and arms timer 0; the timer runs apply(), and
 * a successful fetch answer arms it again. apply() reads each key separately, so a key without a
 * numeric value leaves the current setting as it was. Results go to services_globals() and
 * shell_globals(), where other code reads them.
 */
#include "services/remote_config/remote_config_control.h"

#include <algorithm>
#include <utility>

#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "platform/services/remote_config.h"
#include "services/analytics/analytics.h"
#include "services/analytics/send_event.h"
#include "shell/services_globals.h"
#include "services/analytics/string_split.h"
#include "shell/debug.h"
#include "shell/globals.h"
#include "shell/utilities/utilities.h"

namespace {

// These are raw values, before apply() converts them: inter_timeout 5 becomes 5 * 5 + 5 = 30, the
// same as the start value set at creation.
constexpr std::pair<const char*, const char*> kDefaults[] = {
    {"policy_change", "0"},       {"snow_new_menu", "0"},  {"show_new_menu", "0"},
    {"first_inter_timeout", "0"}, {"inter_timeout", "5"},  {"enable_metrica", "[]"},
    {"shorts_bar", "2"},
};

// The oldest install version that may get the new main menu.
constexpr const char* kNewMenuVersion = "5.6.15";

std::string privacy_page(const char* key) { return plat::eng().global<plat::Settings>().text("links", key, ""); }

plat::RemoteConfig& service() { return plat::eng().global<plat::RemoteConfig>(); }

// The install version that the analytics controller keeps in "ver"; "" when unreadable.
std::string saved_version() {
  std::string why;  // the analytics controller has said what was wrong with it
  std::optional<plat::Json> ver = plat::protected_map_load(plat::data_path("ver"), &why);
  // A missing file, a missing key and a value that is not text all give an empty string.
  if (!ver) return {};
  auto it = ver->find("ver");
  return it != ver->end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::string remote_config_control::defaults_text() {
  std::string text;
  for (const auto& [key, value] : kDefaults) {
    if (!text.empty()) text += ";";
    // Gives "policy_change;0;snow_new_menu;0;..." with nothing escaped, so neither a key nor a
    // default may contain a semicolon.
    text += std::string(key) + ";" + value;
  }
  return text;
}

void remote_config_control::on_create() {
  persistent = true;
  ServicesGlobals& g = services_globals();
  g.ad = 1;
  g.room_pre.clear();
  g.privacy_policy_link = privacy_page("privacy_a");
  g.main_menu_room = "room_menu_old";
  g.first_inter_timeout = 60;
  g.inter_timeout = 30;
  // Stays unset until the first apply has run, which sets it to 1.
  g.shorts_game_end.reset();
  service().start(defaults_text(), 0);
  alarm[0] = kApplyDelay;
}

void remote_config_control::on_timer(int n) {
  if (n == 0) apply();
}

void remote_config_control::on_async(const plat::AsyncEvent& ev) {
  if (!ev.has_map || plat::map_text(ev.map, "id") != "remote_config") return;
  if (plat::map_number(ev.map, "fetch") == 0) return;
  // Setting the timer anew restarts the countdown, so an answer that comes while an apply is still
  // pending leads to one apply, not two.
  alarm[0] = kApplyDelay;
  // Set before the delayed apply, so that its first-launch reports already take the form for
  // fetched values.
  shell_globals().remote_init = true;
}

void remote_config_control::apply() {
  plat::RemoteConfig& rc = service();
  ServicesGlobals& g = services_globals();

  // First, so that the reports of this apply already pass the new list.
  const std::string metrica = rc.text("enable_metrica");
  sd("enable_metrica: " + metrica);
  std::vector<std::string> folders;
  std::string error;
  std::optional<plat::Json> list = plat::json_parse(metrica, &error);
  // Values that cannot be parsed must not come back at every launch: kept ones give
  // way to the defaults, fetched ones are not kept.
  if (!list && rc.apply_failed("\"enable_metrica\" " + error)) list = plat::json_parse(rc.text("enable_metrica"));
  if (list && list->is_array()) {
    for (const plat::Json& f : *list) {
      if (f.is_string()) folders.push_back(f.get<std::string>());
    }
  } else {
    sd("Error parsing 'enable_metrica' json. Defaulting to empty array.");
  }
  shell_globals().allowed_metrica_folders = std::move(folders);

  if (auto v = rc.number("policy_change")) {
    remote_send_event("policy_change", *v);
    // Any other number, the default 0 included, keeps the link already in force.
    if (*v == 1) g.privacy_policy_link = privacy_page("privacy_b");
    if (*v == 2) g.privacy_policy_link = privacy_page("privacy_a");
  }

  if (auto v = rc.number("snow_new_menu")) remote_send_event("snow_new_menu", *v);

  if (auto v = rc.number("show_new_menu")) {
    remote_send_event("show_new_menu", *v);
    // The menu is chosen while the game comes up; later it stays for the run.
    const std::string room = plat::eng().room_name();
    if (room == "room_start" || room == "room_language") {
      if (*v == 0) g.main_menu_room = "room_menu_old";
      // With value 1 an install from 5.6.14 keeps the old menu, while 5.6.15 or later gets the new
      // one. Values other than 0 and 1 change nothing.
      if (*v == 1) g.main_menu_room = is_old_version(saved_version(), kNewMenuVersion) ? "room_menu_old" : "room_menu_new";
    }
  }

  if (auto v = rc.number("first_inter_timeout")) {
    remote_send_event("first_inter_timeout", *v);
    g.first_inter_timeout = *v;
  }

  if (auto v = rc.number("inter_timeout")) {
    remote_send_event("abtest_inter_timeout", *v);
    // Steps of five, held within 10 to 40: 0 gives 5 and is raised to 10, 3 gives 20, 10 gives 55
    // and is cut to 40.
    g.inter_timeout = std::clamp(5 * *v + 5, 10.0, 40.0);
  }

  g.shorts_game_end = 1;
  // Reported last, after every key has been read and its setting stored.
  rc.applied();
}

void remote_config_control::remote_send_event(const std::string& name, double value) {
  send_event("Received_remote", name, value);
  const analytics* a = plat::eng().first<analytics>();
  // The extra report needs the analytics instance and its session_counter at exactly 1; otherwise
  // only the general one is sent.
  if (!a || a->session_counter != 1) return;
  if (shell_globals().remote_init) {
    send_event("Received_remote_first_launch", name, value);
  } else {
    send_event("Received_remote_first_launch", name, "default", value);
  }
}

bool is_old_version(const plat::Value& a, const plat::Value& b) {
  const std::vector<std::string> pa = string_split(a, ".");
  const std::vector<std::string> pb = string_split(b, ".");
  const size_t n = std::min(pa.size(), pb.size());
  // Pieces compare as numbers, so 5.9 is older than 5.10. Only the pieces both texts have are
  // compared: 5.6 against 5.6.15 finds no difference and counts as not older.
  for (size_t i = 0; i < n; ++i) {
    const double x = f_real(pa[i]);
    const double y = f_real(pb[i]);
    if (x < y) return true;
    if (x > y) return false;
  }
  return false;
}
