// The right-colour game in room_g4: tasks, their timing, the two kinds of answer, the
// question, the banner's keep-out, the analytics and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "colour_games/g4/g4_col.h"
#include "colour_games/g4/g4_globals.h"
#include "colour_games/g4/g4_obj.h"
#include "colour_games/g4/g4_restart.h"
#include "services/ads/win_end.h"
#include "shell/colours/cols.h"
#include "shell/game_over/game_over.h"
#include "shell/globals.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/sound/player.h"
#include "shell/view/setup_view.h"
#include "tests/colour_games/g4/g4_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace {

using g4::G4Test;
using g4::Visit;

// Slack for the alpha test below: a sum of small fade steps may end just under 0.1.
constexpr double kEps = 1e-5;

int image(plat::Engine& e, const char* name) { return e.gfx().find_image(name); }

// A row that does not exist gives -1, so a button with a bad colour number fails the comparison
// without a null being read.
int cols_row_value(int row) { return cols.row(row) ? cols.row(row)->value : -1; }

// A frame's draws of a face image ("draw_image spr_g4_face <frame> <x> <y>").
int face_draws(plat::Engine& e, int frame) {
  // The cast holds only because G4Test boots with the recording backend; with a real display it
  // would be wrong.
  const auto& calls = static_cast<plat::RecordingGraphics&>(e.gfx()).calls;
  // The closing space ends the number, so frame 1 does not match a call for frame 10.
  const std::string head = "draw_image spr_g4_face " + std::to_string(frame) + " ";
  return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
    return c.rfind(head, 0) == 0;
  }));
}

// Nothing answered: no sound list, no face, no lock.
void expect_refused_quietly(G4Test& t, const char* when) {
  SCOPED_TRACE(when);
  EXPECT_EQ(t.e.count<player>(), 0);
  EXPECT_EQ(G4Test::playing(G4Test::numbered("gc_item_tap_", 5)), "");
  for (const g4_col* b : t.buttons()) EXPECT_EQ(b->face, g4_col::kNone);
}

