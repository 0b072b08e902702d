/*
 * Advances the chain by polling in `on_step`, while a sampling cycle shared with timer 0 watches
 * for a position that stands still. Both ways of ending go through timer 1, which runs the script
 * and destroys the player.
 */
#include "shell/sound/player.h"

#include "platform/runtime/engine.h"
#include "shell/sound/snd.h"

namespace {

constexpr int kSampleFrames = 10;
constexpr int kGiveUpFrames = 2 * plat::kFps;

}  // namespace

void player::on_step() {
  plat::Audio& a = game_audio();
  if (check_timeout > 0 && --check_timeout == 0) {
    check_timeout = -1;
    prev_track_pos = a.position(playing);
    alarm[0] = kSampleFrames;
  }
  if (playing == -1 || !a.is_playing(playing)) {
    if (!list.empty()) {
      // A sound that `snd` refuses leaves -1 here, so the next step moves on to the following one.
      playing = snd(list.front());
      list.pop_front();
    } else {
      alarm[1] = 1;
    }
  }
}

void player::on_timer(int n) {
  if (n == 0) {
    check_timeout = kSampleFrames;
    if (game_audio().position(playing) == prev_track_pos && bol) {
      // Cleared so the give-up is armed once; arming it at each stuck sample would restart its
      // countdown.
      bol = false;
      alarm[1] = kGiveUpFrames;
    }
  } else if (n == 1) {
    execute_list(script, args);
    plat::eng().destroy(this);
  }
}
