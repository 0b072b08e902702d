/*
 * Gives the marker a creation handler that does nothing.
 */
#include "shell/game_over/right_box.h"

void right_box::on_create() {}
