/*
 * Passes one engine through the register function of each of the six action games, race first and
 * boats last, so that the caller needs a single call to set up the whole group.
 */
#include "action_games/register.h"

#include "action_games/birds_attack/birds_attack_register.h"
#include "action_games/birds_feeding/birds_feeding_register.h"
#include "action_games/boats/boats_register.h"
#include "action_games/drone_delivery/drone_delivery_register.h"
#include "action_games/race/race_register.h"
#include "action_games/radio/radio_register.h"
#include "platform/runtime/engine.h"

void register_action_games(plat::Engine& engine) {
  register_race(engine);
  register_radio(engine);
  register_birds_attack(engine);
  register_birds_feeding(engine);
  register_drone_delivery(engine);
  register_boats(engine);
}
