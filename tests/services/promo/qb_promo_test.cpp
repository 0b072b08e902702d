// The promo video screen: its fitting, the video's road, the end still and the offer,
// the buttons and the back key (recording graphics).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/device/device.h"
#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "platform/video/video_player.h"
#include "services/promo/qb_btn.h"
#include "services/promo/qb_promo_control.h"
#include "services/promo/register.h"
#include "services/promo/setup_view_qb.h"
#include "shell/game.h"
#include "shell/game_over/cycle_hooks.h"
#include "shell/globals.h"
#include "shell/services_globals.h"
#include "shell/sound/fsnd.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"
#include "shell/touch/mtPool.h"
#include "shell/view/bg.h"
#include "shell/view/setup_view.h"
#include "tests/support/test_game.h"

namespace {

// Each case boots a fresh game at one window size. The expected views share the centre (512,
// 287.5): for 2000 x 1000 the height is 575, the width 575 * 2 = 1150 and the left edge 512 - 575
// = -63; for 1024 x 768 the width stays 1024 and the top edge is 287.5 - 384 = -96.5. Ratios
// outside 1024 / 800 to 1440 / 575 are held at the nearer limit, and the port shrinks with them.
TEST(SetupViewQb, FitsTheWindowWithinItsRatios) {
  struct Case {
    int w, h;
    double cam_x, cam_y, cam_w, cam_h;
    int port_w, port_h;
  } cases[] = {
      {2000, 1000, -63, 0, 1150, 575, 2000, 1000},
      {1024, 768, 0, -96.5, 1024, 768, 1024, 768},
      {1000, 2000, -63, 0, 1150, 575, 2000, 1000},          // taken as 2000 x 1000
      {3000, 1000, -208, 0, 1440, 575, 2504, 1000},         // held at 1440 / 575
      {1024, 900, 0, -112.5, 1024, 800, 1024, 800},         // held at 1024 / 800
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    test::TestGameOptions o = test::bare_options();
    o.display_w = c.w;
    o.display_h = c.h;
    test::TestGame game{o};
    plat::Engine& e = game.engine();
    e.define_room("rm_fit");
    game.start("rm_fit");
    setup_view_qb();
    const plat::View& v = e.view();
    EXPECT_NEAR(v.x, c.cam_x, 1e-9);
    EXPECT_NEAR(v.y, c.cam_y, 1e-9);
    EXPECT_NEAR(v.w, c.cam_w, 1e-9);
    EXPECT_NEAR(v.h, c.cam_h, 1e-9);
    EXPECT_EQ(v.port_w, c.port_w);
    EXPECT_EQ(v.port_h, c.port_h);
    // The drawing surface has to take the port's width too, not the window's: 2504 rather than
    // 3000 in the widest case.
    EXPECT_EQ(e.gfx().surface_width(), c.port_w);
    const QbViewGlobals& g = qb_view_globals();
    EXPECT_EQ(g.game_width, c.cam_w);
    EXPECT_EQ(g.game_height, c.cam_h);
    EXPECT_EQ(g.view_x, c.cam_x);
    EXPECT_EQ(g.view_y, c.cam_y);
    EXPECT_EQ(g.view_x_end, c.cam_x + c.cam_w);
    EXPECT_EQ(g.view_y_end, c.cam_y + c.cam_h);
    // The shell's own view globals must agree with the promo's, since both describe the one
    // camera.
    EXPECT_EQ(view_globals().view_x, c.cam_x);
    EXPECT_EQ(view_globals().view_height, c.cam_h);
    // A tap maps through the port's rectangle on the display (bars outside it).
    const int dw = std::max(c.w, c.h) == c.w ? c.w : c.h;  // the test display is as given
    (void)dw;
    if (c.w == 3000) {
      // The bars share what the port leaves over: (3000 - 2504) / 2 = 248 on each side. The port's
      // left edge must therefore map to the camera's left edge, and the display's middle, 1500, to
      // 512.
      const plat::PortRect r = plat::port_on_display(3000, 1000, v.port_w, v.port_h, v.centred);
      EXPECT_EQ(r.x, 248);
      EXPECT_EQ(r.w, 2504);
      EXPECT_NEAR(e.display_to_room_x(248), c.cam_x, 1e-9);
      EXPECT_NEAR(e.display_to_room_x(1500), 512, 0.3);
      EXPECT_NEAR(e.display_to_room_x(248 + 2504), c.cam_x + c.cam_w, 1e-9);
    }
    if (c.w == 1024 && c.h == 900) {
      // Here the bars lie above and below: (900 - 800) / 2 = 50, so the port spans 50 to 850.
      EXPECT_NEAR(e.display_to_room_y(50), c.cam_y, 1e-9);
      EXPECT_NEAR(e.display_to_room_y(850), c.cam_y + c.cam_h, 1e-9);
    }
  }

  // A window side below 1: swapped first, reported, the camera kept.
  test::TestGameOptions o = test::bare_options();
  o.display_w = 0;
  o.display_h = 500;
  test::TestGame game{o};
  game.engine().define_room("rm_fit");
  game.start("rm_fit");
  // Kept as a copy, so that the comparison below is with the view as it was before the call.
  const plat::View before = game.engine().view();
  setup_view_qb();
  EXPECT_TRUE(game.has_debug_line("Did'ko! window_w=500 window_h=0"));
  EXPECT_EQ(game.engine().view().w, before.w);
  EXPECT_EQ(game.engine().view().x, before.x);
}

// Fixture for the screen's tests. The order of the members matters: the engine reference comes
// from the game, and the graphics reference from the engine. The cast holds because the bare
// options give recording graphics, whose call list and uniforms the tests read.
struct QbPromoTest : ::testing::Test {
  test::TestGame game{options()};
  plat::Engine& e = game.engine();
  plat::RecordingGraphics& g = static_cast<plat::RecordingGraphics&>(e.gfx());
  int menu_music_resumed = 0;

