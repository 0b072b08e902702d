#include "colour_games/g4/g4_restart.h"

#include <vector>

#include "colour_games/g4/g4_col.h"
#include "colour_games/g4/g4_globals.h"
#include "colour_games/g4/g4_obj.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"

namespace {

constexpr double kButtonsIn = 170;     // the buttons' centres left of the room's right edge
constexpr double kButtonStagger = -0.4;  // alpha of button i at its start, times i
constexpr double kAdLift = 50;         // the object stands higher while ads are on
constexpr double kObjectStart = -0.5;  // the object's alpha at its start: opaque 15 frames later
constexpr int kObjectTimer = 4;        // after the three buttons' colours have settled

// One of the three pictures, never the last task's while another exists.
int draw_picture() {
  plat::Engine& e = plat::eng();
  const std::vector<int> pictures{e.gfx().find_image("spr_g4_obj1"), e.gfx().find_image("spr_g4_obj2"),
                                  e.gfx().find_image("spr_g4_obj3")};
  G4Globals& g = g4_globals();
  int picture = -1;
  do {
    picture = e.rng().choose(pictures);
  } while (g.previous_picture != -1 && picture == g.previous_picture);
  g.previous_picture = picture;
  return picture;
}

}  // namespace

void g4_restart() {
  plat::Engine& e = plat::eng();
  hint_globals().help = false;
  e.user_event_all<analytics>(0);
  e.destroy_all<g4_col>();
  e.destroy_all<g4_obj>();

  const plat::RoomDef* room = e.room();
  const double w = room ? room->width : 1024, h = room ? room->height : 575;
  for (int i = 0; i < 3; ++i) {
    e.create<g4_col>(w - kButtonsIn, h / 6 * (2 * i + 1), -2, [i](g4_col& b) {
      b.image_alpha = kButtonStagger * i;
      b.alarm[0] = i + 1;
    });
  }
  const int picture = draw_picture();
  const double lift = services_globals().ad != 0 ? kAdLift : 0;
  e.create<g4_obj>(w / 3, h / 2 - lift, -1, [picture](g4_obj& o) {
    o.sprite_index = picture;
    o.image_alpha = kObjectStart;
    o.alarm[0] = kObjectTimer;
  });
}