// Restarts the task 400 times in each language and checks the rules that must hold whatever is
// drawn: three different button colours, the right one among them, and neither the picture nor the
// colour of the task before.
TEST_F(G4Test, ManySeededTasksKeepTheirRulesInEachLanguage) {
  struct Case {
    const char* language;
    int never_row;  // the twelfth colour that the language does not offer
  } cases[] = {{"en", 11}, {"fr", 11}, {"de", 12}, {"it", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    enter({c.language, 0, 0});
    const int obj3 = image(e, "spr_g4_obj3"), jeans = image(e, "spr_g4_jeans");
    int prev_picture = -1, prev_row = -1, blue_octopus = 0;
    std::set<int> rows_seen;
    for (int task = 0; task < 400; ++task) {
      if (task > 0) g4_restart();
      // Taken from the global and not from the object, because the object may show another sprite
      // in place of the picture drawn. The rule against repeats goes by the drawn picture.
      const int picture = g4_globals().previous_picture;
      game.step(3);
      std::set<int> cols;
      for (const g4_col* b : buttons()) {
        cols.insert(b->col);
        EXPECT_NE(b->col, c.never_row);
        EXPECT_EQ(b->image_blend, cols_row_value(b->col));
      }
      // The set drops duplicates, so a size of 3 means that no two buttons share a colour.
      ASSERT_EQ(cols.size(), 3u) << "task " << task;
      // The buttons are read after three frames and the object's colour only after this fourth
      // one.
      game.step();
      const int row = static_cast<int>(obj()->image_index);
      rows_seen.insert(row);
      EXPECT_TRUE(cols.count(row)) << "task " << task;
      EXPECT_NE(row, prev_row) << "task " << task;
      EXPECT_NE(picture, prev_picture) << "task " << task;
      // Only in Italian is the picture swapped, and only for row 3 of this set; in the other
      // languages the same draw keeps its sprite.
      const bool blue_jeans = picture == obj3 && row == 3 && std::string(c.language) == "it";
      blue_octopus += picture == obj3 && row == 3;
      EXPECT_EQ(obj()->sprite_index, blue_jeans ? jeans : picture) << "task " << task;
      const HintGlobals& h = hint_globals();
      // The idle hint takes its target from these globals, so they have to follow the right button
      // in every task.
      EXPECT_EQ(h.good_x, right_button()->x);
      EXPECT_EQ(h.good_y, right_button()->y);
      prev_picture = picture;
      prev_row = row;
    }
    // Without a single such draw the check of the swapped sprite would pass without testing
    // anything.
    EXPECT_GT(blue_octopus, 0) << "the octopus set came in blue";
    EXPECT_EQ(rows_seen.size(), 12u);
  }
}

// Counts frames from a restart: the buttons start to show four frames apart, at 1, 5 and 9, and
// the object is opaque at 15. Presses before that must do nothing.
TEST_F(G4Test, ButtonsComeOneAfterAnotherAndTheObjectTakesPressesOnceOpaque) {
  enter({"en", 0, 0});
  game.step(200);
  g4_restart();
  const g4_col* top = buttons()[0];
  std::vector<int> first_visible(3, -1);
  int opaque_at = -1;
  for (int f = 1; f <= 16; ++f) {
    // Finger 1 presses in the first frame and finger 0 in the 15th, so the late press is a new one
    // and not the first still held.
    if (f == 1 || f == 15) game.press_room(f == 1 ? 1 : 0, top->x, top->y);
    if (f == 2) game.release_room(1, top->x, top->y);
    game.step();
    const std::vector<g4_col*> b = buttons();
    for (int i = 0; i < 3; ++i) {
      if (first_visible[i] == -1 && b[i]->image_alpha > 0.1 - kEps) first_visible[i] = f;
    }
    // Read after the step, while the press of the same frame was already handed in. So the object
    // can be opaque at 15 and that press still be refused.
    if (opaque_at == -1 && obj()->opaque()) opaque_at = f;
    if (f == 15) expect_refused_quietly(*this, "a press in the 15th frame");
  }
  EXPECT_EQ(first_visible, (std::vector<int>{1, 5, 9}));
  EXPECT_EQ(opaque_at, 15);
  EXPECT_FALSE(shell_globals().blockMultyTouch);
  // In the 17th frame, with another finger.
  game.release_room(0, top->x, top->y);
  // Another finger again: the release of finger 0 and this press reach the same frame.
  game.press_room(2, top->x, top->y);
  game.step();
  EXPECT_NE(top->face, g4_col::kNone);
}

// Follows one wrong answer frame by frame through its sounds, the fading face, the wobble and the
// lock. Two more presses fall into the fade and must leave all of it as it was.
TEST_F(G4Test, AWrongPressShowsTheSadFaceWobblesTheObjectAndLocksEveryButton) {
  enter();
  until_open();
  g4_col* wrong = wrong_button();
  g4_col* other = nullptr;
  for (g4_col* b : buttons()) {
    if (b != wrong) other = b;
  }
  const std::vector<std::string> sounds = [] {
    std::vector<std::string> all = numbered("gc_item_tap_", 5);
    for (const std::string& s : numbered("gc_wrong_", 3)) all.push_back(s);
    // The sounds of a right answer are listened for too, so one played by mistake would show up as
    // an extra entry in heard.
    for (const std::string& s : numbered("gc_right_", 3)) all.push_back(s);
    return all;
  }();
  std::vector<std::string> heard;
  int sad_frames = 0, wobbles = 0;
  bool gone = false;
  game.press_room(0, wrong->x, wrong->y);
  for (int f = 1; !gone && f < 200; ++f) {
    if (f == 2) game.release_room(0, wrong->x, wrong->y);
    if (f == 20) game.press_room(1, wrong->x, wrong->y);  // the same button during its face
    if (f == 22) game.press_room(2, other->x, other->y);
    // Kept from before the step, to show that the presses in frames 20 and 22 neither restart nor
    // stop the fade: it goes down by one kFaceStep as usual.
    const double before = wrong->face_al;
    game.step();
    const std::string now = playing(sounds);
    // Notes a sound only when it changes, so a sound lasting many frames counts once and the list
    // shows the order.
    if (!now.empty() && (heard.empty() || heard.back() != now)) heard.push_back(now);
    sad_frames += face_draws(e, 1);
    EXPECT_EQ(face_draws(e, 0), 0);
    if (f == 20 || f == 22) {
      EXPECT_NEAR(wrong->face_al, before - g4_col::kFaceStep, 1e-9) << "frame " << f;
      EXPECT_EQ(other->face, g4_col::kNone);
      EXPECT_LE(e.count<player>(), 1) << "only the wrong press's list";
    }
    if (wrong->face == g4_col::kSad && wrong->face_al > 0 && wrong->face_al < 1) {
      // The angle follows the face's alpha, not a timer of its own. At alpha 0.0625 the sine's
      // argument is half of pi, so the object leans by the full 10; over the fade from 1 to 0 it
      // makes four full swings.
      EXPECT_NEAR(obj()->image_angle, std::sin(wrong->face_al * 8 * std::numbers::pi) * 10, 1e-9);
      wobbles += std::abs(obj()->image_angle) > 1;
    } else {
      // Outside the fade the object has to stand exactly straight, so no leftover tilt may remain.
      EXPECT_EQ(obj()->image_angle, 0) << "frame " << f;
    }
    gone = wrong->face == g4_col::kNone;
  }
  ASSERT_TRUE(gone);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].rfind("gc_item_tap_", 0), 0u) << heard[0];
  EXPECT_EQ(heard[1].rfind("gc_wrong_", 0), 0u) << heard[1];
  EXPECT_EQ(sad_frames, 67);
  EXPECT_GT(wobbles, 10);
  EXPECT_EQ(obj()->image_angle, 0);
  game.release_room(1, wrong->x, wrong->y);
  game.release_room(2, other->x, other->y);

  // Locked for 60 frames after the face has gone; a press in the 61st is taken.
  game.step(58);
  // This is the 58th frame after the face went. The press below falls into the 59th and its
  // release into the 60th, where the lock opens, so the last press is in the 61st.
  EXPECT_TRUE(shell_globals().blockMultyTouch);
  game.press_room(0, other->x, other->y);
  game.step();
  expect_refused_quietly(*this, "59 frames after");
  game.release_room(0, other->x, other->y);
  game.step();
  EXPECT_FALSE(shell_globals().blockMultyTouch);
  game.press_room(1, other->x, other->y);
  game.step();
  EXPECT_NE(other->face, g4_col::kNone);
}

