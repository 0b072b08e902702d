/*
 * Checks how settings.ini and lang_new.ini become globals, and how single settings are written
 * back. Each test builds a bare game with its files in place before load_settings or set_settings
 * runs, then reads the globals or opens the file again.
 */
#include <gtest/gtest.h>

#include "platform/files/ini_file.h"
#include "shell/globals.h"
#include "shell/boot/settings.h"
#include "tests/support/test_game.h"

namespace {

// Starts from the bare options and adds the files, so they are on disk before any setting is read.
test::TestGameOptions with_files(std::vector<std::pair<std::string, std::string>> files) {
  test::TestGameOptions o = test::bare_options();
  o.files = std::move(files);
  return o;
}

TEST(Settings, FreshInstallReadsTheDefaultsAndWritesNothing) {
  test::TestGame game(test::bare_options());
  // Filled beforehand so that the check for an empty list proves load_settings clears it.
  shell_globals().allowed_metrica_folders = {"x"};
  load_settings();
  const ShellGlobals& g = shell_globals();
  EXPECT_EQ(g.voice, 1);
  EXPECT_EQ(g.music, 1);
  EXPECT_EQ(g.current_mod, "xx");
  EXPECT_EQ(g.new_lang, 1);
  EXPECT_EQ(g.language_after_update, 0);
  EXPECT_TRUE(g.allowed_metrica_folders.empty());
  // Reading defaults must not create the files, or a fresh install would later look like one with
  // saved choices.
  EXPECT_FALSE(game.file_exists("settings.ini"));
  EXPECT_FALSE(game.file_exists("lang_new.ini"));
}

TEST(Settings, SetThenGetAndTheFileKeepsOtherSections) {
  test::TestGame game(with_files({{"settings.ini", "[vars]\nblock_everything_except_g1 = 0\n"}}));
  set_settings("voice", 0);
  EXPECT_EQ(get_settings("voice"), 0);
  // A key missing from the file reads as its default of 1.
  EXPECT_EQ(get_settings("music"), 1);
  // A second reader opens the file itself, so the value must have reached the disk and not just
  // memory.
  plat::IniFile ini(game.data_dir() + "/settings.ini");
  EXPECT_EQ(ini.read_text("main", "voice", ""), "0");
  EXPECT_EQ(ini.read_text("vars", "block_everything_except_g1", ""), "0");
}

// A value must be a number as a whole: "on", "yes" and an empty text give the default 1, and "1x"
// gives 0 for after_update. Language codes are matched exactly, so "DE" and a code with a path
// behind it both read as "xx".
TEST(Settings, ValuesThatAreNoNumberOrLanguageReadAsDefaults) {
  const struct {
    std::string settings, lang_new;
    double voice, music, new_lang, after_update;
    std::string lang;
  } cases[] = {
      {"[main]\nvoice = 0\nmusic = 0\n", "[main]\nlang = de\nnew_lang = 0\nafter_update = 1\n", 0, 0, 0, 1, "de"},
      {"[main]\nvoice = on\nmusic =\n", "[main]\nlang = en\n", 1, 1, 1, 0, "en"},  // only "lang": new_lang 1
      {"", "[main]\nlang = DE\nnew_lang = yes\nafter_update = 1x\n", 1, 1, 1, 0, "xx"},
      {"", "[main]\nlang = de/../../etc\n", 1, 1, 1, 0, "xx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang_new);
    test::TestGame game(with_files({{"settings.ini", c.settings}, {"lang_new.ini", c.lang_new}}));
    load_settings();
    const ShellGlobals& g = shell_globals();
    EXPECT_EQ(g.voice, c.voice);
    EXPECT_EQ(g.music, c.music);
    EXPECT_EQ(g.new_lang, c.new_lang);
    EXPECT_EQ(g.language_after_update, c.after_update);
    EXPECT_EQ(g.current_mod, c.lang);
  }
}

}  // namespace
