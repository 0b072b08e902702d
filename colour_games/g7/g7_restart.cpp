/*
 * Sets up one task around the mixing can, which stays from task to task. It clears the old paint
 * cans, takes the next recipe, fills the mixing can with one of its two colours and creates three
 * paint cans, one holding the other colour. The counters advance only after that, so until then
 * they tell how many tasks came before. The timer for the target voice is set last, since its
 * delay depends on the new counts.
 */
#include "colour_games/g7/g7_restart.h"

#include <cmath>
#include <vector>

#include "colour_games/g7/banka.h"
#include "colour_games/g7/banka_idle.h"
#include "colour_games/g7/g7_globals.h"
#include "colour_games/g7/g7_recipes.h"
#include "platform/runtime/engine.h"
#include "services/analytics/send_event.h"
#include "shell/boot/room_goto_f.h"
#include "shell/colours/cols.h"
#include "shell/globals.h"
#include "shell/hints/hint_globals.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"

namespace {

constexpr double kCansIn = 150;  // the cans' centres left of the room's right edge
constexpr double kCanY[] = {100, 270, 440};
constexpr int kLastWrongRow = 10;  // wrong cans take rows 0 (purple) to 10 (yellow)
constexpr int kVoiceDelay = 60;    // frames from the set-up to the target voice
constexpr int kFirstMixedTasks = 7;  // tasks of a visit that hold the first mixed colour

}  // namespace

void g7_restart() {
  plat::Engine& e = plat::eng();
  banka* b = e.first<banka>();
  if (!b) {
    room_goto_f(services_globals().main_menu_room);
    return;
  }
  HintGlobals& h = hint_globals();
  h.good_x = h.good_y = 0;
  e.destroy_all<banka_idle>();

  G7Globals& g = g7_globals();
  ShellGlobals& s = shell_globals();
  std::vector<int> order(kG7Order.begin(), kG7Order.end());
  if (g.randomize_position) {
    g.randomize_position = false;
    // The shuffle changes a local copy, so only this task's recipe is random; the next one takes
    // position 1 of the fixed order, recipe 4.
    e.rng().shuffle(order);
  }
  // After seven tasks levele is 7 and becomes 0, which starts the order again.
  if (g.levele > 6) g.levele -= 7;
  b->examplei = order[static_cast<size_t>(g.levele)];
  const G7Recipe& r = g.map_col[static_cast<size_t>(b->examplei - 1)];
  b->example = r.target;
  send_event("mini_games", "mix_colors", color_for_g7(b->example), "show");
  // For green, the first seven tasks of a visit have blue in the mixing can and need yellow; from
  // the eighth on it holds yellow and needs blue.
  const bool first_in = s.lvl < kFirstMixedTasks;
  b->defaulte = first_in ? r.first : r.second;
  b->succes = first_in ? r.second : r.first;
  b->paint_target_marks(1);
  b->paint_inside(b->defaulte);

  const plat::RoomDef* room = e.room();
  const double cx = (room ? room->width : 1024) - kCansIn;
  const int right = static_cast<int>(e.rng().irandom_range(0, 2));
  // No table colour equals -1, so the first wrong can is not held back by this comparison.
  int other_wrong = -1;
  for (int i = 0; i < 3; ++i) {
    banka_idle* can = e.create<banka_idle>(cx, kCanY[i], banka_idle::kDepth);
    if (i == right) {
      can->set_colour(b->succes);
      h.good_x = can->x;
      h.good_y = can->y;
      continue;
    }
    int colour = 0;
    // A wrong can may not show the held, target or right colour, nor repeat the other wrong can.
    // That rules out at most four colours of the eleven rows, so the loop finds one.
    do {
      colour = cols.row(static_cast<int>(e.rng().irandom_range(0, kLastWrongRow)))->value;
    } while (colour == b->defaulte || colour == b->example || colour == b->succes || colour == other_wrong);
    other_wrong = colour;
    can->set_colour(colour);
  }

  s.lvl += 1;
  g.levele += 1;
  b->alarm[0] = kVoiceDelay;
  // levele is 1 again on the eighth task, but lvl is 8 by then, so the start voice plays only on
  // the visit's first task.
  if (g.levele == 1 && s.lvl == 1) {
    // When the start voice cannot play, neither does the first target voice.
    const int start = snd("en_g7_start_lets_mix");
    // The clip length is rounded up to whole frames, so the target voice does not cut in early.
    // The small subtraction stops a product such as 150.0000001 from becoming 151.
    b->alarm[0] = start != -1 ? static_cast<int>(std::ceil(game_audio().length(start) * plat::kFps - 1e-6)) : -1;
  }
}
