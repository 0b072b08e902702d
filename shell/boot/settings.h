#pragma once
// The settings files of the data folder: "settings.ini" (section "main": "voice",
// "music") and "lang_new.ini" (section "main": "lang", "new_lang", "after_update").
// Each call opens its file and closes it again; nothing is cached.
#include <string>

// Fills `voice`, `music`, `new_lang`, `current_mod` and `language_after_update`
// from the files and empties `allowed_metrica_folders`. Writes nothing.
void load_settings();
// "settings.ini" [main] key as a number; missing, or not a number: 1.
double get_settings(const std::string& key);
// Stores the number as text under the key in "settings.ini" [main].
void set_settings(const std::string& key, double value);
