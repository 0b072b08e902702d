// The age gate in rm_age_input: the wheel's taps, flicks and snaps, the ages it gives,
// Confirm's timing and what it reports, the link, the consent news and the texts.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "front_end/age_gate/age_gate_texts.h"
#include "front_end/age_gate/age_input_confirm.h"
#include "front_end/age_gate/age_input_controller.h"
#include "front_end/age_gate/age_input_link.h"
#include "front_end/age_gate/age_input_list.h"
#include "front_end/age_gate/age_input_window.h"
#include "platform/ads/ad_sdk.h"
#include "platform/device/device.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/touch/mtPool.h"
#include "shell/view/setup_view.h"
#include "tests/support/test_game.h"

namespace {

// Must equal the `year` in gate_options(): the expected birth years are worked out from this one,
// the wheel's from the device's.
constexpr int kYear = 2026;

// The recording graphics knows no built-in image: the gate's, at their stand-in sizes.
void add_images(test::TestGame& g) {
  auto& gfx = static_cast<plat::RecordingGraphics&>(g.engine().gfx());
  gfx.add_image("spr_age_white_mask", 4, 4, 1, 2, 2);
  gfx.add_image("spr_age_grey_mask", 4, 4, 1, 2, 2);
  gfx.add_image("spr_age_button", 300, 80, 1, 150, 40);
  gfx.add_image("spr_age_ok_mask", 150, 60, 1, 75, 30);
}

// No first room, so a test can set globals and add images before it starts rm_age_input itself.
// `extra_ini` is appended after [links]; keys for another section must bring their own header.
test::TestGameOptions gate_options(const std::string& extra_ini = "") {
  test::TestGameOptions o;
  o.first_room.clear();
  o.platform_ini = "[device]\nyear=2026\n[links]\nprivacy_a=https://example.org/privacy\n" + extra_ini;
  return o;
}

class AgeGate : public ::testing::Test {
 protected:
  void SetUp() override { open(); }

  // Builds the whole game anew, in an order that matters: the sound plays before the room starts,
  // so the gate has something to pause, and the images are known before the room's instances are
  // made.
  void open(const std::string& lang = "en", const std::string& device = "en") {
    test::TestGameOptions o = gate_options();
    o.device_language = device;
    game = std::make_unique<test::TestGame>(o);
    shell_globals().allowed_metrica_folders = {"ads_counter"};
    shell_globals().current_mod = lang;
    voice = snd(sound_named("snd_click"), true);
    add_images(*game);
    game->start("rm_age_input");
    game->engine().create<mtPool>(0, 0, 0);  // the boot's, which this room does without
    game->step();
  }

  age_input_window* window() { return game->find<age_input_window>(); }
  age_input_list* wheel() { return game->find<age_input_list>(); }

  // Press and release get a frame each, so the game sees the finger down before it sees it lifted.
  void tap_room(double x, double y) {
    game->press_room(0, x, y);
    game->step();
    game->release_room(0, x, y);
    game->step();
  }
  void open_wheel() {
    tap_room(window()->x, window()->y);
    ASSERT_NE(wheel(), nullptr);
  }
  // Lets the wheel run until it rests.
  void settle() {
    // Needs an open wheel, and fails if it has not stopped within 600 frames.
    ASSERT_TRUE(game->step_until([&] { return wheel()->v == 0 && !wheel()->held; }, 600));
  }
  // A release of the wheel's finger at `d` px from its centre line, as the touch pool makes it.
  void release_at(double d, bool dragged, double speed = 0) {
    age_input_list* w = wheel();
    w->held = true;
    w->drag = dragged;
    w->v = speed;
    w->mt_mouse_y = w->y + d;
    w->on_global_release();
  }
  std::vector<std::string> reports() {
    std::vector<std::string> out;
    for (const std::string& line : game->analytics_lines()) {
      nlohmann::json j = nlohmann::json::parse(line);
      // The report sits in the line as a JSON string, so it is returned as text and compared as
      // text. Lines with a null report are passed over.
      if (j.at("event") == "ads_counter" && !j.at("json").is_null()) out.push_back(j.at("json"));
    }
    return out;
  }
  void choose_row(int row) {
    open_wheel();
    // Sets the wheel on the row without scrolling; row 15 is an offset of 1200. The frame after it
    // lets the wheel take its row from the offset before event 1, the OK, reads it.
    wheel()->offset = row * age_input_list::kRow;
    game->step();
    wheel()->user_event(1);
    game->step();
  }

