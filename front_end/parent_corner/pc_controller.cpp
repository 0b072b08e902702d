/*
 * Resets the shared style, then on its timer aligns the frame with everything on it and adds the
 * last link.
 */
#include "front_end/parent_corner/pc_controller.h"

#include "front_end/parent_corner/frame_pc.h"
#include "front_end/parent_corner/link_parent.h"
#include "front_end/parent_corner/pc_btn_parent.h"
#include "front_end/parent_corner/pc_style.h"
#include "front_end/parent_corner/text_settings_pc.h"
#include "platform/runtime/engine.h"

void pc_controller::on_create() {
  pc_style() = PcStyle{};
  // The layout of `room_pc_new` replaces this with 2 after the creation.
  alarm[0] = 1;
}

void pc_controller::on_timer(int n) {
  if (n != 0)
    return;
  plat::Engine &e = plat::eng();
  if (frame_pc *frame = e.first<frame_pc>()) {
    // One offset serves all: a frame at 500 gives 12, and caption and buttons keep their places on
    // it.
    const double dx = kFrameX - frame->x;
    frame->x += dx;
    e.with<text_settings_pc>([dx](text_settings_pc &t) { t.x += dx; });
    e.with<pc_btn_parent>([dx](pc_btn_parent &b) { b.x += dx; });
  }
  const plat::RoomDef *r = e.room();
  e.create<link_terms_of_use>(r ? r->width / 2.0 : kFrameX, kTermsY, -1);
}
