/*
 * Steps through the animations "start", "idle" and "end", each begun when the one before is over.
 * After "idle" it registers with Mediation and asks for an ad, then stands still until event 1,
 * raised by Mediation or by its own timer 0. In mode 0 the room change back follows "end"; in mode
 * 1 the room changes first and "end" plays over it.
 */
#include "services/ads/inter_transition.h"

#include <algorithm>

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "services/ads/Mediation.h"
#include "shell/game_over/restart_game.h"
#include "shell/boot/room_goto_f.h"
#include "shell/dialogs/screen_locker.h"
#include "shell/view/setup_view.h"

void inter_transition::on_create() {
  plat::Engine& e = plat::eng();
  persistent = true;
  mode = 0;
  goto_room.clear();
  call_game_restart = false;
  spr_bg = -1;
  bg_scale = 1;
  depth = kDepth;
  x = e.gui_w() / 2;
  y = e.gui_h() / 2;
  const int image = e.gfx().find_image("spr_transition");
  has_skeleton_ = image >= 0 && plat::skeletons().is_skeleton(image);
  sprite_index = has_skeleton_ ? image : -1;
  play("start");

  // Hides the banner while the transition covers the screen.
  if (Mediation* m = e.first<Mediation>()) m->user_event(0);

  screen_locker* l = e.create<screen_locker>(0, 0, kDepth);
  l->visible = false;
  l->persistent = true;
  l->depth = kDepth;
  locker = l->id();
}

void inter_transition::init(int new_mode, const std::string& room, bool restart) {
  plat::Engine& e = plat::eng();
  mode = new_mode;
  if (mode == 0) {
    plat::Graphics& g = e.gfx();
    // Taken before the room change, while the surface still holds the game's picture.
    spr_bg = g.image_from_surface(g.surface_width() / 2.0, g.surface_height() / 2.0);
    const ViewGlobals& v = view_globals();
    const double sw = std::max(1, g.surface_width()), sh = std::max(1, g.surface_height());
    // The larger ratio covers both sides: a view of 800 x 600 over a surface of 400 x 400 gives
    // max(2, 1.5) = 2.
    bg_scale = std::max(v.view_width / sw, v.view_height / sh);
    goto_room = e.room_name();
    if (plat::RoomDef* r = e.room()) e.set_room_persistent(*r, true);
    // Directly: no images are freed and `room_next_` stays the game's.
    e.room_goto(kWaitRoom);
  } else {
    goto_room = room;
    call_game_restart = restart;
  }
}

void inter_transition::play(const std::string& animation) {
  animation_ = animation;
  image_speed = 1;
  if (!has_skeleton_) return;
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) s->set_animation(animation);
}

void inter_transition::on_step() {
  // Without its animation every stage lasts one frame, so the road never hangs on the art.
  if (!has_skeleton_ && image_speed != 0) animation_done();
}

void inter_transition::on_animation_end() {
  if (image_speed != 0) animation_done();
}

void inter_transition::animation_done() {
  plat::Engine& e = plat::eng();
  if (animation_ == "start") {
    play("idle");
  } else if (animation_ == "idle") {
    if (Mediation* m = e.first<Mediation>()) {
      // Registered before the ask, so the answer finds whom to call.
      m->cb_obj = id();
      m->cb_ev = 1;
      m->user_event(10);
    }
    // Speed 0 holds the picture and keeps on_step and on_animation_end from advancing the stages.
    image_speed = 0;
    alarm[0] = kAnswerWait;
  } else if (animation_ == "end") {
    image_speed = 0;
    if (mode == 0) {
      e.room_goto(goto_room);
    } else {
      e.destroy(this);
    }
  }
}

void inter_transition::on_timer(int n) {
  if (n != 0) return;
  if (Mediation* m = plat::eng().first<Mediation>()) m->resume_after_silence();
  user_event(1);
}

void inter_transition::on_user_event(int n) {
  // Once "end" has begun, a second call would restart it and, in mode 1, change the room again.
  if (n != 1 || animation_ == "end") return;
  if (Mediation* m = plat::eng().first<Mediation>()) m->clear_callback();
  alarm[0] = -1;
  play("end");
  if (mode == 1) {
    if (call_game_restart) {
      restart_game(goto_room);
    } else {
      room_goto_f(goto_room);
    }
  }
}

void inter_transition::on_room_start() {
  plat::Engine& e = plat::eng();
  // Only the return of mode 0 ends here. The room loses its persistence again, so that later
  // visits start it afresh.
  if (mode != 0 || e.room_name() == kWaitRoom) return;
  if (plat::RoomDef* r = e.room()) e.set_room_persistent(*r, false);
  e.destroy(this);
}

void inter_transition::on_destroy() {
  plat::Engine& e = plat::eng();
  if (spr_bg >= 0) e.gfx().delete_image(spr_bg);
  spr_bg = -1;
  // The locker is persistent too and would go on taking presses if left behind.
  e.destroy(locker);
}

void inter_transition::on_draw_gui() {
  if (spr_bg >= 0) plat::eng().gfx().draw_image(spr_bg, 0, x, y, bg_scale, bg_scale);
  if (sprite_index >= 0) draw_self();
}
