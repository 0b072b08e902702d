/*
 * Creates the chain player, runs follow-up routines and speaks colour names. `play_list` only
 * fills in a `player`; that instance starts the sounds from its own steps and calls `execute_list`
 * when the chain is over.
 */
#include "shell/sound/play_list.h"

#include "platform/runtime/engine.h"
#include "shell/colours/cols.h"
#include "shell/sound/player.h"
#include "shell/sound/snd.h"

namespace {

constexpr std::size_t kMaxArgs = 5;
constexpr double kColourNameGain = 2;

}  // namespace

player* play_list(std::vector<int> sounds, ListScript script, std::optional<std::vector<plat::Value>> args) {
  return plat::eng().create<player>(-1000, -1000, 0, [&](player& p) {
    p.list.assign(sounds.begin(), sounds.end());
    p.script = std::move(script);
    p.args = std::move(args);
  });
}

void execute_list(const ListScript& script, const std::optional<std::vector<plat::Value>>& args) {
  if (!script) return;
  if (!args) {
    // An absent list and an empty one look the same to the script: both arrive as an empty vector.
    script({});
  } else if (args->size() <= kMaxArgs) {
    script(*args);
  }
}

int play_color_name(int row) {
  const auto r = cols.row(row);
  // A table row whose clip name is empty gets the white clip too.
  const std::string clip = r && !r->clip.empty() ? std::string(r->clip) : "en_gc_white";
  const int voice = snd(sound_named(clip), false, false, true);
  if (voice != plat::kNoSound) game_audio().set_gain(voice, kColourNameGain);
  return voice;
}
