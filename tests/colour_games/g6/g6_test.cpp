// The feed-the-animals game in room_g6: the way in, the tasks and their animals, the
// animal's waiting and its meal, a broken pack, the hint, the reports and the way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "colour_games/g6/g6_animals.h"
#include "platform/files/files.h"
#include "platform/files/json_file.h"
#include "platform/gfx/collision.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/ads/win_end.h"
#include "shell/colours/cols.h"
#include "shell/game_over/game_over.h"
#include "shell/hints/hand_help.h"
#include "shell/view/setup_view.h"
#include "tests/colour_games/g6/g6_fixture.h"
#include "tests/services/analytics/analytics_fixture.h"

namespace {

using g6t::G6Test;
using g6t::Visit;

// A table over language and voice switch, entered with the menu's g6 set. Where the start voice
// can be played the room stays without an animal until that voice ends; in the other rows, voice
// off or German, the first task is there on the frame that enters the room.
TEST_F(G6Test, EnteringFromAMenuSaysTheStartVoiceFirstWhenItCan) {
  struct Case {
    const char* language;
    double voice;
    bool waits;  // the first task comes after the voice
  } cases[] = {{"en", 1, true}, {"ru", 1, true}, {"en", 0, false}, {"de", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " voice " + std::to_string(c.voice));
    enter({c.language, c.voice, 1});
    // Entering uses the flag up, so a later entry that does not set it counts as one without a
    // menu.
    EXPECT_EQ(shell_globals().g6, 0);
    if (c.waits) {
      // Kept in a local because both checks have to ask about the same sound, even if last_sound
      // has moved on by the end of the wait.
      const int voice = shell_globals().last_sound;
      ASSERT_TRUE(game_audio().is_playing(voice));
      EXPECT_FALSE(animal());
      ASSERT_TRUE(game.step_until([&] { return animal() != nullptr; }, 600));
      EXPECT_FALSE(game_audio().is_playing(voice));
    }
    // For the rows that do not wait no frame has passed since enter(), so this also proves that
    // their task came at once.
    ASSERT_TRUE(animal());
    EXPECT_EQ(e.count<g6_char>(), 1);
    EXPECT_EQ(apples().size(), 3u);
  }
  // Entered again without a menu: at once and without the voice.
  enter({"en", 1, 0});
  EXPECT_TRUE(animal());
  EXPECT_FALSE(playing("en_g6_start_feed_animals"));
}

// Counts the apples of the first task and of four more brought by g6_restart(), then enters again
// to show that the growth belongs to the visit and starts over with it.
TEST_F(G6Test, TasksOfAVisitShowThreeFourThenFiveApples) {
  enter();
  std::vector<size_t> counts{apples().size()};
  for (int task = 0; task < 4; ++task) {
    g6_restart();
    counts.push_back(apples().size());
  }
  // One apple more per task until five, where the number stays: the fourth and fifth tasks have
  // five as well.
  EXPECT_EQ(counts, (std::vector<size_t>{3, 4, 5, 5, 5}));
  enter();
  EXPECT_EQ(apples().size(), 3u);
  // The apples stand on different spots and show the colours after the animal's.
  g6_restart();
  // The second restart reaches the five-apple task, the fullest one, so a spot or colour used
  // twice would show here.
  g6_restart();
  std::set<std::pair<double, double>> spots;
  std::set<int> frames;
  for (const g6_apple* a : apples()) {
    spots.insert({a->x, a->y});
    frames.insert(static_cast<int>(a->image_index));
    EXPECT_TRUE(std::find(g6::kAppleSpots.begin(), g6::kAppleSpots.end(), std::make_pair(a->x, a->y)) !=
                g6::kAppleSpots.end());
  }
  // The set drops duplicates, so five entries mean that no two apples share a spot.
  EXPECT_EQ(spots.size(), 5u);
  std::set<int> want;
  // The colours wrap round after the twelfth: with val 10 the five frames are 10, 11, 0, 1 and 2.
  for (int k = 0; k < 5; ++k) want.insert((animal()->val + k) % 12);
  EXPECT_EQ(frames, want);
}

// The voice is off and g6 is 0, so each task is built at once and forty can be checked in a row.
// The language decides which apple picture is used, which dolphin appears and what the twelfth
// colour is called.
TEST_F(G6Test, FortySeededTasksShowFreshAnimalsWithTheirApplesInEachLanguage) {
  struct Case {
    const char* language;
    const char* apple;
    const char* dolphin;
    const char* twelfth;  // the colour-name voice of the twelfth colour
  } cases[] = {{"en", "spr_g4_apple", "spr_ag4_11", "en_gc_turquoise"},
               {"de", "spr_ag4_apple", "spr_g4_11", "en_gc_lightblue"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    enter({c.language, 0, 0});
    std::vector<int> seen;
    for (int task = 0; task < 40; ++task) {
      // Task 0 is the one enter() has built, so the restart begins with task 1.
      if (task > 0) g6_restart();
      const g6_char* a = animal();
      ASSERT_TRUE(a) << "task " << task;
      const int z = a->soundID;
      // The first sixteen animals of a visit all differ. From then on an animal may return, but
      // not directly after itself, and seen is not empty by that time.
      if (task < 16) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), z), 0) << "task " << task;
      } else {
        EXPECT_NE(z, seen.back()) << "task " << task;
      }
      seen.push_back(z);
      // Animals from 12 up go through the same twelve colours again: 15 has colour 3 and 23 has
      // colour 11.
      EXPECT_EQ(a->val, z < 12 ? z : z - 12);
      // A result of -1 from get_scale leaves the picture as it is; any other result means it is
      // shown mirrored.
      EXPECT_EQ(a->image_xscale, get_scale(a->spr_name) != -1 ? -1 : 1);
      // Both numbers lead to colour 11, the twelfth, where picture and colour name depend on the
      // language.
      if (z == 11 || z == 23) {
        EXPECT_EQ(a->spr_name, c.dolphin);
        EXPECT_EQ(name_col(a->val).value_or(""), c.twelfth);
      }
      EXPECT_EQ(e.gfx().image_name(a->sprite_index), g6::animal_path(a->spr_name));
      const g6_apple* right = right_apple();
      ASSERT_TRUE(right);
      EXPECT_EQ(e.gfx().image_name(right->sprite_index), c.apple);
      // The hint's goal is set anew with each task, so it has to match this task's right apple and
      // not the one before.
      EXPECT_EQ(hint_globals().good_x, right->x);
      EXPECT_EQ(hint_globals().img_blend, a->val);
    }
    // The rule above guarantees sixteen different animals; more than twenty shows that the later
    // draws reach further ones too.
    EXPECT_GT(std::set<int>(seen.begin(), seen.end()).size(), 20u);
  }
}

