// The controller of the introduction scene (declared with the other controllers in
// shorts/core/short_contr.h).
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shorts/core/scene_helpers.h"
#include "shorts/core/short_anim.h"
#include "shorts/core/short_contr.h"
#include "shorts/core/short_presenter.h"
#include "shorts/core/shorts_globals.h"
#include "shorts/scenes/introduction/short_7_dog.h"

namespace {

constexpr double kButtonDx = -240, kButtonDy = 240;  // from the stage centre, stage units
constexpr double kHintDx = -240, kHintDy = 270;
constexpr double kHintAngle = -50;
// The button's touch area in its image's pixels: from the button over the stage, where
// the dog stands, so that a tap on the dog is a press.
constexpr plat::MaskRect kTouchArea{-5, -500, 635, 140};

// The touch area on the button's own image; a placeholder (shared by every failed
// image) is left alone and the button gets a mask image of its own.
void set_touch_area(short_choice_btn& b) {
  plat::Graphics& g = plat::eng().gfx();
  if (b.sprite_index != g.gear()) {
    g.set_image_mask(b.sprite_index, plat::MaskBounds::Manual, kTouchArea);
    return;
  }
  const plat::ImageInfo* gear = g.image_info(g.gear());
  if (!gear) return;
  plat::ImageInfo mask;
  mask.name = "spr_short_8_btn1_mask";
  mask.width = gear->width;
  mask.height = gear->height;
  mask.xorig = gear->xorig;
  mask.yorig = gear->yorig;
  mask.bounds = plat::MaskBounds::Manual;
  mask.manual = kTouchArea;
  b.mask_index = g.add_image(mask);
  shell_globals().loaded_resources.push_back(b.mask_index);
}

}  // namespace

void short_7_contr::make_pieces() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  auto* d = e.create<short_7_dog>(x, y, 0);
  d->contr = id();
  dog = d->id();

  auto* b = e.create<short_choice_btn>(g.g_x + kButtonDx * s, g.g_y + kButtonDy * s, -2);
  b->mt_enable = g.is_game_restart;
  b->correct = true;
  b->par_id = id();
  b->sprite_index = load_sprite("spr_short_8_btn1", "shorts/short_8/1.png");
  set_touch_area(*b);
  button = b->id();
}

void short_7_contr::on_shutters_open() {
  if (auto* d = plat::eng().find_as<short_7_dog>(dog)) d->scale_state = 1;
}

void short_7_contr::set_pieces_touch(bool on) {
  if (auto* b = plat::eng().find_as<short_choice_btn>(button)) b->mt_enable = on;
}

bool short_7_contr::goal_reached() const { return cnt >= 2; }
double short_7_contr::bar_count() const { return cnt; }

void short_7_contr::answer_pressed(short_choice_btn&) {
  const double s = shorts_globals().g_scale;
  auto* d = plat::eng().find_as<short_7_dog>(dog);
  if (d && d->image_xscale > s + kShortTolerance) d->scale_state = -1;
  snd("snd_short_all_yes");
}

void short_7_contr::on_hand_voice_end() {
  auto* d = plat::eng().find_as<short_7_dog>(dog);
  if (d && short_get_anim(*d) == "idle_2") short_set_anim(*d, "idle_1");
}

void short_7_contr::hint_cue() {
  plat::Engine& e = plat::eng();
  const ShortsGlobals& g = shorts_globals();
  const double s = g.g_scale;
  call_short_help_hand(hint_voice(), g.g_x + kHintDx * s, g.g_y + kHintDy * s);
  if (auto* h = e.first<short_hand_help>()) {
    h->image_angle = kHintAngle;
    h->image_xscale = -s;
  }
  if (auto* b = e.find_as<short_choice_btn>(button)) {
    b->cnt = 0;
    b->help = true;
    b->mt_enable = true;
  }
  auto* d = e.find_as<short_7_dog>(dog);
  if (d && shell_globals().voice != 0) short_set_anim(*d, "idle_2");
}

void short_7_contr::on_timer(int n) {
  short_contr::on_timer(n);
  if (n != 9) return;
  plat::Engine& e = plat::eng();
  if (auto* b = e.find_as<short_choice_btn>(button)) b->help = true;
  if (auto* d = e.find_as<short_7_dog>(dog)) d->alarm[10] = kZoomOutAfter;
}

void short_7_contr::on_user_event(int n) {
  if (n != 0) {
    short_contr::on_user_event(n);
    return;
  }
  ++cnt;
  auto* d = plat::eng().find_as<short_7_dog>(dog);
  if (cnt == 1) {
    if (d) short_set_anim(*d, "dog_barking");
    snd("snd_short_8_bark");
  } else if (cnt == 2) {
    if (d) short_set_anim(*d, "action2");
    snd("snd_short_8_bark_final");
  }
  if (const int loop = sound_named("snd_short_8_dog"); loop >= 0) game_audio().stop(loop);
}
