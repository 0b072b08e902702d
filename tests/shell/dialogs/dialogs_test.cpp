// The exit dialog, the no-connection notice, the fake progress bar and the screen locker.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/runtime/engine.h"
#include "platform/runtime/input.h"
#include "platform/text/text_renderer.h"
#include "shell/touch/button_parent.h"
#include "shell/dialogs/exit_dialog.h"
#include "shell/dialogs/fake_progress_bar.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/touch/mtPool.h"
#include "shell/dialogs/no_internet.h"
#include "shell/dialogs/screen_locker.h"
#include "shell/sound/snd.h"
#include "shell/dialogs/text_to_sprite.h"
#include "tests/support/test_game.h"

namespace {

namespace fs = std::filesystem;

// Opens the exit dialog on the back key, as the main menu's back key does.
class back_key_opener : public plat::Instance {
  OBJECT(back_key_opener, plat::Instance)

 public:
  void on_key_press(int key) override {
    plat::Engine& e = plat::eng();
    // The check for an open dialog leaves the second press to the dialog itself.
    if (key != plat::kKeyBack || e.exists<exit_dialog>()) return;
    e.create<exit_dialog>(e.room()->width / 2.0, e.room()->height / 2.0, -3000);
  }
};

class held_button : public button_parent {
  OBJECT(held_button, button_parent)
};

class event_target : public plat::Instance {
  OBJECT(event_target, plat::Instance)

 public:
  // Event numbers in order of arrival, so a test sees repeats as well.
  std::vector<int> events;
  void on_user_event(int n) override { events.push_back(n); }
};

struct DialogTest : ::testing::Test {
  // Must stay first: the engine and graphics references are taken from it.
  test::TestGame game{test::bare_options()};
  plat::Engine& e = game.engine();
  plat::RecordingGraphics& g = static_cast<plat::RecordingGraphics&>(e.gfx());

  void SetUp() override {
    declare_rooms(e);
    // The arguments are width, height, frames and origin. The tests work out positions and hit
    // areas from these sizes, so changing one here changes their figures.
    g.add_image("spr_no_internet", 700, 300, 1, 350, 150);
    g.add_image("spr_banner", 800, 300, 2, 400, 150);
    g.add_image("spr_mask_scr", 1, 1, 1, 0, 0);
    g.add_image("spr_fake_progress_bar", 500, 60, 2, 0, 0);
    g.add_image("square", 100, 100, 1, 50, 50);
    shell_globals().current_mod = "en";
    enter("room_menu_old");
  }
  // The first room has to be started; a later one is requested and takes effect with the step.
  void enter(const std::string& room) {
    if (e.room()) {
      e.room_goto(room);
      game.step();
    } else {
      game.start(room);
    }
    e.create<mtPool>(0, 0, 100);
  }
  no_internet* notice(double x = 512, double y = 287) { return e.create<no_internet>(x, y, -1000); }
};

// The press and release take one step and 178 more follow, so 179 frames pass with the dialog
// open. The next one completes the 180 of 3 s. Closing by itself frees the text image and doesn't
// quit the game.
TEST_F(DialogTest, ExitDialogClosesAfterThreeSecondsAndTouchesDoNotCloseIt) {
  auto* d = e.create<exit_dialog>(512, 287, -3000);
  EXPECT_TRUE(fs::exists(plat::text_cache_folder() + "/render_exit.png"));
  const int text = d->text_img;
  ASSERT_TRUE(g.image_exists(text));
  game.press_room(0, 20, 20);
  game.step();
  game.release_room(0, 20, 20);
  game.step(178);
  EXPECT_TRUE(e.exists<exit_dialog>());
  game.step();
  EXPECT_FALSE(e.exists<exit_dialog>());
  EXPECT_FALSE(g.image_exists(text));
  EXPECT_FALSE(e.quit_requested());
}

// The press that opens the dialog is not its own second press; the second one quits
// once the goodbye voice has been said, whatever the 3 s timer says.
TEST_F(DialogTest, SecondBackKeyQuitsAfterTheGoodbyeVoice) {
  e.create<back_key_opener>(0, 0, 0);
  game.back();
  game.step();
  auto* d = e.first<exit_dialog>();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->exit_app);
  // 150 frames keep within the dialog's 3 s, so it is still there for the second press.
  game.step(150);
  game.back();
  game.step();
  ASSERT_TRUE(d->exit_app);
  // Either goodbye, for as long as it lasts.
  auto frames_of = [](const char* clip) {
    // Seconds become whole frames, rounded up. The small subtraction keeps rounding noise from
    // adding one: 120.0000001 gives 120, not 121.
    return static_cast<int>(std::ceil(game_audio().length(game_audio().find(clip)) * plat::kFps - 1e-6));
  };
  const int frames = d->alarm[2];
  EXPECT_TRUE(frames == frames_of("en_gc_bye_bye") || frames == frames_of("en_gc_come_again")) << frames;
  ASSERT_GT(frames, 1);
  // The closing timer must be off, or it could remove the dialog in the middle of the goodbye.
  EXPECT_EQ(d->alarm[0], -1);
  game.back();  // further presses change nothing
  // One frame short of the clip's length; the next step has to quit, in spite of the extra press.
  game.step(frames - 1);
  EXPECT_FALSE(e.quit_requested());
  EXPECT_TRUE(e.exists<exit_dialog>());
  game.step();
  EXPECT_TRUE(e.quit_requested());
}