  // Static because it supplies the game's options while the fixture's own members are still being
  // initialised.
  static test::TestGameOptions options() {
    test::TestGameOptions o = test::bare_options();
    o.platform_ini = "[promo]\ncolouring_app_page = https://example.org/colouring\n";
    return o;
  }

  void SetUp() override {
    declare_rooms(e);
    register_promo(e);
    for (const char* r : {"room_start", "room_menu_old"}) e.define_room(r).on_create([] { setup_view(); });
    g.add_image("spr_qb_close", 90, 90, 1, 45, 45);
    g.add_image("spr_qb_install", 320, 110, 1, 160, 55);
    g.add_image("spr_qb_ads", 96, 56, 1, 0, 0);
    g.add_image("spr_qb_phone", 300, 520, 1, 150, 0);
    // Counting the calls, rather than noting that one came, lets the tests also catch a menu music
    // resumed twice or resumed while music is off.
    cycle_hooks().resume_menu_music = [this] { ++menu_music_resumed; };
    shell_globals().current_mod = "en";
    game.start("room_start");
    e.create<mtPool>(0, 0, 0);
    e.create<snd_controller>(0, 0, 0);
    e.create<bg>(0, 0, 1000);
  }

  // The room change takes effect in the step that follows the request. The result is null if the
  // controller has already left again, as it does when the video cannot be opened.
  qb_promo_control* enter() {
    e.room_goto("rm_qb_promo");
    game.step();
    return game.find<qb_promo_control>();
  }
  // Steps until the player's "ready" has started the video.
  qb_promo_control* playing() {
    // EXPECT and an explicit return are used because gtest's ASSERT macros need a function that
    // returns void. Callers check the result for null themselves.
    qb_promo_control* c = enter();
    EXPECT_NE(c, nullptr);
    if (!c) return nullptr;
    EXPECT_TRUE(game.step_until([&] { return game.has_debug_line("ready"); }, 10));
    return c;
  }
  // Finds a button by its event number, or gives null. 2 is the close button during the video, 3
  // the close button of the offer and 4 the install button; raising user event 2 or 4 on the
  // controller has the effect of the button with that number.
  qb_btn* button(int ev) {
    for (qb_btn* b : game.all<qb_btn>())
      if (b->ev == ev) return b;
    return nullptr;
  }
  bool music_playing() { return game_audio().is_playing(sound_named("snd_qb_msc")); }
  bool at_menu() { return game.engine().room_name() == "room_menu_old"; }
  // Counts recorded calls that begin with the text; rfind with position 0 matches at the start and
  // nowhere else.
  int calls_starting(const std::string& head) {
    return static_cast<int>(
        std::count_if(g.calls.begin(), g.calls.end(), [&](const std::string& c) { return c.rfind(head, 0) == 0; }));
  }
  // The step between press and release lets the game see the finger down. The release itself is
  // not stepped, and the button acts after its press animation, so callers go on stepping, with a
  // limit of 12.
  void tap(qb_btn* b) {
    game.press_room(0, b->x, b->y);
    game.step();
    game.release_room(0, b->x, b->y);
  }
};

TEST_F(QbPromoTest, AVideoThatDoesNotOpenOrFailsLeavesAtOnceWithTheMenuMusic) {
  // An unreadable file in the data folder is found before the usual video, so opening fails while
  // the controller is being created.
  game.write_file("qb_promo.mp4", "no video here");
  e.room_goto("rm_qb_promo");
  game.step();
  EXPECT_TRUE(at_menu()) << "left from inside the room's creation";
  EXPECT_EQ(menu_music_resumed, 1);
  EXPECT_FALSE(e.exists<qb_promo_control>());

  std::remove(plat::data_path("qb_promo.mp4").c_str());
  qb_promo_control* c = enter();
  ASSERT_NE(c, nullptr);
  // The event carries the id of the controller's own video, which is how the controller knows that
  // the failure concerns it.
  game.async(plat::VideoPlayer::kAsyncKind, {{"video_player", plat::Value("error")}, {"id", plat::Value(static_cast<double>(c->video))}});
  game.step();
  EXPECT_TRUE(game.has_debug_line("PLAYER ERROR"));
  EXPECT_TRUE(at_menu());
  EXPECT_EQ(menu_music_resumed, 2);

  // The counter must stay at 2 on this third visit, while the way back to the menu is the same as
  // before.
  shell_globals().music = 0;
  c = enter();
  game.async(plat::VideoPlayer::kAsyncKind, {{"video_player", plat::Value("error")}, {"id", plat::Value(static_cast<double>(c->video))}});
  game.step();
  EXPECT_TRUE(at_menu());
  EXPECT_EQ(menu_music_resumed, 2) << "music off: no menu music";
}

TEST_F(QbPromoTest, ReadyStartsTheMusicAndTheFirstLineTwentyFramesLater) {
  qb_promo_control* c = enter();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->view_x, qb_view_globals().view_x);
  EXPECT_EQ(c->view_y_end, qb_view_globals().view_y_end);
  EXPECT_TRUE(e.view().centred) << "the controller fitted the view again after the background";
  qb_btn* close = button(2);
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->x, c->view_x_end - 67);
  EXPECT_EQ(close->y, c->view_y + 52);
  EXPECT_EQ(close->depth, c->depth - 1);
  ASSERT_TRUE(game.step_until([&] { return game.has_debug_line("ready"); }, 10));
  EXPECT_TRUE(music_playing());
  // The 20th timer phase from the answer's frame on.
  game.step(18);
  EXPECT_FALSE(e.exists<fsnd>());
  game.step();
  ASSERT_TRUE(e.exists<fsnd>());
  EXPECT_EQ(game.find<fsnd>()->name, "promo_qb_0");
  // The video's picture fills the view with its aspect kept.
  game.step();
  EXPECT_GE(calls_starting("draw_image_stretched stream"), 1);
}

