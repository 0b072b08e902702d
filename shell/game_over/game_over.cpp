/*
 * Runs the celebration as a chain of animation ends. come_in starts "action_1", whose end leads to
 * "idle"; a press there starts "action_2", whose end restarts the round and destroys the object.
 * The current animation's name serves as the state, so presses during the other two do nothing.
 */
#include "shell/game_over/game_over.h"

#include <string>

#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/services_globals.h"
#include "shell/game_over/create_game_over.h"
#include "shell/game_over/cycle_hooks.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"
#include "shell/touch/button_parent.h"
#include "shell/utilities/utilities.h"

namespace {

constexpr double kBearSpeed = 1.5;
constexpr double kDim = 0.5;

// Rooms whose banner would cover the bear; the others keep it.
bool hides_banner(const std::string& room) {
  return equals_to_oneof(room, "room_g2", "room_g3", "room_g4", "room_g6", "room_g7", "room_g8", "room_g9",
                         "room_g10", "room_g11", "room_g13", "room_g14");
}

void to_view_centre(plat::Instance& self) {
  // The view's origin counts too: a view at x 100 and 1024 wide puts the bear at 100 + 512 = 612.
  const plat::View& v = plat::eng().view();
  self.x = v.x + v.w / 2;
  self.y = v.y + v.h / 2;
}

}  // namespace

void game_over::on_create() {
  mtObj::on_create();
  mt_global = true;
  visible = false;
  if (after_notice) {
    // Until timer 0 fires, in_ stays false: the bear is neither placed nor drawn, and animation()
    // is empty, so presses are ignored.
    alarm[0] = 1;
  } else {
    come_in();
  }
}

// The tap that ends the celebration may have pressed a game button whose release was
// ignored; a round restarted by a routine would keep that button held for good.
void game_over::on_destroy() { button_parent::release_all(); }

void game_over::on_timer(int n) {
  if (n == 0) come_in();
}

void game_over::come_in() {
  plat::Engine& e = plat::eng();
  in_ = true;
  visible = true;
  sprite_index = e.gfx().find_image("spr_game_over_bear");
  image_speed = kBearSpeed;
  to_view_centre(*this);
  play("action_1");

  const std::string room = e.room_name();
  if (room == "room_g14") {
    // The birds-attack help line is not talked over.
    const snd_controller* c = e.first<snd_controller>();
    if (!c || !game_audio().is_playing(c->g14_help_snd)) {
      snd("en_insp" + std::to_string(e.rng().irandom_range(1, 6)));
      snd("en_hi_highfive", false, true);
    }
  } else {
    snd("en_gc_inspiration_" + std::to_string(e.rng().irandom_range(1, 10)), false, true);
    snd("en_hi_highfive", false, true);
  }

  // The flag records that this object did the hiding, so the end of the celebration leaves the
  // banner alone in rooms that kept it.
  if (services_globals().ad != 0 && hides_banner(room)) {
    cycle_hooks().banner_hide();
    banner_was_hidden = true;
  }
}

std::string game_over::animation() const {
  // The empty name matches none of the states, so the press and animation-end handlers fall
  // through.
  if (!in_ || !skeleton) return {};
  return skeleton->animation();
}

void game_over::play(const std::string& name) {
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) s->set_animation(name);
}

void game_over::on_end_step() {
  // Repeated every step so that the bear stays in the middle when the view moves.
  if (in_) to_view_centre(*this);
}

void game_over::on_global_press() {
  if (animation() != "idle") return;
  snd(plat::eng().rng().irandom(1) == 0 ? "snd_bear_clap1" : "snd_bear_clap2");
  play("action_2");
}

void game_over::on_animation_end() {
  const std::string name = animation();
  if (name == "action_1") {
    play("idle");
  } else if (name == "action_2") {
    // The ad switch is read again here: if it went to 0 during the celebration, the banner stays
    // hidden.
    if (services_globals().ad != 0 && banner_was_hidden) cycle_hooks().banner_show();
    game_over_restart(plat::eng().room_name());
    shell_globals().game_over_show = false;
    // Last, because the restart runs while the celebration still exists; on_destroy then frees the
    // held buttons.
    plat::eng().destroy(this);
  }
}

void game_over::on_draw_end() {
  if (!in_) return;
  plat::Graphics& g = plat::eng().gfx();
  const plat::View& v = plat::eng().view();
  // The rectangle is given by its corners, not by a size. It is drawn before the bear, so the bear
  // itself is not dimmed.
  g.fill_rect(v.x, v.y, v.x + v.w, v.y + v.h, plat::kBlack, kDim);
  draw_self();
}
