/*
 * Dresses the bear by building a skin name from the outfit's index, and keeps it moving by
 * starting a new animation whenever one ends.
 */
#include "front_end/outfit/outfit_bear.h"

#include <string>

#include "platform/runtime/engine.h"
#include "shell/boot/outfit.h"

void outfit_bear::on_create() {
  sprite_index = plat::eng().gfx().find_image("spr_outfit_bear");
  const std::optional<int> saved = outfit_index();
  skin = "skin_" + (saved ? std::to_string(*saved) : std::string("default"));
  skeleton_hook::set_skin(*this, skin);
  set_anim(*this, "attention");
}

void outfit_bear::wear(int index) {
  skin = "skin_" + std::to_string(index);
  skeleton_hook::set_skin(*this, skin);
}

// About one time in five the number exceeds 0.8 and idle_1 plays.
void outfit_bear::on_animation_end() { set_anim(*this, plat::eng().rng().random(1) > 0.8 ? "idle_1" : "idle_0"); }

void outfit_bear::on_room_end() { plat::eng().destroy(this); }
