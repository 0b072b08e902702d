// Ad mediation: pacing, loads and no-fill, the interstitial callback, the
// room-end interstitial, the banner per room and the rate prompt.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ads/rate_prompt.h"
#include "platform/runtime/settings.h"
#include "services/analytics/analytics.h"
#include "services/ads/inter_transition.h"
#include "shell/services_globals.h"
#include "services/ads/show_inter_transition.h"
#include "shell/sound/snd.h"
#include "tests/services/ads/ads_fixture.h"

namespace {

using test::AdsTest;
using test::kSec;
using test::inter_answer;

TEST(Mediation, FirstInterstitialAfterSixtySecondsThenThirtyAfterEachAd) {
  AdsTest t("answer = close\nclose_after_s = 0.1\n", "room_g1");
  // The remote apply that follows the boot cannot bring the first one forward.
  services_globals().first_inter_timeout = 0;
  // One frame short of the minute, 3599 steps. The ad is loaded by then, so pacing alone holds it
  // back, and a refused request must leave no report either.
  t.step(60 * kSec - 1);
  EXPECT_FALSE(t.med->time_inter);
  EXPECT_TRUE(t.med->int_load);  // loaded since 30 s
  EXPECT_FALSE(show_inter_transition());
  t.med->user_event(10);
  EXPECT_EQ(t.sdk().interstitials_shown(), 0);
  EXPECT_TRUE(t.reports("inter").empty());

  t.step();
  EXPECT_TRUE(t.med->time_inter);
  EXPECT_TRUE(t.game->has_debug_line("time_inter = true"));
  t.med->user_event(10);
  EXPECT_EQ(t.sdk().interstitials_shown(), 1);
  EXPECT_EQ(t.med->inter_count, 1);
  // The tick is filed under "default" because this test leaves remote_init alone.
  // CallbackRaisedOnceAndAudioResumed sets it and gets {"tick":"15"} instead.
  EXPECT_EQ(t.reports("inter"), (std::vector<std::string>{R"({"before_inter":"1"})",
                                                   R"({"before_inter":{"tick":{"default":"30"}}})"}));

  ASSERT_TRUE(t.game->step_until([&] { return !t.med->time_inter; }, 10));
  EXPECT_TRUE(t.game->has_debug_line("Setting time_inter alarm to 30sec in 'close' event"));
  EXPECT_EQ(t.count(R"({"after_inter":"1"})"), 1);
  EXPECT_EQ(t.count(R"({"after_inter":"tick"})"), 1);
  EXPECT_FALSE(t.med->int_load);  // used up; reloaded 2 s later
  t.step(2 * kSec + 1);
  EXPECT_TRUE(t.med->int_load);
  // The 30 s are 1800 frames, counted from the frame of the close, which already takes one off.
  // Then come 121 and 1677 steps without effect, and the next one, the 1799th, makes the
  // interstitial due.
  t.step(28 * kSec - 3);
  EXPECT_FALSE(t.med->time_inter);
  t.step();
  EXPECT_TRUE(t.med->time_inter);
}

TEST(Mediation, FailedLoadIsReportedOnlyOnlineAndOutsideTheNoInterRooms) {
  struct Case {
    std::string room, ini;
    int reports;
  };
  const Case cases[] = {{"room_g1", "", 1}, {"room_galery", "", 0}, {"room_g1", "[network]\nconnected = 0\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room + " " + c.ini);
    // The fixture appends this text to its [ads] section, so inter_fill has to come before a case
    // that opens [network].
    AdsTest t("inter_fill = 0\n" + c.ini, c.room);
    // The first load is asked for at 30 s and answered one frame later.
    t.step(30 * kSec + 1);
    EXPECT_FALSE(t.med->int_load);
    EXPECT_EQ(t.count(R"({"no_fill":"inter"})"), c.reports);
    // The retry is armed in all three cases: being offline or in a no-inter room silences the
    // report, not the reload.
    EXPECT_EQ(t.med->alarm[5], 15 * kSec - 1);  // armed by the answer, counted once since
  }
}

TEST(Mediation, AskingWithNothingLoadedReportsNoFillAndReloadsInTwoSeconds) {
  // In this room a failed load goes unreported, as the test above shows. The reports counted below
  // therefore come from the requests to show.
  AdsTest t("inter_fill = 0\n", "room_galery");
  // Failed loads are retried every 15 s, at 30, 45 and 60 s, so the pending alarm now stands near
  // 15 s.
  t.step(60 * kSec + 1);  // past the failed load of the 60th second
  ASSERT_TRUE(t.med->time_inter);
  ASSERT_FALSE(t.med->int_load);
  EXPECT_FALSE(show_inter_transition(1, "room_g5", false));
  EXPECT_FALSE(t.e().exists<inter_transition>());
  EXPECT_EQ(t.count(R"({"no_fill":"inter"})"), 1);
  // The request replaces that long wait with 2 s. It was made between frames, so the alarm still
  // has its full 120.
  EXPECT_EQ(t.med->alarm[5], 2 * kSec);
  t.med->user_event(10);  // the same from the show event
  EXPECT_EQ(t.count(R"({"no_fill":"inter"})"), 2);

  t.e().global<plat::Settings>().set("ads", "inter_fill", "1");
  // The alarm runs out on the 120th step and asks again, now with fill. The answer takes one more
  // frame.
  t.step(2 * kSec);
  EXPECT_FALSE(t.med->int_load);
  t.step();
  EXPECT_TRUE(t.med->int_load);
}

TEST(Mediation, CallbackRaisedOnceAndAudioResumed) {
  // The stand-in gives one answer, the test the other one after it.
  for (const std::string first : {"show", "close"}) {
    SCOPED_TRACE(first);
    AdsTest t("answer = " + first + "\nclose_after_s = 0.5\n", "room_g2");
    shell_globals().remote_init = true;
    services_globals().inter_timeout = 15;
    t.until_inter_ready();
    plat::Audio& audio = game_audio();
    const int music = audio.play(audio.find("snd_music"), 1, true);
    ASSERT_NE(music, plat::kNoSound);
    auto* probe = t.e().create<test::ad_probe>(0, 0, 0);
    // A marker to show that the callback clears the alarm. Both answers come within about 30
    // frames, so 100 cannot have run out by itself and -1 means it was reset.
    probe->alarm[0] = 100;
    // The requester and its event number are set before the show event, and the first answer
    // raises the event and clears the requester.
    t.med->cb_obj = probe->id();
    t.med->cb_ev = 3;
    t.med->user_event(10);
    EXPECT_TRUE(audio.is_paused(music));
    EXPECT_EQ(t.count(R"({"before_inter":{"tick":"15"}})"), 1);

    ASSERT_TRUE(t.game->step_until([&] { return !probe->events.empty(); }, kSec));
    EXPECT_EQ(probe->events, std::vector<int>{3});
    EXPECT_EQ(probe->alarm[0], -1);
    EXPECT_EQ(t.med->cb_obj, plat::kNoInstance);
    EXPECT_FALSE(audio.is_paused(music));
    EXPECT_TRUE(t.game->has_debug_line("Setting time_inter alarm to 15sec in '" + first + "' event"));

    // The opposite answer, posted by hand. With the requester already cleared it must neither
    // raise the event again nor add a second after_inter report.
    t.e().post_async(inter_answer(first == "show" ? "close" : "show"));
    t.step(kSec);
    EXPECT_EQ(probe->events, std::vector<int>{3});
    EXPECT_EQ(t.count(R"({"after_inter":"1"})"), 1);
  }
}

TEST(Mediation, OneInterstitialAtATimeWhileTheShowIsUnanswered) {
  // The ad goes away after 6 frames without a word, which leaves the show pending although nothing
  // is on screen.
  AdsTest t("answer = none\nclose_after_s = 0.1\n", "room_g3");
  t.until_inter_ready();
  t.med->user_event(10);
  t.step(kSec);
  // Loaded again meanwhile, due again: still no second ask until an answer comes.
  t.med->int_load = true;
  t.med->user_event(10);
  EXPECT_FALSE(show_inter_transition());
  EXPECT_EQ(t.med->inter_count, 1);
  // A request refused because a show is pending is not a no-fill and must not be reported as one.
  EXPECT_EQ(t.count(R"({"no_fill":"inter"})"), 0);
  t.e().post_async(inter_answer("close"));
  t.step();
  EXPECT_FALSE(t.med->inter_pending());
}

TEST(Mediation, AShowThatIsNeverAnsweredCountsAsLost) {
  AdsTest t("answer = none\nclose_after_s = 0.1\n", "room_g3");
  t.until_inter_ready();
  t.med->user_event(10);
  // The wait starts with the show event, between frames, so the full kLostAnswerFrames steps are
  // needed: one fewer still leaves the show pending.
  t.step(Mediation::kLostAnswerFrames - 1);
  EXPECT_TRUE(t.med->inter_pending());
  t.step();
  EXPECT_FALSE(t.med->inter_pending());
  EXPECT_TRUE(t.game->has_debug_line("Mediation: interstitial answer lost"));
  // The pacing starts again, so a later interstitial can come.
  t.until_inter_ready();
  t.med->user_event(10);
  EXPECT_EQ(t.med->inter_count, 2);
}

TEST(Mediation, InterstitialWhenLeavingForTheMenuFromOutsideTheNoInterList) {
  struct Case {
    std::string from, to;
    int shown;
  };
  const Case cases[] = {{"room_g1", "room_menu_old", 1}, {"rm_short_3_land", "room_menu_old", 1},
                        {"room_g4", "room_menu_new", 0},  // not the menu in force
                        {"room_g1", "room_g2", 0},        {"room_galery", "room_menu_old", 0},
                        {"room_pc_new", "room_menu_old", 0}, {"rm_qb_promo", "room_menu_old", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    AdsTest t("", c.from);
    // The interstitial is due and loaded in each case, so a count of zero is down to the pair of
    // rooms and not to pacing or fill.
    t.until_inter_ready();
    t.go(c.to);
    EXPECT_EQ(t.room(), c.to);
    EXPECT_EQ(t.sdk().interstitials_shown(), c.shown);
    // The count kept by Mediation must agree with what the SDK really showed.
    EXPECT_EQ(t.med->inter_count, c.shown);
    EXPECT_EQ(services_globals().room_pre, c.from);
  }
}

TEST(Mediation, BannerAnchoredPerRoomAndHiddenOutsideBannerRooms) {
  AdsTest t;
  auto& gfx = static_cast<plat::RecordingGraphics&>(t.e().gfx());
  auto frame_drawn = [&] { return std::count(gfx.calls.begin(), gfx.calls.end(), "draw_primitive 24") == 1; };
  t.step(6 * kSec);  // requested at 5 s, loaded, but the menu has no banner
  ASSERT_EQ(t.sdk().banner_loaded(), 1);
  EXPECT_FALSE(t.sdk().banner_on_display());

  t.go("room_g6");
  // Coming from a room without a banner, it stays hidden through the entering frame and 39 more
  // and appears on the next one. Moving between banner rooms has no such wait.
  t.step(39);
  EXPECT_FALSE(t.sdk().banner_on_display());
  t.step();
  EXPECT_TRUE(t.sdk().banner_on_display());
  t.step();
  EXPECT_TRUE(frame_drawn());
  EXPECT_EQ(t.count(R"({"before_banner":"1"})"), 1);

  struct Place {
    std::string room;
    int h, v;
    double xx, yy;
  };
  // The pads are the banner's top-left corner on a 1280x720 display: 1280 - 320 = 960 at the
  // right, 640 - 160 = 480 in the centre, 720 - 50 = 670 at the bottom.
  const Place places[] = {{"room_g6", 1, 5, 960, 670},  {"room_g10", 2, 5, 480, 670}, {"room_g1", 3, 5, 0, 670},
                          {"room_galery", 1, 4, 960, 0}, {"room_g14", 3, 5, 0, 670},  {"room_g9", 3, 5, 0, 670}};
  for (const Place& p : places) {
    SCOPED_TRACE(p.room);
    if (t.room() != p.room) t.go(p.room);  // re-anchored at the room end, shown at once
    EXPECT_TRUE(t.sdk().banner_on_display());
    EXPECT_EQ(t.sdk().banner_h_anchor(), p.h);
    EXPECT_EQ(t.sdk().banner_v_anchor(), p.v);
    EXPECT_EQ(t.med->xx_pad, p.xx);
    EXPECT_EQ(t.med->yy_pad, p.yy);
  }

  // Read before leaving, because the report of the hiding carries this count as its value.
  const int shown = t.med->banner_count;
  t.go("room_pc_new");
  EXPECT_FALSE(t.sdk().banner_on_display());
  EXPECT_FALSE(t.sdk().banner_visible());
  t.step();
  EXPECT_FALSE(frame_drawn());
  EXPECT_EQ(t.count(R"({"after_banner":")" + std::to_string(shown) + R"("})"), 1);
  // Far longer than the 40-frame wait before a banner appears, so a show left over from the
  // previous room would be noticed.
  t.step(2 * kSec);
  EXPECT_FALSE(t.sdk().banner_on_display());
}

TEST(Mediation, WithAdsOffNoBannerIsPlacedButLeavingStillHidesIt) {
  AdsTest t("", "room_g1");
  t.step(6 * kSec);
  ASSERT_TRUE(t.sdk().banner_on_display());
  // Switched off while the banner is up. The flag stops new placings but does not take down the
  // one on display, which goes when a room without a banner is entered.
  services_globals().ad = 0;
  t.go("room_g2");
  EXPECT_TRUE(t.sdk().banner_on_display());  // carried on, not re-anchored
  t.go("room_menu_old");
  EXPECT_FALSE(t.sdk().banner_on_display());
  t.go("room_g3");
  // A banner room again, watched for 120 frames, well past the usual wait, to be sure that nothing
  // is placed.
  t.step(2 * kSec);
  EXPECT_FALSE(t.sdk().banner_on_display());
}

TEST(Mediation, FailedBannerLoadRetriedAfterFifteenSeconds) {
  AdsTest t("banner_fill = 0\n", "room_g7");
  t.step(5 * kSec + 1);
  EXPECT_EQ(t.count(R"({"no_fill":"banner"})"), 1);
  // Armed with 900 frames by the failed answer and counted down once in that same frame.
  EXPECT_EQ(t.med->alarm[1], 15 * kSec - 1);
  t.e().global<plat::Settings>().set("ads", "banner_fill", "1");
  // The alarm needs 899 of these 911 frames. The other 12 are for the load answer and the
  // appearance.
  t.step(15 * kSec + 11);
  EXPECT_TRUE(t.sdk().banner_on_display());
  EXPECT_EQ(t.count(R"({"show_banner":"1"})"), 1);
}

TEST(Mediation, RatePromptOnEveryThirdLaunchWhenTheMenuFollowsTheStartRoom) {
  struct Case {
    double session;
    bool via_language;
    bool opens;
  };
  // It opens when the session number is a multiple of three and the menu comes straight from the
  // start room. The last case has the right number but passes through the language room.
  const Case cases[] = {{1, false, false}, {2, false, false}, {3, false, true}, {6, false, true}, {3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.session);
    AdsTest t("", "room_start");
    // The session number is set before the first room change, so it is in place when the menu is
    // entered.
    t.e().create<analytics>(0, 0, 100)->session_counter = c.session;
    if (c.via_language) t.go("room_language");
    t.go(services_globals().main_menu_room);
    // Entering takes one frame and these are four more, with the prompt still closed. It may open
    // on the next one and not earlier, whatever the case.
    t.step(4);
    auto& prompt = t.e().global<plat::RatePrompt>();
    EXPECT_FALSE(prompt.is_open());
    t.step();
    EXPECT_EQ(prompt.is_open(), c.opens);
  }
}

}  // namespace

namespace {

// Each whole minute of banner display is reported once, with its tick.
TEST(Mediation, BannerDisplayTimeIsReportedEachWholeMinute) {
  AdsTest t("", "room_g1");
  ASSERT_TRUE(t.game->step_until([&] { return t.sdk().banner_on_display(); }, 10 * kSec));
  // The banner has already been up for part of a frame count when the wait returns, so that share
  // is taken off. With a start of 1, 3598 steps bring the count to 3599, one short of a report.
  const int start = t.med->banner_show_count;
  t.step(60 * kSec - start - 1);
  EXPECT_TRUE(t.reports("banner_show_time").empty());
  t.step();
  // A full minute gives two reports, the running number of minutes and a plain tick.
  EXPECT_EQ(t.reports("banner_show_time"),
            (std::vector<std::string>{R"({"banner_show_time":"1"})", R"({"banner_show_time":"tick"})"}));
  // Time off display does not count.
  t.go("room_menu_old");
  t.step(30 * kSec);
  t.go("room_g2");
  ASSERT_TRUE(t.game->step_until([&] { return t.sdk().banner_on_display(); }, 2 * kSec));
  // The count runs on over the break, so what exceeds 3600 is already part of the second minute.
  // At 3610 it takes 3589 steps to reach 7199, one short of the next report.
  t.step(60 * kSec - (t.med->banner_show_count - 60 * kSec) - 1);
  EXPECT_EQ(t.reports("banner_show_time").size(), 2u);
  t.step();
  EXPECT_EQ(t.count(R"({"banner_show_time":"2"})"), 1);
}

// The grown rectangle at full opacity, the soft band out to the octagon at 0.2, in
// the frame colour, for the bottom-left and the top-right placings.
TEST(Mediation, BannerFrameCornersAndColour) {
  AdsTest t("", "room_g1");
  ASSERT_TRUE(t.game->step_until([&] { return t.sdk().banner_on_display(); }, 10 * kSec));
  // These two rooms place the banner at opposite corners, (0, 670) and (960, 0).
  for (const char* room : {"room_g1", "room_galery"}) {
    SCOPED_TRACE(room);
    if (t.room() != room) t.go(room);
    ASSERT_TRUE(t.game->step_until([&] { return t.sdk().banner_on_display(); }, 2 * kSec));
    auto& g = static_cast<plat::RecordingGraphics&>(t.e().gfx());
    // The draw event is called directly on an emptied list, so the single primitive found is the
    // banner frame and nothing from earlier frames.
    g.primitives.clear();
    t.med->on_draw_gui_end();
    ASSERT_EQ(g.primitives.size(), 1u);
    const std::vector<plat::Vertex> v = g.primitives[0];
    // The pads are in display pixels while the vertices are in GUI units, so expected points are
    // scaled before they are compared.
    const double sx = t.e().gui_w() / t.e().display_w(), sy = t.e().gui_h() / t.e().display_h();
    const double l = t.med->xx_pad, top = t.med->yy_pad, r = l + 320, b = top + 50;  // h 1, s 5
    auto has = [&](double x, double y, double alpha) {
      return std::any_of(v.begin(), v.end(), [&](const plat::Vertex& p) {
        return std::abs(p.x - x * sx) < 1e-3 && std::abs(p.y - y * sy) < 1e-3 && std::abs(p.alpha - alpha) < 1e-6;
      });
    };
    // The banner rectangle grown by 1 on each side: for room_g1 it runs from (-1, 669) to (321,
    // 721).
    for (const auto& [x, y] : {std::pair{l - 1, top - 1}, {r + 1, top - 1}, {l - 1, b + 1}, {r + 1, b + 1}}) {
      EXPECT_TRUE(has(x, y, 1)) << x << "," << y;
    }
    // Each corner of the rectangle grown by 5 is cut, leaving two points that lie 5 out on one
    // axis and 2.5 on the other. The top right of room_g1 gives (322.5, 665) and (325, 667.5).
    for (const auto& [x, y] : {std::pair{r + 2.5, top - 5}, {r + 5, top - 2.5}, {r + 5, b + 2.5}, {r + 2.5, b + 5},
                               {l - 2.5, b + 5}, {l - 5, b + 2.5}, {l - 5, top - 2.5}, {l - 2.5, top - 5}}) {
      EXPECT_TRUE(has(x, y, 0.2)) << x << "," << y;
    }
    // Checked on every vertex, since the soft band differs from the solid part in opacity and not
    // in colour.
    for (const plat::Vertex& p : v) EXPECT_EQ(p.colour, 10944489u);
  }
}

}  // namespace