  std::unique_ptr<test::TestGame> game;
  int voice = -1;
};

TEST_F(AgeGate, FirstOpeningShowsTheBlankRowBetweenThirteenAndFourteen) {
  EXPECT_TRUE(game->has_debug_line("AGE WINDOW"));
  EXPECT_TRUE(game_audio().is_paused(voice));
  open_wheel();
  age_input_list* w = wheel();
  // On the wheel `age` is the row, not the age in years. While row 14 is the blank one, rows above
  // it in number stand for one year less: row 15 is age 14.
  EXPECT_EQ(w->age, 14);
  EXPECT_EQ(w->row_text(14), "----");
  EXPECT_EQ(w->row_text(13), std::to_string(kYear - 13));
  EXPECT_EQ(w->row_text(15), std::to_string(kYear - 14));
  w->user_event(1);
  game->step();
  EXPECT_NE(wheel(), nullptr) << "OK does nothing on ----";
  w->user_event(0);
  game->step();
  EXPECT_EQ(wheel(), nullptr);
  EXPECT_FALSE(window()->chosen);
}

TEST_F(AgeGate, TapsSnapToWholeRows) {
  struct Case {
    double d;
    int row;
  };
  // Rows are 80 px high, so a tap counts for the next row from 40 px on: 39 stays on 14, 40 gives
  // 15, 119 still 15 and 120 gives 16. The same holds upwards.
  const Case cases[] = {{0, 14},   {39, 14},  {-39, 14},  {40, 15},  {80, 15}, {119, 15},
                        {120, 16}, {199, 16}, {-40, 13}, {-119, 13}, {-120, 12}};
  open_wheel();
  for (const Case& c : cases) {
    wheel()->age_list_set_start_year();
    release_at(c.d, false);
    // Row 14 is at 1120 and the target, row 15, at 1200. The release moves the wheel 8 px at once
    // and leaves the other 72 to the run that begins at speed 18.
    if (c.d == 80) {
      EXPECT_DOUBLE_EQ(wheel()->offset, 1128);
      EXPECT_DOUBLE_EQ(wheel()->v, 18);
    }
    settle();
    EXPECT_EQ(wheel()->age, c.row) << "d " << c.d;
    // The remainder must be exactly 0: a wheel resting a fraction off a row would drift a little
    // with each tap.
    EXPECT_DOUBLE_EQ(std::fmod(wheel()->offset, 80), 0) << "d " << c.d;
  }
  // A real tap on the wheel, 80 px below its centre line.
  wheel()->age_list_set_start_year();
  tap_room(wheel()->x, wheel()->y + 80);
  settle();
  EXPECT_EQ(wheel()->age, 15);
}

TEST_F(AgeGate, FlicksAndSlowDragsEndOnARow) {
  open_wheel();
  release_at(0, true, 120);  // capped at 90
  settle();
  // From row 14 to row 39 is 25 rows, 2000 px, the reach of a flick at the top speed.
  EXPECT_EQ(wheel()->age, 39);

  // Only 240 px lie between row 3 and the start, far less than a flick at 90 covers, so the wheel
  // must stop at 0 and not run below it.
  wheel()->offset = 3 * 80;
  release_at(0, true, -90);
  settle();
  EXPECT_EQ(wheel()->age, 0);
  EXPECT_DOUBLE_EQ(wheel()->offset, 0);

  const struct {
    double offset;
    int row;
  } slow[] = {{1130, 14}, {1165, 15}, {1100, 14}};
  // Let go without speed, the wheel goes to the nearest row, forwards or back: 1130 is 14.125 rows
  // and returns to 14, 1165 is 14.56 and goes on to 15, 1100 is 13.75 and rises to 14.
  for (const auto& c : slow) {
    wheel()->offset = c.offset;
    release_at(0, true, 0);
    settle();
    EXPECT_EQ(wheel()->age, c.row) << c.offset;
    EXPECT_DOUBLE_EQ(wheel()->offset, c.row * 80.0);
  }

  // A real drag upwards, flicked: it stops on a whole row.
  const double wx = wheel()->x, wy = wheel()->y;
  wheel()->age_list_set_start_year();
  game->press_room(0, wx, wy + 60);
  game->step();
  for (int k = 1; k <= 4; ++k) {
    game->move_room(0, wx, wy + 60 - 25 * k);
    game->step();
  }
  game->release_room(0, wx, wy - 40);
  game->step();
  settle();
  EXPECT_GT(wheel()->age, 14);
  EXPECT_DOUBLE_EQ(std::fmod(wheel()->offset, 80), 0);
}

TEST_F(AgeGate, RowsGiveAgesAndAReopenedWheelStartsOnTheChoice) {
  // Up to 13 the row is the age; past the blank row 14 it is one more than the age, so the last
  // row, 121, gives 120.
  const struct {
    int row, age;
  } cases[] = {{15, 14}, {13, 13}, {121, 120}, {0, 0}};
  for (const auto& c : cases) {
    choose_row(c.row);
    EXPECT_EQ(wheel(), nullptr);
    EXPECT_TRUE(window()->chosen);
    EXPECT_EQ(window()->age, c.age) << "row " << c.row;
    window()->chosen = false;  // the next case is a first choice again
  }
  choose_row(15);
  open_wheel();
  EXPECT_FALSE(wheel()->first);
  EXPECT_EQ(wheel()->age, 14);
  // Without the blank row there is one row fewer, and row and age are the same number again.
  EXPECT_EQ(wheel()->last_row, 120);
  EXPECT_EQ(wheel()->row_text(14), std::to_string(kYear - 14)) << "no ---- row";
}

TEST_F(AgeGate, OkIsRefusedWhileHeldOrRunningAndTheButtonsWaitFiveFrames) {
  open_wheel();
  age_input_list* w = wheel();
  // A row with a year on it, so the refusals below come from `held` and `v` and not from the blank
  // row.
  w->offset = 15 * 80;
  game->step();
  w->held = true;
  w->user_event(1);
  EXPECT_FALSE(window()->chosen) << "held";
  w->held = false;
  w->v = 6;
  w->user_event(1);
  EXPECT_FALSE(window()->chosen) << "running";

  // New buttons take no touches for their first 5 frames.
  w->user_event(0);
  game->step();
  open_wheel();
  std::vector<age_input_btn*> buttons = game->all<age_input_btn>();
  ASSERT_EQ(buttons.size(), 2u);
  age_input_btn* cancel = buttons[0]->kind == 0 ? buttons[0] : buttons[1];
  EXPECT_FALSE(cancel->mt_enable);
  game->step(2);
  EXPECT_FALSE(cancel->mt_enable);
  // The press falls in the blocked frames and is lost, though the button is enabled by the time
  // the finger lifts. A release alone must not count as a tap, so it takes the second tap to close
  // the wheel.
  tap_room(cancel->x, cancel->y);
  EXPECT_TRUE(cancel->mt_enable);
  EXPECT_NE(wheel(), nullptr) << "a press in the first frames is lost";
  tap_room(cancel->x, cancel->y);
  EXPECT_EQ(wheel(), nullptr);
}

TEST_F(AgeGate, ConfirmSquashesThenLeavesForTheOldMenuWithTheAge) {
  // Confirm must go to room_menu_old even though another main menu is set, and must leave
  // `room_next_` as it found it; both get values that would show a mistake.
  services_globals().main_menu_room = "room_menu_new";
  shell_globals().room_next_ = "before";
  age_input_confirm* c = game->find<age_input_confirm>();
  ASSERT_NE(c, nullptr);
  const double rest = c->image_xscale;
  // Without a year it opens the wheel, in the tenth frame after the press.
  game->press_room(0, c->x, c->y);
  game->step();
  std::vector<double> scales;
  // The finger stays down all through the squash, so the wheel opening in the tenth frame shows
  // that Confirm acts on the press and does not wait for the release.
  for (int k = 1; k <= 10; ++k) {
    if (k == 10) EXPECT_EQ(wheel(), nullptr) << "not before the tenth frame";
    game->step();
    scales.push_back(c->image_xscale);
  }
  game->release_room(0, c->x, c->y);
  EXPECT_NEAR(scales[3], rest * 0.95, 1e-9) << "smallest in the fourth frame";
  EXPECT_NE(wheel(), nullptr);

  wheel()->offset = 15 * 80;
  game->step();
  wheel()->user_event(1);
  game->step(2);
  ASSERT_TRUE(window()->chosen);
  game->press_room(0, c->x, c->y);
  game->step();
  game->release_room(0, c->x, c->y);
  // Twelve frames cover the ten of the squash and the change of room after it.
  game->step(12);
  EXPECT_EQ(game->engine().room_name(), "room_menu_old");
  EXPECT_EQ(shell_globals().room_next_, "before");
  EXPECT_EQ(game->engine().global<plat::AdSdk>().user_age(), 14);
  EXPECT_FALSE(game_audio().is_paused(voice));
  const std::vector<std::string> r = reports();
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[0], R"({"age_gate":"age_request"})");
  // Counted from the end, because other reports may stand between the request and these two. The
  // age goes out before the adult flag.
  EXPECT_EQ(r[r.size() - 2], R"({"age_gate":{"age_input":"14"}})");
  EXPECT_EQ(r.back(), R"({"age_gate":{"adult":"1"}})");
}