// With no voice to wait for, one second (kFps frames) stands in for the length of the clip.
TEST_F(DialogTest, WithTheVoiceOffTheGameQuitsOneSecondAfterTheSecondPress) {
  shell_globals().voice = 0;
  e.create<back_key_opener>(0, 0, 0);
  game.back();
  game.step();
  game.back();
  game.step();
  game.step(plat::kFps - 1);
  EXPECT_FALSE(e.quit_requested());
  game.step();
  EXPECT_TRUE(e.quit_requested());
}

TEST_F(DialogTest, ExitDialogReleasesEveryHeldButton) {
  auto* b = e.create<held_button>(100, 100, 0, [&](held_button& h) {
    h.sprite_index = g.find_image("square");
    // A mirrored button, to show that the release restores the size but keeps the sign.
    h.image_yscale = -1;
  });
  game.press_room(0, 100, 100);
  game.step(3);
  ASSERT_TRUE(b->mouse_down);
  ASSERT_LT(b->image_xscale, b->start_x_scale);
  // Set by hand so that the dialog has something to clear. The checks follow with no step between,
  // so the release must happen while the dialog is being created.
  b->block_pressed = true;
  e.create<exit_dialog>(512, 287, -3000);
  EXPECT_FALSE(b->mouse_down);
  EXPECT_FALSE(b->block_pressed);
  EXPECT_EQ(b->state, 0);
  EXPECT_DOUBLE_EQ(b->image_xscale, b->start_x_scale);
  EXPECT_DOUBLE_EQ(b->image_yscale, -b->start_x_scale);
}

TEST_F(DialogTest, NoticeClosesAfterThreeSecondsOrOnAPressOutsideIt) {
  auto* n = notice();
  game.step();
  EXPECT_TRUE(n->creating);
  const int text = n->text_img;
  // Inside its own image (700 x 300 at 0.65): it stays.
  game.press_room(0, 512 + 200, 287 + 80);
  game.step();
  game.release_room(0, 512 + 200, 287 + 80);
  // Makes 172 frames in all; the eight that follow complete the 180 of 3 s.
  game.step(170);
  EXPECT_TRUE(e.exists<no_internet>());
  game.step(8);
  EXPECT_FALSE(e.exists<no_internet>());
  EXPECT_FALSE(g.image_exists(text));

  notice();
  game.step(10);
  // Half the scaled width is 700 * 0.65 / 2 = 227.5, so 240 to the side misses the image, while
  // the 200 used above was inside.
  game.press_room(1, 512 + 240, 287);  // just outside the scaled image
  game.step();
  EXPECT_TRUE(e.exists<no_internet>()) << "not in the press frame";
  game.step();
  EXPECT_FALSE(e.exists<no_internet>()) << "on the next frame";
}