// Follows one animal from its creation through the run-in to two bouts of hunger, with the frames
// counted from its creation because that is where its first timer starts.
TEST_F(G6Test, TheAnimalRunsInGreyThenWaitsAndGetsHungryOnItsTimer) {
  enter();
  g6_char* a = animal();
  EXPECT_EQ(a->x, g6::kSpotX);
  EXPECT_EQ(a->y, g6::kSpotY);
  EXPECT_EQ(a->depth, g6_char::kDepth);
  EXPECT_EQ(a->animation(), "run-1");
  game.step(5);
  EXPECT_TRUE(playing(sound_run(a->soundID)));
  // The cast relies on the recording backend, which the fixture's booted_game() uses by default.
  // The grey is checked through the shader call in its log.
  const auto& calls = static_cast<plat::RecordingGraphics&>(e.gfx()).calls;
  EXPECT_NE(std::find(calls.begin(), calls.end(), "set_shader shd_desaturateL"), calls.end());
  // Presses are refused during the run-in.
  g6_apple* apple = apples()[0];
  game.press_room(0, apple->x, apple->y);
  game.step();
  EXPECT_FALSE(apple->tap);
  // The finger is lifted again so that the refused press leaves nothing held for the steps that
  // follow.
  game.release_room(0, apple->x, apple->y);
  game.step(2);
  until_waiting();
  EXPECT_EQ(a->animation(), "idle-1");
  EXPECT_FALSE(playing(sound_run(a->soundID)));

  std::vector<int> hungry_at;  // frames from the creation
  // The alarm counts down from kFirstHunger, so the difference is the number of frames already
  // gone: with 100 taken off it, counting starts at 100. A negative alarm is not running and gives
  // 0.
  int frame = static_cast<int>(a->alarm[0] >= 0 ? g6_char::kFirstHunger - a->alarm[0] : 0);
  std::string last = a->animation();
  for (; frame < 1500; ++frame) {
    game.step();
    // Takes down the change into "hungry-1" and not each frame of it, so one bout gives one entry.
    // The step has run but frame has not grown yet, hence the + 1.
    if (a->animation() == "hungry-1" && last != "hungry-1") hungry_at.push_back(frame + 1);
    last = a->animation();
  }
  ASSERT_GE(hungry_at.size(), 2u);
  EXPECT_NEAR(hungry_at[0], g6_char::kFirstHunger, 1);
  // The next wait begins when the hungry animation has ended, so the gap between two starts is the
  // animation's length plus kNextHunger.
  const int hungry_len = a->skeleton->frame_count("hungry-1");
  EXPECT_NEAR(hungry_at[1] - hungry_at[0], hungry_len + g6_char::kNextHunger, 2);
}

