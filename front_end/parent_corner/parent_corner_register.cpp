/*
 * Registers the parent corner's object types and describes its room: which instances stand where,
 * and what runs when the room is created. That creation code sets up the view and may start the
 * menu music. The terms-of-use link is registered here but not placed, because `pc_controller`
 * creates it on its timer.
 */
#include "front_end/parent_corner/parent_corner_register.h"

#include "front_end/menu_music.h"
#include "front_end/parent_corner/frame_pc.h"
#include "front_end/parent_corner/link_parent.h"
#include "front_end/parent_corner/pc_btn_parent.h"
#include "front_end/parent_corner/pc_controller.h"
#include "front_end/parent_corner/text_settings_pc.h"
#include "platform/runtime/engine.h"
#include "shell/globals.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

namespace {

// Instances of the room's build see the room's first frame whole before they
// act, so their timer fires in its second frame.
void after_first_frame(plat::Instance &i) { i.alarm[0] = 2; }

void room_start() {
  setup_view();
  const ShellGlobals &g = shell_globals();
  // An unknown sound, a track already playing or a switch that is off leaves the audio as it is,
  // so entering from a menu with music doesn't restart it.
  const int music = sound_named("snd_music");
  if (music == -1 || game_audio().is_playing(music) || g.music != 1 ||
      g.voice != 1)
    return;
  game_audio().stop_group("game");
  menu_music_start();
}

} // namespace

void register_parent_corner(plat::Engine &engine) {
  plat::TypeRegistry &r = plat::TypeRegistry::get();
  for (const plat::ObjectType *t :
       {&pc_controller::static_type(), &frame_pc::static_type(),
        &text_settings_pc::static_type(), &pc_btn_parent::static_type(),
        &btn_voice::static_type(), &btn_music::static_type(),
        &lang::static_type(), &btn_roadmap::static_type(),
        &btn_other_games::static_type(), &link_parent::static_type(),
        &link_privacy_policy::static_type(),
        &link_terms_of_use::static_type()}) {
    r.add(*t);
  }

  // The types are added before this lookup, so they are known even when the room is missing.
  plat::RoomDef *room = engine.find_room("room_pc_new");
  if (!room)
    return;
  // Switches and buttons stand in two rows 150 left and right of the frame's x 512, at 362 and
  // 662, with the fifth button centred below.
  room->place<pc_controller>(0, 0, 0, after_first_frame)
      .place<frame_pc>(512, 250, 0)
      .place<text_settings_pc>(512, 100, -1)
      .place<btn_voice>(362, 170, -2)
      .place<btn_music>(662, 170, -2)
      .place<lang>(362, 260, -2)
      .place<btn_roadmap>(662, 260, -2)
      .place<btn_other_games>(512, 350, -2)
      .place<link_privacy_policy>(512, 510, -1)
      .on_create(room_start);
}
