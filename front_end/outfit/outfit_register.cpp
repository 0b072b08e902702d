/*
 * Describes the outfit room and fills it with clothes. Registration lists the layers and the fixed
 * objects; when the room is created, build_room adds one piece per outfit in each of three rows,
 * positioned from the drawer. Both build_room and the arrows' placement need a live drawer to
 * measure from.
 */
#include "front_end/outfit/outfit_register.h"

#include <string>

#include "front_end/outfit/cabinet_close_btn.h"
#include "front_end/outfit/cabinet_ui.h"
#include "front_end/outfit/outfit.h"
#include "front_end/outfit/outfit_bear.h"
#include "front_end/outfit/outfit_bg_fade.h"
#include "front_end/outfit/outfit_cabinet_buttons_parent.h"
#include "front_end/outfit/pombly_open_outfit_button.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/object_type.h"
#include "shell/boot/outfit.h"

namespace {

// The arrows ride on the drawer at these offsets, whatever the display.
std::function<void(plat::Instance&)> on_drawer(double dx) {
  // The offset is captured by value because the callback runs after on_drawer has returned.
  return [dx](plat::Instance& i) {
    // The cast is unchecked, so this callback may be given to the arrows alone.
    auto& a = static_cast<outfit_cabinet_buttons_parent&>(i);
    if (const cabinet_ui* drawer = plat::eng().first<cabinet_ui>()) a.x = drawer->x + dx;
    a.y = 380;
    // Comes last, since it measures from the x and y just set.
    a.take_offset();
  };
}

void build_room() {
  plat::Engine& e = plat::eng();
  const cabinet_ui* drawer = e.first<cabinet_ui>();
  if (!drawer) return;
  const std::optional<int> worn = outfit_index();
  struct Row {
    const char* image;
    double y;
    bool dress, hat;
  } rows[] = {{"spr_hat", outfit::kHatY, false, true},
              {"spr_dress", outfit::kDressY, true, false},
              {"spr_shoes", outfit::kShoesY, false, false}};
  for (const Row& r : rows) {
    const int image = e.gfx().find_image(r.image);
    // The last frame is the empty slot, not an outfit; a missing image gives an empty row.
    const int outfits = e.gfx().image_exists(image) ? e.gfx().image_frames(image) - 1 : 0;
    for (int i = 0; i < outfits; ++i) {
      // Columns are centred 323 apart, the first at 46 + 161.5 = 207.5 from the drawer's x and the
      // second at 530.5.
      const double x = drawer->x + cabinet_ui::kStripLeft + outfit_cabinet_buttons_parent::kStep / 2 +
                       outfit_cabinet_buttons_parent::kStep * i;
      outfit* p = e.create<outfit>(x, r.y, e.layer_depth("UI_clothes"), [&](outfit& o) {
        o.sprite_index = image;
        o.image_index = i;
        o.index = i;
        o.is_dress = r.dress;
        o.is_hat = r.hat;
        // All three pieces of the saved outfit start as worn; with nothing saved, none do.
        o.in_use = worn && *worn == i;
      });
      (void)p;
    }
  }
}

}  // namespace

void register_outfit(plat::Engine& engine) {
  plat::RoomDef& room = engine.define_room("room_change_outfit");
  // Lower depths lie in front: the veil at -100 is behind the pressed open button at -150, the
  // drawer at -200, the arrows at -250, then the clothes and the close button.
  room.layers = {{"Fade", -100}, {"UI_clothes", -300}, {"UI_buttons", -400}};
  room.place<outfit_bear>(700, 330, 0);
  room.place<cabinet_ui>(0, 300, -200);
  room.place<pombly_open_outfit_button>(940, 90, -150);
  room.place<outfit_arrow_left>(0, 380, -250, on_drawer(70));
  room.place<outfit_arrow_right>(0, 380, -250, on_drawer(340));
  room.on_create(build_room);

  plat::TypeRegistry& types = plat::TypeRegistry::get();
  types.add(cabinet_ui::static_type());
  types.add(outfit::static_type());
  types.add(pombly_open_outfit_button::static_type());
  types.add(cabinet_close_btn::static_type());
  types.add(outfit_bg_fade::static_type());
  types.add(outfit_cabinet_buttons_parent::static_type());
  types.add(outfit_arrow_left::static_type());
  types.add(outfit_arrow_right::static_type());
  types.add(outfit_bear::static_type());
}
