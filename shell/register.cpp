/*
 * Prepares an engine for the game. Rooms are declared and the service calls installed first, then
 * each part registers itself on the same engine, from boot to the shorts.
 */
#include "action_games/register.h"
#include "colour_games/register.h"
#include "front_end/register.h"
#include "platform/runtime/engine.h"
#include "services/ads/ads_register.h"
#include "services/promo/register.h"
#include "services/register.h"
#include "shell/boot/boot_register.h"
#include "shell/game.h"
#include "shorts/register.h"

void register_game(plat::Engine& engine) {
  declare_rooms(engine);
  install_service_hooks(engine);
  register_boot(engine);
  register_ads(engine);
  register_front_end(engine);
  register_promo(engine);
  register_colour_games(engine);
  register_action_games(engine);
  register_shorts(engine);
}
