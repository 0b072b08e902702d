/*
 * Connects the birds-attack game to the engine and the shell. Object types go into the registry,
 * the play and editor rooms get their layers, physics world, placed objects and creation function,
 * and the shell gets a restart action and hint callbacks. The callbacks run later, during play,
 * and look the controller and cannon up when called, because a room restart replaces those
 * instances.
 */
#include "action_games/birds_attack/birds_attack_register.h"

#include <algorithm>

#include "action_games/birds_attack/g14_dev.h"
#include "action_games/birds_attack/g14_globals.h"
#include "action_games/birds_attack/g14_objects.h"
#include "action_games/birds_attack/g14_progress_bar.h"
#include "action_games/birds_attack/level_builder.h"
#include "platform/runtime/engine.h"
#include "shell/game_over/restart_game.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/hints/hint_rules.h"
#include "shell/sound/snd.h"
#include "shell/sound/snd_controller.h"
#include "shell/view/setup_view.h"

namespace {

// Back to front: the sky, the plateau and floors, the controller (it draws the
// balls' trail), then the blocks and targets.
constexpr double kEarthDepth = 100, kControllerDepth = 0, kInstancesDepth = -100, kBgDepth = 1000;
// The cannon's feet on the launch platform's top (y 290).
constexpr double kGunX = 330, kGunY = 290;

bool help_voice_playing() {
  const snd_controller* q = plat::eng().first<snd_controller>();
  return q && q->g14_help_snd >= 0 && game_audio().is_playing(q->g14_help_snd);
}

void hint_rows() {
  HintRoomRules& hint = hint_row("room_g14");
  hint.place = [](controller_hand_help& c) {
    plat::Engine& e = plat::eng();
    const g14_controller* ctl = e.first<g14_controller>();
    const gun* cannon = e.first<gun>();
    // The hand appears only in turn 2 with no help voice sounding. Otherwise the help flag is
    // dropped and alarm 0 is set for another try 5 s later.
    if (ctl && cannon && ctl->turn == 2 && !help_voice_playing()) {
      c.create_hand(cannon->pull_centre().x, cannon->pull_centre().y);
      return;
    }
    hint_globals().help = false;
    c.alarm[0] = 5 * plat::kFps;
  };
  hint.create = [](hand_help& h) {
    const g14_controller* ctl = plat::eng().first<g14_controller>();
    // State 1 is set by g14_controller::wrong_hit. Any other state, or no controller, gets the
    // two-part action_2 with its voice.
    if (ctl && ctl->help_state == 1) {
      h.play("action_0");
    } else {
      h.play("action_2_0", 0.5);
      snd("en_colors_bird_attack_help_info_1");
    }
  };
  hint.step = [](hand_help&) {
    plat::View& v = plat::eng().view();
    // Glides the view back to the cannon at the left, from 100 to 90 to 81. The inner max keeps
    // the upper bound at 0 or more, as std::clamp needs.
    v.x = std::clamp(v.x - v.x * 0.1, 0.0, std::max(g14_globals().g14_width - v.w, 0.0));
  };
  hint.animation_end = [](hand_help& h) {
    if (h.animation() == "action_0") {
      h.finish(6 * plat::kFps);
    } else if (h.animation() == "action_2_0") {
      h.play("action_2_1");
      // The second part draws the hand 250 px to the left; move_end then lets go.
      h.move_to(h.x - 250, h.y, 15);
    }
  };
  hint.move_end = [](hand_help& h) { h.let_go(); };
}

}  // namespace

void register_birds_attack(plat::Engine& engine) {
  plat::TypeRegistry& types = plat::TypeRegistry::get();
  for (const plat::ObjectType* t : g14_shape_types()) types.add(*t);
  for (const plat::ObjectType* t :
       {&parentBlock::static_type(), &earth::static_type(), &g14_floor::static_type(), &flask::static_type(),
        &g14_controller::static_type(), &gun::static_type(), &g14_bg::static_type(), &ball::static_type(),
        &g14_progress_bar::static_type(), &b2dTraj_collTester::static_type(), &g14_lobby::static_type(),
        &g14_dev_controller::static_type(), &g14_dev_button::static_type()})
    types.add(*t);
  // The game and its editor share the layout and the world.
  for (const char* name : {"room_g14", "room_g14_dev"}) {
    plat::RoomDef* room = engine.find_room(name);
    if (!room) continue;
    room->layers = {{"Controller", kControllerDepth}, {"Earth", kEarthDepth}, {"Instances", kInstancesDepth}};
    // The 25 px per metre also sets body masses: the ball's 20 px radius is 0.8 m, so it weighs
    // 1.05 * pi * 0.64, about 2.1.
    room->world = plat::RoomWorld{0, 500, 25};
    // Ten nearer than the controller, so the cannon covers the trail drawn at that depth.
    room->place<gun>(kGunX, kGunY, kControllerDepth - 10);
    room->place<g14_bg>(0, room->height, kBgDepth);
    room->on_create(std::string(name) == "room_g14" ? g14_room_creation : g14_dev_room_creation);
  }
#ifdef COLOURS_DEV_BUILD
  // The developer's way in, beside the shorts' debug button; a released game has none.
  if (plat::RoomDef* menu = engine.find_room("room_menu_old")) {
    menu->on_create([] {
      const ViewGlobals& v = view_globals();
      // The button is 100 by 50, so it ends 130 px from the right edge and 35 px above the bottom.
      plat::eng().create<g14_dev_button>(v.view_x + v.view_width - 230, v.view_y + v.view_height - 85, 0);
    });
  }
#endif
  register_restart_row("room_g14", [] { plat::eng().user_event_all<g14_controller>(0); });
  hint_rows();
}
