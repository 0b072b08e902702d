/*
 * Sets up a main menu room in a fixed order around two controllers supplied by the caller: the
 * view is fitted before the first exists, and the shell and hint globals are written after it and
 * before the second.
 */
#include "front_end/menu_old/main_menu_room.h"

#include "front_end/menu_music.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/no_internet.h"
#include "shell/globals.h"
#include "shell/hints/hint_globals.h"
#include "shell/sound/snd.h"
#include "shell/view/setup_view.h"

namespace {
// Where the hint hand starts from in a menu.
constexpr double kHintX = 224, kHintY = 160;
constexpr int kPictures = 20;
}  // namespace

void main_menu_room_creation(const plat::ObjectType& controller, const plat::ObjectType& promo) {
  plat::Engine& e = plat::eng();
  setup_view();
  // The voice is only forgotten; it may finish.
  no_internet_globals().previous_selected_lang = -1;
  e.create_type(controller, 0, 0, 0);
  menu_music_start();

  ShellGlobals& g = shell_globals();
  g.g6 = 1;
  g.roome.clear();
  g.sn4 = g.sn5 = sound_named("snd_click");
  g.key_block = true;
  HintGlobals& h = hint_globals();
  h.good_x = kHintX;
  h.good_y = kHintY;

  // irandom_range includes both ends, hence the minus one: twenty pictures give 0 to 19.
  g.col_numb = static_cast<double>(e.rng().irandom_range(0, kPictures - 1));
  e.create_type(promo, 0, 0, 0);
}