// Lengthens the run-in past the first hunger timer. That timer then goes off while the animal
// cannot get hungry, and it is a refused apple that starts the next wait.
TEST_F(G6Test, AnAnimalStillRunningInAfter7sGetsHungryOnly3sAfterARefusal) {
  // Every animal of the pack runs in for 10 s.
  const std::string packs = e.global<plat::RunConfig>().pack_dir + "/apple_game/";
  constexpr int kLongRun = 600;
  // The animal is drawn at random, so each file of the table gets the long run before the room is
  // entered.
  for (int z = 0; z < g6::kAnimals; ++z) {
    const std::string name = g6::animal_image(z);
    const std::string path = packs + name + "/" + name + ".json";
    // A file that cannot be read becomes an empty text, which does not parse, so the assertion
    // stops the test with the path.
    std::optional<plat::Json> j = plat::json_parse(plat::file_read(path).value_or(""));
    ASSERT_TRUE(j) << path;
    (*j)["animations"]["run-1"]["frames"] = kLongRun;
    ASSERT_TRUE(plat::file_write(path, plat::json_write(*j)));
  }
  enter();
  g6_char* a = animal();
  // Five frames before the end the run is still on, which shows that the changed length is in
  // force; twenty more frames are then enough to see it end.
  game.step(kLongRun - 5);
  EXPECT_EQ(a->animation(), "run-1");
  until_waiting(20);
  game.step(600);
  EXPECT_EQ(a->animation(), "idle-1") << "the 7 s passed during the run-in";
  g6_apple* apple = wrong_apple();
  // Pressed and let go on the spot, the wrong apple is refused without being dragged to the
  // animal.
  game.press_room(0, apple->x, apple->y);
  game.step();
  game.release_room(0, apple->x, apple->y);
  game.step();
  ASSERT_EQ(a->animation(), "noeat-1");
  ASSERT_TRUE(game.step_until([&] { return a->animation() == "idle-1"; }, 200));
  int frames = 0;
  // Counted from the first idle frame after the refusal. The limit of 400 ends the loop if hunger
  // does not come.
  while (frames < 400 && a->animation() != "hungry-1") {
    game.step();
    ++frames;
  }
  EXPECT_EQ(frames, g6_char::kNextHunger);
}

// Two meals are needed because they end differently: after the first the next task follows at
// once, after the second the animal is held back for the celebration. The events of both are
// compared at the end.
TEST_F(G6Test, AfterTheMealTheAnimalRunsOffMirroredAndTheCycleBringsTheNextTask) {
  // The wanted list begins with the "enter" event, so the events are allowed before the room is
  // entered.
  test::allow({"mini_games"});
  enter();
  for (int meal = 0; meal < 2; ++meal) {
    SCOPED_TRACE(meal);
    until_waiting();
    g6_char* a = animal();
    // The animal may be destroyed when it has run off, so it is looked up by its id from here on;
    // the pointer alone could not tell.
    const plat::InstId id = a->id();
    const double xscale = a->image_xscale;
    a->eat();
    EXPECT_EQ(a->animation(), "eat-1");
    EXPECT_FALSE(a->on);
    EXPECT_TRUE(playing("g4_char_eat"));
    EXPECT_TRUE(playing(name_col(a->val).value()));
    ASSERT_TRUE(game.step_until([&] { return a->animation() == "run-2"; }, 300));
    EXPECT_EQ(a->image_xscale, -xscale);
    EXPECT_FALSE(playing("g4_char_eat"));
    const int last = a->skeleton->frame_count("run-2") - 1;
    auto same = [&] { return e.find_as<g6_char>(id); };
    // The order matters: a is read for image_speed only while same() still finds the animal.
    ASSERT_TRUE(game.step_until([&] { return !same() || a->image_speed == 0; }, 300));
    if (meal == 0) {
      // No celebration due: the next task at once.
      EXPECT_FALSE(same());
      EXPECT_FALSE(e.exists<game_over>());
    } else {
      game.step(3);
      ASSERT_TRUE(same());
      // Held on the last frame of the run, whose index is one less than the frame count.
      EXPECT_EQ(a->skeleton->frame(), last);
      EXPECT_EQ(a->animation(), "run-2");
      EXPECT_EQ(e.count<game_over>(), 1) << "the second meal is celebrated";
      // A tap sends the bear off.
      for (int f = 0; f < 1500 && same(); f += 20) {
        if (e.exists<game_over>()) {
          game.press_room(0, 600, 60);
          game.step();
          game.release_room(0, 600, 60);
        }
        game.step(19);
      }
    }
    ASSERT_TRUE(animal() && !same());
    EXPECT_TRUE(animal()->on);
  }
  // One "enter" for the visit, then two reports for each meal; session and game both count on from
  // 1 to 2.
  const std::vector<test::Event> want{
      test::ev("mini_games", R"({"feed_animals":"enter"})"),
      test::ev("mini_games", R"({"feed_animals":{"progress":{"session":"1"}}})"),
      test::ev("mini_games", R"({"feed_animals":{"progress":{"game":"1"}}})"),
      test::ev("mini_games", R"({"feed_animals":{"progress":{"session":"2"}}})"),
      test::ev("mini_games", R"({"feed_animals":{"progress":{"game":"2"}}})")};
  EXPECT_EQ(test::events_of(game, "mini_games"), want);
}

