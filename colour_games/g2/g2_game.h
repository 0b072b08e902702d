#pragma once
// The right-picture game's state and lookups. A task asks for the picture of one
// colour among three cards; the level is that colour as a table row, 0 to 11, where
// row 11 is the language's twelfth colour (turquoise in "en" and "fr", light blue
// elsewhere). The level is kept in "save_progress" [progress] "game2".
//
// A card's colour is named by its outline set ("spr_g2_purple_c"); the coloured set
// of the same objects drops the "_c" ("spr_g2_purple"). Frames are picture variants:
// three per set, four for the blue sets (variant 3 the jeans).
#include <string>

#include "platform/runtime/engine.h"

namespace g2 {
constexpr int kLevels = 12;            // table rows 0 to 11
constexpr int kWrongColours = 11;      // rows 0 to 10 can be wrong cards
constexpr int kCreateSpeed = 30;       // frames between cards
constexpr int kUnblockDelay = 90;      // frames from a card's creation to open taps
constexpr int kPublishDelay = 60;      // frames from the right card's creation to the hint's target
constexpr int kHintDelay = 600;        // frames from card 3 to the hint
constexpr int kFaceDelay = 90;         // frames from a tap to the face
constexpr int kVoiceOffEnd = 180;      // frames from the right tap to the task end with voice off
constexpr double kFadeStep = 0.03;     // the cross-fade's step per frame
constexpr double kSampleX = 528, kSampleY = 97;
constexpr double kCardY = 320;
constexpr double kCardX[3] = {192, 512, 832};
constexpr double kFaceUp = 120;        // the face stands this far above the card's origin
}  // namespace g2

struct G2Globals {
  double g2_current_level = 0;          // the asked colour, table row 0 to 11
  bool block_after_restart_g2 = false;  // taps refused while the cards arrive
  bool current_answer = false;          // the right card was tapped
};

inline G2Globals& g2_globals() { return plat::eng().global<G2Globals>(); }

// The outline set of a table row (0 to 12); row 11 follows the turquoise rule. ""
// for any other row.
std::string choose_right_color_g2(int row);
// The coloured set of an outline set; "" for anything that is not one.
std::string spr_ind_g2(const std::string& outline_set);
// The brush skin of an outline set; "white" for anything else.
std::string color_for_brush_g2(const std::string& outline_set);
// A random picture variant of an outline set: 0, 1 or 2; for the blue set in "it"
// one of 0, 2 and 3 (no wave, maybe the jeans).
int choose_img_ind_g2(const std::string& outline_set);
// The object's voice clip of a coloured set and variant; "" for anything else.
std::string get_sound_of_sprite_g2(const std::string& coloured_set, int variant);
// A level above 11 becomes 0.
void check_after_change_lng();
// Writes the level to "save_progress" [progress] "game2", keeping the other keys.
void save_data_g2();

// The stored level: 0 without the file, without the key, or for anything that is
// not a whole number from 0 to 11.
double load_g2_level();
// The table row of the sample's frame for a level: 12 for level 11 in "en" and "fr".
int sample_frame_g2(int level);
// The question's clip for a level ("en_gr_grey_picture").
std::string question_clip_g2(int level);
