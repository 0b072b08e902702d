// The front end's text tables: the language each code gives, the image name and
// language each call leaves behind, the line breaks and the bytes of the names.
#include "front_end/texts/text_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/text/text_renderer.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/globals.h"
#include "tests/support/test_game.h"

namespace {

// Checks what the text tables return and what they leave in text_render_globals(), the image name
// and language that the next rendering reads. Some tables take the language code as an argument,
// while render_lang and render_pc_text read shell_globals().current_mod, which in_force sets
// first. The tests go from single rows and fallbacks to whole-language sweeps, and end by laying
// the texts out with TextRenderer. English is left out of this list because the sweeps compare the
// other languages with it.
const std::vector<std::string> kInterfaceLanguages = {"ru", "ar", "de", "es", "fa", "fr", "he", "hi", "id", "it", "ja",
                                                      "ko", "nl", "pl", "pt", "ro", "th", "tr", "uk", "vi", "zh"};

// The keys given to render_pc_text in both sweeps. A new key needs its number of line breaks in
// allowed_hashes and its number of lines in ConvertedTextsTakeTheirLines.
const std::vector<std::string> kKeys = {"music",         "sound",          "roadmap",      "other_games",
                                        "settings",      "privacy_policy", "terms_of_use", "new_menu",
                                        "new_menu_desc", "pombly",         "pombly_desc"};

// googletest builds a new fixture for each test, so each one starts with its own TestGame.
struct TextTablesTest : ::testing::Test {
  test::TestGame game{test::bare_options()};

