/*
 * Opens a task for answers and gives its object a colour. The buttons settle their colours in the
 * first three frames and this timer fires in the fourth, so it picks among final colours. The row
 * it stores in image_index is what g4_col compares a press with, and previous_index carries it
 * over to the next task.
 */
#include "colour_games/g4/g4_obj.h"

#include <string>
#include <vector>

#include "colour_games/g4/g4_col.h"
#include "colour_games/g4/g4_globals.h"
#include "platform/runtime/engine.h"
#include "shell/colours/cols.h"
#include "shell/globals.h"
#include "shell/hints/controller_hand_help.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/snd.h"

namespace {

constexpr double kEps = 1e-5;
constexpr int kBlueRow = 3;

}  // namespace

void g4_obj::on_create() {
  plat::Engine& e = plat::eng();
  image_speed = 0;
  snd("gc_item_appears_" + std::to_string(e.rng().irandom_range(1, 5)));
  shell_globals().key_block = true;
  hint_globals().help = false;
  if (controller_hand_help* hints = e.first<controller_hand_help>()) hints->alarm[0] = kHintDelay;
}

bool g4_obj::opaque() const { return image_alpha >= 1 - kEps; }

void g4_obj::on_step() { image_alpha += kFadeIn; }

void g4_obj::on_timer(int n) {
  if (n != 0) return;
  plat::Engine& e = plat::eng();
  std::vector<g4_col*> buttons;
  e.with<g4_col>([&](g4_col& b) { buttons.push_back(&b); });
  if (buttons.empty()) return;
  G4Globals& g = g4_globals();
  const g4_col* pick = nullptr;
  // The buttons' colours differ, so at most one is the previous one.
  bool others = false;
  // Without a button of another colour the loop below could never end, so a repeat is then
  // allowed. With 3 as the previous row and buttons 3, 5 and 7, a pick of 3 is drawn again.
  for (const g4_col* b : buttons) others = others || b->col != g.previous_index;
  do {
    pick = e.rng().choose(buttons);
  } while (others && pick->col == g.previous_index);
  image_index = pick->col;
  g.previous_index = pick->col;

  if (sprite_index != -1 && sprite_index == e.gfx().find_image("spr_g4_obj3") && current_language() == "it" &&
      pick->col == kBlueRow) {
    // If the jeans picture is not found, the object keeps its own.
    if (const int jeans = e.gfx().find_image("spr_g4_jeans"); jeans != -1) sprite_index = jeans;
  }
  HintGlobals& h = hint_globals();
  h.good_x = pick->x;
  h.good_y = pick->y;
}