// Listens to the whole list of a right answer: the tap, a word of praise, then the colour's name.
// The next task may come only after the last of them has ended.
TEST_F(G4Test, ARightPressSaysTheColourAndEndsTheTaskOnceTheListHasPlayed) {
  enter();
  until_open();
  // Restarts until row 5 comes up, as one known colour means one known sound name to wait for.
  for (int task = 0; task < 300 && obj()->image_index != 5; ++task) {
    g4_restart();
    until_open();
  }
  ASSERT_EQ(obj()->image_index, 5) << "a grey task";
  // An object is made anew for each task, so a changed id is the sign that the next one has begun.
  const plat::InstId first = obj()->id();
  g4_col* right = right_button();
  g4_col* wrong = wrong_button();
  std::vector<std::string> sounds = numbered("gc_item_tap_", 5);
  for (const std::string& s : numbered("gc_right_", 3)) sounds.push_back(s);
  sounds.push_back("en_gc_grey");
  sounds.push_back("en_gv_what_color");
  std::vector<std::string> heard;
  bool grey_ended_first = false;
  auto listen = [&] {
    game.step();
    const std::string now = playing(sounds);
    if (!now.empty() && (heard.empty() || heard.back() != now)) heard.push_back(now);
    // Written again in every frame, so at the end it tells about the frame in which the new task
    // appeared: true if all three sounds had been heard and it was silent by then.
    grey_ended_first = heard.size() == 3 && now.empty();
  };

  game.press_room(0, right->x, right->y);
  listen();
  EXPECT_EQ(right->face, g4_col::kHappy);
  EXPECT_FALSE(shell_globals().key_block);
  game.release_room(0, right->x, right->y);
  // A wrong answer right after the right one must not add a second sound list or a sad face.
  game.press_room(1, wrong->x, wrong->y);
  listen();
  EXPECT_EQ(wrong->face, g4_col::kNone) << "refused after the right answer";
  EXPECT_EQ(e.count<player>(), 1);
  game.release_room(1, wrong->x, wrong->y);
  for (int f = 0; f < 600 && obj()->id() == first; ++f) listen();
  ASSERT_NE(obj()->id(), first) << "the next task";
  EXPECT_TRUE(grey_ended_first);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].rfind("gc_item_tap_", 0), 0u) << heard[0];
  EXPECT_EQ(heard[1].rfind("gc_right_", 0), 0u) << heard[1];
  EXPECT_EQ(heard[2], "en_gc_grey");
  // The question is among the sounds listened for as well, so hearing it during the answer would
  // also break the count of three.
  EXPECT_EQ(playing({"en_gv_what_color"}), "") << "the question comes once a visit";
  EXPECT_EQ(e.count<g4_obj>(), 1);
  EXPECT_EQ(e.count<g4_col>(), 3);
}

