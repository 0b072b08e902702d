#pragma once
// The colour and scene scheduler. Before each short `choose_color_game` draws the target
// colour by weight from the learning store, turns the short into the introduction scene
// 7 for a colour not introduced yet (or puts an introduced one in its place when the
// last introduction is too recent), takes the scene from the end of the queue while
// keeping each colour out of the scenes excluded for it, and gives scene 19 its second
// colour. `create_colors_list` then gives a scene its colours. Every random choice comes
// from the engine's generator, so a seeded run repeats.
#include <vector>

#include "shorts/core/shorts_globals.h"

// True when the colour is never the target of the scene (both light blues alike).
bool short_color_excluded(int colour, int scene);
// Scene 19's second colour for a target; pink, purple and brown choose between two at
// equal chance, and the light blue follows the language in force. kNoColour for a value
// outside the palette.
int get_second_col(int colour);

// The draw over the window's weights: the first index whose running sum reaches the
// roll, skipping weights of 0 while the total is above 0; index 0 when the total is 0.
int shorts_draw_pick(const std::vector<double>& weights, double roll);

// Picks the next short: sets `short_color`, `short_color_name`, `short_second_color`,
// `short_game_num`, `col_pool` and `cnt_after_rm_short_7`, takes the scene out of the
// queue in memory (saving the store only when it has to deal a new cycle) and returns
// the scene, 0 to 19.
int choose_color_game();

// A new list of colours for a scene, in random order: `distractors` places of palette
// colours other than the target and the four forbidden values (scenes 4, 8 and 12 put
// each distractor in more than once), then `copies` of the target.
std::vector<int> create_colors_list(int distractors, int copies, int f1 = kNoColour, int f2 = kNoColour,
                                    int f3 = kNoColour, int f4 = kNoColour);
