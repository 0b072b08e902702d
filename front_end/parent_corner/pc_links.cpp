#include "front_end/parent_corner/pc_links.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/engine.h"
#include "platform/runtime/settings.h"
#include "shell/sound/snd.h"

std::string terms_of_use_link() {
  return plat::eng().global<plat::Settings>().text("links", "terms_of_use");
}

std::string other_games_link() {
  return plat::eng().global<plat::Settings>().text("links", "other_games");
}

int click_frames() {
  const double frames =
      game_audio().length(sound_named("snd_click")) * plat::kFps;
  // A tolerance keeps an exact whole number of frames from rounding up once
  // more.
  return std::max(1, static_cast<int>(std::ceil(frames - 1e-6)));
}
