// The task's colours: the level read from the saved file, the twelfth colour by
// language, the question, and the cards' colours and pictures over many tasks.
#include <set>

#include "tests/colour_games/g2/g2_fixture.h"

namespace {

using g2test::Room;


// Checks which colour a task asks for and which cards it deals. A save text goes in through Setup
// or write_file, the room takes its level from it as it starts, and the sample, the spoken
// question and the cards are compared with fixed names or with the lookup functions. Tests that
// tap a card call until_open() first, because taps are refused early in a task.
bool playing(const std::string& clip) { return game_audio().is_playing(sound_named(clip)); }

// Level 11 is the twelfth colour and depends on the language: German takes sample frame 11, light
// blue, while English and French take frame 12, turquoise. A level therefore can't serve as a
// frame number without sample_frame_g2.
TEST(G2Level, TwelfthColourFollowsTheLanguage) {
  struct Case {
    std::string lang;
    int frame;
    std::string question, set, skin;
  } cases[] = {
      {"en", 12, "en_gr_turquoise_picture", "spr_g2_turquoise_c", "turquoise"},
      {"fr", 12, "en_gr_turquoise_picture", "spr_g2_turquoise_c", "turquoise"},
      {"de", 11, "en_gr_lightblue_picture", "spr_g2_lightblue_c", "cyan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    g2test::Setup s;
    s.save = g2test::level_save(11);
    s.lang = c.lang;
    Room r(s);
    r.enter();
    EXPECT_EQ(r.sample()->image_index, c.frame);
    EXPECT_EQ(question_clip_g2(11), c.question);
    if (c.lang == "en") {
      EXPECT_TRUE(playing(c.question));
    }
    r.until_open();
    g2_item* right = r.right_card();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->image_set, c.set);
    r.tap(right);
    const g2_brush* brush = r.e().first<g2_brush>();
    ASSERT_NE(brush, nullptr);
    // Brush skins have names of their own: the light blue set is painted with the skin cyan, so a
    // set's name can't be reused here.
    EXPECT_EQ(brush->skin, c.skin);
    EXPECT_LT(brush->depth, right->depth);  // the stroke draws over the card
  }
}

TEST(G2Level, QuestionsNameTheColour) {
  EXPECT_EQ(question_clip_g2(0), "en_gr_purple_picture");
  EXPECT_EQ(question_clip_g2(5), "en_gr_grey_picture");
  EXPECT_EQ(question_clip_g2(10), "en_gr_yellow_picture");
  g2test::Setup s;
  s.save = g2test::level_save(5);
  Room r(s);
  r.enter();
  EXPECT_TRUE(playing("en_gr_grey_picture"));
  // In English level 11 asks for turquoise, so this loop doesn't reach the light blue clip; the
  // check after it looks that one up by name.
  for (int level = 0; level < g2::kLevels; ++level) EXPECT_NE(sound_named(question_clip_g2(level)), -1) << level;
  EXPECT_NE(sound_named("en_gr_lightblue_picture"), -1);
  // Russian ships with the game: every question has its file.
  shell_globals().current_mod = "ru";
  for (int level = 0; level < g2::kLevels; ++level) {
    // substr(3) drops the leading en_, so en_gr_purple_picture is looked for as
    // gr_purple_picture.ogg.
    EXPECT_NE(voice_file_path(question_clip_g2(level).substr(3) + ".ogg"), "") << level;
  }
}

TEST(G2Level, QuestionIsDroppedWhileAnotherVoicePlays) {
  Room r;
  r.enter();
  // A sample asks its question as it is created. The first one goes and its clip runs out, so the
  // other voice is the one playing when the new sample is made.
  r.e().destroy_all<g2_col_example>();
  r.step(300);  // the first question is over
  const int other = snd("en_gc_red");
  ASSERT_NE(other, -1);
  r.e().create_layer<g2_col_example>(g2::kSampleX, g2::kSampleY, "Instances");
  EXPECT_FALSE(playing("en_gr_purple_picture"));
  EXPECT_TRUE(game_audio().is_playing(other));
}

TEST(G2Level, StoredLevelReadsAsAWholeNumberUpToEleven) {
  struct Case {
    std::string save;
    double level;
  } cases[] = {
      {"", 0},
      {g2test::level_save(7), 7},
      {g2test::level_save(11), 11},
      {g2test::level_save(12), 0},
      {g2test::level_save(-1), 0},
      {"[progress]\ngame2 = 2.5\n", 0},
      {"[progress]\ngame2 = seven\n", 0},
      {"[progress]\ngame2 = 1e300\n", 0},
      {"[progress]\ngame1 = 4\n", 0},
      {"\x01\x02[progress\ngame2 = =\n", 0},
  };
  // A level counts when it is whole and from 0 to 11; otherwise the task starts at 0. So 12 is not
  // cut to 11 and 2.5 is not rounded down to 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.save);
    g2test::Setup s;
    s.save = c.save;
    Room r(s);
    r.enter();
    EXPECT_EQ(g2_globals().g2_current_level, c.level);
    EXPECT_EQ(r.sample()->image_index, sample_frame_g2(static_cast<int>(c.level)));
  }
}

