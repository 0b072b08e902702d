#pragma once
// The game-over cycle shared by the mini-games: what the child sees between two
// rounds and the start of the next round of the same game.
//
// Every second round end, starting with the second of the run, brings the bear
// celebration `game_over`; the others a fade (for the games that ask for it) or an
// immediate restart. On the way to the restart the rounds since the last interstitial
// are counted (`inter_game_ctn`) and, from the fifth on, the interstitial gate is asked.
#include <functional>
#include <string>

// A round is finished. `with_fade` asks for the fade instead of an immediate restart
// on the rounds without celebration. Nothing while a celebration is up.
void create_game_over(bool with_fade = false);

// The room's own step, the round count and the interstitial attempt, then the
// restart of `room` (always the current room).
void game_over_restart(const std::string& room);

// A room's step before the round is counted; returning true ends the cycle there
// (no count, no restart). Each game registers its own; the race's is built in.
using GameOverStep = std::function<bool()>;
void set_game_over_step(const std::string& room, GameOverStep step);
