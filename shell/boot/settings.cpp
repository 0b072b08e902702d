/*
 * Reads and writes the two settings files through short-lived IniFile objects, so a stored value
 * reaches the next reader through the file, and load_settings() copies the start values into the
 * shell globals.
 */
#include "shell/boot/settings.h"

#include "platform/files/files.h"
#include "platform/files/ini_file.h"
#include "shell/globals.h"
#include "shell/boot/language_codes.h"

double get_settings(const std::string& key) {
  plat::IniFile ini(plat::data_path("settings.ini"));
  double fallback = 1;
  return ini.read_number("main", key, fallback);
}

void set_settings(const std::string& key, double value) {
  plat::IniFile ini(plat::data_path("settings.ini"));
  ini.write_number("main", key, value);
}

void load_settings() {
  ShellGlobals& g = shell_globals();
  g.voice = get_settings("voice");
  g.music = get_settings("music");
  plat::IniFile ini(plat::data_path("lang_new.ini"));
  g.new_lang = ini.read_number("main", "new_lang", 1);
  g.current_mod = ini.read_text("main", "lang", "xx");
  // A stored code that is not usable counts as no language chosen.
  if (!usable_language(g.current_mod)) g.current_mod = "xx";
  g.language_after_update = ini.read_number("main", "after_update", 0);
  g.allowed_metrica_folders.clear();
}
