#pragma once
// The parent corner's web addresses and the wait its openers share.
#include <string>

// Platform settings [links] terms_of_use and [links] other_games; "" when
// unset.
std::string terms_of_use_link();
std::string other_games_link();

// The click `snd_click` in whole frames, rounded up; at least 1.
int click_frames();