TEST(G2Lookups, SetsSkinsAndVoices) {
  Room r;
  r.enter();
  EXPECT_EQ(choose_right_color_g2(5), "spr_g2_gray_c");
  EXPECT_EQ(choose_right_color_g2(12), "spr_g2_turquoise_c");
  // Either side of the range 0 to 12 the result is an empty name.
  EXPECT_EQ(choose_right_color_g2(-1), "");
  EXPECT_EQ(choose_right_color_g2(13), "");
  EXPECT_EQ(spr_ind_g2("spr_g2_lightblue_c"), "spr_g2_lightblue");
  // The conversion takes card sets ending in _c. Its result is the form get_sound_of_sprite_g2
  // needs, which gives nothing for a name still ending in _c.
  EXPECT_EQ(spr_ind_g2("spr_g2_lightblue"), "");
  EXPECT_EQ(color_for_brush_g2("spr_g2_gray_c"), "grey");
  EXPECT_EQ(color_for_brush_g2("spr_g2_lightblue_c"), "cyan");
  EXPECT_EQ(color_for_brush_g2("spr_other"), "white");
  EXPECT_EQ(get_sound_of_sprite_g2("spr_g2_blue", 1), "en_gd_blue_wave");
  // Blue has a fourth picture, index 3, with an Italian clip; red stops at index 2.
  EXPECT_EQ(get_sound_of_sprite_g2("spr_g2_blue", 3), "it_gd_blue_jeans");
  EXPECT_EQ(get_sound_of_sprite_g2("spr_g2_red", 3), "");
  EXPECT_EQ(get_sound_of_sprite_g2("spr_g2_turquoise", 0), "en_gd_turquoise_lizard");
  EXPECT_EQ(get_sound_of_sprite_g2("spr_g2_turquoise_c", 0), "");
  // Every object's voice exists.
  for (const char* c : g2test::kColours) {
    const int frames = std::string(c) == "blue" ? 4 : 3;
    for (int v = 0; v < frames; ++v) {
      EXPECT_NE(sound_named(get_sound_of_sprite_g2(std::string("spr_g2_") + c, v)), -1) << c << v;
    }
  }
}

TEST(G2Cards, OverManyTasksTheRightCardAndTwoOtherColours) {
  Room r;
  r.enter();
  for (int level = 0; level < g2::kLevels; ++level) {
    std::set<int> positions;
    for (int task = 0; task < 8; ++task) {
      SCOPED_TRACE(level);
      // The save has to be in place before the restart, since the level is read as the room
      // starts.
      r.game->write_file("save_progress", g2test::level_save(level));
      r.restart();
      // Card 3 comes 60 frames into a task, so it is there after this.
      r.step(61);
      ASSERT_NE(r.card(3), nullptr);
      const g2_item* right = r.right_card();
      ASSERT_NE(right, nullptr);
      EXPECT_EQ(right->image_set, choose_right_color_g2(level));
      positions.insert(right->my_numb);
      const std::vector<g2_item*> wrong = r.wrong_cards();
      ASSERT_EQ(wrong.size(), 2u);
      EXPECT_NE(wrong[0]->image_set, wrong[1]->image_set);
      for (const g2_item* w : wrong) {
        EXPECT_NE(w->image_set, "spr_g2_lightblue_c");
        EXPECT_NE(w->image_set, "spr_g2_turquoise_c");
        EXPECT_NE(w->image_set, choose_right_color_g2(level));
      }
      for (int k = 1; k <= 3; ++k) {
        EXPECT_GE(r.card(k)->image_index, 0);
        // Blue's fourth picture must not turn up in English, hence 2 for all colours.
        EXPECT_LE(r.card(k)->image_index, 2);
        EXPECT_EQ(r.card(k)->image_speed, 0);
      }
    }
    // Were the three places equally likely, eight tasks would all share one with a chance of
    // 3/3^8, or 1 in 2187.
    EXPECT_GT(positions.size(), 1u) << level;
  }
}

TEST(G2Cards, ItalianBlueShowsNoWaveAndSometimesTheJeans) {
  g2test::Setup s;
  s.lang = "it";
  Room r(s);
  r.enter();
  std::set<int> variants;
  for (int task = 0; task < 40; ++task) {
    r.game->write_file("save_progress", g2test::level_save(3));
    r.restart();
    r.step(61);
    const g2_item* right = r.right_card();
    ASSERT_NE(right, nullptr);
    variants.insert(static_cast<int>(right->image_index));
    for (const g2_item* w : r.wrong_cards()) {
      if (w->image_set == "spr_g2_blue_c") {
        EXPECT_NE(w->image_index, 1);
      }
    }
  }
  // Level 3 is blue. Index 1, the wave, must be missing, and each of the other three must have
  // come up within the 40 tasks.
  EXPECT_EQ(variants, (std::set<int>{0, 2, 3}));
  EXPECT_EQ(get_sound_of_sprite_g2(spr_ind_g2("spr_g2_blue_c"), 3), "it_gd_blue_jeans");
}

}  // namespace