TEST_F(DialogTest, NoticeForADownloadSpeaksAndShowsTheDownloadsLanguage) {
  ShellGlobals& s = shell_globals();
  s.language_to_load = "de";
  auto* n = notice();
  // Set after creation, so the notice can act on it only in its first step.
  n->try_to_download_language = true;
  game.step();
  EXPECT_EQ(text_render_globals().cur_render, "render_no_connection");
  // Rendered with the same settings, the text has the same width, which tells the German image
  // from the English one.
  plat::TextRenderer german("Bitte überprüfen Sie Ihre Internetverbindung", 22, 6, 900);
  EXPECT_EQ(g.image_width(n->text_img), german.width());
  // The German hint plays, straight through the mixer.
  const int first = no_internet_globals().previous_selected_lang;
  ASSERT_TRUE(game_audio().is_playing(first));
  EXPECT_GT(game_audio().length(first), 0);
  // The playing sound has its own handle, so the clip is recognised by its length.
  EXPECT_EQ(game_audio().length(first), game_audio().length(game_audio().find("de_language_download")));
  // last_sound stays untouched, as the hint doesn't go through the shell's own voice playback.
  EXPECT_EQ(s.last_sound, -1);

  // A second notice stops the first one's hint before its own.
  notice()->try_to_download_language = true;
  game.step();
  EXPECT_FALSE(game_audio().is_playing(first));
  EXPECT_TRUE(game_audio().is_playing(no_internet_globals().previous_selected_lang));

  // Without a download it speaks in no language and shows the current one.
  e.destroy_all<no_internet>();
  // Sound and handle are reset, so that a hint started by the plain notice would show up.
  game_audio().stop_all();
  no_internet_globals().previous_selected_lang = -1;
  auto* plain = notice();
  game.step();
  plat::TextRenderer english("Please check your Internet connection", 22, 6, 900);
  EXPECT_EQ(g.image_width(plain->text_img), english.width());
  EXPECT_EQ(no_internet_globals().previous_selected_lang, -1);
}

TEST_F(DialogTest, NoticeForADownloadIsSilentWithTheVoiceOff) {
  shell_globals().voice = 0;
  shell_globals().language_to_load = "de";
  notice()->try_to_download_language = true;
  game.step(2);
  EXPECT_EQ(no_internet_globals().previous_selected_lang, -1);
}