// Follows the offer move by move. Moves 1 to 3 prepare the still, with a blur pass at 2 and at 3;
// moves 4 to 33 raise the button and the phone by 17 a step; then the counter stands still and the
// close button fades in.
TEST_F(QbPromoTest, ACloseGivesTheBlurredStillThenTheSlideAndTheOffer) {
  qb_promo_control* c = playing();
  ASSERT_NE(c, nullptr);
  game.step(80);  // the green second
  // The id is noted while the video plays, so the test can still ask about it and send its late
  // event after the controller has closed it.
  const int video = c->video;
  tap(button(2));
  ASSERT_TRUE(game.step_until([&] { return c->move > 0; }, 12));
  EXPECT_EQ(c->move, 1);
  EXPECT_FALSE(e.global<plat::VideoPlayer>().is_open(video));
  EXPECT_TRUE(g.target_exists(c->spr_blur_back));
  qb_btn* close = button(3);
  qb_btn* install = button(4);
  ASSERT_NE(close, nullptr);
  ASSERT_NE(install, nullptr);
  EXPECT_EQ(close->image_alpha, 0);
  EXPECT_FALSE(close->mt_enable);
  EXPECT_EQ(install->x, 512);
  // The button starts 230 below the view's lower edge, out of sight, and rises from there.
  EXPECT_EQ(install->y, c->view_y_end + 230);
  EXPECT_TRUE(game.find<fsnd>() && game.find<fsnd>()->name == "promo_qb_1");

  // A late "end" of the closed video changes nothing.
  game.async(plat::VideoPlayer::kAsyncKind, {{"video_player", plat::Value("end")}, {"id", plat::Value(static_cast<double>(video))}});
  game.step();
  EXPECT_EQ(c->move, 2);
  EXPECT_EQ(game.all<qb_btn>().size(), 2u);
  EXPECT_EQ(button(3), close);
  EXPECT_FALSE(game.has_debug_line("end"));

  // The blur ran at 2; now at 3, and never again.
  g.uniforms.clear();
  game.step();
  EXPECT_EQ(c->move, 3);
  // The count is asserted before the lookup below, because indexing a map creates a missing entry.
  ASSERT_EQ(g.uniforms.count("shd_qb_blur.blur_lvl"), 1u);
  EXPECT_EQ(g.uniforms["shd_qb_blur.blur_lvl"], std::vector<float>{3});
  EXPECT_FLOAT_EQ(g.uniforms["shd_qb_blur.pixel_size"][0], static_cast<float>(1 / qb_view_globals().game_width));
  g.uniforms.clear();
  const double y3 = install->y;
  game.step();
  EXPECT_TRUE(g.uniforms.empty());
  EXPECT_EQ(install->y, y3 - 17);
  // The searched text fixes the phone's image, frame and x of 512. It is 30 characters long, so
  // substr(30) starts at the y value, which stod reads.
  const auto phone = std::find_if(g.calls.begin(), g.calls.end(),
                                  [](const std::string& l) { return l.rfind("draw_image spr_qb_phone 0 512 ", 0) == 0; });
  ASSERT_NE(phone, g.calls.end());
  EXPECT_NEAR(std::stod(phone->substr(30)), c->view_y_end - 17, 1e-6) << "the phone rises with the button";
  EXPECT_EQ(calls_starting("draw_target " + std::to_string(c->spr_blur_back)), 1);

  // The counter is at 4 here, so this takes 29 steps. Thirty moves of 17, from 4 to 33, lift the
  // button by 510: from 230 below the edge to 280 above it.
  game.step(33 - c->move);
  EXPECT_EQ(c->move, 33);
  EXPECT_EQ(install->y, c->view_y_end + 230 - 30 * 17);
  EXPECT_NEAR(close->image_alpha, 0.1, 1e-9) << "fades in from move 33";
  game.step(6);
  // One step of fade at move 33 and six more make 0.7, still too faint to be touched. The
  // following step switches the button on.
  EXPECT_NEAR(close->image_alpha, 0.7, 1e-9);
  EXPECT_FALSE(close->mt_enable);
  game.step();
  EXPECT_TRUE(close->mt_enable);
  EXPECT_EQ(c->move, 33);

  tap(close);
  ASSERT_TRUE(game.step_until([&] { return at_menu(); }, 12));
  EXPECT_EQ(menu_music_resumed, 1);
}

