/*
 * Takes a card from its arrival through a tap to the face shown over it. Four timers pace it: open
 * the taps, publish the hint's target, show the face, and end the task when voice is off. A tap
 * queues the sounds, lays a brush stroke and starts a cross-fade from outline to coloured picture.
 * A wrong card leaves the task running; the right one sets `current_answer`, which closes the
 * other cards and the sample.
 */
#include "colour_games/g2/g2_item.h"

#include <algorithm>
#include <vector>

#include "colour_games/g2/g2_brush.h"
#include "colour_games/g2/g2_game.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/game_over/create_game_over.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/play_list.h"
#include "shell/sound/snd.h"

namespace {

constexpr int kAppearSounds = 5;
constexpr int kTapSounds = 5;
constexpr int kRightSounds = 3;
constexpr int kWrongSounds = 3;
constexpr int kPraises = 10;
// The draw has eleven outcomes and four of them pass, so a praise comes in 4 of 11 cases.
constexpr int kPraiseDraw = 10;  // a praise comes when a draw of 0 to 10 is at most 3
constexpr int kPraiseAtMost = 3;

std::string numbered(const char* name, int count) {
  return name + std::to_string(plat::eng().rng().irandom_range(1, count));
}

double clamp01(double a) { return std::clamp(a, 0.0, 1.0); }

}  // namespace

// --- g2_item ---

void g2_item::on_create() {
  plat::Engine& e = plat::eng();
  // `image_set` must already be filled in by the creator; it also decides whether this is the
  // right card.
  sprite_index = e.gfx().find_image(image_set);
  image_speed = 0;
  clicked = false;
  show = false;
  smile_ind = -1;
  alpha1 = 1;
  alpha2 = 0;
  change_image = false;
  snd(numbered("gc_item_appears_", kAppearSounds));
  // The block is shared, so card 1's timer opens all cards: at frame 90, 30 frames after card 3
  // arrives.
  alarm[0] = g2::kUnblockDelay;
  alarm[1] = g2::kPublishDelay;
  button_parent::on_create();
}

bool g2_item::right() const {
  // Worked out anew from the level at each call, so the level must stay unchanged while the cards
  // stand.
  return image_set == choose_right_color_g2(static_cast<int>(g2_globals().g2_current_level));
}

void g2_item::on_timer(int n) {
  if (n == 0) {
    g2_globals().block_after_restart_g2 = false;
  } else if (n == 1) {
    if (right()) {
      HintGlobals& h = hint_globals();
      h.good_x = x;
      h.good_y = y;
    }
  } else if (n == 2) {
    smile_ind = right() ? 1 : 0;
    show = true;
  } else if (n == 3) {
    create_game_over();
  }
}

void g2_item::on_step() {
  button_parent::on_step();
  // The fade spans 34 steps of 0.03, and the values keep running past 0 and 1 afterwards;
  // `on_draw` clamps them.
  if (change_image) {
    alpha1 -= g2::kFadeStep;
    alpha2 += g2::kFadeStep;
  }
}

void g2_item::on_touch_press() {
  const G2Globals& g = g2_globals();
  // `clicked` closes this card alone, so after a wrong tap the remaining cards can still be tried.
  if (g.block_after_restart_g2 || g.current_answer || clicked || change_image) return;
  button_parent::on_touch_press();
}

void g2_item::on_user_event(int n) {
  if (n == 15) tap();
}

void g2_item::tap() {
  plat::Engine& e = plat::eng();
  clicked = true;
  show = false;
  alarm[2] = g2::kFaceDelay;
  // The list is in playing order: the tap sound, then right or wrong, then for the right card its
  // object's name and perhaps a praise.
  std::vector<int> list{sound_named(numbered("gc_item_tap_", kTapSounds))};
  const bool is_right = right();
  if (is_right) {
    e.user_event_all<analytics>(1);
    list.push_back(sound_named(numbered("gc_right_", kRightSounds)));
    list.push_back(sound_named(get_sound_of_sprite_g2(spr_ind_g2(image_set), static_cast<int>(image_index))));
    if (!shell_globals().game_over_show && e.rng().irandom(kPraiseDraw) <= kPraiseAtMost) {
      list.push_back(sound_named(numbered("en_gc_inspiration_", kPraises)));
    }
    // One of two routes ends the task: the end of the sound list with voice on, or timer 3 after
    // 180 frames with voice off.
    if (shell_globals().voice != 0) {
      play_list(std::move(list), [](const std::vector<plat::Value>&) { create_game_over(); });
    } else {
      alarm[3] = g2::kVoiceOffEnd;
    }
  } else {
    list.push_back(sound_named(numbered("gc_wrong_", kWrongSounds)));
    play_list(std::move(list));
  }
  const std::string skin = color_for_brush_g2(image_set);
  // The brush reads its skin while being created, so it is set through the initializer and not
  // afterwards.
  e.create<g2_brush>(x, y, e.layer_depth("Brush"), [&skin](g2_brush& b) { b.skin = skin; });
  change_image = true;
  if (is_right) g2_globals().current_answer = true;
}

void g2_item::on_draw() {
  plat::Graphics& g = plat::eng().gfx();
  // The coloured picture lies under the outline and uses the same frame, so both show the same
  // object throughout the fade. A missing image is skipped.
  const int coloured = g.find_image(spr_ind_g2(image_set));
  if (coloured != -1) g.draw_image(coloured, image_index, x, y, image_xscale, image_yscale, 0, plat::kWhite, clamp01(alpha2));
  if (sprite_index != -1) {
    g.draw_image(sprite_index, image_index, x, y, image_xscale, image_yscale, 0, plat::kWhite, clamp01(alpha1));
  }
  if (show) {
    const int smile = g.find_image(kSmile);
    if (smile != -1) g.draw_image(smile, smile_ind, x, y - g2::kFaceUp);
  }
}

// --- g2_item_3 ---

void g2_item_3::on_create() {
  // The last card to arrive starts the wait for the hint, so the 600 frames begin once all three
  // are on the table.
  g2_item::on_create();
  hint_globals().help = false;
  if (controller_hand_help* c = plat::eng().first<controller_hand_help>()) c->alarm[0] = g2::kHintDelay;
}
