#pragma once
// The interface texts of the language screen, the parent corner and the roadmap.
//
// Each table maps a language code to its text, English for every code it does not
// list (codes match exactly: "EN" and "xx" are English). Before it returns, every call
// sets `cur_render` (the name the next text image is filed under) and `cur_render_lang`
// (the code that matched, "en" when the text is English), whatever the answer. A "#"
// in a text is a line break: callers pass it through `hash_to_line_breaks` before
// `text_to_sprite`, with their own size, style and wrap width.
#include <string>

// "Download other language" in the given language; files under "change_language".
std::string render_change_language(const std::string& code);
// "Play in English" in the given language; files under "continue_in_english".
std::string render_continue_in_english(const std::string& code);
// "Retry" in the given language; files under "lang_download".
std::string render_lang_download(const std::string& code);
// The name of the language whose code is given, in that language; files under "lang_load".
std::string render_lang_load(const std::string& code);
// The name of the language in force (`current_mod`); files under "render_lang".
std::string render_lang();
// The text of a parent-corner or roadmap key in the language in force: "music",
// "sound", "roadmap", "other_games", "settings", "privacy_policy", "terms_of_use",
// "new_menu", "new_menu_desc", "pombly", "pombly_desc". Any other key gives "".
// Files under the key itself.
std::string render_pc_text(const std::string& key);
