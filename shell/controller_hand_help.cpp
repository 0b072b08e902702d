/*
 * Runs the base creation first, then makes the controller outlive room changes.
 */
#include "shell/controller_hand_help.h"

void controller_hand_help::on_create() {
  mtObj::on_create();
  persistent = true;
}
