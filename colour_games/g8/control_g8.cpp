/*
 * Builds the laundry's tasks and places their parts. Entering the room resets the visit's count
 * and builds the first task through custom event 1; the restart row fires the same event for later
 * ones. The event clears the old task, draws a target not used lately, then creates the machine,
 * the bear and five garments. The drawn targets are remembered across tasks until the room ends.
 */
#include "colour_games/g8/control_g8.h"

#include <algorithm>
#include <string>

#include "colour_games/g8/bear_g8.h"
#include "colour_games/g8/g8_globals.h"
#include "colour_games/g8/item_g8.h"
#include "colour_games/g8/stiralka.h"
#include "platform/runtime/engine.h"
#include "services/analytics/analytics.h"
#include "shell/colours/cols.h"
#include "shell/services_globals.h"
#include "shell/sound/snd.h"
#include "shell/view/load_sprite.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kBearDepth = -40;

// destroy_all is followed by a pass over the inactive list, so a bear or machine still waiting for
// the intro does not survive into the next task.
template <class T>
void remove_all() {
  plat::Engine& e = plat::eng();
  e.destroy_all<T>();
  // The first task's bear and machine are inactive until the intro has played.
  for (plat::Instance* i : e.inactive()) {
    if (i->is<T>()) e.destroy(i);
  }
}

}  // namespace

DrumPoint g8_room_centre() {
  const plat::RoomDef* room = plat::eng().room();
  const double w = room ? room->width : 1024, h = room ? room->height : 575;
  return {w / 2, h / 2};
}

DrumPoint g8_drum_point() {
  const DrumPoint c = g8_room_centre();
  return {c.x - 25, c.y - 75};
}

// With ads on, slots 0 and 1 are raised by the banner's height and the others gather at the right
// edge. Without ads the row is evenly spaced: slot 0 at x 160, slot 4 at 160 + 180 * 4 = 880. An
// index outside 0 to 4 gives the last slot with ads on, and the nearest one otherwise.
SlotPos g8_slot(int i) {
  const ViewGlobals& v = view_globals();
  const plat::RoomDef* room = plat::eng().room();
  const double w = room ? room->width : 1024, h = room ? room->height : 575;
  const double left = v.view_x, right = w - v.view_x, bottom = h - v.view_y;
  if (services_globals().ad != 0) {
    switch (i) {
      case 0: return {left + 120, bottom - v.banner_h - 90};
      case 1: return {left + 300, bottom - v.banner_h - 90};
      case 2: return {right - 340, bottom - 90};
      case 3: return {right - 180, bottom - 90};
      default: return {right - 120, bottom - 230};
    }
  }
  return {160.0 + 180.0 * std::clamp(i, 0, 4), bottom - 90};
}

void control_g8::on_create() {
  g8_globals().countMetrica = 0;
  old_color.clear();
  user_event(1);
}

void control_g8::on_user_event(int n) {
  if (n != 1) return;
  plat::Engine& e = plat::eng();
  remove_all<stiralka>();
  remove_all<bear_g8>();
  remove_all<item_g8>();
  e.user_event_all<analytics>(0);

  const int slot_a = static_cast<int>(e.rng().irandom_range(0, kSlots - 1));
  int slot_b = slot_a;
  while (slot_b == slot_a) slot_b = static_cast<int>(e.rng().irandom_range(0, kSlots - 1));

  std::vector<int> colours;
  for (int row = 0; row < kColours; ++row) colours.push_back(get_colored(row));
  // The list is cleared once it holds eleven, so eleven tasks in a row get different targets and
  // the twelfth may repeat any of them. At most ten of the twelve rows are barred at the draw, so
  // it can end as long as their colours differ.
  if (old_color.size() > kRecentKept) old_color.clear();
  do {
    target = e.rng().choose(colours);
  } while (std::find(old_color.begin(), old_color.end(), target) != old_color.end());
  old_color.push_back(target);
  // With the target taken out, no wrong garment can be given its colour.
  colours.erase(std::find(colours.begin(), colours.end(), target));

  const DrumPoint c = g8_room_centre();
  // The target is settled before this point because the bear reads it while being created.
  e.create<stiralka>(c.x, c.y, depth - 1);
  e.create<bear_g8>(c.x, c.y, kBearDepth);

  std::vector<int> pictures;
  for (int p = 1; p <= kPictures; ++p) pictures.push_back(p);
  for (int i = 0; i < kSlots; ++i) {
    const SlotPos at = g8_slot(i);
    const size_t pick = static_cast<size_t>(e.rng().irandom_range(0, static_cast<int>(pictures.size()) - 1));
    const int picture = pictures[pick];
    pictures.erase(pictures.begin() + static_cast<long>(pick));
    // A colour is used up for a target slot too and then overwritten. Five of the eleven go in
    // each task, so the wrong garments differ from each other.
    const size_t col = static_cast<size_t>(e.rng().irandom_range(0, static_cast<int>(colours.size()) - 1));
    int colour = colours[col];
    colours.erase(colours.begin() + static_cast<long>(col));
    const bool is_target = i == slot_a || i == slot_b;
    if (is_target) colour = target;
    // Named after the slot, not the picture, so that restart() can find the five images and delete
    // them.
    const int image =
        load_sprite("item_" + std::to_string(i), "sd/g-8/item_" + std::to_string(picture) + ".png");
    e.create<item_g8>(at.x, at.y, item_g8::kDepth, [&](item_g8& g) {
      g.picture = picture;
      g.colour = colour;
      g.target = is_target;
      g.sprite_index = image;
      g.slot_x = at.x;
      g.slot_y = at.y;
    });
  }
}

void control_g8::on_room_end() {
  // The machine starts this sound for the bear's dance, and the bear keeps no handle to it.
  game_audio().stop(sound_named("bear_idle4_0"));
  old_color.clear();
  free_res();
}

void activ() {
  plat::Engine& e = plat::eng();
  for (plat::Instance* i : e.inactive()) {
    if (i->is<bear_g8>() || i->is<stiralka>()) e.activate(i);
  }
}
