/*
 * Drives the language screen from its opening to the room it leads to, and checks the room, the
 * saved "lang_new.ini", the reported events and the buttons on show. Each test builds a
 * LanguageScreen, adds its packs, adjusts the globals and then calls open(). The globals have to
 * be set after construction, since the constructor resets them, and before open(), since the
 * screen reads them as it starts. Frame counts drive the screen itself, while real downloads run
 * on a worker in real time and are awaited with run_until. Packs sent slowly keep a transfer going
 * long enough to lose the network, cancel or leave in the middle of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/runtime/run_config.h"
#include "shell/boot/language_codes.h"

#include "front_end/texts/text_tables.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/sound/snd.h"
#include "tests/front_end/language/language_fixture.h"

namespace {

using language_test::LanguageScreen;
using language_test::ScreenSetup;

// 2 MiB in chunks of 4096 bytes is 512 chunks, so at 5 ms each the transfer takes at least about
// 2.5 seconds.
constexpr std::size_t kSlowPack = 2 * 1024 * 1024;  // 4 KiB a chunk: seconds at 5 ms a chunk

ShellGlobals& g() { return shell_globals(); }

// These two need no pack, so there is neither a list nor a download. The constructor sets
// current_mod to "xx", so finding the code there shows that the screen applied it.
TEST(LanguageFirstLaunch, EnglishAndRussianApplyAtOnce) {
  for (const char* code : {"en", "ru"}) {
    SCOPED_TRACE(code);
    LanguageScreen s(ScreenSetup{code});
    s.open();
    EXPECT_TRUE(s.list().empty());
    s.game->step(2);
    EXPECT_EQ(s.e().room_name(), "room_menu_old");
    EXPECT_EQ(g().current_mod, code);
    EXPECT_EQ(s.ini("lang"), code);
    // The searched text stops after the code, without its closing quote, so it matches whatever
    // follows in the event.
    EXPECT_TRUE(s.has_event(std::string(R"("language_success":")") + code));
  }
}

TEST(LanguageFirstLaunch, OfferedLanguageDownloadsAndAppliesItsPack) {
  ScreenSetup set{"de"};
  set.http = true;
  set.packs_dir = COLOURS_PACKS_DIR;  // the German pack as the game ships it
  LanguageScreen s(set);
  s.open();
  ASSERT_NE(s.ctl(), nullptr);
  EXPECT_TRUE(s.ctl()->loading);
  EXPECT_TRUE(s.list().empty());
  // Waits in real time, because the pack comes through the local server and not within a set
  // number of frames.
  ASSERT_TRUE(s.run_until([&] { return s.e().room_name() == "room_menu_old"; }));
  EXPECT_EQ(g().current_mod, "de");
  EXPECT_EQ(s.ini("lang"), "de");
  EXPECT_TRUE(s.has_event(R"({"language_selection":{"language_success":"de"}})"));
  // The clip now comes from the pack's folder.
  EXPECT_NE(voice_file_path("gc_red.ogg"), "");
  EXPECT_NE(play_color_sound("gc_red"), plat::kNoSound);
}

// The setup reads: German device, offline, packs over HTTP, 5 ms a chunk. The notice and the
// fallback menu appear together, and the menu takes no taps until the notice has gone.
TEST(LanguageFirstLaunch, OfflineGivesTheNoticeThenTheFallbackMenuInTheDeviceLanguage) {
  ScreenSetup set{"de", false, true, 5};
  LanguageScreen s(set);
  s.add_pack("de", kSlowPack);
  s.open();
  s.game->step();
  ASSERT_TRUE(s.e().exists<no_internet>());
  EXPECT_TRUE(s.game->find<no_internet>()->try_to_download_language);
  EXPECT_EQ(g().language_to_load, "de");
  s.game->step(2);
  ASSERT_NE(sound_named("de_language_download"), plat::kNoSound);
  EXPECT_TRUE(game_audio().is_playing(no_internet_globals().previous_selected_lang));
  EXPECT_FALSE(s.ctl()->loading);
  ASSERT_EQ(s.game->all<btn_alt_menu>().size(), 3u);
  s.game->step(3);
  EXPECT_EQ(s.alt(0)->text(), render_lang_download("de") + " " + render_lang_load("de"));
  EXPECT_EQ(s.alt(1)->text(), render_continue_in_english("de"));
  EXPECT_EQ(s.alt(2)->text(), render_change_language("de"));
  // Guards the comparisons above: if the German and English texts were equal, they could not show
  // which language the menu uses.
  EXPECT_NE(s.alt(1)->text(), render_continue_in_english("en"));
  for (int t = 0; t < 3; ++t) EXPECT_NE(s.alt(t)->text_img, -1);
  struct Place {
    int type;
    double y;
  };
  // The three buttons share x 511 and stand 150 apart.
  for (Place p : {Place{0, 137}, Place{1, 287}, Place{2, 437}}) {
    EXPECT_DOUBLE_EQ(s.alt(p.type)->x, 511);
    EXPECT_DOUBLE_EQ(s.alt(p.type)->y, p.y);
  }

  // Refused while the notice stands.
  s.tap(511, 287);
  // The same tap is made twice. Under the notice it changes nothing; once the notice has gone it
  // applies English and leaves for the main menu.
  EXPECT_EQ(s.e().room_name(), "room_language");
  ASSERT_TRUE(s.game->step_until([&] { return !s.e().exists<no_internet>(); }, 400));
  s.tap(511, 287);
  s.game->step();
  EXPECT_EQ(s.e().room_name(), "room_menu_old");
  EXPECT_EQ(g().current_mod, "en");
  EXPECT_EQ(s.ini("lang"), "en");
  EXPECT_TRUE(s.has_event(R"({"language_selection":{"language_tap":"de"}})"));
}

// The device language is not among those offered, so nothing is downloaded, nothing blinks, and
// the list opens with "en" in front.
TEST(LanguageFirstLaunch, UnofferedLanguageShowsTheListAtOnce) {
  LanguageScreen s(ScreenSetup{"nl"});
  s.open();
  const auto list = s.list();
  ASSERT_EQ(list.size(), 21u);
  EXPECT_EQ(list[0]->language, "en");
  for (btn_language* b : list) EXPECT_FALSE(b->blink) << b->language;
  EXPECT_FALSE(s.ctl()->alt_menu);
  // Four columns of six from the top.
  for (size_t i = 0; i < list.size(); ++i) {
    // The integer division gives the column and the remainder the row. For i = 20 that is column
    // 3, row 2: x = 268 + 570 = 838 and y = 65 + 170 = 235.
    EXPECT_DOUBLE_EQ(list[i]->x, 268 + 190 * static_cast<double>(i / 6)) << i;
    EXPECT_DOUBLE_EQ(list[i]->y, 65 + 85 * static_cast<double>(i % 6)) << i;
    EXPECT_EQ(list[i]->language, kLanguageCodes[i]);
  }
  EXPECT_DOUBLE_EQ(list[20]->x, 838);
  EXPECT_DOUBLE_EQ(list[20]->y, 235);
  // "en" and "ru" are built in; nothing else is on the device.
  for (btn_language* b : list) EXPECT_EQ(b->ready_to_use, b->language == "en" || b->language == "ru");
  s.game->step(2);
  // No language has been chosen yet, as current_mod is still "xx", so there is nothing to go back
  // to and the button stays hidden.
  EXPECT_FALSE(s.back->visible);
  EXPECT_DOUBLE_EQ(list[0]->image_xscale, btn_language::kScale);
  EXPECT_DOUBLE_EQ(list[0]->start_x_scale, btn_language::kScale);
  EXPECT_NE(list[0]->name_img, -1);
}

TEST(LanguageFirstLaunch, OtherLanguageFromTheFallbackMenuPutsTheDeviceLanguageFirstAndBlinking) {
  ScreenSetup set{"de", false, true, 5};
  LanguageScreen s(set);
  s.add_pack("de", kSlowPack);
  s.open();
  s.game->step();  // the first drawn frame
  ASSERT_TRUE(s.game->step_until([&] { return !s.e().exists<no_internet>(); }, 400));
  // The mark for a new language is still set under the fallback menu. Opening the list uses it up:
  // the button shows it, while the global and the saved value go to 0.
  ASSERT_EQ(g().new_lang, 1);
  s.tap(511, 437);
  const auto list = s.list();
  ASSERT_EQ(list.size(), 21u);
  EXPECT_EQ(list[0]->language, "de");
  EXPECT_TRUE(list[0]->blink);
  EXPECT_TRUE(list[0]->new_mark);
  EXPECT_EQ(list[1]->language, "en");
  EXPECT_EQ(g().new_lang, 0);
  EXPECT_EQ(s.ini("new_lang"), "0");
  EXPECT_TRUE(s.game->all<btn_alt_menu>().empty());
  // The blink goes down to 0 and back up, a tenth a frame, and the halo is drawn offline greyed out.
  const double a0 = list[0]->blink_alpha;
  s.game->step();
  // Read one frame apart on the way down, so the alpha has dropped by exactly one step of 0.1.
  EXPECT_NEAR(list[0]->blink_alpha, a0 - 0.1, 1e-9);
  auto& rec = static_cast<plat::RecordingGraphics&>(s.e().gfx());
  bool halo = false, grey = false;
  for (const std::string& c : rec.calls) {
    // rfind with position 0 matches at the start of the string alone, so this asks whether the
    // call begins with the halo's image, whatever its coordinates.
    halo = halo || c.rfind("draw_image spr_lang_blink", 0) == 0;
    grey = grey || c == "set_shader shd_desaturateL";
  }
  EXPECT_TRUE(halo);
  EXPECT_TRUE(grey);
  // Offline, a missing language gives the notice and keeps the list.
  s.tap(list[0]->x, list[0]->y);
  EXPECT_TRUE(s.e().exists<no_internet>());
  EXPECT_EQ(s.list().size(), 21u);
}

TEST(LanguageParentCorner, FrenchFirstSelectedAndTheWaysBack) {
  ScreenSetup set{"fr"};
  LanguageScreen s(set);
  s.add_pack("fr");
  s.add_pack("de");
  // An existing folder under pack_dir is what makes "fr" count as being on the device. It must be
  // there before open() builds the list.
  std::filesystem::create_directories(s.e().global<plat::RunConfig>().pack_dir + "/fr");
  g().current_mod = "fr";
  // Tells the screen it was entered from the parent corner. The way back, the target of a ready
  // language and the form of the events below all follow from it.
  services_globals().room_pre = "room_pc_new";
  s.open();
  auto list = s.list();
  ASSERT_EQ(list.size(), 21u);
  EXPECT_EQ(list[0]->language, "fr");
  EXPECT_TRUE(list[0]->ready_to_use);
  s.game->step(2);
  auto& rec = static_cast<plat::RecordingGraphics&>(s.e().gfx());
  int marks = 0;
  for (const std::string& c : rec.calls) marks += c.rfind("draw_image spr_sel", 0) == 0;
  // Exactly one selection mark is drawn, for the current language.
  EXPECT_EQ(marks, 1);
  EXPECT_TRUE(s.back->visible);

  // The back button leaves for the parent corner.
  s.tap(s.back->x, s.back->y);
  s.game->step(2);
  EXPECT_EQ(s.e().room_name(), "room_pc_new");

  // So does a ready language, with only its tap reported, in the parent corner's form.
  s.e().room_goto("room_language");
  s.game->step();
  s.tap(s.button("en")->x, s.button("en")->y);
  s.game->step();
  EXPECT_EQ(s.e().room_name(), "room_pc_new");
  EXPECT_EQ(g().current_mod, "en");
  EXPECT_EQ(s.ini("lang"), "en");
  EXPECT_TRUE(s.has_event("parent_corner "));
  EXPECT_TRUE(s.has_event(R"({"pc":{"language":{"language_tap":"en"}}})"));
  // has_event searches everything reported since the start, so this check has to come before the
  // download below, which does report a success.
  EXPECT_FALSE(s.has_event("language_success"));

  // A downloaded language leads to the main menu.
  s.e().room_goto("room_language");
  s.game->step();
  s.tap(s.button("de")->x, s.button("de")->y);
  // The list goes as soon as the download begins.
  EXPECT_TRUE(s.list().empty());
  ASSERT_TRUE(s.run_until([&] { return s.e().room_name() == "room_menu_old"; }));
  EXPECT_EQ(g().current_mod, "de");
  EXPECT_TRUE(s.has_event(R"({"pc":{"language":{"language_success":"de"}}})"));
  EXPECT_FALSE(s.has_event("first_step"));
}

// English is already chosen when the device's Romanian is offered. The chosen language keeps first
// place, and Romanian gets the mark for a new language without being downloaded.
TEST(LanguageBoot, RomanianOfferWhileEnglishIsChosen) {
  LanguageScreen s(ScreenSetup{"ro"});
  g().current_mod = "en";
  g().new_lang = 1;
  s.open();
  const auto list = s.list();
  ASSERT_EQ(list.size(), 21u);
  EXPECT_EQ(list[0]->language, "en");
  btn_language* ro = s.button("ro");
  ASSERT_NE(ro, nullptr);
  EXPECT_TRUE(ro->new_mark);
  EXPECT_FALSE(ro->ready_to_use);
  EXPECT_EQ(s.ini("new_lang"), "0");
  s.game->step(2);
  EXPECT_TRUE(s.back->visible);
  s.tap(s.back->x, s.back->y);
  s.game->step(2);
  // Here room_pre is still "room_start", and the tap on the back button leaves the player on this
  // screen. In the parent corner test the same tap leads to "room_pc_new".
  EXPECT_EQ(s.e().room_name(), "room_language");
}

TEST(LanguageDownload, NetworkLostMidDownloadAbandonsIt) {
  ScreenSetup set{"de", true, true, 5};
  LanguageScreen s(set);
  s.add_pack("de", kSlowPack);
  s.open();
  ASSERT_TRUE(s.ctl()->loading);
  s.set_online(false);
  // The lost connection is noticed within kPollFrames frames and not at once; the extra frame
  // gives the screen time to act on it.
  s.game->step(controller_language::kPollFrames + 1);
  EXPECT_FALSE(s.ctl()->loading);
  EXPECT_TRUE(s.e().exists<no_internet>());
  EXPECT_EQ(s.game->all<btn_alt_menu>().size(), 3u);
  // The screen drops the download without cancelling it, so the service stays busy and the pack
  // still arrives.
  EXPECT_TRUE(s.packs().busy());  // it runs on

  // Its end changes nothing; its pack is ready in the next list.
  ASSERT_TRUE(s.run_until([&] { return !s.packs().busy(); }, 30));
  // Some frames for the final answer to be delivered. Had the screen still listened, it would have
  // applied "de" and left the room.
  s.game->step(3);
  EXPECT_EQ(s.e().room_name(), "room_language");
  EXPECT_EQ(g().current_mod, "xx");
  ASSERT_TRUE(s.game->step_until([&] { return !s.e().exists<no_internet>(); }, 400));
  // Opens the list from the fallback menu. It is built at this point, after the pack has arrived,
  // so it finds "de" ready.
  s.tap(511, 437);
  ASSERT_NE(s.button("de"), nullptr);
  EXPECT_TRUE(s.button("de")->ready_to_use);
}

// Two downloads overlap here: the abandoned German one and the French one chosen after it. The end
// of the first must not be taken for the end of the second.
TEST(LanguageDownload, ANewDownloadKeepsItsBarWhileTheAbandonedOneEnds) {
  ScreenSetup set{"de", true, true, 5};
  LanguageScreen s(set);
  s.add_pack("de", kSlowPack);
  s.add_pack("fr", kSlowPack);
  s.open();
  s.set_online(false);
  s.game->step(controller_language::kPollFrames + 1);
  ASSERT_TRUE(s.packs().busy());
  ASSERT_TRUE(s.game->step_until([&] { return !s.e().exists<no_internet>(); }, 400));
  s.set_online(true);
  // Gives the screen time to notice that the connection is back before a language is tapped.
  s.game->step(controller_language::kPollFrames);
  s.tap(511, 437);  // the list
  s.tap(s.button("fr")->x, s.button("fr")->y);
  ASSERT_TRUE(s.ctl()->loading);
  // Taken just after the French download starts and compared five frames later. It may stand still
  // or grow, but a drop would mean that the bar had been started afresh.
  const double fake = s.ctl()->blend.fake;
  s.game->step(5);
  EXPECT_TRUE(s.ctl()->loading);
  EXPECT_GE(s.ctl()->blend.fake, fake);  // the fake share goes on from where it was
  ASSERT_TRUE(s.run_until([&] { return s.e().room_name() == "room_menu_old"; }, 30));
  // The language applied is the one chosen last, not the one whose transfer began first.
  EXPECT_EQ(g().current_mod, "fr");
}

// The screen is left by way of English and opened again after a download was abandoned. The new
// screen must ignore that download's answers: taking them would switch to "de" and leave the room.
TEST(LanguageDownload, AScreenOpenedAgainTakesNoneOfTheAbandonedAnswers) {
  ScreenSetup set{"de", true, true, 5};
  LanguageScreen s(set);
  s.add_pack("de", kSlowPack);
  s.open();
  s.set_online(false);
  s.game->step(controller_language::kPollFrames + 1);
  ASSERT_TRUE(s.packs().busy());
  s.tap(511, 287);  // refused: the notice
  ASSERT_TRUE(s.game->step_until([&] { return !s.e().exists<no_internet>(); }, 400));
  s.tap(511, 287);  // "Play in English"
  s.game->step();
  ASSERT_EQ(s.e().room_name(), "room_menu_old");
  s.e().room_goto("room_language");
  s.game->step();
  ASSERT_EQ(s.list().size(), 21u);
  ASSERT_TRUE(s.run_until([&] { return !s.packs().busy(); }, 30));
  // The last answers may come a little after the service stops being busy, so some frames pass
  // before the checks.
  s.game->step(3);
  EXPECT_EQ(s.e().room_name(), "room_language");
  EXPECT_EQ(s.list().size(), 21u);
  EXPECT_EQ(g().current_mod, "en");
}

// Unlike a lost connection, both ways here stop the transfer itself, which is why busy() turns
// false. The back button returns to the list with no notice, and a room change cancels without any
// tap.
TEST(LanguageDownload, BackButtonCancelsAndTheRoomEndCancels) {
  ScreenSetup set{"nl", true, true, 5};
  LanguageScreen s(set);
  s.add_pack("de", kSlowPack);
  g().current_mod = "en";
  // A chosen language together with this room gives a back button that could leave for the parent
  // corner. The check of the room below shows that during a download it does not.
  services_globals().room_pre = "room_pc_new";
  s.open();
  s.game->step(2);
  s.tap(s.button("de")->x, s.button("de")->y);
  ASSERT_TRUE(s.ctl()->loading);
  EXPECT_TRUE(s.packs().busy());
  s.tap(s.back->x, s.back->y);
  s.game->step(2);
  EXPECT_FALSE(s.packs().busy());
  EXPECT_FALSE(s.ctl()->loading);
  EXPECT_EQ(s.e().room_name(), "room_language");
  EXPECT_EQ(s.list().size(), 21u);
  EXPECT_FALSE(s.e().exists<no_internet>());

  s.tap(s.button("de")->x, s.button("de")->y);
  ASSERT_TRUE(s.packs().busy());
  s.e().room_goto("room_menu_old");
  s.game->step();
  EXPECT_FALSE(s.packs().busy());
}

TEST(LanguageDownload, TheBarAndItsShare) {
  ScreenSetup set{"de", true, true, 5};
  LanguageScreen s(set);
  s.add_pack("de", kSlowPack);
  s.open();
  auto& rec = static_cast<plat::RecordingGraphics&>(s.e().gfx());
  s.game->step();
  const auto& c = rec.calls;
  // The empty bar is image 1 and the fill is image 0, both at the same place; x 262 centres the
  // bar's width of 500 on 512.
  const auto empty = std::find(c.begin(), c.end(), "draw_image spr_progress_bar 1 262 260");
  const auto fill = std::find(c.begin(), c.end(), "draw_image_part spr_progress_bar 0 262 260");
  ASSERT_NE(empty, c.end());
  ASSERT_NE(fill, c.end());
  // Both iterators point into the same list of calls, so the smaller one was drawn first. The fill
  // has to come second, or the empty bar would cover it.
  EXPECT_LT(empty, fill);
  const double fake = s.ctl()->blend.fake;
  // A little progress shows even before data arrives: the fake share is already between 0.1 and
  // 0.21 on the first frames.
  EXPECT_GE(fake, 0.1);
  EXPECT_LE(fake, 0.21);
  EXPECT_DOUBLE_EQ(s.ctl()->shown, fake);  // nothing received yet
}

TEST(LanguageDownload, AnswersOutsideTheServiceOrOutsideTheTable) {
  // Each row pairs the service's immediate answer with what must be on show: the progress bar, the
  // notice and the fallback menu. A busy service gives the menu without the notice. A size sent as
  // text, an unknown word and text that is not JSON are all handled like an error.
  struct Case {
    const char* answer;
    bool loading, notice, menu;
  } cases[] = {
      {R"({"r":"start","size":1000})", true, false, false},
      {R"({"r":"busy"})", false, false, true},
      {R"({"r":"not_found"})", false, true, true},
      {R"({"r":"error"})", false, true, true},
      {R"({"r":"start","size":"1000"})", false, true, true},
      {R"({"r":"later"})", false, true, true},
      {"not json", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    LanguageScreen s(ScreenSetup{"de"});
    // Has to be planted before open(), because the screen asks for the pack while it opens.
    s.packs().set_next_answer(c.answer);
    s.open();
    EXPECT_EQ(s.ctl()->loading, c.loading);
    EXPECT_EQ(s.e().exists<no_internet>(), c.notice);
    EXPECT_EQ(s.game->all<btn_alt_menu>().size(), c.menu ? 3u : 0u);
    if (c.loading) EXPECT_DOUBLE_EQ(s.ctl()->pr_max, 1000);
  }
}

TEST(LanguageDownload, AsynchronousAnswersOfTheService) {
  LanguageScreen s(ScreenSetup{"de"});
  // The planted answer starts the loading state without a real transfer, so the events below are
  // the whole of what the screen hears.
  s.packs().set_next_answer(R"({"r":"start","size":100})");
  s.open();
  ASSERT_TRUE(s.ctl()->loading);
  // It carries an error under another id. If the screen looked at the status alone, this event
  // would end the loading.
  plat::ValueMap other = {{"id", std::string("other")}, {"status", std::string("error")}};
  s.game->async("asset_packs", other);
  s.game->step();
  EXPECT_TRUE(s.ctl()->loading);
  s.game->async("asset_packs", {{"id", std::string("asset_packs")},
                                {"status", std::string("download")},
                                {"total_size", 200.0},
                                {"downloaded_size", 50.0}});
  s.game->step();
  // The total from the event replaces the 100 of the start answer, so 50 of 200 have arrived.
  EXPECT_DOUBLE_EQ(s.ctl()->pr_max, 200);
  EXPECT_DOUBLE_EQ(s.ctl()->pr_cur, 50);
  s.game->async("asset_packs", {{"id", std::string("asset_packs")}, {"status", std::string("cancel")}});
  s.game->step();
  EXPECT_FALSE(s.ctl()->loading);
  // A cancel is not a failure, so the menu comes back without the notice.
  EXPECT_FALSE(s.e().exists<no_internet>());
  EXPECT_EQ(s.game->all<btn_alt_menu>().size(), 3u);  // the first choice: the fallback menu
}

TEST(LanguageFallback, TooTallTextShrinksAndStopsAtTheFloor) {
  LanguageScreen s(ScreenSetup{"nl"});
  s.open();
  // Made by hand, since this screen shows the list and has no fallback buttons of its own.
  btn_alt_menu* b = s.e().create<btn_alt_menu>(511, 287, 0);
  text_render_globals().cur_render = "fit_test";  // the tables name their images
  // A short text fits at full size, so nothing is reduced. This is the base for the two longer
  // texts.
  b->fit_text("Play");
  EXPECT_DOUBLE_EQ(b->text_size, btn_alt_menu::kTextSize);
  const int fits = b->text_img;
  EXPECT_NE(fits, -1);
  std::string many;
  for (int i = 0; i < 2; ++i) many += "A line#";
  b->fit_text(many);
  // The size comes down until the image is no taller than kMaxTextHeight.
  EXPECT_LT(b->text_size, btn_alt_menu::kTextSize);
  EXPECT_LE(s.e().gfx().image_height(b->text_img), btn_alt_menu::kMaxTextHeight);
  std::string never;
  // Forty lines cannot be made to fit, so the size stops at its lower limit. The height is not
  // checked here, but an image must still come out.
  for (int i = 0; i < 40; ++i) never += "x#";
  b->fit_text(never);
  EXPECT_DOUBLE_EQ(b->text_size, btn_alt_menu::kMinTextSize);
  EXPECT_NE(b->text_img, -1);
}

}  // namespace
