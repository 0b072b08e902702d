/*
 * Picks the next picture by looking for saved PNG files, so a picture counts as painted once a tap
 * has saved its image. A press flags the analytics object and leaves the rest to the parent; the
 * room change waits for user event 15. That event stores the new number in `col_numb` before the
 * room is entered, because the picture reads it on creation.
 */
#include "colour_games/g5/btn_next.h"

#include <algorithm>

#include "colour_games/g5/picture.h"
#include "platform/files/files.h"
#include "platform/runtime/engine.h"
#include "services/ads/show_inter_transition.h"
#include "services/analytics/analytics.h"
#include "shell/game_over/restart_game.h"
#include "shell/globals.h"

namespace {
constexpr int kPictures = 20;
constexpr double kScale = 0.8;
constexpr double kFadeIn = 0.1;  // alpha a frame
}  // namespace

std::vector<int> g5_unpainted() {
  std::vector<int> out;
  for (int n = 0; n < kPictures; ++n) {
    if (!plat::file_exists(g5_file(n, ".png"))) out.push_back(n);
  }
  return out;
}

void btn_next::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_btn_next");
  image_xscale = -kScale;
  image_yscale = kScale;
  image_index = 0;
  image_speed = 0;
  image_alpha = 0;
  button_parent::on_create();
}

void btn_next::on_step() {
  button_parent::on_step();
  image_alpha = std::min(1.0, image_alpha + kFadeIn);
}

void btn_next::on_touch_press() {
  if (analytics* a = plat::eng().first<analytics>()) a->g5_next = true;
  button_parent::on_touch_press();
}

void btn_next::on_user_event(int n) {
  if (n != 15) return;
  plat::Engine& e = plat::eng();
  const std::vector<int> open = g5_unpainted();
  // An empty list has nothing to choose from, so the number is then drawn from 0 to 19.
  shell_globals().col_numb =
      open.empty() ? static_cast<double>(e.rng().irandom_range(0, kPictures - 1)) : e.rng().choose(open);
  if (!show_inter_transition(1, "room_g5", true)) restart_game("room_g5");
}