// With the 14 of the test above this fixes the border: 14 is reported as adult, 13 is not.
// confirm() is called directly, so no squash has to be waited for.
TEST_F(AgeGate, AThirteenYearOldIsNoAdult) {
  choose_row(13);
  window()->confirm();
  EXPECT_EQ(reports().back(), R"({"age_gate":{"adult":"0"}})");
}

TEST_F(AgeGate, LinkSitsTwentyPixelsFromTheLeftAndOpensPageA) {
  for (int w : {1280, 2000}) {
    test::TestGameOptions o = gate_options();
    o.display_w = w;
    game.reset();  // one engine at a time
    game = std::make_unique<test::TestGame>(o);
    shell_globals().allowed_metrica_folders = {"ads_counter"};
    add_images(*game);
    game->start("rm_age_input");
    game->step();
    age_input_link* l = game->find<age_input_link>();
    ASSERT_NE(l, nullptr);
    // The link's origin is its centre, so half its width is taken off to get the left edge, which
    // must keep its distance from the view's edge at both display widths.
    const double half = std::floor(game->engine().gfx().image_width(l->sprite_index) / 2.0);
    EXPECT_DOUBLE_EQ(l->x - half, view_globals().view_x + 20) << w;
    EXPECT_DOUBLE_EQ(l->y, view_globals().view_y + 20);
  }
  age_input_link* l = game->find<age_input_link>();
  l->on_touch_press();
  ASSERT_EQ(plat::opened_urls().size(), 1u);
  EXPECT_EQ(plat::opened_urls()[0], "https://example.org/privacy");
  EXPECT_EQ(reports().back(), R"({"age_gate":"policy_link"})");
}

