/*
 * Translates between rows of the colour table, recipe numbers and names. The room's creation code
 * stores the result of build_map_col for the visit, and each task set-up reads its recipe from
 * there. The seventh recipe and its voice both depend on turquoise_rule, so they agree as long as
 * the language stays the same during a visit.
 */
#include "colour_games/g7/g7_recipes.h"

#include "shell/colours/cols.h"
#include "shell/sound/snd.h"

namespace {

// These numbers index the rows of cols, so a change in the table's order must be repeated here.
enum Row { kPurple = 0, kOrange = 1, kBlack = 2, kBlue = 3, kBrown = 4, kGray = 5, kGreen = 6,
           kPink = 7, kRed = 8, kWhite = 9, kYellow = 10, kLightBlue = 11, kTurquoise = 12 };

int value(int row) { return cols.row(row)->value; }

G7Recipe recipe(int target, int first, int second) { return {value(target), value(first), value(second)}; }

}  // namespace

std::array<G7Recipe, 7> build_map_col() {
  const bool turquoise = turquoise_rule() == kTurquoise;
  return {
      recipe(kPurple, kRed, kBlue),
      recipe(kPink, kWhite, kRed),
      recipe(kGray, kBlack, kWhite),
      recipe(kGreen, kBlue, kYellow),
      recipe(kOrange, kRed, kYellow),
      recipe(kBrown, kGreen, kRed),
      turquoise ? recipe(kTurquoise, kGreen, kBlue) : recipe(kLightBlue, kWhite, kBlue),
  };
}

int get_sound_g7(int recipe) {
  static constexpr const char* kTargets[] = {"purple", "pink", "gray", "green", "orange", "brown"};
  std::string name = "purple";
  // Recipes count from 1 and the array from 0: recipe 3 reads entry 2, "gray".
  if (recipe >= 1 && recipe <= 6) name = kTargets[recipe - 1];
  if (recipe == 7) name = turquoise_rule() == kTurquoise ? "turquoise" : "lightblue";
  return snd("en_g7_lets_mix_" + name);
}

std::string color_for_g7(int v) {
  struct Name {
    int row;
    const char* name;
  };
  // The names are for analytics only: gray is "grey" here but "gray" in the voice clip's name.
  static constexpr Name kNames[] = {{kGreen, "green"}, {kOrange, "orange"}, {kPurple, "purple"},
                                    {kBrown, "brown"}, {kPink, "pink"},     {kGray, "grey"},
                                    {kTurquoise, "turquoise"}, {kLightBlue, "lightblue"}};
  for (const Name& n : kNames) {
    if (value(n.row) == v) return n.name;
  }
  return "";
}
