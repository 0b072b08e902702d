// The text renderer: the face of every script, the order of right-to-left text,
// wrapping, the style bits, bad input and the cache folder's names.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/files/files.h"
#include "platform/text/text_renderer.h"
#include "shell/globals.h"
#include "shell/boot/language_codes.h"
#include "shell/dialogs/render_exit.h"
#include "shell/dialogs/render_no_connection.h"
#include "shell/dialogs/text_to_sprite.h"
#include "tests/support/gl_display.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;
using plat::TextRenderer;

// GoogleTest builds a new fixture object for each test, so each one gets its own TestGame. The
// test that expects no cache folder yet depends on this.
struct TextRenderTest : ::testing::Test {
  test::TestGame game{test::bare_options()};
};

// A set folds runs of the same face together, so comparing it with a one-element set demands at
// least one run and no run in another face.
std::set<std::string> families(TextRenderer& r) {
  std::set<std::string> out;
  for (const plat::TextRun& run : r.runs()) out.insert(run.family);
  return out;
}

// Wrapping may drop or move the white space at a break, so texts are compared without it. Going
// byte by byte is fine for UTF-8: the bytes of a space and a line feed never occur inside a longer
// character.
std::string without_spaces(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != ' ' && c != '\n') out += c;
  }
  return out;
}

// Alpha per pixel of a PNG, row by row; empty when it cannot be read.
std::vector<int> alpha_of(const std::string& path, int& w, int& h) {
  const std::vector<std::uint8_t> px = test::read_png(path, w, h);
  // Four bytes per pixel with alpha last: a picture of 2 by 1 has 8 bytes and gives the alphas at
  // 3 and 7. No bytes give an empty list.
  std::vector<int> a(px.size() / 4);
  for (size_t i = 0; i < a.size(); ++i) a[i] = px[i * 4 + 3];
  return a;
}

// Codes without a face of their own end at plain Noto Sans, for instance "de" and "ru". Japanese,
// Chinese and Korean stay apart because each has its own CJK face.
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

// Every offered language's two texts are set wholly in the face of their script,
// nothing left out, right to left where the script runs so.
TEST_F(TextRenderTest, EveryLanguageRendersInItsOwnScript) {
  for (std::string_view code : kLanguageCodes) {
    // Set before the inner list is built, because both render functions pick their text by the
    // language in the globals.
    shell_globals().current_mod = std::string(code);
    for (const std::string& text : {render_exit(), render_no_connection(false)}) {
      SCOPED_TRACE(std::string(code) + ": " + text);
      // Style 6 is 4 for bold plus 2 for centred lines; 900 is the width to wrap at.
      TextRenderer r(text, 45, 6, 900, std::string(code));
      EXPECT_EQ(families(r), std::set<std::string>{expected_family(std::string(code))});
      std::string kept;
      for (const plat::TextRun& run : r.runs()) {
        kept += run.text;
        EXPECT_EQ(run.rtl, code == "ar" || code == "he" || code == "fa");
      }
      // Runs are joined in their stored order, so a letter lost or doubled at a line break fails
      // here.
      EXPECT_EQ(without_spaces(kept), without_spaces(text));
      EXPECT_GT(r.width(), 45);
      EXPECT_LE(r.width(), 900);
    }
  }
}

// Chinese, Japanese and Korean share these characters, so the text alone cannot name the face. The
// language passed in decides, without one the Chinese face is taken, and kana overrule even "zh".
TEST_F(TextRenderTest, HanCharactersTakeTheFaceOfTheTextsLanguage) {
  const std::string han = "再按一次退出";
  struct Case {
    std::string text, lang, family;
  } cases[] = {
      {han, "zh", "Noto Sans CJK SC"},
      {han, "ja", "Noto Sans CJK JP"},
      {han, "ko", "Noto Sans CJK KR"},
      {han, "", "Noto Sans CJK SC"},
      {"もう一度押すと終了します", "zh", "Noto Sans CJK JP"},  // kana make it Japanese
  };
  for (const Case& c : cases) {
    TextRenderer r(c.text, 22, 6, 0, c.lang);
    EXPECT_EQ(families(r), std::set<std::string>{c.family}) << c.lang;
  }
}