  // Nothing puts the old language back: the code stays in force after the call, for later table
  // calls in the same test too.
  static std::string in_force(const std::string& code, const std::function<std::string()>& table) {
    shell_globals().current_mod = code;
    return table();
  }
  // Sets the image name and language to something no table gives, so a call that
  // forgets to set them shows.
  static void spoil() {
    text_render_globals().cur_render = "stale";
    text_render_globals().cur_render_lang = "stale";
  }
};

// Counts "#", the tables' mark for a line break, in the raw text before hash_to_line_breaks has
// turned the marks into breaks.
long hashes(const std::string& s) { return std::count(s.begin(), s.end(), '#'); }

// Each table with each code; the language is the code when the table lists it.
TEST_F(TextTablesTest, EveryTableGivesItsLanguageAndNamesTheImage) {
  // Codes match exactly: "EN" and "" fall back to English just as the unknown "xx" does, so their
  // rows have listed false and expect the language "en".
  struct Case {
    std::string code;
    bool listed;  // by the interface tables
    std::string change_language, continue_in_english, lang_download, lang_load, lang, settings, music;
  } cases[] = {
      {"en", false, "Download other language", "Play in English", "Retry", "English", "English", "Settings", "Music"},
      {"xx", false, "Download other language", "Play in English", "Retry", "English", "English", "Settings", "Music"},
      {"EN", false, "Download other language", "Play in English", "Retry", "English", "English", "Settings", "Music"},
      {"", false, "Download other language", "Play in English", "Retry", "English", "English", "Settings", "Music"},
      {"sw", false, "Download other language", "Play in English", "Retry", "English", "English", "Settings", "Music"},
      {"nl", true, "Andere taal downloaden", "Speel in het Engels", "Opnieuw", "Nederlands", "Nederlands",
       "Instellingen", "Muziek"},
      {"de", true, "Andere Sprache laden", "Auf Englisch spielen", "Erneut versuchen", "Deutsch", "Deutsch",
       "Einstellungen", "Musik"},
      {"ar", true, "تنزيل لغة أخرى", "العب بالإنجليزية", "إعادة المحاولة", "العربية", "العربية", "الإعدادات",
       "الموسيقى"},
      {"ja", true, "他の言語をダウンロード", "英語で遊ぶ", "再試行", "日本語", "日本語", "設定", "音楽"},
  };
  // A reference, so the checks below see what each table call has just written.
  const TextRenderGlobals& tg = text_render_globals();
  for (const Case& c : cases) {
    SCOPED_TRACE("code \"" + c.code + "\"");
    const std::string lang = c.listed ? c.code : "en";
    // Every call overwrites the globals, so each is checked right after it.
    const auto check = [&](const std::function<std::string()>& table, const std::string& want, const std::string& name,
                           const std::string& want_lang) {
      // The globals are spoiled first, so a table that left them alone would show "stale" instead
      // of the name or language left by the call before.
      spoil();
      EXPECT_EQ(table(), want) << name;
      EXPECT_EQ(tg.cur_render, name);
      EXPECT_EQ(tg.cur_render_lang, want_lang) << name;
    };
    check([&] { return render_change_language(c.code); }, c.change_language, "change_language", lang);
    check([&] { return render_continue_in_english(c.code); }, c.continue_in_english, "continue_in_english", lang);
    check([&] { return render_lang_download(c.code); }, c.lang_download, "lang_download", lang);
    check([&] { return render_lang_load(c.code); }, c.lang_load, "lang_load", c.code == "en" ? "en" : lang);
    // render_lang takes no code and needs in_force. The image name it leaves is "render_lang", not
    // the name of the column.
    check([&] { return in_force(c.code, render_lang); }, c.lang, "render_lang", lang);
    check([&] { return in_force(c.code, [] { return render_pc_text("settings"); }); }, c.settings, "settings", lang);
    check([&] { return in_force(c.code, [] { return render_pc_text("music"); }); }, c.music, "music", lang);
  }
}

TEST_F(TextTablesTest, NamesKeepTheirQuirksAndUnknownKeysGiveNothing) {
  // "in" and "id" are separate rows with different texts, so neither may be treated as an alias of
  // the other.
  EXPECT_EQ(render_lang_load("in"), "Indonesian");
  EXPECT_EQ(render_lang_load("id"), "Indonesia");
  // "EN" is no row of its own: it gives the English name and leaves "en", not "EN", as the
  // language.
  EXPECT_EQ(render_lang_load("EN"), "English");
  EXPECT_EQ(text_render_globals().cur_render_lang, "en");
  EXPECT_EQ(in_force("hu", render_lang), "hungarian");
  EXPECT_EQ(text_render_globals().cur_render_lang, "hu");

  // The Japanese name takes the Japanese face while another language is in force.
  shell_globals().current_mod = "zh";
  // The language left behind comes from the name asked for, "ja", and not from the "zh" in force.
  const std::string ja = render_lang_load("ja");
  EXPECT_EQ(ja, "日本語");
  EXPECT_EQ(text_render_globals().cur_render_lang, "ja");
  // The renderer gets the language left by render_lang_load. With "zh" the expected face would be
  // the SC one, as expected_family shows.
  plat::TextRenderer r(ja, 22, 6, 900, text_render_globals().cur_render_lang);
  // An assertion, because the next line reads the first run.
  ASSERT_FALSE(r.runs().empty());
  EXPECT_EQ(r.runs()[0].family, "Noto Sans CJK JP");

  // An unknown key gives an empty text but still becomes the image name, and the language falls
  // back to "en" even while "de" is in force.
  for (const std::string code : {"de", "xx"}) {
    spoil();
    EXPECT_EQ(in_force(code, [] { return render_pc_text("nope"); }), "");
    EXPECT_EQ(text_render_globals().cur_render, "nope");
    EXPECT_EQ(text_render_globals().cur_render_lang, "en");
  }
  // The empty key is a name as well: after spoil() only a real write can turn "stale" into "".
  spoil();
  EXPECT_EQ(in_force("de", [] { return render_pc_text(""); }), "");
  EXPECT_EQ(text_render_globals().cur_render, "");
  // Keys are case-sensitive: "music" has a German text, "Music" has none.
  EXPECT_EQ(in_force("de", [] { return render_pc_text("Music"); }), "");
  EXPECT_EQ(text_render_globals().cur_render, "Music");
}

// The rows a careless copy gets wrong, byte for byte.
TEST_F(TextTablesTest, LanguageNamesMatchTheirBytes) {
  // load is what render_lang_load gives for the code, own is what render_lang gives while that
  // code is in force. The two can differ in their first letter, as "Danish" and "danish" do.
  struct Case {
    std::string code, load, own;
  } cases[] = {
      {"he", "\xD7\xA2\xD6\xB4\xD7\x91\xD6\xB0\xD7\xA8\xD6\xB4\xD7\x99\xD7\xAA",
       "\xD7\xA2\xD6\xB4\xD7\x91\xD6\xB0\xD7\xA8\xD6\xB4\xD7\x99\xD7\xAA"},
      {"fa", "\xD9\x81\xD8\xA7\xD8\xB1\xD9\x92\xD8\xB3\xD9\x90\xD9\x89",
       "\xD9\x81\xD8\xA7\xD8\xB1\xD9\x92\xD8\xB3\xD9\x90\xD9\x89"},
      {"bn", "Malay(brunei darussalam)", "malay(brunei darussalam)"},
      {"in", "Indonesian", "indonesian"},
      {"id", "Indonesia", "Indonesia"},
      {"hu", "Hungarian", "hungarian"},
      {"da", "Danish", "danish"},
      {"ms", "Malay", "malay"},
      {"en", "English", "English"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(render_lang_load(c.code), c.load) << c.code;
    EXPECT_EQ(in_force(c.code, render_lang), c.own) << c.code;
  }
  // All 27 names, every one its own and none with a line break.
  const std::vector<std::string> named = {"ru", "en", "tr", "ar", "fr", "de", "es", "it", "ja",
                                          "he", "in", "ko", "pl", "pt", "ro", "th", "vi", "hu",
                                          "zh", "da", "id", "hi", "nl", "ms", "bn", "uk", "fa"};
  std::vector<std::string> names;
  for (const std::string& code : named) {
    names.push_back(render_lang_load(code));
    EXPECT_EQ(text_render_globals().cur_render_lang, code);
    EXPECT_EQ(hashes(names.back()), 0) << code;
    // English is left out because for any other code the text "English" would mean that its row is
    // missing and the fallback answered.
    if (code != "en") {
      EXPECT_NE(names.back(), "English") << code;
      const std::string own = in_force(code, render_lang);
      EXPECT_EQ(text_render_globals().cur_render_lang, code);
      EXPECT_NE(own, "English") << code;
    }
  }
  // unique only finds equal neighbours, so the names are sorted first. It returns the old end only
  // when no two names are the same.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

// Every interface language has a text of its own for every table and key, and only
// the descriptions and the two-line "other_games" hold line breaks.
TEST_F(TextTablesTest, EveryLanguageHasItsOwnTextsWithTheirLineBreaks) {
  // Marks, not lines: a text with 2 marks takes 3 lines in ConvertedTextsTakeTheirLines, so the
  // two rules must change together.
  const auto allowed_hashes = [](const std::string& code, const std::string& key) {
    if (key == "new_menu_desc" || key == "pombly_desc") return 2;
    if (key == "other_games" && (code == "id" || code == "vi")) return 1;
    return 0;
  };
  // The English texts are the yardstick: a missing row falls back to English, so a text equal to
  // the one here gives it away.
  std::map<std::string, std::string> english;
  for (const std::string& key : kKeys) english[key] = in_force("en", [&] { return render_pc_text(key); });
  english["change_language"] = render_change_language("en");
  english["continue_in_english"] = render_continue_in_english("en");
  english["lang_download"] = render_lang_download("en");
  EXPECT_EQ(english["pombly"], "Dress-up bear");
  for (const auto& [key, text] : english) {
    EXPECT_FALSE(text.empty()) << key;
    EXPECT_EQ(hashes(text), allowed_hashes("en", key)) << key;
  }

  for (const std::string& code : kInterfaceLanguages) {
    std::map<std::string, std::string> own;
    for (const std::string& key : kKeys) own[key] = in_force(code, [&] { return render_pc_text(key); });
    own["change_language"] = render_change_language(code);
    own["continue_in_english"] = render_continue_in_english(code);
    own["lang_download"] = render_lang_download(code);
    for (const auto& [key, text] : own) {
      SCOPED_TRACE(code + " " + key);
      EXPECT_FALSE(text.empty());
      // Both maps are filled with the same keys, so this lookup never adds an entry.
      EXPECT_NE(text, english[key]);
      EXPECT_EQ(hashes(text), allowed_hashes(code, key));
      // Raw texts mark their breaks with "#" only; a real line feed would escape the count above.
      EXPECT_EQ(text.find('\n'), std::string::npos);
    }
  }
}

// Drops spaces and line feeds so that only the other characters are compared. Going byte by byte
// is fine in UTF-8, where neither value occurs inside a longer character.
std::string without_blanks(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != ' ' && c != '\n') out += c;
  }
  return out;
}

// Languages without a branch here, such as "ru", "vi" and "pl", share the plain face.
std::string expected_family(const std::string& code) {
  if (code == "ar" || code == "fa") return "Noto Sans Arabic";
  if (code == "he") return "Noto Sans Hebrew";
  if (code == "hi") return "Noto Sans Devanagari";
  if (code == "th") return "Noto Sans Thai";
  if (code == "ja") return "Noto Sans CJK JP";
  if (code == "zh") return "Noto Sans CJK SC";
  if (code == "ko") return "Noto Sans CJK KR";
  return "Noto Sans";
}

// Laid out after the "#" conversion with no wrap width, a text takes one line more
// than it has marks: three for the descriptions, two for the split "other_games". The
// renderer keeps every character of it and sets it wholly in its script's face.
TEST_F(TextTablesTest, ConvertedTextsTakeTheirLines) {
  for (const std::string& code : kInterfaceLanguages) {
    shell_globals().current_mod = code;
    for (const std::string& key : kKeys) {
      SCOPED_TRACE(code + " " + key);
      // This call must come before the renderer is built, because it sets the cur_render_lang
      // passed on the next line.
      const std::string text = hash_to_line_breaks(render_pc_text(key));
      // The width of 0 turns wrapping off, so the lines counted below come from the converted
      // marks alone.
      plat::TextRenderer r(text, 22, 6, 0, text_render_globals().cur_render_lang);
      int lines = 0;
      std::string kept;
      std::set<std::string> families;
      for (const plat::TextRun& run : r.runs()) {
        lines = std::max(lines, run.line + 1);
        kept += run.text;
        families.insert(run.family);
      }
      const int want = key == "new_menu_desc" || key == "pombly_desc"           ? 3
                       : key == "other_games" && (code == "id" || code == "vi") ? 2
                                                                                : 1;
      EXPECT_EQ(lines, want);
      EXPECT_EQ(without_blanks(kept), without_blanks(text));
      // Comparing whole sets means that a single character set in another face fails, as it would
      // add a second family.
      EXPECT_EQ(families, std::set<std::string>{expected_family(code)});
    }
  }
}

}  // namespace
