#pragma once
// The interstitial gate: true when an interstitial follows now, the transition
// `inter_transition` having been created and initialised with the three values; false
// otherwise, and the caller goes on by itself.
//
// Yes needs ads on, `Mediation`'s interval over and an interstitial loaded. With ads on
// and the interval over but nothing loaded it reports "ads_counter" / "no_fill" /
// "inter" and has `Mediation` reload in 2 s. While a shown interstitial is still
// unanswered, or a transition is already under way, it answers no and sends nothing.
#include <string>

bool show_inter_transition(int mode = 0, const std::string& room = "", bool restart = false);
