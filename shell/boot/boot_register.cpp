#include "shell/boot/boot_register.h"

#include "platform/device/asset_copy.h"
#include "platform/runtime/engine.h"
#include "shell/boot/boot_hooks.h"
#include "shell/game.h"
#include "shell/globals.h"
#include "shell/boot/start.h"

void register_boot(plat::Engine& engine) {
  plat::RoomDef& room = engine.define_room(kFirstRoom);
  for (const plat::PlacedInstance& p : room.placed) {
    if (p.type == &start::static_type()) return;
  }
  // The logo stands at the room's centre.
  room.place<start>(room.width / 2.0, room.height / 2.0, -9990);
  room.on_create([] {
    plat::eng().randomize();
    hook_load_audio_group();
    shell_globals().g14_json_mode = false;
    // The colour table `cols` is a constant: nothing to build.
  });
  engine.set_creation_code_first(room);
  plat::start_asset_copy(engine);
}