// Mixed text: runs in visual order, the paragraph's direction from its first letter.
TEST_F(TextRenderTest, MixedRightToLeftTextIsOrderedForDisplay) {
  TextRenderer rtl("שלום abc", 30, 0, 0);
  // Stops the test here if the count is off, since the lines below index both runs.
  ASSERT_EQ(rtl.runs().size(), 2u);
  EXPECT_EQ(rtl.runs()[0].text, "abc");
  EXPECT_FALSE(rtl.runs()[0].rtl);
  EXPECT_EQ(rtl.runs()[1].text, "שלום ");  // the space between them runs right to left too
  EXPECT_TRUE(rtl.runs()[1].rtl);
  EXPECT_LT(rtl.runs()[0].x, rtl.runs()[1].x);

  // The Latin first letter makes the paragraph run left to right. The two Hebrew words still form
  // one run with the space between them, while the space before "def" belongs to neither
  // neighbour.
  TextRenderer ltr("abc שלום דג def", 30, 0, 0);
  std::vector<plat::TextRun> words;  // runs of spaces alone left out
  for (const plat::TextRun& r : ltr.runs()) {
    if (r.text.find_first_not_of(' ') != std::string::npos) words.push_back(r);
  }
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].text, "abc ");
  EXPECT_EQ(words[1].text, "שלום דג");
  EXPECT_TRUE(words[1].rtl);
  EXPECT_EQ(words[1].family, "Noto Sans Hebrew");
  EXPECT_EQ(words[2].text, "def");
  EXPECT_LT(words[0].x, words[1].x);
  EXPECT_LT(words[1].x, words[2].x);
}

