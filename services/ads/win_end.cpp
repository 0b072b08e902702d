/*
 * Covers the finished game with the paws animation, asks for an interstitial behind it and goes to
 * the main menu. on_step waits for the covering frame, then covered either asks Mediation or
 * raises event 1 at once. Event 1, from the answer or from timer 0, changes the room and lets the
 * paws play on over the menu until their end destroys the instance.
 */
#include "services/ads/win_end.h"

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/ads/Mediation.h"
#include "shell/services_globals.h"
#include "shell/view/load_sprite.h"
#include "shell/touch/mtObj.h"
#include "shell/touch/mtPool.h"
#include "shell/boot/room_goto_f.h"

void win_end::on_create() {
  plat::Engine& e = plat::eng();
  persistent = true;
  ps = false;
  // Touch stays off for the life of this instance; on_destroy turns it on again, so every way out
  // must end in a destroy.
  e.with<mtObj>([](mtObj& o) { o.mt_enable = false; });
  if (Mediation* m = e.first<Mediation>()) m->user_event(0);

  depth = kDepth;
  plat::Graphics& g = e.gfx();
  const int image = load_animation(kPaws);
  has_paws_ = image != g.gear() && plat::skeletons().is_skeleton(image);
  if (has_paws_) {
    sprite_index = image;
    g.set_image_origin(image, g.image_width(image) / 2.0, g.image_height(image) / 2.0);
    const plat::SkeletonState* s = plat::skeletons().state(*this);
    // Paws that never reach the covering frame are as good as none.
    if (!s || s->frame_count(s->animation()) <= kCoverFrame) {
      delete_paws();
      has_paws_ = false;
    }
  }
  image_speed = kSpeed;
  if (e.room_name() == "room_g14") image_xscale = image_yscale = kScaleG14;
  // Looked up by name, so a game without this type simply skips the step.
  if (const plat::ObjectType* flask = plat::TypeRegistry::get().find("race_flask")) {
    e.with_type(*flask, [](plat::Instance& i) { i.visible = false; });
  }
}

void win_end::on_step() {
  // Centred anew each step, since the view can change with the room.
  const plat::View& v = plat::eng().view();
  x = v.x + v.w / 2;
  y = v.y + v.h / 2;
  if (ps) return;
  if (has_paws_) {
    const plat::SkeletonState* s = plat::skeletons().state(*this);
    if (s && s->frame() < kCoverFrame) return;
  }
  covered();
}

void win_end::covered() {
  ps = true;
  if (has_paws_) plat::skeletons().stop_on_frame(*this, kCoverFrame);
  image_speed = 0;
  Mediation* m = plat::eng().first<Mediation>();
  if (services_globals().ad == 0 || !m) {
    user_event(1);
    return;
  }
  // Tests what event 10 would refuse, so the player does not sit through the answer wait for an ad
  // that cannot come.
  if (!m->time_inter || !m->int_load || m->inter_pending()) {
    if (!m->int_load) m->alarm[5] = Mediation::kInterReload;
    user_event(1);
    return;
  }
  // Covers a silent SDK and a failed show: in both cases nobody raises event 1.
  alarm[0] = kAnswerWait;
  m->cb_obj = id();
  m->cb_ev = 1;
  m->user_event(10);
}

void win_end::on_timer(int n) {
  if (n != 0) return;
  if (Mediation* m = plat::eng().first<Mediation>()) m->resume_after_silence();
  user_event(1);
}

void win_end::on_user_event(int n) {
  // The answer and the timer can both lead here; only the first may change the room.
  if (n != 1 || leaving_) return;
  leaving_ = true;
  alarm[0] = -1;
  if (Mediation* m = plat::eng().first<Mediation>()) m->clear_callback();
  image_speed = kSpeed;
  image_xscale = image_yscale = 1;
  plat::Engine& e = plat::eng();
  room_goto_f(services_globals().main_menu_room);
  // No menu to go to and no paws to play: touch must come back all the same.
  if (!has_paws_ && !e.room_change_pending()) e.destroy(this);
}

void win_end::on_animation_end() {
  // Before the leave, an ending animation must not destroy the instance, or the menu would never
  // be opened.
  if (!leaving_) return;
  delete_paws();
  plat::eng().destroy(this);
}

void win_end::on_room_start() {
  // Without paws there is nothing to play over the menu.
  if (leaving_ && !has_paws_) plat::eng().destroy(this);
}

// May run more than once, as on_destroy calls it again: sprite_index -1 marks the paws as already
// unloaded.
void win_end::delete_paws() {
  plat::Graphics& g = plat::eng().gfx();
  if (sprite_index >= 0 && plat::skeletons().is_skeleton(sprite_index)) plat::skeletons().unload(g, sprite_index);
  sprite_index = -1;
  skeleton.reset();
}

void win_end::on_destroy() {
  plat::Engine& e = plat::eng();
  delete_paws();
  // The banner hidden at creation is placed again on the next frame, if the current room has one.
  if (Mediation* m = e.first<Mediation>()) m->alarm[3] = 1;
  e.with<mtObj>([](mtObj& o) { o.mt_enable = true; });
  e.with<mtPool>([](mtPool& p) { p.enable = true; });
}
