/*
 * Runs the registration of the eight mini-games and then the gallery, passing the same engine to
 * each. The gallery comes last and also places an object in room_g5, after register_g5 has had its
 * turn.
 */
#include "colour_games/register.h"

#include "colour_games/g1/g1_register.h"
#include "colour_games/g2/g2_register.h"
#include "colour_games/g3/g3_register.h"
#include "colour_games/g4/g4_register.h"
#include "colour_games/g5/g5_register.h"
#include "colour_games/g6/g6_register.h"
#include "colour_games/g7/g7_register.h"
#include "colour_games/g8/g8_register.h"
#include "colour_games/gallery/gallery_register.h"
#include "platform/runtime/engine.h"

void register_colour_games(plat::Engine& engine) {
  register_g1(engine);
  register_g2(engine);
  register_g3(engine);
  register_g4(engine);
  register_g5(engine);
  register_g6(engine);
  register_g7(engine);
  register_g8(engine);
  register_gallery(engine);
}
