/*
 * Registers the roadmap's types and lays out its entries, each a card with a date plate, a heading
 * and a description. Two factories build the code that the room runs on a new instance, which
 * hands over the text and resets its timer. The texts themselves are rendered later, by the
 * instances.
 */
#include "front_end/roadmap/roadmap_register.h"

#include <string>

#include "front_end/roadmap/roadmap_card.h"
#include "front_end/roadmap/roadmap_date.h"
#include "front_end/roadmap/roadmap_text_parent.h"
#include "front_end/texts/text_tables.h"
#include "platform/runtime/engine.h"
#include "shell/dialogs/text_to_sprite.h"
#include "shell/view/setup_view.h"

namespace {

constexpr double kCardY = 310;
constexpr double kDateY = 150;
// The two text positions are top edges; each text moves itself down by half its height once
// rendered.
constexpr double kHeadTop = 185;
constexpr double kDescTop = 235;
constexpr double kCardInner =
    189; // from a card's centre to its text's left edge

// The room's build runs before its first frame: the texts render in the second.
std::function<void(plat::Instance &)> date_code(std::string text) {
  // The text is captured by copy, because this code runs after the factory has returned.
  return [text](plat::Instance &i) {
    // The cast is unchecked, so this code may only be given to a `roadmap_date`.
    auto &d = static_cast<roadmap_date &>(i);
    d.text = text;
    d.alarm[0] = 2;
  };
}

std::function<void(plat::Instance &)> text_code(std::string key, bool convert,
                                                std::string align) {
  return [key, convert, align](plat::Instance &i) {
    auto &t = static_cast<roadmap_text_parent &>(i);
    // Looked up when the room is built, not at registration, so the text follows the language
    // chosen by then.
    const std::string text = render_pc_text(key);
    t.text = convert ? hash_to_line_breaks(text) : text;
    t.align = align;
    t.alarm[0] = 2;
  };
}

// With `left` set, x 744 puts the description's left edge at 744 - 189 = 555; otherwise it is
// centred on the card's x.
void place_entry(plat::RoomDef &room, double x, const std::string &head,
                 const std::string &desc, bool left) {
  room.place<roadmap_card>(x, kCardY, 0)
      .place<roadmap_date>(x, kDateY, -1, date_code("2023"))
      .place<roadmap_head_text>(x, kHeadTop, -1,
                                text_code(head, false, "center"))
      .place<roadmap_desc_text>(
          left ? x - kCardInner : x, kDescTop, -1,
          text_code(desc, true, left ? "left" : "center"));
}

} // namespace

void register_roadmap(plat::Engine &engine) {
  plat::TypeRegistry &r = plat::TypeRegistry::get();
  for (const plat::ObjectType *t :
       {&roadmap_card::static_type(), &roadmap_date::static_type(),
        &roadmap_text_parent::static_type(), &roadmap_head_text::static_type(),
        &roadmap_desc_text::static_type()}) {
    r.add(*t);
  }
  plat::RoomDef *room = engine.find_room("room_roadmap");
  if (!room)
    return;
  // The card centres lie 232 to either side of x 512.
  place_entry(*room, 280, "new_menu", "new_menu_desc", false);
  place_entry(*room, 744, "pombly", "pombly_desc", true);
  room->on_create([] { setup_view(); });
}