// Each case enters with a whole pack, spoils the files and asks for the next task, so the failure
// comes in the middle of a visit and not on entry.
TEST_F(G6Test, AMissingOrIncompleteAnimalLeavesForTheMenuInForce) {
  const std::string packs = e.global<plat::RunConfig>().pack_dir + "/apple_game/";
  // What each case does to an animal's file.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> spoil;
  } cases[] = {{"missing", [](const std::string& path) { plat::file_delete(path); }},
               {"no run-1",
                [](const std::string& path) {
                  std::string text = plat::file_read(path).value_or("");
                  // The quotes are part of the search, which makes the seven characters replaced.
                  // The new text does not contain the old one, so the loop comes to an end.
                  for (size_t at = text.find("\"run-1\""); at != std::string::npos; at = text.find("\"run-1\""))
                    text.replace(at, 7, "\"run-0\"");
                  plat::file_write(path, text);
                }},
               {"broken", [](const std::string& path) { plat::file_write(path, "{ not json"); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    enter();
    // Every animal of the table, so the next draw finds a bad one.
    for (int z = 0; z < g6::kAnimals; ++z) {
      const std::string name = g6::animal_image(z);
      c.spoil(packs + name + "/" + name + ".json");
    }
    g6_restart();
    game.step_until([&] { return e.room_name() != "room_g6"; }, 5);
    EXPECT_EQ(e.room_name(), services_globals().main_menu_room);
    EXPECT_FALSE(e.exists<g6_char>());
    // Puts the whole pack back, since the next case has to enter the room normally before it
    // spoils anything.
    ASSERT_TRUE(g6t::unpack_apple_game(game));
  }
}

// Follows the hand through its three animations: it appears on the right apple, moves to the
// animal and ends there. No press is made, as the hint comes after about 600 idle frames.
TEST_F(G6Test, TheHintDragsFromTheRightAppleToTheAnimalsFront) {
  enter();
  until_waiting();
  game.step(599);
  EXPECT_FALSE(e.exists<hand_help>());
  ASSERT_TRUE(game.step_until([&] { return e.exists<hand_help>(); }, 3));
  hand_help* hand = game.find<hand_help>();
  const g6_apple* right = right_apple();
  EXPECT_EQ(hand->x, right->x);
  EXPECT_EQ(hand->y, right->y);
  EXPECT_EQ(hand->animation(), "action_2_0");
  EXPECT_DOUBLE_EQ(hand->image_speed, 0.5);
  ASSERT_TRUE(game.step_until([&] { return hand->moving(); }, 600));
  EXPECT_EQ(hand->animation(), "action_2_1");
  // The goal is the right edge of the animal's mask at the height of its own y, so the box is
  // taken while the animal stands waiting.
  const plat::Box box = plat::mask_box(*animal()).value();
  const double x0 = hand->x, y0 = hand->y;
  game.step();
  // The hand covers 20 px in a frame along the straight line, whatever its direction.
  EXPECT_NEAR(std::hypot(hand->x - x0, hand->y - y0), 20, 1e-6);
  ASSERT_TRUE(game.step_until([&] { return !hand->moving(); }, 200));
  EXPECT_NEAR(hand->x, box.right, 1e-6);
  EXPECT_NEAR(hand->y, animal()->y, 1e-6);
  EXPECT_EQ(hand->animation(), "action_2_2");
}

TEST_F(G6Test, TheBackButtonLeavesThroughTheExitTransitionForTheMenuInForce) {
  enter();
  const ViewGlobals& v = view_globals();
  // Measured from the view's corner and not from the room's, so the press meets the button
  // wherever the view begins.
  game.press_room(0, v.view_x + 56, v.view_y + 56);
  game.step();
  game.release_room(0, v.view_x + 56, v.view_y + 56);
  game.step(2);
  EXPECT_TRUE(e.exists<win_end>());
  // The room changes after the transition has played, which gets up to 900 frames, 15 s at 60
  // frames a second.
  ASSERT_TRUE(game.step_until([&] { return e.room_name() != "room_g6"; }, 900));
  EXPECT_EQ(e.room_name(), services_globals().main_menu_room);
}

}  // namespace