// One factor scales image, banner and text together. With 1.3 in room_g14 the image gets 0.65 *
// 1.3 = 0.845 and the text sits 110.5 below the centre. The two game rooms draw the notice late,
// the menu doesn't.
TEST_F(DialogTest, NoticeSizesAndLateDrawingByRoom) {
  struct Case {
    std::string room;
    double k;
    bool late;
  } cases[] = {{"room_menu_old", 1, false}, {"room_g9", 1, true}, {"room_g14", 1.3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    enter(c.room);
    auto* n = notice();
    EXPECT_EQ(n->draw_late, c.late);
    EXPECT_DOUBLE_EQ(n->image_xscale, 0.65 * c.k);
    EXPECT_DOUBLE_EQ(n->banner_scale_x, 0.45 * c.k);
    EXPECT_DOUBLE_EQ(n->banner_scale_y, 0.35 * c.k);
    EXPECT_DOUBLE_EQ(n->text_scale_x, c.k);
    EXPECT_DOUBLE_EQ(n->text_y, 85 * c.k);
  }
}

// The text under four dark copies, one pixel off on each diagonal.
TEST_F(DialogTest, NoticeDrawsItsTextOverItsShadows) {
  auto* n = notice(500, 300);
  game.step();
  const std::string name = g.image_name(n->text_img);
  std::vector<std::string> text_draws;
  for (const std::string& call : g.calls) {
    // "draw_image " is 11 characters long, so the search from there finds the space after the
    // image's name, and what remains is the frame and the position.
    if (call.rfind("draw_image " + name + " ", 0) == 0) text_draws.push_back(call.substr(call.find(' ', 11) + 1));
  }
  // The notice stands at y 300 and its text 85 lower, at 385. The order counts: the plain copy
  // comes last and so lies on top.
  EXPECT_EQ(text_draws, (std::vector<std::string>{"0 501 384", "0 499 384", "0 501 386", "0 499 386", "0 500 385"}));
}

TEST_F(DialogTest, NoticeThatClosesTheGameLeavesForTheMainMenu) {
  enter("room_g3");
  // Created off centre on purpose: the first step must move it to the middle of the room.
  auto* n = notice(100, 100);
  n->close_minigame_on_destroy = true;
  game.step();
  EXPECT_DOUBLE_EQ(n->x, 512);
  EXPECT_DOUBLE_EQ(n->y, 287.5);
  game.step(3 * plat::kFps);
  EXPECT_EQ(e.room_name(), "room_menu_old");
  EXPECT_EQ(shell_globals().room_next_, "room_menu_old");
}

TEST_F(DialogTest, ScreenLockerLiesAboveEverythingAndTakesEveryPress) {
  auto* b = e.create<held_button>(300, 300, -3000, [&](held_button& h) { h.sprite_index = g.find_image("square"); });
  e.create<event_target>(0, 0, 250);
  auto* target = e.create<event_target>(0, 0, 40);
  auto* lock = e.create<screen_locker>(0, 0, 0);
  // Created at depth 0, it must put itself below the lowest depth present, the button's -3000, by
  // ten.
  EXPECT_DOUBLE_EQ(lock->depth, -3010);
  EXPECT_EQ(lock->obj, plat::kNoInstance);
  game.press_room(0, 300, 300);
  game.step();
  EXPECT_FALSE(b->mouse_down);  // no call set: the press goes nowhere

  lock->obj = target->id();
  lock->ev = 7;
  game.release_room(0, 300, 300);
  game.step();
  // Far from the button and close to the edge, to show that the locker covers the whole room.
  game.press_room(0, 1000, 10);
  game.step();
  // Exactly one event: the earlier press, made before a target was set, must not be delivered
  // afterwards.
  EXPECT_EQ(target->events, std::vector<int>{7});
  EXPECT_FALSE(b->mouse_down);
}

TEST_F(DialogTest, FakeProgressBarGivesUpIntoTheNotice) {
  auto* bar = e.create<fake_progress_bar>(0, 0, 0);
  // The image's origin is its top left corner, so centring 500 x 60 means half of each off the
  // room's middle.
  EXPECT_DOUBLE_EQ(bar->x, 512 - 250);
  EXPECT_DOUBLE_EQ(bar->y, 287.5 - 30);
  // The start and the first target are random, so only their ranges can be checked.
  EXPECT_GE(bar->prg, 0.1);
  EXPECT_LE(bar->prg, 0.2);
  EXPECT_GE(bar->target_prg, 0.25);
  EXPECT_LE(bar->target_prg, 0.65);
  // How long the bar takes isn't fixed either, so the test allows up to 60 s for it to vanish.
  ASSERT_TRUE(game.step_until([&] { return !e.exists<fake_progress_bar>(); }, 60 * plat::kFps));
  auto* n = e.first<no_internet>();
  ASSERT_NE(n, nullptr);
  EXPECT_DOUBLE_EQ(n->x, 512);
  EXPECT_DOUBLE_EQ(n->y, 287.5);
  EXPECT_DOUBLE_EQ(n->depth, -1000);
}

}  // namespace