TEST_F(QbPromoTest, TheEndTakesTheSameRoadAndWithoutASurfaceNoStillIsMade) {
  // Without a surface there is no picture to copy, so the still's id stays at -1 and both the
  // still and its darkening must be skipped, while the slide goes on.
  g.has_surface = false;
  qb_promo_control* c = playing();
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(game.step_until([&] { return c->move > 0; }, 200));
  EXPECT_TRUE(game.has_debug_line("end"));
  EXPECT_EQ(c->spr_blur_back, -1);
  // The wait ended at move 1. The slide needs 32 more steps and the fade 7 before the close button
  // is enabled, 39 in all.
  game.step(40);
  EXPECT_EQ(c->move, 33);
  EXPECT_EQ(calls_starting("draw_target"), 0);
  EXPECT_EQ(calls_starting("draw_rect"), 0) << "no dark rectangle";
  ASSERT_NE(button(4), nullptr);
  EXPECT_EQ(button(4)->y, c->view_y_end + 230 - 30 * 17);
  EXPECT_TRUE(button(3)->mt_enable);
}

TEST_F(QbPromoTest, TheBackKeyClosesTheVideoThenLeavesButNotDuringAPress) {
  qb_promo_control* c = playing();
  ASSERT_NE(c, nullptr);
  game.back();
  game.step();
  qb_btn* close = button(2);
  ASSERT_NE(close, nullptr);
  EXPECT_NE(close->btn_pos, 0) << "pressed as if tapped";
  // A back key taken here would leave for the menu or press again; the offer starting at move 1
  // shows that it was dropped.
  game.back();  // during the press animation: nothing
  ASSERT_TRUE(game.step_until([&] { return c->move > 0; }, 12));
  EXPECT_EQ(c->move, 1) << "the still and the offer follow";
  EXPECT_FALSE(at_menu());

  // The back key must work at move 4, although the close button it stands for does not yet accept
  // touches.
  game.step(3);  // the slide, the close button still invisible and switched off
  ASSERT_FALSE(button(3)->mt_enable);
  game.back();
  ASSERT_TRUE(game.step_until([&] { return at_menu(); }, 12));

  // In the offer.
  c = playing();
  tap(button(2));
  ASSERT_TRUE(game.step_until([&] { return c->move >= 33 && button(3)->mt_enable; }, 60));
  game.back();
  ASSERT_TRUE(game.step_until([&] { return at_menu(); }, 12));
}

