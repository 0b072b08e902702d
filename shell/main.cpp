#include "platform/app/app.h"
#include "shell/game.h"

int main(int argc, char** argv) { return plat::run_app(argc, argv, {register_game, kFirstRoom}); }
