// The interstitial gate, the transition in both modes and the exit transition.
#include <gtest/gtest.h>

#include "services/ads/inter_transition.h"
#include "shell/services_globals.h"
#include "services/ads/show_inter_transition.h"
#include "services/ads/win_end.h"
#include "shell/touch/mtObj.h"
#include "shell/game_over/restart_game.h"
#include "shell/dialogs/screen_locker.h"
#include "shell/sound/snd.h"
#include "tests/services/ads/ads_fixture.h"

namespace {

using test::AdsTest;
using test::kSec;
using test::inter_answer;
using test::ad_touch_target;

// Game state that lives in its room.
class race_state : public plat::Instance {
  OBJECT(race_state, plat::Instance)

 public:
  // Lets a test tell a race that was held and then resumed from one that kept running behind the
  // ad or was created anew.
  void on_step() override { ++frames; }
  int frames = 0;
};

// A refusal has no side effects: false comes with no inter_transition in the engine and no "inter"
// report. The last call shows one more reason to refuse, a transition that already exists.
TEST(InterGate, AnswersNoAndSendsNothingWithAdsOffOrBeforeTheInterval) {
  AdsTest t("", "room_g1");
  t.step(59 * kSec);
  EXPECT_FALSE(show_inter_transition(1, "room_g1", true));
  // Makes 61 s in all, past the interval, so the next refusal can only come from ad being 0. The
  // later call succeeds with no further frames stepped.
  t.step(2 * kSec);
  services_globals().ad = 0;
  EXPECT_FALSE(show_inter_transition(1, "room_g1", true));
  EXPECT_FALSE(t.e().exists<inter_transition>());
  EXPECT_TRUE(t.reports("inter").empty());

  services_globals().ad = 1;
  ASSERT_TRUE(show_inter_transition(1, "room_g2", true));
  const inter_transition* tr = t.e().first<inter_transition>();
  ASSERT_TRUE(tr);
  EXPECT_EQ(tr->mode, 1);
  EXPECT_EQ(tr->goto_room, "room_g2");
  EXPECT_TRUE(tr->call_game_restart);
  EXPECT_FALSE(show_inter_transition(1, "room_g2", true));  // one at a time
}

// An ad SDK that takes the request and stays silent must not hold the player. After five frames
// the transition runs the restart and clears cb_obj, so a later answer finds no requester and
// cannot restart the game twice.
TEST(InterTransition, GoesOnFiveFramesAfterAnUnansweredRequestAndALateAnswerCallsNobody) {
  AdsTest t("answer = none\n", "room_g1");
  int restarts = 0;
  register_restart_row("room_g1", [&] { ++restarts; });
  auto* target = t.e().create<ad_touch_target>(0, 0, 0);
  t.until_inter_ready();
  plat::Audio& audio = game_audio();
  const int music = audio.play(audio.find("snd_music"), 1, true);

  ASSERT_TRUE(show_inter_transition(1, "room_g1", true));
  inter_transition* tr = t.e().first<inter_transition>();
  EXPECT_FALSE(t.sdk().banner_visible());
  const plat::InstId id = tr->id();
  // cb_obj holds an instance id, not a pointer. The wait ends once the transition has registered
  // itself as the requester, and the 4 + 1 frames below are counted from there.
  ASSERT_TRUE(t.game->step_until([&] { return t.med->cb_obj == id; }, 2 * kSec));
  EXPECT_EQ(t.sdk().interstitials_shown(), 1);
  EXPECT_TRUE(audio.is_paused(music));

  t.game->press_room(0, 500, 300);  // the locker takes it
  t.step(4);
  EXPECT_EQ(restarts, 0);
  t.step();
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(t.med->cb_obj, plat::kNoInstance);
  EXPECT_FALSE(audio.is_paused(music));  // resumed though no answer came
  EXPECT_EQ(target->presses, 0);

  t.e().post_async(inter_answer("close"));
  ASSERT_TRUE(t.game->step_until([&] { return !t.e().exists<inter_transition>(); }, 2 * kSec));
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(t.e().exists<screen_locker>());
  EXPECT_EQ(t.room(), "room_g1");
}

// The transition has to outlive the room it was created in: the room changes under it, and it
// removes itself within a second after that.
TEST(InterTransition, ModeOneOpensTheRoomOnceTheAdAnswers) {
  AdsTest t("answer = show\nclose_after_s = 0.5\n", "rm_short_4_land");
  t.until_inter_ready();
  ASSERT_TRUE(show_inter_transition(1, "rm_short_5_land", false));
  ASSERT_TRUE(t.game->step_until([&] { return t.room() == "rm_short_5_land"; }, 3 * kSec));
  EXPECT_EQ(shell_globals().room_next_, "rm_short_5_land");
  EXPECT_TRUE(t.e().exists<inter_transition>());  // uncovering over the new room
  EXPECT_TRUE(t.game->step_until([&] { return !t.e().exists<inter_transition>(); }, kSec));
}

// Called without arguments, the transition moves to rm_universal_inter for the ad and then
// returns. The room left behind keeps its instances, and it is no longer marked persistent once
// the race is back.
TEST(InterTransition, ModeZeroWaitsWithoutBannerAndComesBackToTheSameRace) {
  AdsTest t("close_after_s = 0.2\n");
  t.go("room_g9");  // entered the usual way, so `room_next_` names it
  auto* race = t.e().create<race_state>(0, 0, 0);
  // Lets find prove later that the old instance survived, before race is read again through its
  // pointer.
  const plat::InstId race_id = race->id();
  t.until_inter_ready();
  ASSERT_TRUE(t.sdk().banner_on_display());

  ASSERT_TRUE(show_inter_transition());
  t.step();
  EXPECT_EQ(t.room(), "rm_universal_inter");
  const int frames_before = race->frames;
  const inter_transition* tr = t.e().first<inter_transition>();
  EXPECT_EQ(tr->goto_room, "room_g9");
  EXPECT_GE(tr->spr_bg, 0);
  bool banner_while_waiting = false;
  ASSERT_TRUE(t.game->step_until(
      [&] {
        // Or-ed in on every check, so a banner seen for a single frame is remembered. Sampling
        // before the room test makes the frame of return count too.
        banner_while_waiting |= t.sdk().banner_on_display();
        return t.room() == "room_g9";
      },
      5 * kSec));
  EXPECT_FALSE(banner_while_waiting);
  EXPECT_EQ(t.sdk().interstitials_shown(), 1);

  t.step();
  EXPECT_FALSE(t.e().exists<inter_transition>());
  EXPECT_FALSE(t.e().room_persistent(*t.e().room()));
  ASSERT_EQ(t.e().find(race_id), race);
  EXPECT_GT(race->frames, frames_before);  // the same race goes on
  t.step(40);
  EXPECT_TRUE(t.sdk().banner_on_display());
}

// win_end is the requester of its own ad. With no answer it changes the room exactly 5 s after ps
// is set: not one frame earlier, as the split into 5 * kSec - 1 and 1 shows.
TEST(WinEnd, GoesToTheMenuFiveSecondsAfterAnUnansweredRequestWithOneAdOnly) {
  AdsTest t("answer = none\n", "room_g1");
  auto* target = t.e().create<ad_touch_target>(0, 0, 0);
  // The room changes before the last touch check, so the target must survive that change to be
  // read there.
  target->persistent = true;
  t.until_inter_ready();
  plat::Audio& audio = game_audio();
  const int music = audio.play(audio.find("snd_music"), 1, true);

  win_end* w = t.e().create<win_end>(0, 0, 0);
  EXPECT_FALSE(target->mt_enable);
  ASSERT_TRUE(t.game->step_until([&] { return w->ps; }, 2 * kSec));
  EXPECT_EQ(t.med->cb_obj, w->id());
  EXPECT_EQ(t.sdk().interstitials_shown(), 1);
  t.step(5 * kSec - 1);
  EXPECT_EQ(t.room(), "room_g1");
  t.step();
  EXPECT_EQ(t.room(), "room_menu_old");
  EXPECT_FALSE(audio.is_paused(music));
  // Leaving a game room for the menu asks for no second ad while the first is unanswered.
  EXPECT_EQ(t.sdk().interstitials_shown(), 1);
  EXPECT_EQ(t.med->inter_count, 1);

  ASSERT_TRUE(t.game->step_until([&] { return !t.e().exists<win_end>(); }, 2 * kSec));
  EXPECT_TRUE(target->mt_enable);
  EXPECT_TRUE(t.pool->enable);
  EXPECT_EQ(t.med->alarm[3], 1);  // the banner is placed for the room now current
}

TEST(WinEnd, AnsweredAdInRoomG14ShowsBigPawsUntilItIsOver) {
  AdsTest t("answer = show\nclose_after_s = 0.1\n", "room_g14");
  t.until_inter_ready();
  win_end* w = t.e().create<win_end>(0, 0, 0);
  EXPECT_EQ(w->image_xscale, 1.3);
  ASSERT_TRUE(t.game->step_until([&] { return w->ps; }, 2 * kSec));
  EXPECT_EQ(w->image_xscale, 1.3);
  // The paws hold while the ad is on screen (6 frames), and open once it has gone.
  t.step(5);
  EXPECT_EQ(t.room(), "room_g14");
  // 0.1 s at 60 frames a second is 6 frames. Five have passed with the room unchanged, so the menu
  // has to come within the next 4.
  ASSERT_TRUE(t.game->step_until([&] { return t.room() == "room_menu_old"; }, 4));
  EXPECT_EQ(w->image_xscale, 1);
  EXPECT_EQ(w->alarm[0], -1);
}

// Either no ad is shown, or the paws file holds text that is no skeleton. In both cases ps must
// still be set and the menu must follow within 6 frames.
TEST(WinEnd, WithoutAnAdOrWithoutPawsTheRoadToTheMenuAndTouchStillCome) {
  struct Case {
    std::string name;
    bool ads;
    std::vector<std::pair<std::string, std::string>> files;
    int shown;
  };
  const Case cases[] = {{"ads off", false, {}, 0},
                        {"paws missing", true, {{"sd/bear_transition/bear_paws_menu.json", "not a skeleton"}}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsTest t("answer = show\nclose_after_s = 0.05\n", "room_g5", c.files);
    auto* target = t.e().create<ad_touch_target>(0, 0, 0);
    target->persistent = true;
    if (!c.ads) services_globals().ad = 0;
    t.until_inter_ready();
    // Disabled by hand, so that finding it enabled at the end proves win_end switched it on.
    t.pool->enable = false;
    win_end* w = t.e().create<win_end>(0, 0, 0);
    ASSERT_TRUE(t.game->step_until([&] { return w->ps; }, 2 * kSec));
    EXPECT_TRUE(t.game->step_until([&] { return t.room() == "room_menu_old"; }, 6));
    EXPECT_EQ(t.sdk().interstitials_shown(), c.shown);
    ASSERT_TRUE(t.game->step_until([&] { return !t.e().exists<win_end>(); }, 2 * kSec));
    EXPECT_TRUE(target->mt_enable);
    EXPECT_TRUE(t.pool->enable);
  }
}

}  // namespace

namespace {

// Default ad settings: the race waits, silent, behind the ad until it closes.
TEST(InterTransition, TheRaceAndItsMusicStayStoppedUntilTheAdCloses) {
  AdsTest t;
  t.go("room_g9");
  auto* race = t.e().create<race_state>(0, 0, 0);
  t.until_inter_ready();
  plat::Audio& audio = game_audio();
  const int music = audio.play(audio.find("snd_music"), 1, true);
  ASSERT_TRUE(show_inter_transition());
  ASSERT_TRUE(t.game->step_until([&] { return t.sdk().interstitial_up(); }, 2 * kSec));
  const int race_frames = race->frames;
  int frames_up = 0;
  // The 10 s limit keeps the test from hanging should the ad never close. The lower bound checked
  // afterwards is 178 frames at 60 a second, two short of 3 s, because the ad may already have
  // been up when counting began.
  while (t.sdk().interstitial_up() && frames_up < 10 * kSec) {
    EXPECT_TRUE(audio.is_paused(music)) << "frame " << frames_up << " of the ad";
    EXPECT_NE(t.room(), "room_g9") << "frame " << frames_up << " of the ad";
    t.step();
    ++frames_up;
  }
  EXPECT_GE(frames_up, 3 * kSec - 2);  // the stand-in's own close
  EXPECT_EQ(race->frames, race_frames);
  t.step();
  EXPECT_FALSE(audio.is_paused(music));
  ASSERT_TRUE(t.game->step_until([&] { return t.room() == "room_g9"; }, 2 * kSec));
  EXPECT_EQ(t.med->inter_count, 1);
}

// A refused show and an SDK that never answers leave the sound on within 5 s.
TEST(Mediation, TheSoundComesBackWhenTheAdIsRefusedOrNeverAnswered) {
  {
    AdsTest t("", "room_g3");
    t.until_inter_ready();
    plat::Audio& audio = game_audio();
    const int music = audio.play(audio.find("snd_music"), 1, true);
    // Used up behind Mediation's back, so that its load answer is stale.
    ASSERT_TRUE(t.sdk().show_interstitial(""));
    // int_load still promises an interstitial that the SDK no longer has. No frame is stepped
    // after user_event(10), so the refusal must be handled within the call itself: sound on,
    // nothing pending or counted, and alarm 5 set for a new load.
    ASSERT_TRUE(t.med->int_load);
    t.med->user_event(10);
    EXPECT_FALSE(audio.is_paused(music));
    EXPECT_FALSE(t.med->inter_pending());
    EXPECT_EQ(t.med->inter_count, 0);
    EXPECT_TRUE(t.game->has_debug_line("Mediation: the ad SDK did not show the interstitial"));
    EXPECT_EQ(t.med->alarm[5], Mediation::kInterReload);
  }
  {
    AdsTest t("answer = none\nclose_after_s = 0.1\n", "room_g3");
    t.until_inter_ready();
    plat::Audio& audio = game_audio();
    const int music = audio.play(audio.find("snd_music"), 1, true);
    t.go("room_menu_old");  // Mediation's own interstitial, no requester
    ASSERT_EQ(t.med->inter_count, 1);
    EXPECT_TRUE(audio.is_paused(music));
    // The ad is set to close after 0.1 s, yet the music is still held here: without an answer the
    // pause ends by time, not by the close.
    t.step(5 * kSec - 2);
    EXPECT_TRUE(audio.is_paused(music));
    t.step(2);
    EXPECT_FALSE(audio.is_paused(music));
    EXPECT_TRUE(t.med->inter_pending()) << "the ad logic still waits for its lost answer";
  }
}

}  // namespace