TEST_F(QbPromoTest, InstallOpensTheStorePageAndLeavesInTheSameStep) {
  qb_promo_control* c = playing();
  ASSERT_NE(c, nullptr);
  // Raising the event directly gives the offer without waiting for a press animation; 40 steps
  // then cover the slide and the fade.
  c->user_event(2);
  game.step(40);
  qb_btn* install = button(4);
  ASSERT_NE(install, nullptr);
  tap(install);
  ASSERT_TRUE(game.step_until([&] { return game.has_debug_line("open url: https://example.org/colouring"); }, 12));
  // The wait stops on the step that logged the address, so being at the menu now means that the
  // opening and the leaving happened together.
  EXPECT_TRUE(at_menu()) << "in the same step";
  EXPECT_EQ(menu_music_resumed, 1);
  ASSERT_FALSE(plat::opened_urls().empty());
  EXPECT_EQ(plat::opened_urls().back(), "https://example.org/colouring");

  // A refused address, or none, opens nothing and still leaves.
  for (const char* page : {"ftp://example.org/colouring", ""}) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(e.global<plat::Settings>().load_text(std::string("[promo]\ncolouring_app_page = ") + page + "\n"));
    // Opened addresses pile up over the visits, so the check is that the count has not grown.
    const size_t opened = plat::opened_urls().size();
    c = playing();
    // Event 4 is raised while the video is still running, since the way out does not depend on the
    // offer being shown.
    c->user_event(4);
    game.step();
    EXPECT_TRUE(at_menu());
    EXPECT_EQ(plat::opened_urls().size(), opened);
  }
}

// Covers both things the controller can hold when the room changes under it: an open video, and
// later the still's render target. Their ids are copied out first because the controller is gone
// after the room change.
TEST_F(QbPromoTest, LeavingFreesTheStillAndClosesTheVideo) {
  qb_promo_control* c = playing();
  ASSERT_NE(c, nullptr);
  const int video = c->video;
  e.room_goto("room_menu_old");
  game.step();
  EXPECT_FALSE(e.global<plat::VideoPlayer>().is_open(video));

  c = playing();
  c->user_event(2);
  // Readable without a step, since the event makes the still at once.
  const int still = c->spr_blur_back;
  ASSERT_TRUE(g.target_exists(still));
  e.room_goto("room_menu_old");
  game.step();
  EXPECT_FALSE(g.target_exists(still));
}

}  // namespace
