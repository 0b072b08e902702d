// The stand-in ad provider and rate prompt of the desktop build.
#include <gtest/gtest.h>

#include <set>

#include <algorithm>

#include "platform/ads/ad_sdk.h"
#include "platform/ads/rate_prompt.h"
#include "platform/runtime/settings.h"
#include "shell/game.h"
#include "shell/touch/mtObj.h"
#include "shell/touch/mtPool.h"
#include "tests/services/ads/ads_fixture.h"
#include "tests/support/test_game.h"

namespace {

using test::TestGame;

// Records the ad answers it is given.
class ad_listener : public plat::Instance {
  OBJECT(ad_listener, plat::Instance)

 public:
  // Events of another kind are dropped, so the log holds ad answers alone. Each one is flattened
  // to type/action, with the fill state and ad format appended just when the map has them: a
  // filled banner load reads "banner/load/1", and an impression, which carries no action, reads
  // "ad_info//banner".
  void on_async(const plat::AsyncEvent& ev) override {
    if (ev.kind != plat::AdSdk::kAsyncKind) return;
    EXPECT_EQ(plat::map_text(ev.map, "id"), plat::AdSdk::kId);
    std::string a = plat::map_text(ev.map, "type") + "/" + plat::map_text(ev.map, "action");
    if (plat::map_get(ev.map, "sta")) a += "/" + plat::map_text(ev.map, "sta");
    if (plat::map_get(ev.map, "ad_format")) a += "/" + plat::map_text(ev.map, "ad_format");
    answers.push_back(a);
    // Kept at the same index as the answer, so a test can check in which frame an answer arrived.
    frames.push_back(plat::eng().frame_number());
  }
  std::vector<std::string> answers;
  std::vector<std::uint64_t> frames;
};

// One bare game per case, with `ini` placed under [ads]. The settings have to be in the options
// before the game is built, and the listener exists before the SDK is started, so no answer can
// come ahead of it.
struct Sdk {
  explicit Sdk(const std::string& ini) {
    test::TestGameOptions o = test::bare_options();
    o.platform_ini = "[ads]\n" + ini;
    game = std::make_unique<TestGame>(o);
    game->engine().define_room("r");
    game->start("r");
    listener = game->engine().create<ad_listener>(0, 0, 0);
    sdk().start("0a1b2c3d", 0, "abcdefgh12345678", "12345678abcdefgh", "");
  }
  plat::AdSdk& sdk() { return game->engine().global<plat::AdSdk>(); }
  std::unique_ptr<TestGame> game;
  ad_listener* listener = nullptr;
};

TEST(AdSdk, LoadAnswersFollowTheDelayAndTheFillSettings) {
  struct Case {
    std::string ini;
    std::string banner, inter;
    std::uint64_t delay;
  };
  // The delays are in frames: 0.5 s is 30, the default is 60, and a delay of zero still takes one
  // frame, so an answer never arrives inside the call that asked for it.
  const Case cases[] = {
      {"", "banner/load/1", "inter/load/1", 60},
      {"load_delay_s = 0.5\nbanner_fill = 0\n", "banner/load/0", "inter/load/1", 30},
      {"inter_fill = 0\nload_delay_s = 0\n", "banner/load/1", "inter/load/0", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Sdk s(c.ini);
    // Read before the requests, as the number of the frame about to run. With a delay of 30 the
    // first 30 steps stay silent and the answer falls in frame asked + 30, the 31st step.
    const std::uint64_t asked = s.game->engine().frame_number();
    s.sdk().add_banner("");
    s.sdk().load_interstitial();
    s.sdk().load_interstitial();  // one load at a time
    s.game->step(static_cast<int>(c.delay));
    EXPECT_TRUE(s.listener->answers.empty());
    s.game->step();
    // Three load calls but two answers: the comparison is exact, so a second interstitial answer
    // would fail here.
    ASSERT_EQ(s.listener->answers, (std::vector<std::string>{c.banner, c.inter}));
    EXPECT_EQ(s.listener->frames[0], asked + c.delay);
    // The last character of the expected answer is its fill flag, so it also tells whether the ad
    // must now count as loaded.
    EXPECT_EQ(s.sdk().banner_loaded(), c.banner.back() == '1' ? 1 : 0);
    EXPECT_EQ(s.sdk().interstitial_loaded(), c.inter.back() == '1');
  }
}

TEST(AdSdk, BannerSizeAnchorAndOneImpressionPerAppearance) {
  Sdk s("load_delay_s = 0\n");
  plat::AdSdk& a = s.sdk();
  EXPECT_EQ(a.banner_width(), 320);
  EXPECT_EQ(a.banner_height(), 50);
  a.show_banner();
  EXPECT_FALSE(a.banner_on_display());  // nothing loaded yet
  a.add_banner("");
  // show_banner is not called again: the banner comes up by itself once the load is answered.
  // Three frames leave room for both the load answer and the impression.
  s.game->step(3);
  EXPECT_TRUE(a.banner_on_display());
  EXPECT_EQ(s.listener->answers, (std::vector<std::string>{"banner/load/1", "ad_info//banner"}));

  const int dw = s.game->engine().display_w(), dh = s.game->engine().display_h();
  struct Anchor {
    int h, v;
    double left, top;
  };
  // The expected corner comes from the 320x50 banner and the display size. On a 1280x720 display
  // the centred banner starts at 640 - 160 = 480 and the bottom one at 720 - 50 = 670.
  const Anchor anchors[] = {{plat::AdSdk::kLeft, plat::AdSdk::kBottom, 0, dh - 50.0},
                            {plat::AdSdk::kCentre, plat::AdSdk::kBottom, dw / 2.0 - 160, dh - 50.0},
                            {plat::AdSdk::kRight, plat::AdSdk::kTop, dw - 320.0, 0}};
  for (const Anchor& an : anchors) {
    a.set_banner_anchor(an.h, an.v);
    EXPECT_EQ(a.banner_left(), an.left);
    EXPECT_EQ(a.banner_top(), an.top);
  }
  a.set_banner_anchor(7, 9);  // unknown codes change nothing
  // Right and top are left over from the last anchor of the loop, so a reordered table changes
  // what is expected here.
  EXPECT_EQ(a.banner_h_anchor(), plat::AdSdk::kRight);
  EXPECT_EQ(a.banner_v_anchor(), plat::AdSdk::kTop);

  a.hide_banner();
  s.game->step(2);
  a.show_banner();
  s.game->step(2);
  // The load, the first impression and one more for the second appearance. Moving the banner
  // between anchors added none, and showing it again needed no new load.
  EXPECT_EQ(s.listener->answers.size(), 3u);
  EXPECT_EQ(s.listener->answers.back(), "ad_info//banner");
}

TEST(AdSdk, InterstitialAnswersAsSetAndClosesByItself) {
  struct Case {
    std::string answer;
    std::vector<std::string> after;
  };
  // The expected list is the whole output of a show: one answer or none, never both "show" and
  // "close".
  const Case cases[] = {{"show", {"inter/show"}}, {"close", {"inter/close"}}, {"none", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Sdk s("load_delay_s = 0\nclose_after_s = 1\nanswer = " + c.answer + "\n");
    EXPECT_FALSE(s.sdk().show_interstitial(""));  // nothing loaded: nothing shown
    s.sdk().load_interstitial();
    s.game->step(2);
    // Drops the load answer, so the lists below hold just what the show produced.
    s.listener->answers.clear();
    ASSERT_TRUE(s.sdk().show_interstitial(""));
    // The first show uses up the loaded ad at once. A second call is therefore refused while the
    // first ad is still up.
    EXPECT_FALSE(s.sdk().show_interstitial(""));
    EXPECT_FALSE(s.sdk().interstitial_loaded());
    // close_after_s = 1 is 60 frames: the ad is still up after 59 and gone after 61.
    s.game->step(59);
    EXPECT_TRUE(s.sdk().interstitial_up());
    // "show" answers as it comes up, the others not before it goes.
    EXPECT_EQ(s.listener->answers, c.answer == "show" ? c.after : std::vector<std::string>{});
    s.game->step(2);
    EXPECT_FALSE(s.sdk().interstitial_up());
    EXPECT_EQ(s.listener->answers, c.after);
  }
}

TEST(AdSdk, InterstitialSwallowsTouchUntilTappedAndTheTapLifted) {
  Sdk s("load_delay_s = 0\nclose_after_s = -1\n");
  plat::Engine& e = s.game->engine();
  e.create<mtPool>(0, 0, 0);
  test::ad_touch_target* t = e.create<test::ad_touch_target>(0, 0, 0);
  s.sdk().load_interstitial();
  s.game->step(2);
  ASSERT_TRUE(s.sdk().show_interstitial(""));
  e.input().key_down(plat::kKeyBack);
  s.game->step(600);  // a negative close_after_s waits for the tap
  EXPECT_TRUE(s.sdk().interstitial_up());
  EXPECT_EQ(e.input().keys_pressed.count(plat::kKeyBack), 0u);

  // The target covers the room, so this press would reach it if the interstitial let it through.
  // The press closes the ad and is spent on that.
  s.game->press(0, 100, 100);
  s.game->step();
  EXPECT_FALSE(s.sdk().interstitial_up());
  EXPECT_EQ(t->presses, 0);
  // The finger stays down for three frames after the ad has gone. The final count of one shows
  // that this held touch was not handed to the target late.
  s.game->step(3);
  s.game->release(0, 100, 100);
  s.game->step();
  s.game->press(0, 100, 100);
  s.game->step();
  EXPECT_EQ(t->presses, 1);  // touch is back once the closing tap was lifted
}

TEST(RatePrompt, StandInDialogSwallowsTouchAndClosesAtATap) {
  test::TestGame game(test::bare_options());
  plat::Engine& e = game.engine();
  e.define_room("r");
  game.start("r");
  e.create<mtPool>(0, 0, 0);
  test::ad_touch_target* t = e.create<test::ad_touch_target>(0, 0, 0);
  plat::RatePrompt& p = e.global<plat::RatePrompt>();
  p.open();
  // Opening an open prompt does nothing, so it counts as one opening.
  p.open();
  EXPECT_EQ(p.times_opened(), 1);
  game.step(10);
  // The cast is unchecked and relies on the test game drawing through RecordingGraphics.
  auto& g = static_cast<plat::RecordingGraphics&>(e.gfx());
  EXPECT_TRUE(std::any_of(g.calls.begin(), g.calls.end(),
                          [](const std::string& c) { return c.find("rate_prompt_title") != std::string::npos; }));
  game.press(0, 10, 10);
  game.step();
  EXPECT_FALSE(p.is_open());
  EXPECT_EQ(t->presses, 0);
  // The lift gets a frame of its own before the next press, since the tap that closed the dialog
  // must be over before touches reach the room again.
  game.release(0, 10, 10);
  game.step();
  game.press(0, 10, 10);
  game.step();
  EXPECT_EQ(t->presses, 1);
}

}  // namespace

namespace {

// The rate prompt speaks the device language: its own words in each of the game's
// 21 languages, English for any other.
TEST(RatePrompt, SpeaksEachLanguageOfTheGame) {
  const char* langs[] = {"en", "ru", "de", "fr", "ar", "es", "tr", "pt", "it", "ja", "he",
                         "pl", "th", "vi", "hi", "zh", "ko", "id", "uk", "fa", "ro"};
  std::set<std::string> titles;
  for (const char* l : langs) {
    // `texts` is static, so the table is checked without a game or engine.
    const auto [title, close] = plat::RatePrompt::texts(l);
    EXPECT_FALSE(title.empty() || close.empty()) << l;
    // The insert fails on a title already seen. English goes in first, so a language that fell
    // back to the English words would be caught here.
    EXPECT_TRUE(titles.insert(title).second) << l << ": the same words as another language";
  }
  EXPECT_EQ(plat::RatePrompt::texts("xx"), plat::RatePrompt::texts("en"));
  // "iw" is the older code for Hebrew, still reported by some devices, and has to give the same
  // words as "he".
  EXPECT_EQ(plat::RatePrompt::texts("iw"), plat::RatePrompt::texts("he"));

  test::TestGameOptions o = test::bare_options();
  o.device_language = "ru";
  test::TestGame g(o);
  g.engine().global<plat::RatePrompt>().open();
  // Both images are there straight after `open`, with no frame stepped in between.
  EXPECT_TRUE(g.file_exists("text_cache/rate_prompt_title.png"));
  EXPECT_TRUE(g.file_exists("text_cache/rate_prompt_close.png"));
}

}  // namespace
