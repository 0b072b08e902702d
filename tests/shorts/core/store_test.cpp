/*
 * Runs the learning store through its whole life: made new, read back, updated, refilled, refused
 * and failing to save. Each test starts from fresh, then works on the one map held in the shared
 * globals. To act as a second run on the same file, a test clears those globals and calls
 * launcher_setup again. Which way the set-up went is read from the exact debug lines it writes and
 * from a progress value planted beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/shorts/core/shorts_fixture.h"

namespace {

using plat::Json;
using namespace shorts_test;

// Written when a file is there but is refused. A missing file does not write it, so the counts
// below start at 0 after fresh.
const std::string kRefused = "shorts_map.json: no learning store in it";

TEST_F(ShortsTest, NewStoreFollowsTheLanguageAndReadsBackEqual) {
  // Only the light blue at index 10 depends on the language: English and French share one value,
  // Russian has another.
  const struct {
    const char* lang;
    int light_blue;
  } cases[] = {{"en", 16710511}, {"fr", 16710511}, {"ru", 16701551}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    // The language has to be set before fresh, since the palette reads it only when it is first
    // built.
    shell_globals().current_mod = c.lang;
    fresh(1);
    std::vector<int> palette(kShortsPalette.begin(), kShortsPalette.end());
    palette[10] = c.light_blue;
    EXPECT_EQ(*shorts_globals().shorts_all_colors, palette);

    const Json& map = shorts_globals().shorts_map;
    // The three keys are colors, mini_games_list and mini_games_list_shuff.
    EXPECT_EQ(map.size(), 3u);
    ASSERT_EQ(shorts_colors().size(), 12u);
    for (int i = 0; i < 12; ++i) {
      // An entry is colour, name, progress, reminder count and the not-introduced flag, in that
      // order. A new one has no progress, a count of 1 and the flag set.
      EXPECT_EQ(entry(i), Json::array({palette[i], std::string(kShortsNameColors[i]), 0.0, 1, 1})) << i;
    }
    EXPECT_EQ(ints(games_list()), kNewRotation);
    EXPECT_EQ(ints(games_list_shuff()), kNewRotation);
    EXPECT_EQ(lines_equal("16"), 0) << "a new store needs no refill";

    // Reals written and read back as they stand.
    shorts_globals().short_color = palette[3];
    // Thirds of 0.7 give a progress with a long fraction, which would show any digits lost in
    // writing.
    for (int k = 0; k < 3; ++k) upd_learning_progress(0.7 / 3, 1.3);
    ASSERT_TRUE(shorts_store_save());
    auto file = plat::protected_map_load(path());
    ASSERT_TRUE(file);
    EXPECT_EQ(plat::json_write(*file), plat::json_write(map));
    // A progress of 0.0 must come back as a real; written as a plain 0 it would be read as an
    // integer.
    EXPECT_TRUE((*file)["colors"][0][ce::col_learn_prog].is_number_float());
  }
}

TEST_F(ShortsTest, PaletteOfALaterSetUpKeepsTheFirstLanguage) {
  fresh(1);
  shell_globals().current_mod = "ru";
  // The globals are not cleared here, so the palette built under English stands and the store is
  // loaded against it.
  launcher_setup();
  EXPECT_EQ((*shorts_globals().shorts_all_colors)[10], 16710511);
  EXPECT_EQ(entry(10)[ce::col].get<int>(), 16710511);
}

TEST_F(ShortsTest, LearningRuleTable) {
  fresh(1);
  // The rows fit one rule. A score above 0 adds a quarter of it times what is left to 1: 0.2 +
  // 0.65 * 0.25 * 0.8 = 0.33. A score of 0 or less takes off a quarter of the progress times 2 -
  // weight: 0.5 - 0.5 * 0.25 * 1.3 = 0.3375. The result never passes 1.
  const struct {
    double progress, score, weight, expected;
  } cases[] = {
      {0, 1, 1, 0.25},
      {0.25, 1, 1, 0.4375},
      {0.4375, 1, 1, 0.578125},
      {0.578125, 1, 1, 0.68359375},
      {0.68359375, 1, 1, 0.7626953125},
      {0, 1.3, 1.3, 0.325},
      {0.5, 0, 0.7, 0.3375},
      {0, 0, 1, 0},
      {0.2, 0.65, 1.3, 0.33},
      {0.5, 10, 1, 1},
      {0.5, -5, 0.7, 0.3375},
      {1, 10, 1.3, 1},
      {0.3, -5, 1.3, 0.2475},
  };
  shorts_globals().short_color = kShortsOrange;
  for (const auto& c : cases) {
    // Progress is set anew for each row, so no row depends on the one before. Entry 3 is the
    // orange one that the update finds by its colour.
    entry(3)[ce::col_learn_prog] = c.progress;
    upd_learning_progress(c.score, c.weight);
    EXPECT_NEAR(entry(3)[ce::col_learn_prog].get<double>(), c.expected, 1e-12)
        << c.progress << " " << c.score << " " << c.weight;
  }

  // Five full shorts from 0 land exactly on the powers of 3/4.
  fresh(1);
  shorts_globals().short_color = kShortsBlue;
  // Each value is 1 - (3/4)^n, such as 1 - 9/16 = 0.4375. Doubles hold these exactly, so plain
  // equality is right here.
  for (double want : {0.25, 0.4375, 0.578125, 0.68359375, 0.7626953125}) {
    upd_learning_progress(1, 1);
    EXPECT_EQ(entry(0)[ce::col_learn_prog].get<double>(), want);
  }
}

TEST_F(ShortsTest, CountsAndTheSecondColour) {
  // Scene 19: the second colour learns but stays not introduced; elsewhere it does not learn.
  for (bool in_19 : {true, false}) {
    SCOPED_TRACE(in_19);
    fresh(1);
    // The update tells the scene from the current room, so the room must be entered before it.
    if (in_19) go(room(19));
    shorts_globals().short_color = kShortsPink;
    upd_learning_progress(1, 1, kShortsRed);
    for (int i = 0; i < 12; ++i) {
      // The target's count goes to 0 and the other eleven rise from 1 to 2, the second colour
      // among them even when it learns.
      EXPECT_EQ(entry(i)[ce::col_reminder_cnt].get<int>(), i == 6 ? 0 : 2) << i;
      EXPECT_EQ(entry(i)[ce::col_not_show].get<int>(), i == 6 ? 0 : 1) << i;
    }
    EXPECT_EQ(entry(6)[ce::col_learn_prog].get<double>(), 0.25);
    EXPECT_EQ(entry(1)[ce::col_learn_prog].get<double>(), in_19 ? 0.25 : 0.0);
    // fresh does not change the room, so without this the second pass would still stand in scene
    // 19.
    go("room_test");
  }

  // The other light blue: held by no entry.
  fresh(1);
  // The store was made under English and holds the usual light blue. With no entry matching,
  // nothing learns and nothing is introduced, yet all twelve counts rise.
  shorts_globals().short_color = kShortsLightBlueOther;
  upd_learning_progress(1, 1);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(entry(i)[ce::col_learn_prog].get<double>(), 0.0) << i;
    EXPECT_EQ(entry(i)[ce::col_reminder_cnt].get<int>(), 2) << i;
    EXPECT_EQ(entry(i)[ce::col_not_show].get<int>(), 1) << i;
  }
}

TEST_F(ShortsTest, RefillKeepsTheHeldSceneOutOfTheLastTwo) {
  fresh(1);
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    // The first scene of the old rotation is the held one. A refill also replaces the rotation
    // with the new queue, so each pass goes on from the result of the last.
    const std::vector<int> rotation = ints(games_list());
    game.engine().rng().seed(seed);
    set_queue({});
    // The log keeps growing over the passes, so the refill line is counted against its number
    // before the call.
    const int before = lines_equal("16");
    shorts_refill();
    EXPECT_EQ(lines_equal("16"), before + 1);
    const std::vector<int> queue = ints(games_list_shuff());
    ASSERT_EQ(queue.size(), 19u);
    // Equal sets and a size of 19 together prove that the queue is a reordering, with no scene
    // lost or doubled.
    EXPECT_EQ(std::set<int>(queue.begin(), queue.end()), std::set<int>(rotation.begin(), rotation.end()));
    EXPECT_NE(queue[17], rotation[0]) << seed;
    EXPECT_NE(queue[18], rotation[0]) << seed;
    EXPECT_EQ(ints(games_list()), queue);
  }
}

TEST_F(ShortsTest, EmptyQueueIsRefilledAndSavedAtSetUp) {
  fresh(1);
  set_queue({});
  ASSERT_TRUE(shorts_store_save());
  shorts_globals() = ShortsGlobals{};
  launcher_setup();
  EXPECT_EQ(lines_equal("16"), 1);
  EXPECT_EQ(games_list_shuff().size(), 19u);
  // Read from the file and not from memory, which shows that the refilled queue was saved as well.
  EXPECT_EQ((*plat::protected_map_load(path()))["mini_games_list_shuff"], games_list_shuff());
}

TEST_F(ShortsTest, FilesThatHoldNoStoreGiveANewOne) {
  using Edit = std::function<void(Json&)>;
  // Each case edits a copy of a good map; store tells whether the set-up must accept the result.
  const struct {
    const char* what;
    Edit edit;
    bool store;
  } cases[] = {
      {"untouched", [](Json&) {}, true},
      {"the other light blue", [](Json& m) { m["colors"][10][0] = kShortsLightBlueOther; }, true},
      {"an empty queue", [](Json& m) { m["mini_games_list_shuff"] = Json::array(); }, true},
      {"an extra key", [](Json& m) { m["extra"] = "kept"; }, true},
      {"progress of exactly 1", [](Json& m) { m["colors"][4][2] = 1; }, true},
      {"no colors", [](Json& m) { m.erase("colors"); }, false},
      {"no rotation", [](Json& m) { m.erase("mini_games_list"); }, false},
      {"no queue", [](Json& m) { m.erase("mini_games_list_shuff"); }, false},
      {"colors a text", [](Json& m) { m["colors"] = "blue"; }, false},
      {"queue a number", [](Json& m) { m["mini_games_list_shuff"] = 5; }, false},
      {"eleven colours", [](Json& m) { m["colors"].erase(11); }, false},
      {"thirteen colours", [](Json& m) { m["colors"].push_back(m["colors"][0]); }, false},
      {"an entry of four", [](Json& m) { m["colors"][2].erase(4); }, false},
      {"an entry of six", [](Json& m) { m["colors"][2].push_back(0); }, false},
      {"an entry a number", [](Json& m) { m["colors"][2] = 1; }, false},
      {"a name of another index", [](Json& m) { m["colors"][0][1] = "red"; }, false},
      {"a name building a path", [](Json& m) { m["colors"][0][1] = "../../blue"; }, false},
      {"a name a number", [](Json& m) { m["colors"][0][1] = 3; }, false},
      {"a value of another index", [](Json& m) { m["colors"][0][0] = kShortsRed; }, false},
      {"a light blue away from 10", [](Json& m) { m["colors"][9][0] = kShortsLightBlueOther; }, false},
      {"a value a text", [](Json& m) { m["colors"][0][0] = "13452583"; }, false},
      {"progress above 1", [](Json& m) { m["colors"][3][2] = 1.5; }, false},
      {"progress below 0", [](Json& m) { m["colors"][3][2] = -0.1; }, false},
      {"progress a text", [](Json& m) { m["colors"][3][2] = "0.5"; }, false},
      {"a negative count", [](Json& m) { m["colors"][3][3] = -1; }, false},
      {"a count of 1.5", [](Json& m) { m["colors"][3][3] = 1.5; }, false},
      {"a huge count", [](Json& m) { m["colors"][3][3] = 1e300; }, false},
      {"a flag of 2", [](Json& m) { m["colors"][3][4] = 2; }, false},
      {"a flag true", [](Json& m) { m["colors"][3][4] = true; }, false},
      {"7 in the rotation", [](Json& m) { m["mini_games_list"][0] = 7; }, false},
      {"a rotation of 18", [](Json& m) { m["mini_games_list"].erase(0); }, false},
      {"a scene twice in the rotation", [](Json& m) { m["mini_games_list"][0] = m["mini_games_list"][1]; }, false},
      {"a scene 20", [](Json& m) { m["mini_games_list"][0] = 20; }, false},
      {"a scene -1 in the queue", [](Json& m) { m["mini_games_list_shuff"][0] = -1; }, false},
      {"7 in the queue", [](Json& m) { m["mini_games_list_shuff"].push_back(7); }, false},
      {"a scene twice in the queue", [](Json& m) { m["mini_games_list_shuff"][0] = m["mini_games_list_shuff"][1]; },
       false},
      {"a scene 2.5 in the queue", [](Json& m) { m["mini_games_list_shuff"][0] = 2.5; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh(1);
    // The marker reads 0.5 afterwards if the file was taken, and 0.0 if a new store replaced it.
    entry(5)[ce::col_learn_prog] = 0.5;  // marks the old store
    // Leaves 18 scenes in the queue. A queue shorter than the rotation is valid, as the untouched
    // case shows.
    games_list_shuff().erase(games_list_shuff().begin());
    Json map = shorts_globals().shorts_map;
    c.edit(map);
    // Saved by the protected writer, so a refusal comes from the content and not from a sum that
    // does not match.
    ASSERT_TRUE(plat::protected_map_save(path(), map));
    shorts_globals() = ShortsGlobals{};
    // All cases share one game and its log, so the refusals of earlier cases have to be left out
    // of the count.
    const int refused = lines_equal(kRefused);
    launcher_setup();
    EXPECT_EQ(entry(5)[ce::col_learn_prog].get<double>(), c.store ? 0.5 : 0.0);
    EXPECT_EQ(lines_equal(kRefused), c.store ? refused : refused + 1);
    EXPECT_TRUE(is_shorts_store(shorts_globals().shorts_map));
    if (std::string(c.what) == "an extra key") {
      EXPECT_EQ(shorts_globals().shorts_map["extra"], "kept");
    }
  }
}

TEST_F(ShortsTest, DamagedFileGivesANewStore) {
  fresh(1);
  entry(5)[ce::col_learn_prog] = 0.5;
  ASSERT_TRUE(shorts_store_save());
  std::string text = *plat::file_read(path());
  const std::size_t at = text.find("0.5");
  ASSERT_NE(at, std::string::npos);
  // Turns 0.5 into 0.6, which is still sound JSON and a valid progress, so only the stored sum can
  // give the change away.
  text[at + 2] = '6';
  ASSERT_TRUE(plat::file_write(path(), text));

  shorts_globals() = ShortsGlobals{};
  launcher_setup();
  EXPECT_EQ(entry(5)[ce::col_learn_prog].get<double>(), 0.0);
  EXPECT_EQ(lines_equal(kRefused), 1);
  // An empty file, a cut one, a list in place of an object, a map with a wrong sum, and bytes that
  // are not UTF-8.
  for (const char* junk : {"", "{", "[1,2]", "{\"map\":{},\"sum\":\"0\"}", "\xff\xfe"}) {
    ASSERT_TRUE(plat::file_write(path(), junk));
    shorts_globals() = ShortsGlobals{};
    launcher_setup();
    EXPECT_TRUE(is_shorts_store(shorts_globals().shorts_map)) << junk;
  }
}

TEST_F(ShortsTest, RestartDropsTheUpdateThatWasNotSaved) {
  fresh(1);
  shorts_globals().short_color = kShortsBlue;
  upd_learning_progress(1, 1);
  EXPECT_TRUE(shorts_store_reload());
  EXPECT_EQ(entry(0)[ce::col_learn_prog].get<double>(), 0.0);
  // The count had risen to 2 with the update; the reload brings back the saved 1.
  EXPECT_EQ(entry(1)[ce::col_reminder_cnt].get<int>(), 1);
}

TEST_F(ShortsTest, AFailingWriteKeepsTheStoreInMemory) {
  fresh(1);
  // A folder in the file's place fails the write, also for root.
  std::filesystem::remove(path());
  std::filesystem::create_directory(path());
  shorts_globals().short_color = kShortsBlue;
  upd_learning_progress(1, 1);
  // Makes the queue differ from the saved one too, so a reload that wrongly succeeded in part
  // would show.
  games_list_shuff().erase(games_list_shuff().end() - 1);
  // A full copy: neither the failed save nor the failed reload may change anything in the map.
  const Json before = shorts_globals().shorts_map;

  EXPECT_FALSE(shorts_store_save());
  EXPECT_EQ(shorts_globals().shorts_map, before);
  EXPECT_TRUE(game.has_debug_line("shorts_map.json: not written, the store stays in memory"));

  EXPECT_FALSE(shorts_store_reload());
  EXPECT_EQ(shorts_globals().shorts_map, before);
  EXPECT_TRUE(game.has_debug_line("shorts_map.json: not reloaded, the store stays in memory"));

  // A launcher set-up on such a folder still gives a whole store in memory.
  shorts_globals() = ShortsGlobals{};
  launcher_setup();
  EXPECT_TRUE(is_shorts_store(shorts_globals().shorts_map));
  // No file could be read, so the store is a new one with the starting order, and it is usable
  // although it cannot be saved.
  EXPECT_EQ(ints(games_list_shuff()), kNewRotation);
}

}  // namespace
