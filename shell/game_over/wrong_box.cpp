/*
 * Gives the obstacle an empty creation handler, leaving its setup to the creator.
 */
#include "shell/game_over/wrong_box.h"

void wrong_box::on_create() {}
