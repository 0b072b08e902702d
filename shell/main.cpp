/*
 * Passes the game's registration, first room and start-parameter handler to the platform, and
 * returns its exit code.
 */
#include "platform/app/app.h"
#include "shell/game.h"
#include "shell/utilities/utilities.h"

int main(int argc, char** argv) {
  return plat::run_app(argc, argv, {register_game, kFirstRoom, set_start_parameters});
}
