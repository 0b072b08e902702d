/*
 * Moves a piece with its finger: the press records the grab offset, each step applies it to the
 * finger's position, and the release ends the drag.
 */
#include "shell/touch/draggable_parent.h"

#include "platform/runtime/engine.h"

namespace {

struct DragHooks {
  std::function<void()> on_drag_start;
};

}  // namespace

void draggable_parent::set_drag_start_hook(std::function<void()> hook) {
  // One hook serves all draggables: a later call replaces the earlier one, and an empty function
  // switches it off.
  plat::eng().global<DragHooks>().on_drag_start = std::move(hook);
}

void draggable_parent::on_create() {
  mtObj::on_create();
  drag = 0;
  enabled = 1;
  touch = 0;
}

void draggable_parent::on_touch_press() {
  if (enabled == 0) return;
  drag = 1;
  // A finger at 130 on a piece at 100 gives 30; when the finger reaches 150, the piece is put at
  // 120.
  dx = mt_mouse_x - x;
  dy = mt_mouse_y - y;
  if (auto& hook = plat::eng().global<DragHooks>().on_drag_start) hook();
}

void draggable_parent::on_step() {
  if (drag) {
    x = mt_mouse_x - dx;
    y = mt_mouse_y - dy;
  }
}

void draggable_parent::on_global_release() { drag = 0; }