// With no sounds to wait for, a fixed delay ends the task. The frame that takes the press is
// counted in the 120.
TEST_F(G4Test, WithTheVoiceOffTheRightPressEndsTheTask120FramesLater) {
  enter({"en", 0, 0});
  until_open();
  const plat::InstId first = obj()->id();
  game.press_room(0, right_button()->x, right_button()->y);
  int frames = 0;
  while (frames < 300 && obj()->id() == first) {
    game.step();
    ++frames;
    // The finger goes up away from the button; the answer was already given by the press.
    if (frames == 1) game.release_room(0, 0, 0);
  }
  EXPECT_EQ(frames, 120);
  EXPECT_EQ(e.count<player>(), 0);
}

// The opposite order to the ocean game: the first task waits here until the question has been
// spoken.
TEST_F(G4Test, TheQuestionComesFirstOnEnteringAndTheFirstTaskAfterIt) {
  // English is built in; Russian ships as "ru/gv_what_color.ogg".
  for (const char* language : {"en", "ru"}) {
    SCOPED_TRACE(language);
    enter({language, 1, 0});
    game.step();
    const int question = shell_globals().last_sound;
    ASSERT_TRUE(game_audio().is_playing(question));
    EXPECT_GT(game_audio().length(question), 0.5);
    // No object yet. Only when the question is over do the object and its three buttons come.
    EXPECT_FALSE(obj());
    ASSERT_TRUE(game.step_until([&] { return obj() != nullptr; }, 600));
    EXPECT_FALSE(game_audio().is_playing(question));
    EXPECT_EQ(buttons().size(), 3u);
  }
}

