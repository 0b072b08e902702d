/*
 * Runs the base creation first, then makes the button outlive room changes.
 */
#include "shell/button_back.h"

void button_back::on_create() {
  mtObj::on_create();
  persistent = true;
}
