/*
 * Drives one hint hand by passing its events to the current room's row; a missing row or empty
 * rule means nothing happens. In the main menu, creation and animation end are handled here
 * instead. A gesture closes through finish, either directly or after let_go has played the way
 * out. A move owns a temporary path, which free_move gives back.
 */
#include "shell/hints/hand_help.h"

#include "platform/paths/path.h"
#include "platform/paths/path_follow.h"
#include "platform/runtime/engine.h"
#include "platform/skeleton/skeleton_library.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/hints/hint_rules.h"

namespace {

constexpr int kMenuRearm = 60;  // frames from a menu tap's end to the next one

const HintRoomRules* rules() { return hint_table().find(plat::eng().room_name()); }

}  // namespace

// Covers a hand that goes without on_destroy; after on_destroy, move_ is already -1 and this does
// nothing.
hand_help::~hand_help() { free_move(); }

void hand_help::on_create() {
  depth = kDepth;
  sprite_index = plat::eng().gfx().find_image("spr_hand_help");
  if (in_main_menu()) {
    play("action_1");
    return;
  }
  if (const HintRoomRules* r = rules(); r && r->create) r->create(*this);
}

void hand_help::on_destroy() {
  if (const HintRoomRules* r = rules(); r && r->remove) r->remove(*this);
  free_move();
}

void hand_help::on_step() {
  if (const HintRoomRules* r = rules(); r && r->step) r->step(*this);
}

void hand_help::on_end_step() {
  if (const HintRoomRules* r = rules(); r && r->end_step) r->end_step(*this);
}

void hand_help::on_animation_end() {
  // Tested first, so the end of "action_2_2" closes the gesture instead of reaching the room's
  // rule again.
  if (back) {
    finish(kRearm);
  } else if (in_main_menu()) {
    finish(kMenuRearm);
  } else if (const HintRoomRules* r = rules(); r && r->animation_end) {
    r->animation_end(*this);
  }
}

void hand_help::on_path_end() {
  // The old path goes before the rule runs, because the rule may call move_to; freeing afterwards
  // would end the new move.
  free_move();
  if (const HintRoomRules* r = rules(); r && r->move_end) r->move_end(*this);
}

void hand_help::play(const std::string& name, double speed) {
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) s->set_animation(name);
  image_speed = speed;
}

std::string hand_help::animation() const {
  return skeleton ? skeleton->animation() : std::string();
}

double hand_help::frame() const { return skeleton ? skeleton->frame() : 0; }

void hand_help::set_frame(double f) {
  if (plat::SkeletonState* s = plat::skeletons().state(*this)) s->set_frame(f);
}

void hand_help::move_to(double tx, double ty, double speed) {
  // Drops a move still under way, whose path id would otherwise be lost. From (100, 100) to (400,
  // 500) the new path is 500 units long, so speed 5 takes about 100 frames.
  free_move();
  move_ = plat::path_add();
  plat::Path* p = plat::path_get(move_);
  p->add_point(x, y);
  p->add_point(tx, ty);
  plat::path_start(*this, move_, speed);
}

bool hand_help::moving() const { return plat::path_following(*this); }

void hand_help::let_go() {
  play("action_2_2", 0.5);
  back = true;
}

void hand_help::finish(int delay) {
  plat::Engine& e = plat::eng();
  hint_globals().help = false;
  if (delay >= 0) {
    if (controller_hand_help* c = e.first<controller_hand_help>()) c->alarm[0] = delay;
  }
  e.destroy(this);
}

void hand_help::free_move() {
  if (move_ < 0) return;
  // Ending the follow needs an engine and a living hand, which the destructor cannot count on; the
  // path itself is freed either way.
  if (plat::has_engine() && alive()) plat::path_end(*this);
  plat::path_free(move_);
  move_ = -1;
}