TEST_F(G4Test, WithAdsTheObjectStandsHigherAndTheButtonsStay) {
  for (double ad : {0.0, 1.0}) {
    SCOPED_TRACE(ad);
    enter({"en", 0, ad});
    EXPECT_DOUBLE_EQ(obj()->x, 1024.0 / 3);
    // Half the room's height is 287.5; with ads the object goes up by 50 to 237.5, which leaves
    // room for the banner.
    EXPECT_DOUBLE_EQ(obj()->y, 575.0 / 2 - 50 * ad);
    const std::vector<g4_col*> b = buttons();
    ASSERT_EQ(b.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(b[k]->x, 1024 - 170);
      // The buttons stand in the middle of three equal bands, at about 95.8, 287.5 and 479.2,
      // whatever ad is.
      EXPECT_DOUBLE_EQ(b[k]->y, 575.0 / 6 * (2 * k + 1));
      EXPECT_EQ(b[k]->depth, -2);
    }
    EXPECT_EQ(obj()->depth, -1);
  }
}

// The shows and successes stop after the fifth picture while the progress goes on, so a sixth task
// is played to see both.
TEST_F(G4Test, SixSolvedTasksReportTheFirstFiveAndTheProgress) {
  test::allow({"mini_games"});
  enter({"en", 0, 0});
  for (int task = 0; task < 6; ++task) {
    until_open();
    const plat::InstId id = obj()->id();
    tap(right_button());
    // Every second round end the bear celebrates until a tap sends it off.
    for (int f = 0; f < 900 && (!obj() || obj()->id() == id); f += 20) {
      // The bear can hold up the next task, so it is looked for once every 20 frames or so and
      // tapped away.
      if (e.exists<game_over>()) {
        game.press_room(0, 600, 60);
        game.step();
        game.release_room(0, 600, 60);
      }
      game.step(19);
    }
    ASSERT_NE(obj()->id(), id) << "task " << task;
  }
  std::vector<test::Event> want;
  for (int n = 1; n <= 6; ++n) {
    const std::string p = "picture_" + std::to_string(n);
    // For the first picture this joins to {"right_color":{"picture_1":"show"}}.
    if (n <= 5) want.push_back(test::ev("mini_games", R"({"right_color":{")" + p + R"(":"show"}})"));
    if (n <= 5) want.push_back(test::ev("mini_games", R"({"right_color":{")" + p + R"(":"success"}})"));
    const std::string count = std::to_string(n);
    // Here "session" comes before "game", the other way round from the ocean game, and the
    // comparison goes by order.
    want.push_back(test::ev("mini_games", R"({"right_color":{"progress":{"session":")" + count + R"("}}})"));
    want.push_back(test::ev("mini_games", R"({"right_color":{"progress":{"game":")" + count + R"("}}})"));
  }
  EXPECT_EQ(test::events_of(game, "mini_games"), want);
}

// The hand is checked one frame before its time and again within three frames of it.
TEST_F(G4Test, TheIdleHintPointsAtTheRightButton10sAfterTheObjectCame) {
  enter({"en", 0, 0});
  game.step(g4_obj::kHintDelay - 1);
  EXPECT_FALSE(e.exists<hand_help>());
  ASSERT_TRUE(game.step_until([&] { return e.exists<hand_help>(); }, 3));
  const hand_help* hand = game.find<hand_help>();
  EXPECT_EQ(hand->x, right_button()->x);
  // The hand points 10 px above the button's centre, not at the centre itself.
  EXPECT_EQ(hand->y, right_button()->y - 10);
}

TEST_F(G4Test, TheBackButtonLeavesThroughTheExitTransitionForTheMenuInForce) {
  enter({"en", 0, 0});
  const ViewGlobals& v = view_globals();
  // In this game the button is at the view's top left, 56 px in from both edges.
  game.press_room(0, v.view_x + 56, v.view_y + 56);
  game.step();
  game.release_room(0, v.view_x + 56, v.view_y + 56);
  game.step(2);
  EXPECT_TRUE(e.exists<win_end>());
  // The room changes only when the exit transition has run, so the wait is long, up to 900 frames.
  ASSERT_TRUE(game.step_until([&] { return e.room_name() != "room_g4"; }, 900));
  EXPECT_EQ(e.room_name(), services_globals().main_menu_room);
}

}  // namespace
