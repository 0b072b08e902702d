#include "platform/runtime/engine.h"
#include "services/ads_register.h"
#include "shell/boot_register.h"
#include "shell/game.h"

void register_game(plat::Engine& engine) {
  declare_rooms(engine);
  register_boot(engine);
  register_ads(engine);
}