TEST(AgeGateConsent, NewsIsReportedOncePerInstall) {
  const struct {
    const char* news;
    const char* before;
    int reports;
    // Repeated news still gives one report, and a consent_info file with `init` set gives none.
    // The "age_gate" news reports nothing and sets show_age_window instead.
    double show;
  } cases[] = {{"ready", "", 1, 0}, {"ready,ready", "", 1, 0}, {"ready", "[consent]\ninit=1\n", 0, 0},
               {"age_gate", "", 0, 1}};
  for (const auto& c : cases) {
    test::TestGameOptions o = gate_options(std::string("[ads]\nload_delay_s=0\nconsent_news=") + c.news + "\n");
    if (*c.before) o.files.push_back({"consent_info", c.before});
    test::TestGame g(o);
    shell_globals().allowed_metrica_folders = {"ads_counter"};
    g.start("rm_age_input");
    // The controller is created before the SDK starts; with no load delay the news comes early,
    // and it must be there to receive it.
    g.engine().create<age_input_controller>(0, 0, 0);
    g.engine().global<plat::AdSdk>().start("", 0, "", "", "");
    g.step(10);
    int n = 0;
    for (const std::string& line : g.analytics_lines()) n += line.find("consent") != std::string::npos;
    EXPECT_EQ(n, c.reports) << c.news << " / " << c.before;
    EXPECT_EQ(age_gate_globals().show_age_window, c.show) << c.news;
    // The report leaves `init` in consent_info, which is what keeps the next start from reporting
    // again.
    if (c.reports) EXPECT_NE(g.read_file("consent_info").find("init"), std::string::npos);
  }
  test::TestGame g(gate_options("[ads]\nload_delay_s=0\nconsent_news=ready\nconsent_value=0\n"));
  shell_globals().allowed_metrica_folders = {"ads_counter"};
  g.start("rm_age_input");
  g.engine().create<age_input_controller>(0, 0, 0);
  g.engine().global<plat::AdSdk>().start("", 0, "", "", "");
  g.step(10);
  bool zero = false;
  for (const std::string& line : g.analytics_lines()) zero |= line.find(R"({\"consent\":\"0\"})") != std::string::npos;
  EXPECT_TRUE(zero);
}

TEST(AgeGateTexts, LanguageOfTheTextsAndNoWriteOfTheLanguage) {
  const struct {
    const char* mod;
    const char* device;
    const char* confirm;
    // "sw" gets English although the device speaks German, while "xx" takes the device's language.
    const char* lang;
  } cases[] = {{"de", "en", "Bestätigen", "de"}, {"sw", "de", "Confirm", "en"}, {"xx", "fr", "Confirmer", "fr"}};
  for (const auto& c : cases) {
    test::TestGameOptions o = gate_options();
    o.device_language = c.device;
    test::TestGame g(o);
    shell_globals().current_mod = c.mod;
    EXPECT_EQ(age_gate_text(AgeText::Confirm), c.confirm) << c.mod;
    // Asking for a text also sets the name and language it is to be rendered under. The language
    // used may differ from `current_mod`, which must stay as the player has it.
    EXPECT_EQ(text_render_globals().cur_render, "age_confirm");
    EXPECT_EQ(text_render_globals().cur_render_lang, c.lang);
    EXPECT_EQ(shell_globals().current_mod, c.mod);
  }
}

}  // namespace