TEST_F(TextRenderTest, WrapsAtTheWidthAndAtLineBreaks) {
  struct Case {
    std::string text;
    int wrap;
    // A lower bound, so that small differences in letter widths do not break the test.
    int min_lines;
  } cases[] = {
      {"Please check your Internet connection, then try again in a little while", 200, 3},
      {"โปรดตรวจสอบการเชื่อมต่ออินเทอร์เน็ตของคุณ", 150, 2},  // no spaces in Thai
      {"インターネット接続を確認してください", 150, 2},
      {"Supercalifragilisticexpialidocious", 60, 3},  // one word wider than the width
      {"one\ntwo", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextRenderer r(c.text, 22, 2, c.wrap);
    int lines = 0;
    for (const plat::TextRun& run : r.runs()) {
      lines = std::max(lines, run.line + 1);
      if (c.wrap > 0) {
        EXPECT_LE(run.width, c.wrap);
      }
    }
    EXPECT_GE(lines, c.min_lines);
    if (c.wrap > 0) {
      EXPECT_LE(r.width(), c.wrap);
    }
    std::string kept;
    for (const plat::TextRun& run : r.runs()) kept += run.text;
    // Breaking must not change the text: a word cut in the middle gets no hyphen and loses no
    // letter.
    EXPECT_EQ(without_spaces(kept), without_spaces(c.text));
  }
}

// The low style values place the lines: 0 left, 1 right, 2 centred. The short second line shows
// the difference, as the long first one sets the width of the image.
TEST_F(TextRenderTest, AlignmentPlacesShortLines) {
  for (int align : {0, 1, 2}) {
    TextRenderer r("a much longer first line\nb", 22, align, 0);
    const plat::TextRun& b = r.runs().back();
    ASSERT_EQ(b.text, "b");
    const int right_gap = r.width() - (b.x + b.width);
    // The distance that should vanish. In an image 300 wide with a "b" of 12, left wants x 0,
    // right wants x 288 and centred wants 144 on both sides. Centred may be off by 1, because an
    // odd rest such as 289 splits into 144 and 145.
    const int expected_gap = align == 0 ? b.x : align == 1 ? right_gap : std::abs(b.x - right_gap);
    EXPECT_LE(expected_gap, align == 2 ? 1 : 0) << align;
  }
}

// 4 bold, 8 a dark outline, 16 an underline: each shows in the written image.
TEST_F(TextRenderTest, StyleBitsShowInTheImage) {
  // Draws the same word in one style and reads the alpha back from the file that make() wrote, so
  // the tests below judge the stored image and not the renderer's own numbers.
  auto render = [](int style, const std::string& name, int& w, int& h) {
    TextRenderer r("Link", 40, style, 0);
    r.set_name(name);
    return alpha_of(r.make(), w, h);
  };
  int w0, h0, wb, hb, wo, ho, wu, hu;
  std::vector<int> plain = render(0, "plain", w0, h0);
  std::vector<int> bold = render(4, "bold", wb, hb);
  std::vector<int> outlined = render(8, "outline", wo, ho);
  std::vector<int> underlined = render(16, "underline", wu, hu);
  ASSERT_FALSE(plain.empty());
  // Transparent pixels add nothing, so sums from images of different sizes can be compared.
  auto ink = [](const std::vector<int>& a) {
    long sum = 0;
    for (int v : a) sum += v;
    return sum;
  };
  // Bold has to add more than a tenth: a plain sum of 50000 asks for more than 55000.
  EXPECT_GT(ink(bold), ink(plain) * 11 / 10);
  // An outline reaches beyond the letters on all sides, so the image must grow in both directions.
  EXPECT_GT(wo, w0);
  EXPECT_GT(ho, h0);
  EXPECT_GT(ink(outlined), ink(plain));
  // The underline is one solid stretch across the whole text below the letters.
  bool solid_row = false;
  // The search starts at half the plain height to skip the upper part of the letters. The gaps
  // between letters keep their rows from counting as solid, and two pixels may fall short for soft
  // ends: a width of 80 needs 78 opaque ones.
  for (int y = h0 / 2; y < hu && !solid_row; ++y) {
    int run = 0;
    for (int x = 0; x < wu; ++x) run += underlined[y * wu + x] == 255;
    solid_row = run >= wu - 2;
  }
  EXPECT_TRUE(solid_row);
}

TEST_F(TextRenderTest, TextsWithoutAnyGlyphGiveAnEmptyImage) {
  // An empty text, characters the faces have no glyph for, line breaks alone, and bytes that are
  // not valid UTF-8.
  for (const std::string& text : {std::string(), std::string("\xEE\x80\x80\xEE\x80\x81"), std::string("\n\n"),
                                  std::string("\xFF\xFE\xC3")}) {
    TextRenderer r(text, 22, 6, 900);
    r.set_name("empty");
    EXPECT_TRUE(r.runs().empty());
    // A PNG cannot have a side of 0, so even an empty text needs one pixel for make() to write a
    // file.
    EXPECT_GE(r.width(), 1);
    EXPECT_GE(r.height(), 1);
    EXPECT_FALSE(r.make().empty());
  }
  // The literal is split because a hex escape takes in all hex digits that follow it, and "a", "b"
  // and "c" are such digits. The two bad bytes are dropped and the letters around them still join
  // into one run.
  TextRenderer broken("\xFF" "ab\xC3" "c", 22, 0, 0);
  ASSERT_EQ(broken.runs().size(), 1u);
  EXPECT_EQ(broken.runs()[0].text, "abc");
}

TEST_F(TextRenderTest, NamesStayInsideTheCacheFolder) {
  const std::string folder = plat::text_cache_folder();
  // A name with a dot part is refused even where it would stay inside the folder, as "a/./b"
  // would. The empty name is refused too.
  for (const char* name : {"../escape", "/tmp/escape", "", "a/../../escape", "a/./b"}) {
    TextRenderer r("x", 22, 0, 0);
    r.set_name(name);
    EXPECT_EQ(r.make(), "") << name;
  }
  // This is where "../escape" would have landed, one level above the cache with the ending added.
  EXPECT_FALSE(fs::exists(fs::path(folder).parent_path() / "escape.png"));
  TextRenderer ok("x", 22, 0, 0);
  ok.set_name("render_exit");
  EXPECT_EQ(ok.make(), folder + "/render_exit.png");
}

// A second image under a name replaces the first, and loading it gives the new one.
TEST_F(TextRenderTest, ARenderUnderTheSameNameReplacesTheFile) {
  // text_to_sprite takes the file name from this global, so both calls below write to the same
  // file.
  text_render_globals().cur_render = "same";
  plat::Graphics& g = game.engine().gfx();
  const int first = text_to_sprite("a", 22);
  const int second = text_to_sprite("a much longer text", 22);
  // A failed load returns the gear placeholder, so the sizes below mean something only if neither
  // image is it.
  ASSERT_NE(first, g.gear());
  ASSERT_NE(second, g.gear());
  // 18 characters against 1: a stale copy of the first image could not be this wide.
  EXPECT_GT(g.image_width(second), g.image_width(first) * 4);
  // The origin lies in the middle, so the sprite is placed by its centre.
  EXPECT_DOUBLE_EQ(g.image_info(second)->xorig, g.image_width(second) / 2.0);
  EXPECT_DOUBLE_EQ(g.image_info(second)->yorig, g.image_height(second) / 2.0);
  int w = 0, h = 0;
  alpha_of(plat::text_cache_folder() + "/same.png", w, h);
  EXPECT_EQ(w, g.image_width(second));
  EXPECT_FALSE(fs::exists(plat::text_cache_folder() + "/same.png.tmp"));
}

TEST_F(TextRenderTest, TextToSpriteWithoutASizeOrWithABadNameGivesNoImageOrThePlaceholder) {
  plat::Graphics& g = game.engine().gfx();
  // Without a size nothing is drawn and the cache folder is not even made. This has to come before
  // any call that writes an image.
  EXPECT_EQ(text_to_sprite("hello"), -1);
  EXPECT_FALSE(fs::exists(plat::text_cache_folder()));

  text_render_globals().cur_render = "../outside";
  EXPECT_EQ(text_to_sprite("hello", 22, 6, -5), g.gear());
  EXPECT_TRUE(game.has_debug_line("sprite load error: "));
  int gear = g.gear();
  // The placeholder must survive being deleted like a text image, since later failed loads return
  // it again.
  delete_text_image(gear);
  EXPECT_TRUE(g.image_exists(g.gear()));
}

// A code without an entry gets English, and the upper-case "RU" is treated like an unknown one.
TEST_F(TextRenderTest, TablesFallBackToEnglishAndNameTheirImage) {
  ShellGlobals& s = shell_globals();
  struct Case {
    std::string code, exit_text, connection_text;
  } cases[] = {
      {"he", "לחץ שנית כדי לצאת", "אנא בדוק את חיבור האינטרנט שלך"},
      {"en", "Press again to exit", "Please check your Internet connection"},
      {"nl", "Press again to exit", "Please check your Internet connection"},
      {"xx", "Press again to exit", "Please check your Internet connection"},
      {"RU", "Press again to exit", "Please check your Internet connection"},
      {"de", "Nochmal tippen zum Beenden", "Bitte überprüfen Sie Ihre Internetverbindung"},
  };
  for (const Case& c : cases) {
    s.current_mod = c.code;
    EXPECT_EQ(render_exit(), c.exit_text);
    // Checked before the next call, which puts its own name in the same global.
    EXPECT_EQ(text_render_globals().cur_render, "render_exit");
    EXPECT_EQ(render_no_connection(false), c.connection_text);
    EXPECT_EQ(text_render_globals().cur_render, "render_no_connection");
  }
  // The two languages differ here to show which one is read: true takes language_to_load, false
  // takes current_mod.
  s.current_mod = "en";
  s.language_to_load = "de";
  EXPECT_EQ(render_no_connection(true), "Bitte überprüfen Sie Ihre Internetverbindung");
  EXPECT_EQ(render_no_connection(false), "Please check your Internet connection");
  // Each # turns into one line break, so two in a row leave an empty line.
  EXPECT_EQ(hash_to_line_breaks("a#b##c"), "a\nb\n\nc");
}

}  // namespace

namespace {

// The cache is written through the files layer: a link in its place that leads out
// of the data folder is not followed, and the text simply has no image.
TEST(TextCache, NeverWritesThroughALinkOutOfTheDataFolder) {
  test::TestGame g(test::bare_options());
  const std::string outside = g.data_dir() + "-outside";
  // The target must exist, or the write could fail just because the link leads nowhere.
  std::filesystem::create_directories(outside);
  std::filesystem::create_directory_symlink(outside, g.data_dir() + "/text_cache");
  plat::TextRenderer r("Hello", 20, 4, 0, "en");
  r.set_name("hello");
  EXPECT_EQ(r.make(), "");
  EXPECT_TRUE(std::filesystem::is_empty(outside));
  // Removes the link itself and leaves its target. The same renderer then succeeds, which shows
  // that the link was what stopped it and that a failed make() can be repeated.
  std::filesystem::remove(g.data_dir() + "/text_cache");
  EXPECT_EQ(r.make(), g.data_dir() + "/text_cache/hello.png");
  EXPECT_TRUE(g.file_exists("text_cache/hello.png"));
  // This folder lies beside the data folder, not in it, so the test clears it away itself.
  std::filesystem::remove_all(outside);
}

}  // namespace
